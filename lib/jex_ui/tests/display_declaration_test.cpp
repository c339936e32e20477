// What every display object has from its declaration on: its first frame, the constants
// scripts name, the members that read the widget, and the values its array settings refuse;
// and that a frame given again is laid out again.

#include "ui_script_support.h"

#include "compat_script_support.h"

#include <jex_ui/objects/font_object.h>

#include <jexrt/runtime/property_value_observer.h>

#include <QWidget>

namespace jex::test {
namespace {

class DisplayDeclaration : public UiScript {};

// Declared without a size, a control is 100 x 100 at the origin: visible, not a dot.
TEST_F(DisplayDeclaration, ANewObjectIsAHundredSquareAtTheOrigin) {
    EXPECT_EQ(run("var b = new Button(); out.report(b.x, b.y, b.width, b.height);\n"
                  "Form f { width = 300; height = 200; Label l; }\n"
                  "out.report(f.l.x, f.l.y, f.l.width, f.l.height);\n"),
              (std::vector<std::string>{"0 0 100 100", "0 0 100 100"}));
    EXPECT_EQ(widget("f.l")->geometry(), QRect(0, 0, 100, 100));
}

struct ConstantCase {
    const char* names;
    const char* values;
};

void PrintTo(const ConstantCase& c, std::ostream* os) {
    *os << c.names;
}

class DisplayConstants : public UiScript, public ::testing::WithParamInterface<ConstantCase> {};

TEST_P(DisplayConstants, AreTheDeclaredValues) {
    EXPECT_EQ(run(std::string("out.report(") + GetParam().names + ");\n"), std::vector<std::string>{GetParam().values});
}

const ConstantCase kConstants[] = {
    {"Label.ALIGN_STD, Label.ALIGN_LEFT, Label.ALIGN_CENTER, Label.ALIGN_RIGHT", "0 1 2 3"},
    {"Label.ALIGN_TOP, Label.ALIGN_MIDDLE, Label.ALIGN_BOTTOM", "1 2 3"},
    {"Button.LAYOUT_VERTICAL, Button.LAYOUT_HORIZONTAL, Button.LAYOUT_BLANK, Button.LAYOUT_OPTIMAL", "0 1 3 4"},
    {"Label.KEY_HOME, Label.KEY_END, Label.KEY_S_END, Label.KEY_S_PAGEDOWN", "16 37 38 36"},
    {"Label.MB_YESNO, Label.MB_ICON_STOP, Label.MB_DEFBUTTON3, Label.BORDER_STD", "96 256 12288 65536"},
};
INSTANTIATE_TEST_SUITE_P(Enumerations, DisplayConstants, ::testing::ValuesIn(kConstants));

// The fourteen enumerations in their order, the colour names with the class's point in them.
TEST(DisplayEnumerations, AreDeclaredInOrderWithTheColourNames) {
    std::vector<std::string> names;
    const EnumSpec* colours = nullptr;
    for (const EnumSpec& e : objects::ui::DisplayObject::spec().enums()) {
        names.push_back(e.name().str().q_str().toStdString());
        if (names.back() == "ColorName")
            colours = &e;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MessageBoxResultType", "MessageBoxButtonType", "MessageBoxIconType",
                                               "MessageBoxDefaultButtonType", "BorderType", "ScrollBarType",
                                               "HorizontalAlign", "VerticalAlign", "LayoutType", "DragDropFlags",
                                               "DropPosition", "MouseMoveFlags", "FunctionKeyType", "ColorName"}));
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->constants().size(), 18u);
    EXPECT_EQ(colours->constants()[6].name().str().q_str(), QStringLiteral("Color.RED"));
    EXPECT_EQ(colours->constants()[6].value().toInteger(), 0xFFFF0000);
    EXPECT_EQ(colours->constants()[17].value().toInteger(), 0x00FFFFFF);
}

