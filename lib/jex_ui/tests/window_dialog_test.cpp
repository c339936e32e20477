// Top-level windows: the decoration settings as window flags, the window events (activation,
// resize, move, close), the dialog's types and ownership, its first-sync centring and its
// Form's size, scroll positions, a lost dialog window, and the frame window over the main
// window.

#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui/objects/dialog_object.h>
#include <jex_ui/objects/frame_window_object.h>
#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/reflect_key.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace jex::test {
namespace {

using objects::ui::DialogObject;
using objects::ui::FrameWindowObject;

constexpr Qt::WindowFlags kDecorations = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowCloseButtonHint;

class Windows : public UiScript {
protected:
    Windows() : UiScript(ApiVersion(8), {}, true) {
        mainWindow()->setGeometry(100, 80, 800, 600);
    }

    DialogObject* dialog(const char* path) { return dynamic_cast<DialogObject*>(object(path)); }
};

// Everything the flag cases ask for, including the fixed-size hint of a window the
// user may not resize.
TEST_F(Windows, DecorationSettingsBecomeWindowFlags) {
    run("Dialog d { Form f { width = 200; height = 100; } }\n"
        "Dialog fixed { resize = false; maximizeBox = false; Form f { width = 200; height = 100; } }\n");
    const Qt::WindowFlags flags = widget("d")->windowFlags();
    EXPECT_EQ(flags & kDecorations, kDecorations);
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    const Qt::WindowFlags fixed = widget("fixed")->windowFlags();
    EXPECT_TRUE(fixed.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(fixed.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixed.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(run("out.report(d.resize, fixed.resize, fixed.maximizeBox, d.closeBox);\n"),
              std::vector<std::string>{"true false false true"});
}

TEST_F(Windows, StaysOnTopFromOtherCodeGoesWithTheNextSettingChange) {
    run("Dialog d { Form f { width = 200; height = 100; } }\n");
    QWidget* window = widget("d");
    window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    run("d.closeBox = false;\n");
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->isVisible()) << "new flags hide a window; a visible one is shown again";
}

TEST_F(Windows, StateEventsForActivationAndResizeButNotForAMove) {
    run("Dialog d { x = 10; y = 20; Form f { width = 200; height = 100; }\n"
        "  function OnWindowStateChanged(e) { root.out.report(e.state, this.width, this.height); } }\n");
    QWidget* window = widget("d");
    lines.clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window, &deactivate);
    window->resize(260, 140);
    QApplication::sendPostedEvents(window);
    window->move(40, 50);
    QApplication::sendPostedEvents(window);
    EXPECT_EQ(lines, (std::vector<std::string>{"8 200 100", "16 200 100", "64 260 140"}));
    EXPECT_EQ(run("out.report(d.x, d.y, d.width);\n"), std::vector<std::string>{"40 50 260"})
        << "a move reaches the frame without an event";
}

TEST_F(Windows, CloseDeletesTheDialogUnlessItsHandlerSaysFalse) {
    run("Dialog plain { Form f { width = 100; height = 50; } }\n"
        "Dialog keeps { Form f { width = 100; height = 50; } function OnClose(e) { root.out.report(\"no\"); return false; } }\n"
        "Dialog agrees { Form f { width = 100; height = 50; } function OnClose(e) { return true; } }\n");
    lines.clear();
    for (const char* name : {"plain", "keeps", "agrees"})
        widget(name)->close();
    EXPECT_EQ(lines, std::vector<std::string>{"\"no\""});
    EXPECT_EQ(object("plain"), nullptr);
    EXPECT_EQ(object("agrees"), nullptr);
    ASSERT_NE(object("keeps"), nullptr);
    EXPECT_TRUE(widget("keeps")->isVisible()) << "Qt never closes the window itself";
}

// A dialog's title is its window's title, from its declaration on and after each change; a
// script reads back what it set.
TEST_F(Windows, ATitleIsTheWindowsTitle) {
    run("Dialog d { title = \"Settings\"; Form f { width = 100; height = 50; } }\n");
    EXPECT_EQ(widget("d")->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(run("d.title = \"R\u00e9glages\"; out.report(d.title);\n"), std::vector<std::string>{"\"R\u00e9glages\""});
    EXPECT_EQ(widget("d")->windowTitle(), QString::fromUtf8("R\u00e9glages"));
    run("d.title = \"\";\n");
    EXPECT_EQ(widget("d")->windowTitle(), QString());
}

// Full screen asked for before the first sync waits for it; the state bits act in order.
TEST_F(Windows, WindowStatesFollowTheMethod) {
    EXPECT_EQ(run("Dialog d { Form f { width = 100; height = 50; } }\n"
                  "d.setWindowState(WindowObject.STATE_FULLSCREEN);\n"
                  "out.report(d.width);\n"),
              std::vector<std::string>{"100"});
    EXPECT_TRUE(widget("d")->windowState().testFlag(Qt::WindowFullScreen));
    run("d.setWindowState(WindowObject.STATE_RESTORE);\n");
    EXPECT_EQ(widget("d")->windowState(), Qt::WindowNoState);
    run("d.setWindowState(WindowObject.STATE_MAXIMIZE + WindowObject.STATE_FRONT);\n");
    EXPECT_TRUE(widget("d")->windowState().testFlag(Qt::WindowMaximized));
    run("d.setWindowState(WindowObject.STATE_MINIMIZE);\n");
    EXPECT_TRUE(widget("d")->windowState().testFlag(Qt::WindowMinimized));
}

// An unlinked dialog's window hides once the script has returned, not during it.
TEST_F(Windows, AnUnlinkedDialogHidesLater) {
    run("Dialog d { Form f { width = 100; height = 50; } }\n");
    QPointer<QWidget> window = widget("d");
    ASSERT_TRUE(window->isVisible());
    const Reference::Local<IJEXObject> kept(object("d")->handleId());
    ASSERT_TRUE(context().rootObject()->removeChild(kept->handleId()));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// No border takes the window frame away; any other comes back as a solid one, the window
// staying where and as visible as it was.
TEST_F(Windows, ABorderIsTheWindowFrameOrNone) {
    run("Dialog d { x = 40; y = 30; Form f { width = 100; height = 50; } }\n");
    QWidget* window = widget("d");
    EXPECT_EQ(run("out.report(d.border.style); d.border = DisplayObject.BORDER_NONE;\n"),
              std::vector<std::string>{"3"});
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->styleSheet().indexOf(QStringLiteral("border")), -1) << "no border is drawn";
    EXPECT_EQ(run("d.border = new Border(Border.DOTTED, 2, Color.RED); out.report(d.border.style);\n"),
              std::vector<std::string>{"3"});
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    run("d.closeBox = false;\n");
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(Windows, DialogTypesSetModalityAndOwnership) {
    run("Dialog modal { Form f { width = 100; height = 50; } }\n"
        "var odd = new Dialog(3); root.append(odd, \"odd\");\n"
        "var free = new Dialog(Dialog.DIALOG_MODELESS); root.append(free, \"free\");\n");
    EXPECT_EQ(run("out.report(modal.modal, odd.modal, free.modal);\n"), std::vector<std::string>{"0 3 2"});
    EXPECT_EQ(widget("modal")->windowModality(), Qt::WindowModal);
    EXPECT_EQ(widget("odd")->windowModality(), Qt::NonModal);
    EXPECT_EQ(widget("modal")->parentWidget(), mainWindow());
    EXPECT_EQ(widget("odd")->parentWidget(), mainWindow()) << "an unknown type behaves as a modeless child";
    EXPECT_EQ(widget("free")->parentWidget(), nullptr);
}

TEST_F(Windows, ADialogInsideAnotherIsOwnedByItsWindow) {
    run("Dialog outer { Form f { width = 300; height = 200; } }\n"
        "var inner = new Dialog(1); outer.f.append(inner, \"inner\");\n");
    EXPECT_EQ(widget("outer.f.inner")->parentWidget(), widget("outer"));
}

// Centred on the main window: (100 + 400 - 150, 80 + 300 - 100); an assigned x stays.
TEST_F(Windows, TheFirstSyncCentresOnTheMainWindow) {
    run("Dialog d { Form f { width = 300; height = 200; } }\n"
        "Dialog placed { x = 7; Form f { width = 300; height = 200; } }\n");
    EXPECT_EQ(run("out.report(d.x, d.y, d.width, d.height, placed.x, placed.y);\n"),
              std::vector<std::string>{"350 280 300 200 7 280"});
    EXPECT_EQ(widget("d")->pos(), QPoint(350, 280)) << "the frame's corner";
    EXPECT_EQ(widget("d")->size(), QSize(300, 200));
    EXPECT_EQ(widget("d.f")->size(), QSize(300, 200)) << "the Form takes the dialog's size";
}

TEST_F(Windows, CentringAnnouncesXAndY) {
    std::vector<std::string> changed;
    // Not synchronised yet: the handlers watch the dialog before its first sync.
    loginScript(context(), "Dialog late { Form f { width = 100; height = 60; } }\n", lines);
    auto* late = dialog("late");
    ASSERT_NE(late, nullptr);
    for (const char16_t* name : {u"x", u"y"}) {
        context().pvo().addChangeHandler(
            reflect::Key(late, symbol_t(string_t(name))),
            [&changed, name](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant& now) {
                changed.push_back(str(string_t(name)) + "=" + std::to_string(now.toInteger()));
            });
    }
    sync();
    context().pvo().reflect();
    EXPECT_EQ(changed, (std::vector<std::string>{"x=450", "y=350"}));
}

// The mended case: an actor shown in no main window centres its dialogs on the screen.
class WindowsWithoutMainWindow : public UiScript {};

TEST_F(WindowsWithoutMainWindow, TheFirstSyncCentresOnTheScreen) {
    run("Dialog d { Form f { width = 300; height = 200; } }\n");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect expected(0, 0, 300, 200);
    expected.moveCenter(screen.center());
    EXPECT_EQ(widget("d")->pos(), expected.topLeft());
    EXPECT_NE(expected.topLeft(), QPoint(0, 0));
}

TEST_F(Windows, AFormSizesItsUnsyncedDialogAtOnce) {
    EXPECT_EQ(run("var d = new Dialog(); var f = new Form(); d.append(f, \"f\");\n"
                  "d.x = 5; f.width = 300; out.report(d.width, d.x);\n"
                  "f.width = 300; out.report(d.width);\n"),
              (std::vector<std::string>{"300 5", "300"}));
}

TEST_F(Windows, ScrollPositionsReadAndMoveTheDialogsScrollBars) {
    // The Form sizes the dialog before its first sync; after it the dialog shrinks alone.
    run("Dialog d { Form f { width = 400; height = 400; } }\n");
    EXPECT_EQ(run("out.report(d.width, d.getScrollPos(), d.getScrollPos(2)); d.width = 100; d.height = 100;\n"),
              std::vector<std::string>{"400 0 0"});
    EXPECT_EQ(widget("d")->size(), QSize(100, 100));
    EXPECT_EQ(widget("d.f")->size(), QSize(400, 400));
    const auto* area = widget("d")->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(run("d.setScrollPos(30); d.setScrollPos(20, 2); out.report(d.getScrollPos(4), d.getScrollPos(2));\n"),
              std::vector<std::string>{"30 20"});
    EXPECT_EQ(area->verticalScrollBar()->value(), 30);
}

// Qt deletes a dialog window with its owner: the Form's widget stays, every later use of
// the window warns and gets the same parentless stand-in, and the object's end says so.
TEST_F(Windows, ALostDialogWindowIsReplacedAndWarnedAbout) {
    run("Dialog d { Form f { width = 100; height = 50; } }\n");
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    auto* d = dialog("d");
    QPointer<QWidget> form = widget("d.f");
    delete d->widget();
    EXPECT_FALSE(form.isNull()) << "the Form's widget outlives the dialog window";
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("mDialog is already nullptr")).empty());
    QWidget* fallback = d->widget();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(d->widget(), fallback);
    EXPECT_EQ(fallback->parentWidget(), nullptr);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("DialogObject::widget() : mDialog is already nullptr")).size(), 2u);
    EXPECT_EQ(run("d.delete();\n"), std::vector<std::string>{});
    EXPECT_EQ(object("d"), nullptr);
    context().referenceManager().fullGC(false);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib,
                       QStringLiteral("Warning : Dialog::~Dialog - internal dialog is already deleted!")).size(), 1u);
}

