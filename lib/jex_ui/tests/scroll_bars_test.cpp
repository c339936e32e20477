// The scroll-bar mode of display objects: the bar policies each mode gives a scrolling widget,
// the refused values, clones, a Form whose gestures hide the bars, a Dialog's own bars and a
// ListBox of the compatibility mode, which never shows a horizontal bar.

#include "compat_script_support.h"
#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <QAbstractScrollArea>
#include <QScrollArea>

#include <utility>

namespace jex::test {
namespace {

using Policies = std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy>;
constexpr Qt::ScrollBarPolicy Off = Qt::ScrollBarAlwaysOff;
constexpr Qt::ScrollBarPolicy On = Qt::ScrollBarAlwaysOn;
constexpr Qt::ScrollBarPolicy Needed = Qt::ScrollBarAsNeeded;

Policies policiesOf(const QAbstractScrollArea* area) {
    return {area->horizontalScrollBarPolicy(), area->verticalScrollBarPolicy()};
}

class ScrollBars : public UiScript {
protected:
    Policies policies(const char* path) { return policiesOf(qobject_cast<QAbstractScrollArea*>(widget(path))); }
    void make() {
        ASSERT_EQ(run("Form f { width = 300; height = 200; ListBox b { width = 100; height = 80; } }\n"),
                  std::vector<std::string>{});
    }
};

TEST_F(ScrollBars, EachModeSetsBothPoliciesAtOnce) {
    make();
    EXPECT_EQ(run("out.report(f.b.scroll, ListBox.SCROLL_AUTO, ListBox.SCROLL_NONE, ListBox.SCROLL_HORIZONTAL, "
                  "ListBox.SCROLL_VERTICAL, ListBox.SCROLL_STATIC);\n"),
              std::vector<std::string>{"0 0 1 2 4 6"});
    // 3 and 5 have no constant and act as the automatic mode; it follows a static one here.
    const std::pair<int, Policies> cases[] = {{1, {Off, Off}}, {2, {On, Off}}, {6, {On, On}},    {0, {Needed, Needed}},
                                              {4, {Off, On}},  {3, {Needed, Needed}}, {6, {On, On}}, {5, {Needed, Needed}}};
    for (const auto& [mode, expected] : cases) {
        const std::string value = std::to_string(mode);
        EXPECT_EQ(run("f.b.scroll = " + value + "; out.report(f.b.scroll);\n"), std::vector<std::string>{value});
        EXPECT_EQ(policies("f.b"), expected) << "scroll = " << mode;
    }
}

TEST_F(ScrollBars, AValueAboveTheModesIsRefusedAndChangesNothing) {
    make();
    run("f.b.scroll = 2;\n");
    const std::vector<std::string> refused = run("f.b.scroll = 7;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("PropertyAccess_OutOfRange"), std::string::npos) << refused.front();
    EXPECT_EQ(object("f.b")->scroll(), objects::ui::constants::SCROLL_HORIZONTAL);
    EXPECT_EQ(policies("f.b"), Policies(On, Off));
}

TEST_F(ScrollBars, AClonesBarsFollowTheOriginalsMode) {
    make();
    run("f.b.scroll = 4;\n");
    const Reference::Local<IJEXObject> copy = object("f.b")->clone();
    auto& clone = dynamic_cast<objects::ui::DisplayObject&>(*copy);
    EXPECT_EQ(clone.scroll(), objects::ui::constants::SCROLL_VERTICAL);
    EXPECT_EQ(policiesOf(qobject_cast<QAbstractScrollArea*>(clone.widget())), Policies(Off, On));
}

TEST_F(ScrollBars, AFormStartsAutomaticAndItsScrollingGesturesHideTheBars) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; }\n"), std::vector<std::string>{});
    EXPECT_EQ(policies("f"), Policies(Needed, Needed));
    run("f.scroll = 6;\n");
    EXPECT_EQ(policies("f"), Policies(On, On));
    // Swipe and flick scroll the Form themselves; the mode the script gave is kept.
    for (const char* gesture : {"2", "1"}) {
        EXPECT_EQ(run(std::string("f.useGesture = ") + gesture + "; out.report(f.scroll);\n"),
                  std::vector<std::string>{"6"});
        EXPECT_EQ(policies("f"), Policies(Off, Off)) << "useGesture = " << gesture;
        run("f.scroll = 4;\n");
        EXPECT_EQ(policies("f"), Policies(Off, Off));
        EXPECT_EQ(run("out.report(f.scroll); f.scroll = 6;\n"), std::vector<std::string>{"4"});
    }
    // A pinch does not scroll: the bars stay.
    run("f.useGesture = 4;\n");
    EXPECT_EQ(policies("f"), Policies(On, On));
    run("f.useGesture = 0;\n");
    EXPECT_EQ(policies("f"), Policies(On, On));
}

TEST_F(ScrollBars, AClonedFormKeepsItsGestureAndItsMode) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; scroll = 2; useGesture = 1; }\n"), std::vector<std::string>{});
    const Reference::Local<IJEXObject> copy = object("f")->clone();
    auto& clone = dynamic_cast<objects::ui::DisplayObject&>(*copy);
    EXPECT_EQ(clone.scroll(), objects::ui::constants::SCROLL_HORIZONTAL);
    EXPECT_EQ(policiesOf(qobject_cast<QAbstractScrollArea*>(clone.widget())), Policies(Off, Off));
}

TEST_F(ScrollBars, ADialogSetsTheBarsOfItsOwnScrollArea) {
    ASSERT_EQ(run("Dialog d { Form f { width = 200; height = 100; } }\n"), std::vector<std::string>{});
    auto* area = widget("d")->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(policiesOf(area), Policies(Needed, Needed));
    run("d.scroll = 6;\n");
    EXPECT_EQ(policiesOf(area), Policies(On, On));
    EXPECT_EQ(run("d.scroll = 0; out.report(d.scroll);\n"), std::vector<std::string>{"0"});
    EXPECT_EQ(policiesOf(area), Policies(Needed, Needed));
    run("d.scroll = 2;\n");
    EXPECT_EQ(policiesOf(area), Policies(On, Off));
}

using CompatScrollBars = CompatScript;

TEST_F(CompatScrollBars, AListBoxKeepsItsHorizontalBarHidden) {
    ASSERT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::ListBox b { width = 100; height = 80; } }\n"),
              std::vector<std::string>{});
    const Reference::Local<IJEXObject> box = context().rootObject()->getChild(sym(u"f"))->getChild(sym(u"b"));
    const auto* area = qobject_cast<QAbstractScrollArea*>(dynamic_cast<objects::ui::DisplayObject&>(*box).widget());
    ASSERT_NE(area, nullptr);
    const std::pair<int, Policies> cases[] = {{6, {Off, On}}, {2, {Off, Off}}, {0, {Off, Needed}}};
    for (const auto& [mode, expected] : cases) {
        ASSERT_EQ(run("f.b.scroll = " + std::to_string(mode) + ";\n"), std::vector<std::string>{});
        EXPECT_EQ(policiesOf(area), expected) << "scroll = " << mode;
    }
}

} // namespace
} // namespace jex::test
