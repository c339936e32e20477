// Docking frames and their forms in the main window of the actor's shell: docking to a side at
// 300 pixels, tabbing onto another dock by its name, the dock's name and title, visibility,
// geometry that belongs to the dock, the dock's resizes reaching the form's observers, and the
// children a frame and a form's parents may be.

#include "ui_script_support.h"

#include <jex_ide/objects/docking_form_object.h>
#include <jex_ide/objects/docking_frame_object.h>
#include <jex_ide/widgets/qjex_dock_widget.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <support/log_capture.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollArea>

namespace jex::test {
namespace {

using objects::ide::DockingFormObject;
using objects::ide::DockingFrameObject;
using objects::ide::QJEXDockWidget;

class Docking : public UiScript {
protected:
    Docking() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        mainWindow()->resize(1000, 700);
        mainWindow()->show();
    }
    DockingFrameObject& frame(const char* path) { return dynamic_cast<DockingFrameObject&>(*object(path)); }
    QJEXDockWidget& dock(const char* path) { return *frame(path).dockWidget(); }
    // The main window lays its docks out when the events of the change have run.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        sync();
    }
    static constexpr const char* kTwoFrames =
        "JEX::IDE::DockingFrame errorFrame { title = \"Errors\"; JEX::IDE::DockingForm pane { bgColor = 0xFFFF0000; } }\n"
        "JEX::IDE::DockingFrame searchFrame { title = \"Search\"; JEX::IDE::DockingForm pane { bgColor = 0xFF0000FF; } }\n";
};

TEST_F(Docking, TheClassesAreHiddenFramesAndFormsOfTheirBases) {
    EXPECT_EQ(DockingFrameObject::spec().super(), qname_t::fromString(string_t(u"JEX::Common::UI::ContainerObject")));
    EXPECT_EQ(DockingFormObject::spec().super(), qname_t::fromString(string_t(u"JEX::Common::UI::Form")));
    EXPECT_EQ(DockingFrameObject::spec().apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(DockingFormObject::spec().apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(std::uint32_t(DockingFrameObject::spec().features()), 0x10001u);
    EXPECT_EQ(run("var f = new JEX::IDE::DockingFrame(); out.report(f.className, JEX::IDE::DockingFrame.AREA_LEFT,"
                  " JEX::IDE::DockingFrame.AREA_RIGHT, JEX::IDE::DockingFrame.AREA_TOP,"
                  " JEX::IDE::DockingFrame.AREA_BOTTOM, JEX::IDE::DockingFrame.AREA_NONE);\n"),
              std::vector<std::string>{"\"JEX::IDE::DockingFrame\" 1 2 4 8 0"});
}

TEST_F(Docking, DockToTheLeftGivesANamedDockThreeHundredPixelsWide) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"),
              std::vector<std::string>{});
    settle();
    QJEXDockWidget& errors = dock("errorFrame");
    EXPECT_EQ(errors.objectName(), QStringLiteral("errorFrame-JEX-IDE-DockingFrame"));
    EXPECT_EQ(errors.parentWidget(), mainWindow());
    EXPECT_EQ(mainWindow()->dockWidgetArea(&errors), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(errors.isVisible());
    EXPECT_EQ(errors.width(), 300);
    EXPECT_EQ(errors.windowTitle(), QStringLiteral("Errors"));
    // The form fills the dock's content; its geometry is what the scripts read.
    QWidget* pane = widget("errorFrame.pane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(errors.widget(), pane);
    EXPECT_GT(pane->width(), 250);
    EXPECT_EQ(run("out.report(errorFrame.pane.width, errorFrame.pane.height, errorFrame.width, errorFrame.docVisible);\n"),
              (std::vector<std::string>{std::to_string(pane->width()) + " " + std::to_string(pane->height()) + " 300 true"}));
    // A frame never docked is in no window.
    EXPECT_EQ(dock("searchFrame").parentWidget(), nullptr);
    EXPECT_FALSE(dock("searchFrame").isVisible());
}

TEST_F(Docking, DockByAnotherFramesNameTabsBothTogether) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"
                                            "searchFrame.dock(\"errorFrame-JEX-IDE-DockingFrame\");\n"),
              std::vector<std::string>{});
    settle();
    const QList<QDockWidget*> tabbed = mainWindow()->tabifiedDockWidgets(&dock("errorFrame"));
    ASSERT_EQ(tabbed.size(), 1);
    EXPECT_EQ(tabbed.front(), &dock("searchFrame"));
    EXPECT_EQ(mainWindow()->dockWidgetArea(&dock("searchFrame")), Qt::LeftDockWidgetArea);
}