TEST_F(Windows, ADeletedDialogWarnsNothing) {
    run("Dialog d { Form f { width = 100; height = 50; } }\n");
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    QPointer<QWidget> window = widget("d");
    EXPECT_EQ(run("d.delete();\n"), std::vector<std::string>{});
    context().referenceManager().fullGC(false);
    QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Dialog")).empty());
}

struct HookTargets : InputHook {
    using InputHook::isHookTargetWindow;
};

// A shown dialog's window is one whose input the runtime's hooks watch, until it goes.
TEST_F(Windows, AShownDialogIsAnInputHookTargetWhileItLives) {
    run("Dialog d { Form f { width = 100; height = 50; } }\n");
    const std::size_t id = std::size_t(widget("d")->winId());
    EXPECT_TRUE(HookTargets::isHookTargetWindow(id));
    run("d.delete();\n");
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(HookTargets::isHookTargetWindow(id));
}

// The frame window stands for the main window: only what the script assigned moves it.
TEST_F(Windows, TheFrameWindowMovesAndResizesOnlyWhatWasAssigned) {
    EXPECT_EQ(run("var w = root.getFrameWindow(); out.report(w.width, w.height);\n"),
              std::vector<std::string>{"800 600"});
    mainWindow()->resize(700, 500);
    run("var w = root.getFrameWindow(); w.x = 100;\n");
    EXPECT_EQ(mainWindow()->size(), QSize(700, 500)) << "a stale stored width is not applied";
    EXPECT_EQ(mainWindow()->pos().x(), 100);
    const QPoint at = mainWindow()->pos();
    run("var w = root.getFrameWindow(); w.width = 640;\n");
    EXPECT_EQ(mainWindow()->size(), QSize(640, 500));
    EXPECT_EQ(mainWindow()->pos(), at);
}

