// Dragging on the design surface: a tracker drag moves the object, writes the script model and
// tells the design-time actor once; a drag shorter than the minimum distance changes nothing;
// drawing a new object's rectangle; the grid dialog's size reaches the document.

#include "design_surface_support.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include <jexrt/objects/builtin_simple_object.h>

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QDeadlineTimer>
#include <QMouseEvent>

#include <unordered_set>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

const QString kForm = QStringLiteral("Form Form1 {\r\n"
                                     "\tButton Button1 {\r\n"
                                     "\t\tx = 0; y = 20;\r\n"
                                     "\t}\r\n"
                                     "}\r\n");

// A left-button drag in steps of one unit, as the mouse reports it.
void drag(QWidget* viewport, QPoint from, QPoint to) {
    auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPoint step = to - from;
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + step * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

class DesignDragTest : public DesignSurfaceTest {
protected:
    DesignDragTest() {
        form = place(root(), formClass, u"Form1", QRect(20, 10, 300, 200));
        // At scale 2 the object's 0, 20, 50 x 25 are these pixels.
        button = place(form, buttonClass, u"Button1", QRect(0, 40, 100, 50), ScaleFactor(2, 2));
        host.script = kForm;
        attach();
    }
    QGraphicsTrackerItem* buttonTracker() { return design->findTrackerItemByHandleId(button->handleId()); }
    double property(const char16_t* name) { return button->property(sym(name), -1).get().toNumber(); }

    Object form;
    Object button;
};

TEST_F(DesignDragTest, ADragMovesTheObjectAndWritesItsScriptOnce) {
    LogRecorder log;
    drag(design->viewport(), QPoint(70, 75), QPoint(110, 75));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Other, QString()).empty())
        << "a drag is no reason for a warning: " << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(property(u"x"), 20) << "40 pixels at scale 2";
    EXPECT_EQ(property(u"y"), 20);
    EXPECT_EQ(widgetOf(button)->geometry(), QRect(40, 40, 100, 50));
    const auto updates = host.messages(u"updateObjectProperties");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(std::any_cast<std::unordered_set<symbol_t>>(updates[0].at(sym(u"propertyNames"))),
              (std::unordered_set<symbol_t>{sym(u"x"), sym(u"y"), sym(u"width"), sym(u"height")}));
    EXPECT_TRUE(host.script.contains(QStringLiteral("x = 20;"))) << host.script.toStdString();
    EXPECT_TRUE(host.script.contains(QStringLiteral("y = 20;"))) << "unchanged values stay as written";
    EXPECT_EQ(host.messages(u"rebuild").size(), 1u) << "the script text was written back";
    EXPECT_EQ(buttonTracker()->mapRectToScene(buttonTracker()->trackerRect()), QRectF(60, 50, 100, 50));
}

TEST_F(DesignDragTest, ADragNoLongerThanTheMinimumPutsTheSelectionBack) {
    drag(design->viewport(), QPoint(70, 75), QPoint(74, 75));
    EXPECT_EQ(property(u"x"), 0);
    EXPECT_EQ(buttonTracker()->pos(), QPointF(0, 40)) << "back at its last position";
    EXPECT_TRUE(host.messages(u"updateObjectProperties").empty());
    EXPECT_EQ(host.script, kForm);
}

TEST_F(DesignDragTest, AStatementTheObjectRefusesLeavesTheScriptAsItWas) {
    // The design-time actor no longer finds the object by its path: the statement fails.
    static_cast<objects::builtin::SimpleObject&>(*button).unlinkFromParent();
    drag(design->viewport(), QPoint(70, 75), QPoint(110, 75));
    EXPECT_EQ(host.script, kForm) << "no assignment for a change that the live object did not take";
    EXPECT_TRUE(host.messages(u"updateObjectProperties").empty());
}

