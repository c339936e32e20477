// The OptionButton and its OptionItems: one selected item at most, "value" read from the
// checked radio button, "Touch" on the item that becomes selected only, the Tab focus of the
// group's items, renumbering after removals and bulk loads, and the request parameter of a
// previous-generation form.

#include "ui_script_support.h"

#include <jex_ui/objects/option_button_object.h>
#include <jex_ui/objects/option_item_object.h>

#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/property_value_observer.h>

#include <QApplication>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::OptionButtonObject;
using objects::ui::OptionItemObject;

const char* const kThree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  OptionButton b { x = 10; y = 10; width = 300; height = 100;\n"
    "    OptionItem o0 { x = 0; y = 0; width = 80; height = 24; title = \"o0\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "    OptionItem o1 { x = 0; y = 30; width = 80; height = 24; title = \"o1\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "    OptionItem o2 { x = 0; y = 60; width = 80; height = 24; title = \"o2\";\n"
    "      function OnTouch(e) { root.out.report(\"Touch\", title); } }\n"
    "  }\n"
    "}\n";

class OptionButtons : public UiScript {
protected:
    OptionButtonObject& group(const char* path = "f.b") { return dynamic_cast<OptionButtonObject&>(*object(path)); }
    QRadioButton* radio(const char* path) { return qobject_cast<QRadioButton*>(widget(path)); }
    // Whether setting the property of the object at the path notified the group's "value".
    bool notifiesValue(const char* path, const char16_t* property, Primitive value) {
        group().setMonitorable();
        context().pvo().reflect();
        object(path)->property(symbol_t(string_t(property)), -1).set(Variant(std::move(value)), false);
        return context().pvo().pendingKeys().count(reflect::Key(&group(), sym(u"value"))) == 1;
    }
    static bool tabbable(QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }
};

TEST_F(OptionButtons, ANewGroupHasNoSelection) {
    EXPECT_EQ(run("Form f { OptionButton b; } out.report(f.b.value); f.b.value = -1; f.b.value = 0; f.b.value = 5;"
                  " out.report(f.b.value);\n"),
              (std::vector<std::string>{"-1", "-1"}));
    auto* area = qobject_cast<QScrollArea*>(widget("f.b"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget()->objectName(), QStringLiteral("jex-optionbutton-content"));
    EXPECT_EQ(run("var o = new OptionItem(); o.selected = true; out.report(o.selected, o.value, o.title);\n"),
              std::vector<std::string>{"false \"\" \"\""});
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class OptionButtonScripts : public OptionButtons, public ::testing::WithParamInterface<Case> {};

TEST_P(OptionButtonScripts, Report) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    ValueAndTouch, OptionButtonScripts,
    ::testing::Values(
        Case{"f.b.value = -2;\n", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        Case{"f.b.value = 1; out.report(f.b.value, f.b.o0.selected, f.b.o1.selected);\n",
             {"\"Touch\" \"o1\"", "1 false true"}},
        Case{"f.b.value = 1; f.b.value = -1; out.report(f.b.value, f.b.o1.selected);\n",
             {"\"Touch\" \"o1\"", "-1 false"}},
        // The number of items clears the selection as -1 does.
        Case{"f.b.value = 2; f.b.value = 3; out.report(f.b.value, f.b.o2.selected);\n", {"\"Touch\" \"o2\"", "-1 false"}},
        Case{"f.b.value = 1; f.b.value = 1; out.report(f.b.value);\n", {"\"Touch\" \"o1\"", "1"}},
        Case{"f.b.value = 1; f.b.o0.selected = true; out.report(f.b.value, f.b.o0.selected, f.b.o1.selected);\n",
             {"\"Touch\" \"o1\"", "\"Touch\" \"o0\"", "0 true false"}},
        Case{"f.b.value = 1; f.b.o1.selected = false; out.report(f.b.value, f.b.o1.selected);\n",
             {"\"Touch\" \"o1\"", "-1 false"}},
        Case{"f.b.value = 2; f.b.o2.selected = true; out.report(f.b.value);\n", {"\"Touch\" \"o2\"", "2"}},
        // Removing the first item renumbers the others; removing the selected one clears it.
        Case{"f.b.value = 2; f.b.o0.delete(); out.report(f.b.value); f.b.o2.delete(); out.report(f.b.value);\n",
             {"\"Touch\" \"o2\"", "1", "-1"}}));

// Without handlers: a handler's script would take the notices before the test reads them.
TEST_F(OptionButtons, SelectionsThroughTheGroupNotifyItsValue) {
    run("Form f { OptionButton b { OptionItem o0; OptionItem o1; OptionItem o2; } }\n");
    EXPECT_TRUE(notifiesValue("f.b", u"value", Primitive::Integer(1)));
    EXPECT_TRUE(notifiesValue("f.b.o0", u"selected", Primitive::Boolean(true)));
    EXPECT_FALSE(notifiesValue("f.b.o0", u"selected", Primitive::Boolean(true)));
    EXPECT_TRUE(notifiesValue("f.b", u"value", Primitive::Integer(2)));
    EXPECT_TRUE(notifiesValue("f.b.o2", u"selected", Primitive::Boolean(false)));
}

TEST_F(OptionButtons, AClickSelectsTheItemAndDeselectsTheOther) {
    run(kThree);
    run("f.b.value = 0;\n");
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    QRadioButton* second = radio("f.b.o1");
    lines.clear();
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
    EXPECT_EQ(lines, std::vector<std::string>{"\"Touch\" \"o1\""});
    EXPECT_EQ(run("out.report(f.b.value, f.b.o0.selected, f.b.o1.selected);\n"),
              std::vector<std::string>{"1 false true"});
    EXPECT_FALSE(radio("f.b.o0")->isChecked());
}

TEST_F(OptionButtons, TabReachesTheFirstItemUntilOneIsSelected) {
    run(kThree);
    EXPECT_TRUE(tabbable(radio("f.b.o0")));
    EXPECT_FALSE(tabbable(radio("f.b.o1")));
    EXPECT_FALSE(tabbable(radio("f.b.o2")));
    run("f.b.value = 2;\n");
    EXPECT_FALSE(tabbable(radio("f.b.o0")));
    EXPECT_TRUE(tabbable(radio("f.b.o2")));
    run("f.b.o2.selected = false;\n");
    EXPECT_FALSE(tabbable(radio("f.b.o0")));
    EXPECT_FALSE(tabbable(radio("f.b.o1")));
    EXPECT_FALSE(tabbable(radio("f.b.o2")));
    // An item that skips Tab focus is never reached by Tab.
    run("Form g { OptionButton b { OptionItem a { skipTabFocus = true; } OptionItem c; } }\n");
    EXPECT_FALSE(tabbable(radio("g.b.a")));
    EXPECT_TRUE(tabbable(radio("g.b.c")));
    run("g.b.a.selected = true;\n");
    EXPECT_TRUE(radio("g.b.a")->isChecked());
    EXPECT_FALSE(tabbable(radio("g.b.a")));
}

TEST_F(OptionButtons, TabbingIntoAnItemSelectsItWithoutTouch) {
    run(kThree);
    run("f.b.value = 0;\n");
    base().show();
    QApplication::setActiveWindow(&base());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    lines.clear();
    radio("f.b.o2")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio("f.b.o2")->isChecked(); }, 1000));
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.b.value, f.b.o0.selected, f.b.o2.selected);\n"),
              std::vector<std::string>{"2 false true"});
}