TEST_F(Windows, TabMultiStaysOnWhileTwoTabsAreOpen) {
    mainWindow()->addTab(QStringLiteral("second"), QIcon());
    EXPECT_EQ(run("var w = root.getFrameWindow(); w.tabMulti = false; out.report(w.tabMulti);\n"),
              std::vector<std::string>{"true"});
    EXPECT_EQ(run("var w = root.getFrameWindow(); w.tabAutoHide = true; out.report(w.tabAutoHide, w.menuBar);\n"),
              std::vector<std::string>{"true false"});
}

TEST_F(Windows, WindowClassesAreTopLevel) {
    const auto top = [this](const char16_t* name) {
        const Class& cls = context().classManager().get(qname_t::fromString(string_t(name)));
        return flagged(cls.features() & ClassFeature::TopLevelWidget);
    };
    EXPECT_TRUE(top(u"JEX::Common::UI::Dialog"));
    EXPECT_TRUE(top(u"JEX::Common::UI::FrameWindow"));
}

// A failed script ends the test's runs: one refused case a test.
struct Refused {
    const char* source;
    const char* error;
};

class WindowsRefuse : public Windows, public ::testing::WithParamInterface<Refused> {};

TEST_P(WindowsRefuse, WithTheRuntimesError) {
    EXPECT_EQ(run(std::string("Dialog d { width = 100; height = 100; Form f { width = 400; height = 400; } }\n") +
                  GetParam().source),
              std::vector<std::string>{GetParam().error});
}

const Refused kRefused[] = {
    {"new WindowObject();", "! SYS-21:3 ClassAccess_AbstractClassInstanciation(JEX::Common::UI::WindowObject)"},
    {"new FrameWindow();", "! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::UI::FrameWindow)"},
    {"d.modal = 1;", "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::UI::Dialog, modal)"},
    {"d.getScrollPos(6);", "! SYS-23:5 MethodAccess_InvalidArgs"},
    {"d.setScrollPos(1, 1);", "! SYS-23:5 MethodAccess_InvalidArgs"},
};
INSTANTIATE_TEST_SUITE_P(Cases, WindowsRefuse, ::testing::ValuesIn(kRefused));

} // namespace
} // namespace jex::test