// The tool tip's duration is the widget's, in whole seconds; the scaled font, which the
// runtime reads by name, is the font at the object's font scale and takes no value.
TEST_F(DisplayDeclaration, ToolTipDelayTimeAndScaledFontReadTheWidgetAndTheScale) {
    ASSERT_EQ(run("Form f { fontScale = 0.5; Label l { toolTipDelayTime = 2; font = new Font(\"DejaVu Sans\", 20); } }\n"
                  "out.report(f.l.toolTipDelayTime, f.l.font.size);\n"),
              (std::vector<std::string>{"2 20"}));
    EXPECT_EQ(widget("f.l")->toolTipDuration(), 2000);
    widget("f.l")->setToolTipDuration(1500);
    EXPECT_EQ(run("out.report(f.l.toolTipDelayTime);\n"), (std::vector<std::string>{"1"}));
    const Property::Accessor scaled = object("f.l")->property(symbol_t(string_t(u"<scaledFont>")), -1);
    ASSERT_TRUE(scaled);
    const auto* font = dynamic_cast<const objects::ui::FontObject*>(scaled.get().object());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getQFont().pointSizeF(), 10.0);
    EXPECT_THROW(scaled.set(Variant(Primitive::Integer(1)), false), jex_exception);
}

struct RefusalCase {
    const char* assignment;
    bool refused;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.assignment;
}

class ArraySettings : public UiScript, public ::testing::WithParamInterface<RefusalCase> {};

// A refused value leaves the array as it was.
TEST_P(ArraySettings, TakeOnlyDeclaredValues) {
    ASSERT_EQ(run("Form f { Label a[2] { width = 20; height = 20; } }\n"), std::vector<std::string>{});
    const std::vector<std::string> out = run(std::string("f.a.") + GetParam().assignment + ";\nout.report(\"ok\");\n");
    ASSERT_FALSE(out.empty());
    if (GetParam().refused)
        EXPECT_EQ(out.back().substr(0, 36), "! SYS-22:5 PropertyAccess_OutOfRange") << out.back();
    else
        EXPECT_EQ(out.back(), "\"ok\"");
}

const RefusalCase kArraySettings[] = {
    {"layout = 5", true},     {"layout = -1", true},        {"layout = 4", false},
    {"layout = 2", false},    {"layoutMargin = -1", true},  {"layoutSpacing = -1", true},
    {"layoutMargin = 0", false}, {"layoutSpacing = 7", false},
};
INSTANTIATE_TEST_SUITE_P(Values, ArraySettings, ::testing::ValuesIn(kArraySettings));

// The previous generation's applications may give negative distances.
class CompatArraySettings : public CompatScript {};

TEST_F(CompatArraySettings, TakeNegativeDistances) {
    EXPECT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::Label a[2]; }\n"
                  "f.a.layoutMargin = -1; f.a.layoutSpacing = -2; out.report(f.a.layoutMargin, f.a.layoutSpacing);\n"),
              (std::vector<std::string>{"-1 -2"}));
}

// A frame given again is laid out again: the widget returns to it after it was moved.
TEST_F(DisplayDeclaration, TheSameFrameAgainIsLaidOutAgain) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; Label l { x = 10; y = 20; width = 30; height = 40; } }\n"),
              std::vector<std::string>{});
    widget("f.l")->move(50, 60);
    ASSERT_EQ(run("f.l.x = 10;\n"), std::vector<std::string>{});
    EXPECT_EQ(widget("f.l")->geometry(), QRect(10, 20, 30, 40));
}

// The edges that changed are announced at each assignment; the same frame again announces
// nothing.
TEST_F(DisplayDeclaration, AChangedFrameAnnouncesTheEdgesThatChanged) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; Label l { x = 10; y = 20; width = 30; height = 40; } }\n"),
              std::vector<std::string>{});
    std::vector<std::string> changed;
    for (const char16_t* name : {u"x", u"y", u"width", u"height"}) {
        context().pvo().addChangeHandler(
            reflect::Key(object("f.l"), symbol_t(string_t(name))),
            [&changed, name](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant& now) {
                changed.push_back(QString::fromUtf16(name).toStdString() + "=" + std::to_string(now.toInteger()));
            });
    }
    run("f.l.x = 11; f.l.width = 31; f.l.x = 11; f.l.height = 40;\n");
    context().pvo().reflect();
    EXPECT_EQ(changed, (std::vector<std::string>{"x=11", "width=31"}));
}

} // namespace
} // namespace jex::test