TEST_F(DesignDragTest, DrawingARectangleAddsANamedObjectOnlyWhenLargeEnough) {
    design->setClassNameToAdd(string_t(u"JEX::Common::UI::Button"));
    design->setDesignerState(DesignerState::AddObject);
    drag(design->viewport(), QPoint(100, 120), QPoint(104, 124));
    EXPECT_EQ(design->designerState(), DesignerState::AddObject) << "4 pixels: nothing added";
    EXPECT_EQ(host.script, kForm);
    const QStringList asked = answering(QMessageBox::Ok, [&] { drag(design->viewport(), QPoint(100, 120), QPoint(105, 125)); });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(design->designerState(), DesignerState::Normal);
    EXPECT_TRUE(host.script.contains(QStringLiteral("Button button2"))) << "button1 is Button1";
    EXPECT_TRUE(host.script.contains(QStringLiteral("x = 80;"))) << "in the form's pixels";
    EXPECT_TRUE(host.script.contains(QStringLiteral("width = 5;")));
    EXPECT_TRUE(host.script.contains(QStringLiteral("height = 5;"))) << "a 5 pixel drag adds a 5 x 5 object";
    EXPECT_EQ(design->selectedPathNames(), std::vector<string_t>{string_t(u"root.Form1.button2")});
    ASSERT_FALSE(host.messages(u"setSelectedObject").empty());
}

// Escape while the new object's rectangle is drawn gives the rectangle up: the button's release
// places nothing, and the surface is back to selecting. (Before, the release placed it all the
// same.)
TEST_F(DesignDragTest, EscapeWhileDrawingARectanglePlacesNothing) {
    design->setClassNameToAdd(string_t(u"JEX::Common::UI::Button"));
    design->setDesignerState(DesignerState::AddObject);
    QWidget* viewport = design->viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 120), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(160, 170), Qt::NoButton, Qt::LeftButton);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(design, &escape);
    send(QEvent::MouseButtonRelease, QPoint(160, 170), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(host.script, kForm);
    EXPECT_EQ(design->designerState(), DesignerState::Normal);
}

TEST_F(DesignDragTest, SpacingSizingAndLiningUpTheSelection) {
    const Object a = place(form, buttonClass, u"A", QRect(10, 100, 20, 20));
    const Object b = place(form, buttonClass, u"B", QRect(50, 130, 30, 20));
    const Object c = place(form, buttonClass, u"C", QRect(200, 160, 40, 20));
    host.script = QStringLiteral("Form Form1 {\r\n\tButton Button1;\r\n\tButton A;\r\n\tButton B;\r\n\tButton C;\r\n}\r\n");
    attach();
    const auto selectAll = [&] {
        design->deselectAll();
        for (const Object& o : {a, b, c})
            design->findTrackerItemByHandleId(o->handleId())->setSelected(true);
    };
    const auto x = [](const Object& o) { return o->property(sym(u"x"), -1).get().toNumber(); };
    const auto width = [](const Object& o) { return o->property(sym(u"width"), -1).get().toNumber(); };
    selectAll();
    design->layoutSelectedHSpacing();
    EXPECT_EQ(x(a), 10);
    EXPECT_EQ(x(b), 100) << "gap (240 - 10 - 90) / 2 = 70 after A's right edge 30";
    EXPECT_EQ(x(c), 200);
    EXPECT_TRUE(host.script.contains(QStringLiteral("x = 100;"))) << host.script.toStdString();

    selectAll();
    design->layoutSelectedWidth(false);
    EXPECT_EQ(std::vector<double>({width(a), width(b), width(c)}), std::vector<double>({40, 40, 40})) << "the largest";
    selectAll();
    design->layoutSelectedHPosition();
    EXPECT_EQ(std::vector<double>({x(a), x(b), x(c)}), std::vector<double>({10, 10, 10}));
}

