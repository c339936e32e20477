// The order of a container's children: the key that decides it, the stacking it gives the
// widgets, the focus chain that Tab and Shift+Tab cycle through, the order of the focus
// events when a handler moves the focus on, the script's focus requests and the highlight.

#include "ui_script_support.h"

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/root_object.h>
#include <jex_ui/objects/tab_order_factor.h>

#include <QApplication>
#include <QFocusFrame>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace jex::test {
namespace {

using objects::ui::ContainerObject;
using objects::ui::TabOrderFactor;
using objects::ui::TabOrderLayer;

TabOrderFactor key(TabOrderLayer layer, std::int64_t tabIndex, QPoint at, std::uint64_t serial) {
    return TabOrderFactor(nullptr, layer, tabIndex, at, Handle::Id(serial, ReferenceManagerId()), -1);
}

TEST(TabOrderKey, LayerTabIndexRowColumnThenHandle) {
    constexpr auto N = TabOrderLayer::Normal;
    struct Case {
        TabOrderFactor first, second;
    } const cases[] = {
        {key(N, 32767, {200, 40}, 9), key(N, 32767, {10, 50}, 1)},   // the row decides before x
        {key(N, 32767, {10, 50}, 2), key(N, 32767, {200, 50}, 1)},   // then x
        {key(N, 5, {500, 500}, 2), key(N, 10, {0, 0}, 1)},           // the tab index before the place
        {key(N, 7, {10, 10}, 1), key(N, 7, {10, 10}, 2)},            // equal keys: the smaller handle
        {key(N, 32767, {9, 9}, 2), key(TabOrderLayer::Background, -5, {0, 0}, 1)},  // labels after controls
        {key(TabOrderLayer::Foreground, 32767, {9, 9}, 2), key(N, 0, {0, 0}, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.first < c.second);
        EXPECT_FALSE(c.second < c.first);
    }
    const TabOrderFactor same = key(N, 1, {0, 0}, 3);
    EXPECT_FALSE(same < same);
    EXPECT_TRUE(same == key(TabOrderLayer::Background, 8, {1, 1}, 3));
}

// Three buttons placed out of their tab order and a label over them with the smallest index.
const char* const kForm =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  Label l { x = 0; y = 0; width = 400; height = 300; tabIndex = -5; }\n"
    "  Button c { x = 10; y = 50; width = 80; height = 30; }\n"
    "  Button a { x = 200; y = 40; width = 80; height = 30; }\n"
    "  Button b { x = 10; y = 100; width = 80; height = 30; }\n"
    "}\n";

class FocusOrder : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        base().show();
        base().activateWindow();
        QApplication::setActiveWindow(&base());
        QCoreApplication::processEvents();
        sync();
        QCoreApplication::processEvents();
        lines.clear();
    }
    std::vector<std::string> order(const char* path) {
        std::vector<std::string> names;
        for (const TabOrderFactor& entry : dynamic_cast<ContainerObject&>(*object(path)).tabOrder()) {
            const Reference::Local<IJEXObject> child(entry.handleId);
            names.push_back(child ? child->name().str().toStdString() : "?");
        }
        return names;
    }
    // Index in the parent's stacking: a larger index lies higher.
    int stack(const char* path) {
        QWidget* w = widget(path);
        return int(w->parentWidget()->children().indexOf(w));
    }
};

TEST_F(FocusOrder, TheChildrenAreOrderedAndStackedByTheirKeys) {
    EXPECT_EQ(order("f"), (std::vector<std::string>{"a", "c", "b", "l"}));
    EXPECT_GT(stack("f.a"), stack("f.c"));
    EXPECT_GT(stack("f.c"), stack("f.b"));
    EXPECT_GT(stack("f.b"), stack("f.l"));
    run("f.b.tabIndex = 5; f.c.tabIndex = 10;\n");
    EXPECT_EQ(order("f"), (std::vector<std::string>{"b", "c", "a", "l"}));
    EXPECT_GT(stack("f.b"), stack("f.a"));
}

TEST_F(FocusOrder, TheFirstControlHasTheFocusAndTabCyclesBothWays) {
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
    QTest::keyClick(widget("f.a"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.c"));
    QTest::keyClick(widget("f.c"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
    QTest::keyClick(widget("f.b"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
    QTest::keyClick(widget("f.a"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
    EXPECT_EQ(run("out.report(root.getFocus() == f.b);\n"), std::vector<std::string>{"true"});
}

TEST_F(FocusOrder, ADeletedControlLeavesTheOrderAndTheChain) {
    run("f.c.delete();\n");
    EXPECT_EQ(order("f"), (std::vector<std::string>{"a", "b", "l"}));
    QTest::keyClick(widget("f.a"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
}

TEST_F(FocusOrder, AnInvisibleControlLeavesTheChain) {
    run("f.c.visible = false;\n");
    QTest::keyClick(widget("f.a"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
}

TEST_F(FocusOrder, AHandlerMovingTheFocusOnLosesItBeforeTheOtherGetsIt) {
    run("Form g { x = 0; y = 150; width = 400; height = 100;\n"
        "  Button a { x = 10; y = 10; width = 80; height = 30;\n"
        "    function OnGetFocus(e) { root.out.report(\"a get\", e.reason); root.g.b.setFocus(); }\n"
        "    function OnLostFocus(e) { root.out.report(\"a lost\"); }\n"
        "  }\n"
        "  Button b { x = 100; y = 10; width = 80; height = 30;\n"
        "    function OnGetFocus(e) { root.out.report(\"b get\"); }\n"
        "  }\n"
        "}\n");
    QCoreApplication::processEvents();
    lines.clear();
    widget("g.a")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lines, std::vector<std::string>{"\"a get\" 0"});
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"a get\" 0", "\"a lost\"", "\"b get\""}));
    EXPECT_EQ(QApplication::focusWidget(), widget("g.b"));
}

TEST_F(FocusOrder, MoveFocusGoesAlongTheChainAndAnUnknownDirectionDoesNothing) {
    run("f.a.moveFocus(5);\n");
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
    run("f.a.moveFocus(FocusObject.FOCUS_PREV);\n");
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
    run("f.b.moveFocus();\n");
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
}

TEST_F(FocusOrder, TheHighlightFramesTheFocusedControlOutsideByItsWidth) {
    run("f.c.highlightOnFocus = new Border(Border.SOLID, 3, Color.RED);\n");
    auto& c = dynamic_cast<objects::ui::FocusObject&>(*object("f.c"));
    EXPECT_FALSE(c.hasFocusFrame());
    QTest::keyClick(widget("f.a"), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(c.hasFocusFrame());
    const auto frames = widget("f.c")->window()->findChildren<QFocusFrame*>();
    ASSERT_EQ(frames.size(), 1);
    const QRect around = widget("f.c")->geometry().adjusted(-3, -3, 3, 3);
    EXPECT_EQ(frames.front()->geometry(), around);
    // Drawn red on its border, clear over the control.
    const QImage drawn = frames.front()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 15), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(around.width() - 2, 15), QColor(Qt::red));
    QTest::keyClick(widget("f.c"), Qt::Key_Tab);
    EXPECT_FALSE(c.hasFocusFrame());
}

} // namespace
} // namespace jex::test