TEST_F(OptionButtons, BulkLoadsNumberTheItemsOnce) {
    ASSERT_EQ(run("Form f { OptionButton b { OptionItem item[1]; } }\n"), std::vector<std::string>{});
    run("out.report(f.b.value);\n");
    const std::uint64_t before = group().indexBuilds();
    run("for (var i = 0; i < 300; i++) f.b.item.insert();\n");
    EXPECT_EQ(run("f.b.value = 300; out.report(f.b.value, f.b.item[300].selected);\n"),
              std::vector<std::string>{"300 true"});
    EXPECT_EQ(group().indexBuilds(), before + 1);
}

TEST_F(OptionButtons, AFormSubmissionGetsTheGroupsIndex) {
    run(kThree);
    loader::Request request;
    EXPECT_TRUE(group().addRequestParameterCompatV(request, sym(u"x")));
    ASSERT_EQ(request.params().size(), 1u);
    EXPECT_EQ(request.params()[0].first, sym(u"b"));
    EXPECT_EQ(*request.params()[0].second, QByteArray("-1"));
    run("f.b.value = 2;\n");
    loader::Request selected;
    group().addRequestParameterCompatV(selected, sym(u"x"));
    ASSERT_EQ(selected.params().size(), 1u);
    EXPECT_EQ(*selected.params()[0].second, QByteArray("2"));
}

TEST_F(OptionButtons, TheGroupsFontReachesEveryItem) {
    run(kThree);
    run("f.b.font = new Font(\"Sans\", 17);\n");
    sync();
    EXPECT_EQ(dynamic_cast<OptionItemObject&>(*object("f.b.o2")).font().pointSize(), 17);
}

} // namespace
} // namespace jex::test