TEST_F(Docking, DockByANameThatNoDockHasOrByNoAreaPlacesNothing) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "searchFrame.dock(\"nothing-JEX-IDE-DockingFrame\");\n"
                                            "searchFrame.dock(\"searchFrame-JEX-IDE-DockingFrame\");\n"
                                            "errorFrame.dock(JEX::IDE::DockingFrame.AREA_NONE);\n"),
              std::vector<std::string>{});
    settle();
    EXPECT_EQ(dock("searchFrame").parentWidget(), nullptr);
    EXPECT_FALSE(dock("searchFrame").isVisible());
    // Qt places a dock in no area for area 0.
    EXPECT_EQ(dock("errorFrame").parentWidget(), nullptr);
}

struct DockCall {
    const char* call;
    const char* error;
};

class DockCalls : public Docking, public ::testing::WithParamInterface<DockCall> {};

TEST_P(DockCalls, RaiseTheRuntimesErrors) {
    const std::vector<std::string> result = run(std::string(kTwoFrames) + GetParam().call);
    ASSERT_EQ(result.size(), 1u) << (result.empty() ? "" : result.front());
    EXPECT_EQ(result.front().substr(0, std::string(GetParam().error).size()), GetParam().error) << result.front();
    EXPECT_EQ(dock("errorFrame").parentWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DockCalls,
    ::testing::Values(DockCall{"errorFrame.dock();\n", "! SYS-23:4 MethodAccess_TooFewArgs"},
                      DockCall{"errorFrame.dock(1, 2);\n", "! SYS-23:3 MethodAccess_TooManyArgs"}));

TEST_F(Docking, GeometryBelongsToTheDock) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"), std::vector<std::string>{});
    settle();
    const QRect dockBefore = dock("errorFrame").geometry();
    const QRect paneBefore = widget("errorFrame.pane")->geometry();
    run("errorFrame.x = 500; errorFrame.width = 20; errorFrame.pane.width = 10; errorFrame.pane.height = 10;"
        " errorFrame.pane.x = 40; errorFrame.pane.y = 40;\n");
    settle();
    EXPECT_EQ(dock("errorFrame").geometry(), dockBefore);
    EXPECT_EQ(widget("errorFrame.pane")->geometry(), paneBefore);
    EXPECT_EQ(run("out.report(errorFrame.x, errorFrame.width, errorFrame.pane.x, errorFrame.pane.width);\n"),
              (std::vector<std::string>{std::to_string(dockBefore.x()) + " 300 " + std::to_string(paneBefore.x()) +
                                        " " + std::to_string(paneBefore.width())}));
}

TEST_F(Docking, TitleAndVisibilityReachTheDock) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"
                                            "errorFrame.title = \"Problems\";\n"),
              std::vector<std::string>{});
    settle();
    EXPECT_EQ(dock("errorFrame").windowTitle(), QStringLiteral("Problems"));
    run("errorFrame.docVisible = false;\n");
    EXPECT_FALSE(dock("errorFrame").isVisible());
    EXPECT_EQ(run("out.report(errorFrame.docVisible);\n"), std::vector<std::string>{"false"});
    run("errorFrame.docVisible = true;\n");
    EXPECT_TRUE(dock("errorFrame").isVisible());
    // The user closes the dock with its own button.
    dock("errorFrame").close();
    EXPECT_EQ(run("out.report(errorFrame.docVisible);\n"), std::vector<std::string>{"false"});
}

TEST_F(Docking, TheTitleBarGetsPaddingAndTheFramesBackground) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame errorFrame { bgColor = 0xFF00FF00; }\n"), std::vector<std::string>{});
    sync();
    const QString sheet = dock("errorFrame").styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("#errorFrame-JEX-IDE-DockingFrame::title {padding: 5px; background-color:")))
        << sheet.toStdString();
    EXPECT_EQ(dock("errorFrame").objectName(), QStringLiteral("errorFrame-JEX-IDE-DockingFrame"));
}

