// The CheckBox and its CheckItems: the group's "value" from the items' state changes, "Touch"
// on the changed item, the range of "selected", the partial state, the index after removals
// and bulk loads, the optimal layout of an item array, clicks, and the request parameters of
// a previous-generation form.

#include "ui_script_support.h"

#include <jex_ui/objects/check_box_object.h>
#include <jex_ui/objects/check_item_object.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/property_value_observer.h>

#include <QCheckBox>
#include <QScrollArea>
#include <QTest>

#include <set>

namespace jex::test {
namespace {

using objects::ui::CheckBoxObject;
using objects::ui::CheckItemObject;

// Three items that report their "Touch" with their title.
const char* const kThree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  CheckBox b { x = 10; y = 10; width = 300; height = 100;\n"
    "    CheckItem i0 { x = 0; y = 0; width = 80; height = 24; title = \"i0\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "    CheckItem i1 { x = 0; y = 30; width = 80; height = 24; title = \"i1\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "    CheckItem i2 { x = 0; y = 60; width = 80; height = 24; title = \"i2\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "  }\n"
    "}\n";

class CheckBoxes : public UiScript {
protected:
    CheckBoxObject& box(const char* path = "f.b") { return dynamic_cast<CheckBoxObject&>(*object(path)); }
    QCheckBox* item(const char* path) { return qobject_cast<QCheckBox*>(widget(path)); }
    // Whether setting the property of the object at the path notified the group's "value".
    bool notifiesValue(const char* path, const char16_t* property, Primitive value) {
        box().setMonitorable();
        context().pvo().reflect();
        object(path)->property(symbol_t(string_t(property)), -1).set(Variant(std::move(value)), false);
        return context().pvo().pendingKeys().count(reflect::Key(&box(), sym(u"value"))) == 1;
    }
};

TEST_F(CheckBoxes, ANewBoxHasNoValueAndAScrollAreaOfItsItems) {
    EXPECT_EQ(run("Form f { CheckBox b; } out.report(f.b.value, f.b.threeState);\n"),
              std::vector<std::string>{"-1 false"});
    auto* area = qobject_cast<QScrollArea*>(widget("f.b"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget()->objectName(), QStringLiteral("jex-checkbox-content"));
    EXPECT_EQ(box().containerWidget(), area->widget());
    EXPECT_EQ(run("var c = new CheckItem(); out.report(c.selected, c.value, c.title);\n"),
              std::vector<std::string>{"0 \"\" \"\""});
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class CheckBoxScripts : public CheckBoxes, public ::testing::WithParamInterface<Case> {};

TEST_P(CheckBoxScripts, Report) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    ValueAndTouch, CheckBoxScripts,
    ::testing::Values(
        Case{"f.b.i2.selected = 1; out.report(f.b.value); f.b.i0.selected = 1; out.report(f.b.value);\n",
             {"\"Touch\" \"i2\"", "2", "\"Touch\" \"i0\"", "0"}},
        // Unchecking leaves the value while another item stays checked.
        Case{"f.b.i2.selected = 1; f.b.i0.selected = 1; f.b.i0.selected = 0; out.report(f.b.value);\n"
             "f.b.i2.selected = 0; out.report(f.b.value);\n",
             {"\"Touch\" \"i2\"", "\"Touch\" \"i0\"", "\"Touch\" \"i0\"", "0", "\"Touch\" \"i2\"", "-1"}},
        Case{"f.b.value = 5; out.report(f.b.value, f.b.i0.selected, f.b.i1.selected, f.b.i2.selected);\n",
             {"5 0 0 0"}},
        Case{"f.b.value = 1; out.report(f.b.value, f.b.i1.selected);\n", {"\"Touch\" \"i1\"", "1 1"}},
        // An item already checked reports nothing; the value is stored.
        Case{"f.b.i1.selected = 1; f.b.i0.selected = 1; f.b.value = 1; out.report(f.b.value);\n",
             {"\"Touch\" \"i1\"", "\"Touch\" \"i0\"", "1"}},
        Case{"f.b.i1.selected = 2; out.report(f.b.value, f.b.i1.selected);\n", {"\"Touch\" \"i1\"", "1 2"}},
        Case{"f.b.i1.selected = 1; f.b.i1.selected = 1; out.report(f.b.value);\n", {"\"Touch\" \"i1\"", "1"}},
        Case{"f.b.i1.selected = 3;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::CheckItem, selected)"}},
        Case{"f.b.i1.selected = -1;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::CheckItem, selected)"}},
        // Removing the middle item renumbers the last one.
        Case{"f.b.i1.delete(); f.b.i2.selected = 1; out.report(f.b.value);\n", {"\"Touch\" \"i2\"", "1"}},
        // An item outside a box keeps its own state and touches nobody.
        Case{"var c = new CheckItem(); c.selected = 1; out.report(c.selected);\n", {"1"}}));

TEST_F(CheckBoxes, ANegativeValueUnchecksEveryItem) {
    run(kThree);
    run("f.b.i0.selected = 1; f.b.i2.selected = 2;\n");
    const std::vector<std::string> touched = run("f.b.value = -3; out.report(f.b.value);\n");
    ASSERT_EQ(touched.size(), 3u);
    EXPECT_EQ(touched[2], "-1");
    // The index gives no item order.
    EXPECT_EQ(std::set<std::string>(touched.begin(), touched.begin() + 2),
              (std::set<std::string>{"\"Touch\" \"i0\"", "\"Touch\" \"i2\""}));
    EXPECT_EQ(item("f.b.i0")->checkState(), Qt::Unchecked);
    EXPECT_EQ(item("f.b.i2")->checkState(), Qt::Unchecked);
}

TEST_F(CheckBoxes, APartialStateShowsWithoutThreeState) {
    run(kThree);
    run("f.b.i1.selected = 2;\n");
    EXPECT_EQ(item("f.b.i1")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(box().threeState());
}

TEST_F(CheckBoxes, ThreeStateReachesTheItemsPresent) {
    // Set before the items were declared, the switch reaches them at the first sync.
    run("Form f { CheckBox b { threeState = true; CheckItem a; } }\n");
    EXPECT_TRUE(item("f.b.a")->isTristate());
    run("f.b.threeState = false; f.b.append(new CheckItem(), \"c\");\n");
    EXPECT_FALSE(item("f.b.a")->isTristate());
    run("f.b.threeState = true;\n");
    EXPECT_TRUE(item("f.b.c")->isTristate());
}

// Without handlers: a handler's script would take the notices before the test reads them.
TEST_F(CheckBoxes, ValueChangesAreNotified) {
    run("Form f { CheckBox b { CheckItem i0; CheckItem i1; CheckItem i2; } }\n");
    EXPECT_TRUE(notifiesValue("f.b.i1", u"selected", Primitive::Integer(1)));
    // Unchecking while another item stays checked changes nothing.
    run("f.b.i0.selected = 1;\n");
    EXPECT_FALSE(notifiesValue("f.b.i0", u"selected", Primitive::Integer(0)));
    EXPECT_TRUE(notifiesValue("f.b.i1", u"selected", Primitive::Integer(0)));
}

TEST_F(CheckBoxes, AClickChecksTheItemAndTouchesItOnly) {
    run(kThree);
    base().show();
    QCheckBox* second = item("f.b.i1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
    EXPECT_EQ(lines, std::vector<std::string>{"\"Touch\" \"i1\""});
    EXPECT_EQ(run("out.report(f.b.value, f.b.i1.selected, f.b.i0.selected);\n"), std::vector<std::string>{"1 1 0"});
}

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// A press beside the item's text, which the check box widget ignores, stops at the item's
// widget: the group's widget never gets it.
TEST_F(CheckBoxes, MouseEventsStopAtTheItemsWidget) {
    run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
        "  CheckBox b { x = 0; y = 0; width = 300; height = 100;\n"
        "    CheckItem i { x = 0; y = 0; width = 250; height = 24; title = \"x\"; } } }\n");
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    QCheckBox* widget = item("f.b.i");
    PressCounter counter;
    box().containerWidget()->installEventFilter(&counter);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(240, 12));
    EXPECT_EQ(counter.presses, 0);
    EXPECT_EQ(widget->checkState(), Qt::Unchecked);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(widget->checkState(), Qt::Checked);
}

TEST_F(CheckBoxes, OnlyItemsWindowsAndNonVisualObjectsMayBeChildren) {
    EXPECT_EQ(run("Form f { CheckBox b { Object o; CheckItem a; } } out.report(f.b.a.title);\n"),
              std::vector<std::string>{"\"\""});
    const std::vector<std::string> refused = run("Form g { CheckBox b { Label l; } }\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("! SYS-", 0), 0u) << refused[0];
}

TEST_F(CheckBoxes, AnOptimalArrayGivesEachItemItsContentWidth) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  CheckBox b { x = 0; y = 0; width = 400; height = 100;\n"
                  "    CheckItem item[2] { x = 0; y = 0; width = 50; height = 24; } } }\n"
                  "f.b.item[0].title = \"One\"; f.b.item[1].title = \"A longer title\";\n"
                  "f.b.item.layoutSpacing = 5; f.b.item.layout = 4;\n"),
              std::vector<std::string>{});
    const auto frameOf = [&](int i) {
        run("out.report(f.b.item[" + std::to_string(i) + "].x, f.b.item[" + std::to_string(i) + "].y, f.b.item[" +
            std::to_string(i) + "].width, f.b.item[" + std::to_string(i) + "].height);\n");
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(lines.size() == 1 ? std::sscanf(lines[0].c_str(), "%d %d %d %d", &x, &y, &w, &h) : 0, 4);
        return QRect(x, y, w, h);
    };
    const auto marked = [&](std::uint64_t i) {
        const Reference::Local<IJEXObject> holder = object("f.b")->getChild(sym(u"item"));
        auto* array = dynamic_cast<IJEXArrayHolder*>(holder.get());
        const Reference::Local<IJEXObject> element = array ? array->getArrayItemAt(i) : Reference::Local<IJEXObject>();
        auto* display = element ? dynamic_cast<objects::ui::DisplayObject*>(element.get()) : nullptr;
        return display ? display->widget()->property("jex_ignore_horizontal_scaling") : QVariant(QStringLiteral("none"));
    };
    EXPECT_EQ(marked(0), QVariant(true));
    EXPECT_EQ(marked(1), QVariant(true));
    const QRect a = frameOf(0);
    const QRect b = frameOf(1);
    EXPECT_EQ(a.topLeft(), QPoint(0, 0));
    EXPECT_EQ(a.height(), 24);
    EXPECT_GT(b.width(), a.width());
    EXPECT_EQ(b, QRect(a.right() + 1 + 5, 0, b.width(), 24));
    // A longer title lays the array out again.
    run("f.b.item[0].title = \"A much longer first title\";\n");
    sync();
    const QRect a2 = frameOf(0);
    EXPECT_GT(a2.width(), a.width());
    EXPECT_EQ(frameOf(1).left(), a2.right() + 1 + 5);
    // Another layout type takes the mark away again.
    run("f.b.item.layout = 1;\n");
    EXPECT_FALSE(marked(0).isValid());
    EXPECT_FALSE(marked(1).isValid());
}

TEST_F(CheckBoxes, BulkLoadsNumberTheItemsOnce) {
    ASSERT_EQ(run("Form f { CheckBox b { CheckItem item[1]; } }\n"), std::vector<std::string>{});
    run("out.report(f.b.value);\n");
    const std::uint64_t before = box().indexBuilds();
    run("for (var i = 0; i < 300; i++) f.b.item.insert();\n");
    EXPECT_EQ(run("f.b.item[300].selected = 1; out.report(f.b.value, f.b.item.length);\n"),
              std::vector<std::string>{"300 301"});
    EXPECT_EQ(box().indexBuilds(), before + 1);
    EXPECT_EQ(run("for (var i = 0; i < 201; i++) f.b.item[100].delete(); out.report(f.b.item.length);\n"), std::vector<std::string>{"100"});
    EXPECT_EQ(run("f.b.item[99].selected = 1; out.report(f.b.value);\n"), std::vector<std::string>{"99"});
    EXPECT_EQ(box().indexBuilds(), before + 2);
}

TEST_F(CheckBoxes, AFormSubmissionGetsOneParameterPerSolidItem) {
    run(kThree);
    run("f.b.i1.selected = 1;\n");
    loader::Request request;
    EXPECT_TRUE(box().addRequestParameterCompatV(request, sym(u"ignored")));
    ASSERT_EQ(request.params().size(), 3u);
    std::vector<std::string> values;
    for (const auto& [name, value] : request.params()) {
        EXPECT_EQ(name, sym(u"b"));
        values.push_back((*value).toStdString());
    }
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "0"}));
    run("Form g { CheckBox e; }\n");
    loader::Request none;
    EXPECT_TRUE(box("g.e").addRequestParameterCompatV(none, sym(u"x")));
    EXPECT_TRUE(none.params().empty());
}

TEST_F(CheckBoxes, ACloneHasTheSameTitle) {
    run(kThree);
    const Reference::Local<IJEXObject> copy = object("f.b.i1")->clone();
    EXPECT_EQ(dynamic_cast<CheckItemObject&>(*copy).checkBox()->text(), QStringLiteral("i1"));
    EXPECT_EQ(dynamic_cast<CheckItemObject&>(*copy).title(), QStringLiteral("i1"));
}

} // namespace
} // namespace jex::test
