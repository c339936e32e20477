// Dragging on the design surface: a tracker drag moves the object, writes the script model and
// tells the design-time actor once; a drag shorter than the minimum distance changes nothing;
// drawing a new object's rectangle; the grid dialog's size reaches the document.

#include "design_surface_support.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include <jexrt/objects/builtin_simple_object.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>

#include <set>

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
    drag(design->viewport(), QPoint(70, 75), QPoint(110, 75));
    EXPECT_EQ(property(u"x"), 20) << "40 pixels at scale 2";
    EXPECT_EQ(property(u"y"), 20);
    EXPECT_EQ(widgetOf(button)->geometry(), QRect(40, 40, 100, 50));
    const auto updates = host.messages(u"updateObjectProperties");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(std::any_cast<std::set<symbol_t>>(updates[0].at(sym(u"propertyNames"))),
              (std::set<symbol_t>{sym(u"x"), sym(u"y"), sym(u"width"), sym(u"height")}));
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
    const QStringList asked = answering(QMessageBox::Ok, [&] { drag(design->viewport(), QPoint(100, 120), QPoint(105, 160)); });
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(design->designerState(), DesignerState::Normal);
    EXPECT_TRUE(host.script.contains(QStringLiteral("Button button2"))) << "button1 is Button1";
    EXPECT_TRUE(host.script.contains(QStringLiteral("x = 80;"))) << "in the form's pixels";
    EXPECT_TRUE(host.script.contains(QStringLiteral("width = 5;")));
    EXPECT_TRUE(host.script.contains(QStringLiteral("height = 40;")));
    EXPECT_EQ(design->selectedPathNames(), std::vector<string_t>{string_t(u"root.Form1.button2")});
    ASSERT_FALSE(host.messages(u"setSelectedObject").empty());
}

TEST_F(DesignDragTest, GridSettingsReachTheDocument) {
    design->setGridSize(QSize(16, 12));
    EXPECT_EQ(design->grid(), QSize(16, 12));
    EXPECT_EQ(host.configSyncs, std::vector<bool>{false}) << "the document sends \"saveDesignConfig\"";
}

} // namespace
} // namespace jex::test