TEST_F(Docking, AResizeOfTheDockRunsTheFirstFormsObserversOnce) {
    ASSERT_EQ(run(std::string(kTwoFrames) + "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"), std::vector<std::string>{});
    settle();
    std::vector<int> widths;
    auto* form = dynamic_cast<DockingFormObject*>(object("errorFrame.pane"));
    ASSERT_NE(form, nullptr);
    context().pvo().addChangeHandler(
        reflect::Key(form, symbol_t(string_t(u"width"))),
        [&widths](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant& now) {
            widths.push_back(int(now.toInteger()));
        });
    mainWindow()->resizeDocks({&dock("errorFrame")}, {420}, Qt::Horizontal);
    settle();
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths.front(), widget("errorFrame.pane")->width());
    EXPECT_GT(widths.front(), 350);
    // The content of the form covers the new viewport.
    auto* area = qobject_cast<QScrollArea*>(widget("errorFrame.pane"));
    ASSERT_NE(area, nullptr);
    EXPECT_GE(area->widget()->width(), area->viewport()->width());
}

// The frame's handler answers that it took the double click; the dock still gets it and
// floats, as a double click on its title bar makes it.
TEST_F(Docking, MouseEventsRaiseTheFramesEventsAndStillReachTheDock) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame errorFrame { title = \"Errors\";\n"
                  "  function OnDoubleClicked(e) { root.out.report(\"double\", e.xPos > 0); return true; }\n"
                  "  JEX::IDE::DockingForm pane { } }\n"
                  "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"),
              std::vector<std::string>{});
    settle();
    QJEXDockWidget& errors = dock("errorFrame");
    ASSERT_FALSE(errors.isFloating());
    const QPoint title(20, 6);
    QMouseEvent twice(QEvent::MouseButtonDblClick, title, errors.mapToGlobal(title), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&errors, &twice);
    EXPECT_EQ(lines, std::vector<std::string>{"\"double\" true"});
    EXPECT_TRUE(errors.isFloating());
}

TEST_F(Docking, TheLastFormLinkedIsShownAndAnUnlinkedFormLeavesTheDock) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame fr { JEX::IDE::DockingForm a { } JEX::IDE::DockingForm b { } }\n"),
              std::vector<std::string>{});
    EXPECT_EQ(dock("fr").widget(), widget("fr.b"));
    const QPointer<QWidget> b = widget("fr.b");
    EXPECT_EQ(run("fr.b.delete();\n"), std::vector<std::string>{});
    EXPECT_EQ(dock("fr").widget(), nullptr);
    EXPECT_TRUE(!b || !b->parentWidget());
}

TEST_F(Docking, OpacityStaysAndIsLoggedOncePerCall) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame fr { JEX::IDE::DockingForm a { } }\n"), std::vector<std::string>{});
    LogRecorder log;
    run("fr.a.opacity = 0.5; fr.a.opacity = 0.2;\n");
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::ClsLib, QStringLiteral("DockingForm: opacity property has no effect")).size(),
              2u);
    EXPECT_EQ(widget("fr.a")->graphicsEffect(), nullptr);
}

struct Placement {
    const char* script;
    const char* error; // empty: accepted
};

class Placements : public Docking, public ::testing::WithParamInterface<Placement> {};

TEST_P(Placements, FollowTheParentAndChildrenRules) {
    const std::vector<std::string> result = run(GetParam().script);
    if (std::string(GetParam().error).empty()) {
        EXPECT_EQ(result, std::vector<std::string>{});
        return;
    }
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Placements,
    ::testing::Values(
        Placement{"Form f { JEX::IDE::DockingForm d { } }\n",
                  "! SYS-20:7 ObjectAccess_UnsupportedChildType(JEX::IDE::DockingForm, JEX::Common::UI::Form)"},
        Placement{"new Form().append(new JEX::IDE::DockingForm());\n",
                  "! SYS-20:7 ObjectAccess_UnsupportedChildType(JEX::IDE::DockingForm, JEX::Common::UI::Form)"},
        Placement{"JEX::IDE::DockingFrame fr { Button b { } }\n",
                  "! SYS-20:7 ObjectAccess_UnsupportedChildType(JEX::Common::UI::Button, JEX::IDE::DockingFrame)"},
        Placement{"JEX::IDE::DockingFrame fr { JEX::IDE::DockingForm d { } }\nfr.append(new Object(), \"o\");\n", ""}));

} // namespace
} // namespace jex::test
