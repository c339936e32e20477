#pragma once

// Scripts on a window actor of the compatibility mode, booted with the core and UI libraries
// and the UI library's root, "out" reporting as in ui_script_support.h. A stand-in of the
// previous generation's exception class records what it is asked to raise.

#include "ui_script_support.h"

#include "class_support.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>

namespace jex::test {

class CompatWindowActor : private ShellHolder, public TestActor {
public:
    explicit CompatWindowActor(const std::vector<string_t>& libraries)
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, ContextOptions::CompatMode,
                    ActorAddress(), ApiVersion(8), libraries) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

class CompatScript : public ::testing::Test {
protected:
    // The compatibility library's own root is not part of this test: the actor boots without
    // libraries, imports the core and UI libraries and takes the UI library's root (or the
    // named one), its tab in a test widget or in a main window.
    explicit CompatScript(const char16_t* rootClass = u"JEX::Common::UI::Root", bool inMainWindow = false)
        : mHost(inMainWindow), mActor({}), mScope(mActor.context().enter()) {
        mActor.shell().setup(context(), mHost.base());
        context().setup();
        context().engine().importFromPlugin(string_t(u"jex_core"), symbol_t());
        context().engine().importFromPlugin(string_t(u"jex_ui"), symbol_t());
        const Reference::Local<IJEXObject> root =
            context().classManager().get(qn(rootClass)).instantiation({}, sym(u"root"), symbol_t(), true);
        root->_addRootDirectNodeFlag();
        context()._setRootObject(root);
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) { lines.push_back(reportedLine(args)); });
        registerExceptionStandIn();
        mHost.base()->resize(640, 480);
    }
    ~CompatScript() override {
        context().dispose();
        mActor.shell().dispose();
    }
    ActorContext& context() { return mActor.context(); }
    std::vector<std::string> run(const std::string& source) {
        lines.clear();
        loginScript(context(), source, lines);
        context().objectManager().syncObject(false);
        return lines;
    }

    // Records its arguments and raises an error that names them.
    void registerExceptionStandIn() {
        std::unique_ptr<Class> cls = Class::make(
            context(),
            mSpecs.emplace_back(SpecDraft(u"JEX::Compatible::V51::System::Exception")
                                    .base(u"__builtin::__Object")
                                    .staticMethod(u"throwException")
                                    .build()),
            testFactory(), {});
        cls->registerStaticMethod(sym(u"throwException"), ApiVersion::undefined,
                                  [this](ActorContext&, std::vector<Variant>&& args) -> Variant {
                                      raised.push_back(reportedLine(args));
                                      throw exceptions::SYS::Internal_NotImplemented(string_t(u"refused"));
                                  });
        context().classManager().registerClass(std::move(cls), false);
    }

    UiHost mHost;
    CompatWindowActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;
    std::vector<std::string> lines;
    std::vector<std::string> raised;
};

} // namespace jex::test
