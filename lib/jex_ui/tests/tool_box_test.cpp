// The ToolBox with its ToolBoxForm pages: the value with the first page, a script's value and
// a page's selection against the widget, insertion, the headers' style rule and the border.

#include "ui_script_support.h"

#include <jex_ui/objects/tool_box_form_object.h>
#include <jex_ui/objects/tool_box_object.h>

#include <QToolBox>

namespace jex::test {
namespace {

using objects::ui::ToolBoxFormObject;
using objects::ui::ToolBoxObject;

class ToolBoxes : public UiScript {
protected:
    void make(const std::string& pages) {
        base().show();
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 300; ToolBox t { x = 0; y = 0; width = 200; "
                      "height = 250; " +
                      pages + " } }\n"),
                  std::vector<std::string>{});
        lines.clear();
    }
    QToolBox& box() { return *qobject_cast<QToolBox*>(widget("f.t")); }
    std::string flags() { return run("out.report(f.t.value, f.t.a.selected, f.t.b.selected, f.t.c.selected);\n").front(); }
};

TEST_F(ToolBoxes, ANewBoxHasNoSectionAndTheFirstPageOpensItsSection) {
    EXPECT_EQ(run("var t = new ToolBox(); out.report(t.value, t.count, t.getForm(0));\n"),
              std::vector<std::string>{"-1 0 null"});
    make("ToolBoxForm a { title = \"A\"; }");
    EXPECT_EQ(run("out.report(f.t.value, f.t.a.selected, f.t.count, f.t.getForm(0).title);\n"),
              std::vector<std::string>{"0 true 1 \"A\""});
    EXPECT_EQ(box().itemText(0), QStringLiteral("A"));
    run("var p = new ToolBoxForm(); f.t.append(p, \"b\");\n");
    EXPECT_EQ(run("out.report(f.t.value, f.t.b.selected);\n"), std::vector<std::string>{"0 false"});
}

TEST_F(ToolBoxes, AScriptsValueSelectsAtOnceAndOpensAtTheSync) {
    make("ToolBoxForm a; ToolBoxForm b; ToolBoxForm c;");
    EXPECT_EQ(run("f.t.value = 2; out.report(f.t.a.selected, f.t.b.selected, f.t.c.selected);\n"),
              std::vector<std::string>{"false false true"});
    EXPECT_EQ(box().currentIndex(), 2);
    run("f.t.value = 5;\n");
    EXPECT_EQ(flags(), "2 false false false");
}

TEST_F(ToolBoxes, SelectingAPageOpensItsSectionWithoutChangingTheValue) {
    make("ToolBoxForm a; ToolBoxForm b; ToolBoxForm c;");
    run("f.t.b.selected = true;\n");
    EXPECT_EQ(box().currentIndex(), 1);
    EXPECT_EQ(flags(), "0 false true false");
    // The open section stays open.
    run("f.t.b.selected = false;\n");
    EXPECT_EQ(box().currentIndex(), 1);
    EXPECT_EQ(run("out.report(f.t.b.selected);\n"), std::vector<std::string>{"true"});
    // The user's change reaches the value and the pages.
    box().setCurrentIndex(2);
    EXPECT_EQ(flags(), "2 false false true");
}

TEST_F(ToolBoxes, InsertPutsTheSectionInFrontOfThePage) {
    make("ToolBoxForm a; ToolBoxForm b { title = \"b\"; } ToolBoxForm c;");
    run("var p = new ToolBoxForm(); p.title = \"new\"; f.t.b.insert(p, \"n\");\n");
    EXPECT_EQ(box().itemText(1), QStringLiteral("new"));
    EXPECT_EQ(box().itemText(2), QStringLiteral("b"));
    EXPECT_EQ(dynamic_cast<ToolBoxFormObject&>(*object("f.t.n")).insertIndex(), -1);
}

TEST_F(ToolBoxes, HeaderRuleCarriesTheColourWithItsAlpha) {
    make("ToolBoxForm a;");
    run("f.t.tabFgColor = 0x80112233; f.t.tabBgColor = 0xFF445566; f.t.tabBorder = 1;\n");
    const QString sheet = widget("f.t")->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral(" QToolBox::tab {color: #80112233; background-color: #ff445566; ")))
        << sheet.toStdString();
    EXPECT_EQ(run("f.t.tabBorder = new Border(Border.SOLID, 2, Color.RED); out.report(f.t.tabBorder.width);\n"),
              std::vector<std::string>{"2"});
}

TEST_F(ToolBoxes, AHiddenPageKeepsItsSectionAndOnlyTheOpenPageIsATabStop) {
    make("ToolBoxForm a; ToolBoxForm b;");
    run("f.t.b.visible = false; f.t.a.opacity = 0.5;\n");
    EXPECT_EQ(box().count(), 2);
    EXPECT_TRUE(object("f.t.a")->tabStoppable());
    EXPECT_FALSE(object("f.t.b")->tabStoppable());
    EXPECT_EQ(widget("f.t.a")->graphicsEffect(), nullptr);
}

TEST_F(ToolBoxes, RemovingTheOpenPageOpensAnother) {
    make("ToolBoxForm a; ToolBoxForm b;");
    run("f.t.a.delete();\n");
    EXPECT_EQ(run("out.report(f.t.value, f.t.count, f.t.b.selected);\n"), std::vector<std::string>{"0 1 true"});
}

} // namespace
} // namespace jex::test
