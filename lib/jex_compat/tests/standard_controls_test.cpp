// The archive's standard controls in a compatibility-mode actor: each is the UI library's control
// under its old name with the old display members, its frame follows "Border" and
// "BorderStyle", and the print document draws a form of them from those properties.

#include "standard_controls_support.h"
#include "svg_page_support.h"

#include <jex_ui/objects/display_object.h>

#include <gtest/gtest.h>

#include <QImage>

namespace jex::test {
namespace {

class StandardControls : public CompatWindowScript {
protected:
    StandardControls() : CompatWindowScript(ContextOptions::CompatMode) {}

    void SetUp() override {
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n" + standardControls()), std::vector<std::string>{});
    }

    // The UI library's border kind of the control at the path.
    std::int64_t borderKind(const char* path) {
        return objects::ui::DisplayObject::borderInfoToBorderType(context(), object(path)->border());
    }
};

// Each control is made by its old name, is the UI library's control, carries the old display
// members, and is framed by default where the old one was.
TEST_F(StandardControls, EachIsTheUiLibrarysControlUnderItsOldName) {
    const struct {
        const char* name;
        const char* base;
        const char* framed; // "Border" and "BorderStyle" (-1: the edit mixin's frame); empty: none
    } cases[] = {
        {"Standard::Form", "Form", "0 8"},
        {"Standard::Label", "Label", "0 8"},
        {"Standard::Button", "Button", ""},
        {"Standard::TextBox", "TextBox", "1 -1"},
        {"Standard::EditBox", "EditBox", "1 -1"},
        {"Standard::CheckBox", "CheckBox", "0 8"},
        {"Standard::CheckItem", "CheckItem", ""},
        {"Standard::OptionButton", "OptionButton", "0 8"},
        {"Standard::OptionItem", "OptionItem", ""},
        {"Standard::ListBox", "ListBox", "1 8"},
        {"Standard::Spread", "DisplayObject", ""},
        {"Extension3::TabFrame", "TabFrame", "0 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cls = std::string("JEX::Compatible::V51::") + c.name;
        std::string script = "var c = new " + cls + "(); out.report(c instanceOf " + cls + ", c instanceOf JEX::Common::UI::" +
                             c.base + ", c instanceOf JEX::Compatible::V51::Standard::DisplayObject, c.BgColor, "
                                      "c.FontSize);\n";
        if (*c.framed)
            script += "out.report(c.Border, c instanceOf JEX::Compatible::V51::Standard::FrameLook ? c.BorderStyle : -1);\n";
        std::vector<std::string> expected = {"1 1 1 0 10"};
        if (*c.framed)
            expected.push_back(c.framed);
        EXPECT_EQ(run(script + "c.delete();\n"), expected);
    }
    EXPECT_EQ(run("var i = new JEX::Compatible::V51::Standard::ListItem();\n"
                  "out.report(i instanceOf JEX::Common::UI::ListItem);\n"
                  "var t = new JEX::Compatible::V51::Extension3::TabForm();\n"
                  "out.report(t instanceOf JEX::Common::UI::TabForm, t instanceOf JEX::Compatible::V51::Standard::DisplayObject);\n"),
              (std::vector<std::string>{"1", "1 1"}));
}

// "Border" shows the frame of "BorderStyle" on screen, and taking it away leaves none; an edit
// field keeps the edit mixin's frame.
TEST_F(StandardControls, TheFrameFollowsBorderAndBorderStyle) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  JEX::Compatible::V51::Standard::Label l { x = 10; y = 10; width = 100; height = 20; }\n"
                  "  JEX::Compatible::V51::Standard::TextBox t { x = 10; y = 40; width = 100; height = 20; } }\n"),
              std::vector<std::string>{});
    const std::int64_t none = -1, grayFrame = 4, dash = 9, sunken = 0;
    run("f.l.Border = false;");
    EXPECT_EQ(borderKind("f.l"), none);
    run("f.l.BorderStyle = $DASH;");
    EXPECT_EQ(borderKind("f.l"), none) << "a style alone shows no frame";
    run("f.l.Border = true;");
    EXPECT_EQ(borderKind("f.l"), dash);
    run("f.l.BorderStyle = $SUNKEN; f.t.Border = false;");
    EXPECT_EQ(borderKind("f.l"), sunken);
    EXPECT_EQ(borderKind("f.t"), none);
    EXPECT_EQ(run("out.report(f.l.Border, f.l.BorderStyle, f.t.Border); f.t.Border = true;"),
              std::vector<std::string>{"1 0 0"});
    EXPECT_EQ(borderKind("f.t"), grayFrame);
}