TEST_F(DesignDragTest, ShiftArrowWidensByTheGridAndTabStaysOnTheSurface) {
    design->setSnapGrid(true);
    design->deselectAll();
    buttonTracker()->setSelected(true);
    QWidget other(window.get());
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    design->setFocus();
    QKeyEvent widen(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(design, &widen);
    EXPECT_EQ(property(u"width"), 54) << "8 pixels at scale 2";
    QKeyEvent move(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(design, &move);
    EXPECT_EQ(property(u"y"), 24);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(design, &tab));
    EXPECT_TRUE(design->rootTracker()->isSelected()) << "the button was last: Tab goes to the first tracker";
    EXPECT_FALSE(other.hasFocus());
}

TEST_F(DesignDragTest, InlineEditWritesTheTextTheObjectTook) {
    const Class& labelClass = geometryClass(SpecDraft(u"T::Caption")
                                                .property(u"title")
                                                .meta(u"ide.directedit.allow", true)
                                                .meta(u"ide.directedit.property", string_t(u"title")));
    const Object caption = place(form, labelClass, u"Caption1", QRect(150, 40, 60, 20));
    host.script = QStringLiteral("Form Form1 {\r\n\tButton Button1;\r\n\tCaption Caption1;\r\n}\r\n");
    attach();
    design->deselectAll();
    design->findTrackerItemByHandleId(caption->handleId())->setSelected(true);
    EXPECT_TRUE(design->isInlineEditAvailable(caption));
    EXPECT_FALSE(design->isInlineEditAvailable(button));
    design->inlineEditConfirmed(QStringLiteral("Say \"hi\""));
    EXPECT_EQ(str(caption->property(sym(u"title"), -1).get().toString()), "Say \"hi\"");
    EXPECT_TRUE(host.script.contains(QStringLiteral("title = \"Say \\\"hi\\\"\";"))) << host.script.toStdString();
    const auto updates = host.messages(u"updateObjectProperties");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(std::any_cast<std::unordered_set<symbol_t>>(updates[0].at(sym(u"propertyNames"))),
              std::unordered_set<symbol_t>{sym(u"title")});
}

TEST_F(DesignDragTest, APropertySetOnSeveralObjectsReachesScriptAndObjects) {
    const Object second = place(form, buttonClass, u"Button2", QRect(150, 40, 60, 20));
    host.script = QStringLiteral("Form Form1 {\r\n\tButton Button1;\r\n\tButton Button2;\r\n}\r\n");
    attach();
    design->setPropertyValue({button, second}, false, string_t(u"y"), string_t(u"7"));
    EXPECT_EQ(property(u"y"), 7);
    EXPECT_EQ(second->property(sym(u"y"), -1).get().toNumber(), 7);
    EXPECT_EQ(host.script.count(QStringLiteral("y = 7;")), 2) << host.script.toStdString();
    EXPECT_EQ(buttonTracker()->pos(), QPointF(0, 14)) << "the tracker follows the object";
}

TEST_F(DesignDragTest, SetupsAskedInARowRunOnce) {
    host.sent.clear();
    design->delayedSetup(&host, false);
    design->delayedSetup(true);
    design->delayedSetup(true);
    EXPECT_TRUE(host.messages(u"setSelectedObject").empty()) << "nothing before the event loop runs";
    // The pending single-shot timer is the event waited for.
    const QDeadlineTimer deadline(5000);
    while (host.messages(u"setSelectedObject").empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages(u"setSelectedObject").size(), 1u) << "one setup, with the last flag";
}

TEST_F(DesignDragTest, UnderTheEditLockNothingMovesButSelectionWorks) {
    design->applyDesignConfig(false, false, false, QSize(10, 10), true);
    EXPECT_TRUE(host.configSyncs.empty()) << "stored settings are not told back";
    drag(design->viewport(), QPoint(70, 75), QPoint(110, 75));
    EXPECT_EQ(property(u"x"), 0);
    EXPECT_TRUE(buttonTracker()->isSelected());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(design, &right);
    EXPECT_EQ(property(u"x"), 0) << "no arrow-key move either";
    design->setEditLock(false);
    QApplication::sendEvent(design, &right);
    EXPECT_EQ(property(u"x"), 1) << "one pixel at scale 2 is half a unit, rounded";
    EXPECT_EQ(host.configSyncs, std::vector<bool>{false});
}

TEST_F(DesignDragTest, APasteFollowsTheMouseAndDropsUnderAFreeName) {
    design->deselectAll();
    buttonTracker()->setSelected(true);
    design->copy();
    design->deselectAll();
    QMouseEvent hover(QEvent::MouseMove, QPoint(200, 150), design->viewport()->mapToGlobal(QPoint(200, 150)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(design->viewport(), &hover);
    design->paste();
    ASSERT_EQ(design->designerState(), DesignerState::PasteMove) << "a button may move in the form";
    QMouseEvent right(QEvent::MouseButtonRelease, QPoint(200, 150), design->viewport()->mapToGlobal(QPoint(200, 150)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(design->viewport(), &right);
    EXPECT_EQ(design->designerState(), DesignerState::PasteMove) << "only the left button drops";
    const QStringList asked = answering(QMessageBox::Ok, [&] {
        QMouseEvent drop(QEvent::MouseButtonRelease, QPoint(200, 150), design->viewport()->mapToGlobal(QPoint(200, 150)),
                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(design->viewport(), &drop);
    });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(design->designerState(), DesignerState::Normal);
    EXPECT_TRUE(host.script.contains(QStringLiteral("Button Button2"))) << host.script.toStdString();
    EXPECT_EQ(design->selectedPathNames(), std::vector<string_t>{string_t(u"root.Form1.Button2")});
}

TEST_F(DesignDragTest, ARubberBandInsideASelectedContainerSelectsItsChildren) {
    const Class& panelClass = geometryClass(
        SpecDraft(u"T::Panel").meta(u"ide.move.allow", true).meta(u"ide.rubberband.allow", true));
    const Object panel = place(form, panelClass, u"Panel1", QRect(120, 60, 150, 120));
    const Object inner1 = place(panel, buttonClass, u"In1", QRect(20, 20, 30, 20));
    const Object inner2 = place(panel, buttonClass, u"In2", QRect(60, 20, 30, 20));
    const Object outside = place(panel, buttonClass, u"In3", QRect(20, 80, 30, 20));
    attach();
    QGraphicsTrackerItem* panelTracker = design->findTrackerItemByHandleId(panel->handleId());
    design->deselectAll();
    panelTracker->setSelected(true);
    // The panel lies at (140, 70) in the view; its children at (160, 90), (200, 90), (160, 150).
    drag(design->viewport(), QPoint(240, 120), QPoint(155, 85));
    EXPECT_FALSE(panelTracker->isSelected());
    std::vector<std::string> selected;
    for (const Object& object : {inner1, inner2, outside})
        if (design->findTrackerItemByHandleId(object->handleId())->isSelected())
            selected.push_back(str(object->name().str()));
    EXPECT_EQ(selected, (std::vector<std::string>{"In1", "In2"}));
    EXPECT_EQ(panelTracker->pos(), QPointF(120, 60)) << "the band moved nothing";
    EXPECT_FALSE(host.messages(u"setSelectedObject").empty());
}

TEST_F(DesignDragTest, DraggingTheCornerHandleResizesTheObject) {
    design->deselectAll();
    buttonTracker()->setSelected(true);
    // The tracker's scene rectangle is (20, 50, 100, 50): the bottom-right handle is at (119, 99).
    drag(design->viewport(), QPoint(119, 99), QPoint(139, 109));
    EXPECT_TRUE(buttonTracker()->isSelected()) << "the tracker is selected again after the handle";
    EXPECT_EQ(property(u"x"), 0);
    EXPECT_EQ(property(u"width"), 60) << "the right edge took the handle's place: 119 pixels, half rounded up";
    EXPECT_EQ(property(u"height"), 30);
    EXPECT_EQ(buttonTracker()->trackerRect().topLeft(), QPointF(0, 0)) << "normalised";
    EXPECT_EQ(host.messages(u"updateObjectProperties").size(), 1u);

    // A handle cannot pass the opposite edge: the right one stops at the left edge.
    drag(design->viewport(), QPoint(139, 75), QPoint(0, 75));
    EXPECT_GE(buttonTracker()->trackerRect().width(), 0);
    EXPECT_LE(property(u"width"), 1) << "at most the outline's one unit inside the edge";
    EXPECT_EQ(property(u"x"), 0) << "the left edge stays";
}

TEST_F(DesignDragTest, GridSettingsReachTheDocument) {
    design->setGridSize(QSize(16, 12));
    EXPECT_EQ(design->grid(), QSize(16, 12));
    EXPECT_EQ(host.configSyncs, std::vector<bool>{false}) << "the document sends \"saveDesignConfig\"";
}

} // namespace
} // namespace jex::test
