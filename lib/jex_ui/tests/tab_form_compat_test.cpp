// A TabForm in an actor of the compatibility mode: from profile 4.0.0 its size may not be
// changed, and the previous generation's exception class raises the refusal. A stand-in of that
// class records what it is asked to raise.

#include "ui_script_support.h"

#include "class_support.h"

#include <jex_ui/objects/tab_form_object.h>

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>

#include <QVersionNumber>

namespace jex::test {
namespace {

class CompatWindowActor : private ShellHolder, public TestActor {
public:
    explicit CompatWindowActor(const std::vector<string_t>& libraries)
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, ContextOptions::CompatMode,
                    ActorAddress(), ApiVersion(8), libraries) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

class CompatPages : public ::testing::Test {
protected:
    // The compatibility library's own root is not part of this test: the actor boots without
    // libraries, imports the core and UI libraries and takes the UI library's root.
    CompatPages() : mActor({}), mScope(mActor.context().enter()) {
        mActor.shell().setup(context(), &mBase);
        context().setup();
        context().engine().importFromPlugin(string_t(u"jex_core"), symbol_t());
        context().engine().importFromPlugin(string_t(u"jex_ui"), symbol_t());
        const Reference::Local<IJEXObject> root =
            context().classManager().get(qn(u"JEX::Common::UI::Root")).instantiation({}, sym(u"root"), symbol_t(), true);
        root->_addRootDirectNodeFlag();
        context()._setRootObject(root);
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) { lines.push_back(reportedLine(args)); });
        registerExceptionStandIn();
        mBase.resize(640, 480);
    }
    ~CompatPages() override {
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

    BaseWidget mBase;
    CompatWindowActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;
    std::vector<std::string> lines;
    std::vector<std::string> raised;
};

TEST_F(CompatPages, AnOlderProfileWritesTheWidth) {
    context().setCompatProfileVersion(QVersionNumber(3, 9));
    EXPECT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm p { width = 50; } } }\n"
                  "f.t.p.height = 40;\n"),
              std::vector<std::string>{});
    EXPECT_TRUE(raised.empty());
}

TEST_F(CompatPages, TheDeclarationIsRefusedWithThePagesOwnName) {
    context().setCompatProfileVersion(QVersionNumber(4, 0, 0));
    EXPECT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm page1 { width = 50; } } }\n").size(), 1u);
    EXPECT_EQ(raised, std::vector<std::string>{"\"JEX\" 145 \"page1\" \"Width\""});
}

TEST_F(CompatPages, ASyncedPageIsRefusedWithItsClassName) {
    context().setCompatProfileVersion(QVersionNumber(5, 1));
    ASSERT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm p; } }\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.t.p.height = 40;\n").size(), 1u);
    EXPECT_EQ(raised, std::vector<std::string>{"\"JEX\" 144 \"TabForm\" \"Height\""});
}

} // namespace
} // namespace jex::test