// A form of the controls on the document page: texts where their properties put them, the
// framed fields boxed, the selected list row a black band, the selected option filled, and of
// the tab frame only the selected tab's controls.
TEST_F(StandardControls, TheDocumentPrintsAFormOfThemFromTheirProperties) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::Doc p {\n"
                  "  JEX::Compatible::V51::Standard::Form f { x = 0; y = 0; width = 600; height = 400;\n"
                  "    JEX::Compatible::V51::Standard::Label l { x = 10; y = 10; width = 200; height = 30; Value = \"Name\";\n"
                  "      HorizontalAlign = $RIGHT; }\n"
                  "    JEX::Compatible::V51::Standard::TextBox t { x = 10; y = 50; width = 200; height = 30; Value = \"Ann\"; }\n"
                  "    JEX::Compatible::V51::Standard::Button b { x = 10; y = 90; width = 200; height = 30; title = \"Go\"; }\n"
                  "    JEX::Compatible::V51::Standard::ListBox lb { x = 300; y = 10; width = 200; height = 100;\n"
                  "      JEX::Compatible::V51::Standard::ListItem one { title = \"One\"; }\n"
                  "      JEX::Compatible::V51::Standard::ListItem two { title = \"Two\"; } }\n"
                  "    JEX::Compatible::V51::Standard::OptionButton o { x = 10; y = 130; width = 200; height = 60;\n"
                  "      JEX::Compatible::V51::Standard::OptionItem yes { x = 0; y = 0; width = 100; height = 20; title = \"Yes\"; }\n"
                  "      JEX::Compatible::V51::Standard::OptionItem no { x = 0; y = 30; width = 100; height = 20; title = \"No\"; } }\n"
                  "    JEX::Compatible::V51::Extension3::TabFrame tf { x = 300; y = 200; width = 200; height = 100;\n"
                  "      JEX::Compatible::V51::Extension3::TabForm first { title = \"First\";\n"
                  "        JEX::Compatible::V51::Standard::Label shown { x = 10; y = 10; width = 100; height = 20; Value = \"Shown\"; } }\n"
                  "      JEX::Compatible::V51::Extension3::TabForm second { title = \"Second\";\n"
                  "        JEX::Compatible::V51::Standard::Label hidden { x = 10; y = 40; width = 100; height = 20; Value = \"Hidden\"; } } }\n"
                  "  }\n"
                  "}\n"
                  "p.f.lb.two.selected = true; p.f.o.yes.selected = 1; p.f.tf.first.selected = true;\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));");
    ASSERT_EQ(seen.size(), 1u);
    const std::string& svg = seen[0];
    for (const char* text : {">Name</text>", ">Ann</text>", ">Go</text>", ">One</text>", ">Two</text>", ">Yes</text>",
                             ">No</text>", ">Shown</text>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find(">Hidden</text>"), std::string::npos) << "a tab that is not selected";
    const QImage image = drawnPage(svg);
    const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    EXPECT_GT(grey(10, 10), 192) << "a label has no frame";
    EXPECT_LT(std::min(grey(110, 49), grey(110, 50)), 160) << "a text box's frame";
    EXPECT_GT(grey(150, 25), 192) << "beside the right-aligned label text";
    int darkRight = 0;
    for (int y = 12; y < 38; ++y)
        for (int x = 150; x < 210; ++x)
            darkRight += grey(x, y) < 128 ? 1 : 0;
    EXPECT_GT(darkRight, 10) << "the label's text is on its right";
    EXPECT_GT(grey(490, 15), 192) << "an unselected row";
    EXPECT_LT(grey(490, 40), 64) << "the selected row";
    EXPECT_LT(grey(18, 140), 64) << "the selected option";
    EXPECT_GT(grey(18, 170), 192) << "the other option";
}

} // namespace
} // namespace jex::test
