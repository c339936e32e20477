#pragma once

// Scripts run on a window actor booted with the core and UI libraries, its root widget in a
// tab widget of the test's own; its root is the UI library's Root, which holds a reporter
// "out" as the core library's script tests have it (handlers of objects name it "root.out"). `sync` runs the actor's sync pass, which
// puts what the setters stored on the widgets.

// Widgets need the widget application, made before the context world of the script support.
// A test program that makes its own (on an X server, say) defines JEX_UI_TEST_OWN_APP and
// registers it before including this header.
#ifndef JEX_UI_TEST_OWN_APP
#include "widgets_app_support.h"

namespace jex::test {
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
} // namespace jex::test
#endif

#include "animation_support.h"
#include "core_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include <QPointer>
#include <QWidget>

namespace jex::test {

// Where the actor's tab lives: a tab widget of the test's own, or a tab of a main window.
class UiHost {
public:
    explicit UiHost(bool inMainWindow) {
        if (inMainWindow) {
            mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal);
            mBase = mWindow->addTab(QString(), QIcon(), -1);
        } else {
            mOwnBase = std::make_unique<BaseWidget>();
            mBase = mOwnBase.get();
        }
    }
    ~UiHost() { delete mWindow.data(); }

    BaseWidget* base() const { return mBase; }
    MainWindow* mainWindow() const { return mWindow.data(); }

private:
    QPointer<MainWindow> mWindow;
    std::unique_ptr<BaseWidget> mOwnBase;
    BaseWidget* mBase = nullptr;
};

class UiScript : public ::testing::Test {
    UiHost mHost;
    BaseWidget* mBase;
    WindowShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    // Actors of an older API version lack the classes and members of later ones.
    // Libraries built on the UI library name themselves in moreLibraries.
    // A test of what the actor does with its main window hosts it in one.
    explicit UiScript(ApiVersion apiVersion = ApiVersion(8), const std::vector<string_t>& moreLibraries = {},
                      bool inMainWindow = false, ContextOptions options = ContextOptions::None)
        : mHost(inMainWindow), mBase(mHost.base()), mActor(libraries(moreLibraries), apiVersion, options),
          mScope(mActor.context().enter()) {
        mActor.shell().setup(context(), mBase);
        context().setup();
        // Handlers of objects reach it as "root.out".
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) { lines.push_back(reportedLine(args)); });
        mBase->resize(640, 480);
    }
    ~UiScript() override {
        letClearButtonFadesEnd();
        context().dispose();
        mActor.shell().dispose();
    }

    static std::vector<string_t> libraries(std::vector<string_t> more) {
        more.insert(more.begin(), {string_t(u"jex_core"), string_t(u"jex_ui")});
        return more;
    }

    ActorContext& context() { return mActor.context(); }
    BaseWidget& base() { return *mBase; }
    // Null unless the test asked for a main window.
    MainWindow* mainWindow() const { return mHost.mainWindow(); }

    // The lines the source reported, then the exception that ended it, if any; the sync pass
    // runs after the script.
    std::vector<std::string> run(const std::string& source) {
        lines.clear();
        loginScript(context(), source, lines);
        sync();
        return lines;
    }

    void sync() { context().objectManager().syncObject(false); }

    // The events the script's objects posted run, as the actor's loop would run them.
    void drainPostedEvents() {
        while (context().engine().executePostedEvent()) {
        }
    }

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
