#pragma once

// Scripts run on a window actor booted with the core and UI libraries, its root widget in a
// tab widget of the test's own; its root is the UI library's Root, which holds a reporter
// "out" as the core library's script tests have it (handlers of objects name it "root.out"). `sync` runs the actor's sync pass, which
// puts what the setters stored on the widgets.

// Widgets need the widget application, made before the context world of the script support.
#include "widgets_app_support.h"

namespace jex::test {
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
} // namespace jex::test

#include "core_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/object_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <QWidget>

namespace jex::test {

// A window actor with a shell of its own, set up on a base widget the fixture holds.
class WindowShellActor : private ShellHolder, public TestActor {
public:
    explicit WindowShellActor(const std::vector<string_t>& classLibraries)
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, ContextOptions::None,
                    ActorAddress(), ApiVersion(8), classLibraries) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

class UiScript : public ::testing::Test {
    std::unique_ptr<BaseWidget> mBase = std::make_unique<BaseWidget>();
    WindowShellActor mActor{{string_t(u"jex_core"), string_t(u"jex_ui")}};
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    UiScript() : mScope(mActor.context().enter()) {
        mActor.shell().setup(context(), mBase.get());
        context().setup();
        std::unique_ptr<Class> cls =
            Class::make(context(),
                        mSpecs.emplace_back(SpecDraft(u"T::Reporter")
                                                .base(u"__builtin::__Object")
                                                .method(u"report", MethodModifier::None, 0, -1)
                                                .build()),
                        testFactory(), {});
        cls->registerMemberMethod(
            sym(u"report"), ApiVersion::undefined,
            [this](IJEXObject*, std::vector<Variant>&& args) {
                std::string line;
                for (const Variant& value : args)
                    line += (line.empty() ? "" : " ") + shownValue(value);
                lines.push_back(line);
                return Variant();
            },
            NodeType::Normal);
        const Class& reporterClass = context().classManager().registerClass(std::move(cls), false);
        // Handlers of objects reach it as "root.out".
        context().rootObject()->appendChild(reporterClass.allocate(sym(u"out"), symbol_t()), sym(u"out"),
                                            Handle::Id());
        mBase->resize(640, 480);
    }
    ~UiScript() override {
        context().dispose();
        mActor.shell().dispose();
    }

    ActorContext& context() { return mActor.context(); }
    BaseWidget& base() { return *mBase; }

    // The lines the source reported, then the exception that ended it, if any; the sync pass
    // runs after the script.
    std::vector<std::string> run(const std::string& source) {
        lines.clear();
        try {
            context().engine().login(compiler::common::SourceHolder(
                QUrl(QStringLiteral("file:///test/start.jex")), string_t(QString::fromUtf8(source.c_str()))));
        } catch (const jex_exception& e) {
            lines.push_back(shownException(e));
        }
        sync();
        return lines;
    }

    void sync() { context().objectManager().syncObject(false); }

    // The display object at the dotted path below the root ("form1.button1").
    objects::ui::DisplayObject* object(const char* path) {
        Reference::Local<IJEXObject> current = context().rootObject();
        for (const QString& part : QString::fromLatin1(path).split(QLatin1Char('.'))) {
            current = current ? current->getChild(symbol_t(string_t(part))) : Reference::Local<IJEXObject>();
        }
        return current ? dynamic_cast<objects::ui::DisplayObject*>(current.get()) : nullptr;
    }

    QWidget* widget(const char* path) {
        objects::ui::DisplayObject* found = object(path);
        return found ? found->widget() : nullptr;
    }

    std::vector<std::string> lines;
};

} // namespace jex::test
