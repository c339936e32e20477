// The style class as scripts use it in a window actor: unspecified properties read null, null
// clears, checked ranges, the solid background, and clones that share the style until a write.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/objects/spread_style_button_object.h>
#include <jex_ui_spread/objects/spread_style_check_box_object.h>
#include <jex_ui_spread/objects/spread_style_label_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>
#include <jex_ui_spread/objects/spread_style_text_object.h>

#include <jexrt/runtime/class.h>

#include <utility>

namespace jex::test {
namespace {

struct ScriptCase {
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class SpreadScript : public UiScript {
protected:
    SpreadScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

class SpreadStyleScript : public SpreadScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SpreadStyleScript, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadStyleScript,
    ::testing::Values(
        // Null primitives report as empty text, null references as "null".
        ScriptCase{"var s = new SpreadStyle();\n"
                   "out.report(s.bgColor, s.bottomBorderColor, s.fgColor, s.font, s.leftBorderColor);\n"
                   "out.report(s.lockedBgColor, s.lockedFgColor, s.rightBorderColor, s.topBorderColor);\n"
                   "out.report(s.bottomBorderIndex == null, s.format == null, s.horizontalAlign == null,\n"
                   "           s.leftBorderIndex == null, s.rightBorderIndex == null, s.topBorderIndex == null,\n"
                   "           s.verticalAlign == null, SpreadStyle.UNSPECIFIED == null);\n",
                   {"null null null null null", "null null null null",
                    "true true true true true true true true"}},
        ScriptCase{"var s = new SpreadStyle(); s.horizontalAlign = 7; s.format = \"0.00\"; s.topBorderIndex = 13;\n"
                   "out.report(s.horizontalAlign, s.format, s.topBorderIndex);\n"
                   "s.format = null; s.topBorderIndex = SpreadStyle.UNSPECIFIED;\n"
                   "out.report(s.format == null, s.topBorderIndex == null);\n",
                   {"7 \"0.00\" 13", "true true"}},
        ScriptCase{"var s = new SpreadStyle(); s.leftBorderIndex = 14;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyle, leftBorderIndex)"}},
        ScriptCase{"var s = new SpreadStyle(); s.bgColor = new Color(0, 0, 0, 0); out.report(s.bgColor.rgba);\n"
                   "s.bgColor = new Color(255, 0, 0); out.report(s.bgColor.rgba); s.bgColor = null;\n"
                   "out.report(s.bgColor);\n",
                   {"0", "4294901760", "null"}},
        ScriptCase{"var s = new SpreadStyle(); s.fgColor = \"#ff0000\"; s.lockedBgColor = new Color(1, 2, 3);\n"
                   "out.report(s.fgColor.rgba, s.lockedBgColor.b); s.fgColor = null; out.report(s.fgColor);\n",
                   {"4294901760 3", "null"}},
        // The check box: its own properties, pictures from arrays only, the base's properties.
        ScriptCase{"var c = new SpreadStyleCheckBox(); out.report(c.picture, c.text == null, c.fgColor);\n"
                   "c.picture = [3, 5]; c.text = \"on\"; c.threeState = true; c.textPosition = 2;\n"
                   "out.report(c.picture[0] + 0, c.picture[1] + 0, c.picture.length, c.text, c.threeState, c.textPosition);\n",
                   {"null true null", "3 5 2 \"on\" true 2"}},
        ScriptCase{"var c = new SpreadStyleCheckBox(); c.picture = 3;\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadStyle, picture)"}},
        ScriptCase{"var l = new SpreadStyleLabel(); l.orient = 90; l.picture = 7; l.wordWrap = true;\n"
                   "out.report(l.orient, l.picture, l.wordWrap, l.picStretch == null); l.orient = -90;\n"
                   "out.report(l.orient); l.orient = 91;\n",
                   {"90 7 true true", "-90",
                    "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleLabel, orient)"}},
        // A button takes one number as its picture and reads the first back.
        ScriptCase{"var b = new SpreadStyleButton(); b.picture = 7; b.toggle = true; b.textPosition = 3;\n"
                   "out.report(b.picture, b.toggle, b.textPosition, b.pictureDown == null);\n",
                   {"7 true 3 true"}},
        // The combo box: items from any iterable as texts, a plain value refused.
        ScriptCase{"var c = new SpreadStyleComboBox(); c.list = [1, 2.5]; c.orient = 90; c.editable = true;\n"
                   "out.report(c.list.length, c.list[1] + \"\", c.orient, c.editable, c.overwrite == null);\n"
                   "c.list = \"a\";\n",
                   {"2 \"2.5\" 90 true true",
                    "! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadStyle, list)"}},
        ScriptCase{"var c = new SpreadStyleComboBox(); c.orient = 91;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleComboBox, orient)"}},
        // The text box: every property reads null but the input mode, which reads 0.
        ScriptCase{"var t = new SpreadStyleText();\n"
                   "out.report(t.autoCase == null, t.placeHolder == null, t.displayStyle == null, t.mask == null,\n"
                   "           t.maxLength == null, t.password == null, t.maximum == null, t.minimum == null,\n"
                   "           t.orient == null, t.showSpin == null, t.overwrite == null, t.inputMode, t.font);\n",
                   {"true true true true true true true true true true true 0 null"}},
        ScriptCase{"var t = new SpreadStyleText(); t.autoCase = SpreadStyleText.AUTOCASE_UPPER; t.placeHolder = \"name\";\n"
                   "t.displayStyle = SpreadStyleText.DISPLAY_CLIP; t.mask = \"000-0000\"; t.maxLength = 8;\n"
                   "t.password = true; t.orient = -90; t.showSpin = true; t.overwrite = false;\n"
                   "out.report(t.autoCase, t.placeHolder, t.displayStyle, t.mask, t.maxLength, t.password, t.orient,\n"
                   "           t.showSpin, t.overwrite);\n"
                   "t.placeHolder = null; t.autoCase = null; out.report(t.placeHolder == null, t.autoCase == null);\n",
                   {"2 \"name\" 4 \"000-0000\" 8 true -90 true false", "true true"}},
        // The limits keep whatever primitive they are given, unconverted.
        ScriptCase{"var t = new SpreadStyleText(); t.maximum = \"zz\"; t.minimum = 2.5;\n"
                   "out.report(t.maximum, t.minimum + 1); t.maximum = null; out.report(t.maximum == null);\n",
                   {"\"zz\" 3.5", "true"}},
        // The input mode: a pattern text reads back as a pattern, a mode drops it, null is mode 0.
        ScriptCase{"var t = new SpreadStyleText(); t.inputMode = \"[0-9]+\";\n"
                   "out.report(t.inputMode instanceof RegexPattern, t.inputMode.pattern);\n"
                   "t.inputMode = SpreadStyleText.INPUT_NUMERIC + SpreadStyleText.INPUT_EXSPACE; out.report(t.inputMode);\n"
                   "t.inputMode = RegexPattern.compile(\"a.c\"); out.report(t.inputMode.pattern);\n"
                   "t.inputMode = null; out.report(t.inputMode); t.inputMode = 0x10000;\n",
                   {"true \"[0-9]+\"", "1073741825", "\"a.c\"", "0",
                    "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleText, inputMode)"}},
        ScriptCase{"var t = new SpreadStyleText(); t.autoCase = 3;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleText, autoCase)"}},
        ScriptCase{"var t = new SpreadStyleText(); t.displayStyle = 5;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleText, displayStyle)"}},
        ScriptCase{"var t = new SpreadStyleText(); t.orient = 91;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleText, orient)"}},
        ScriptCase{"var t = new SpreadStyleText(); t.maxLength = -1;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::SpreadStyleText, maxLength)"}},
        // Fields written through one class stay in the data another class reads.
        ScriptCase{"var t = new SpreadStyleText(); t.orient = 45; t.displayStyle = 3; t.maxLength = 4;\n"
                   "var s = new Spread(); s.maxRows = 2; s.maxColumns = 2; s.cell(1, 1).style = t; var c = s.cell(1, 1).style;\n"
                   "out.report(c instanceof SpreadStyleText, c.orient, c.displayStyle, c.maxLength);\n",
                   {"true 45 3 4"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return "case" + std::to_string(info.index); });

class SpreadStyleSharing : public SpreadScript {};

// A clone holds the very same style value until one side writes.
TEST_F(SpreadStyleSharing, ClonesShareTheValueUntilAWrite) {
    using objects::spread::SpreadStyleObject;
    const Reference::Local<IJEXObject> source =
        Class::getClassFromSpec(context(), SpreadStyleObject::spec()).instantiation({}, symbol_t(), symbol_t(), false);
    auto* a = dynamic_cast<SpreadStyleObject*>(source.get());
    ASSERT_TRUE(a);
    a->style().setNumberFormat(u"0");
    const Reference::Local<IJEXObject> clone = source->clone();
    auto* b = dynamic_cast<SpreadStyleObject*>(clone.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(&std::as_const(*a).style(), &std::as_const(*b).style());
    b->style().setNumberFormat(u"0.0");
    EXPECT_NE(&std::as_const(*a).style(), &std::as_const(*b).style());
    EXPECT_EQ(std::as_const(*a).style().numberFormat, u"0");
}

TEST_F(SpreadStyleSharing, EachClassStandsForItsCellType) {
    using namespace objects::spread;
    const Reference::Local<IJEXObject> box = Class::getClassFromSpec(context(), SpreadStyleCheckBoxObject::spec())
                                                 .instantiation({}, symbol_t(), symbol_t(), false);
    const auto* check = dynamic_cast<SpreadStyleObject*>(box.get());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->cellTypeOfType(), constants::CheckBox);
    EXPECT_EQ(check->style().cellType, 3);
    EXPECT_TRUE(check->style().isSpecified(styleMask(STYLE_CELLTYPE)));
    const Reference::Local<IJEXObject> plain =
        Class::getClassFromSpec(context(), SpreadStyleObject::spec()).instantiation({}, symbol_t(), symbol_t(), false);
    EXPECT_EQ(dynamic_cast<SpreadStyleObject*>(plain.get())->cellTypeOfType(), constants::None);
    EXPECT_EQ(dynamic_cast<SpreadStyleObject*>(plain.get())->style().specified, 0u);
    // Each cell-type class writes its own cell type.
    for (const auto& [spec, type] : {std::pair{&SpreadStyleTextObject::spec(), constants::Text},
                                     std::pair{&SpreadStyleLabelObject::spec(), constants::Label},
                                     std::pair{&SpreadStyleButtonObject::spec(), constants::Button}}) {
        const Reference::Local<IJEXObject> made =
            Class::getClassFromSpec(context(), *spec).instantiation({}, symbol_t(), symbol_t(), false);
        const auto* style = dynamic_cast<SpreadStyleObject*>(made.get());
        ASSERT_TRUE(style);
        EXPECT_EQ(style->cellTypeOfType(), type);
        EXPECT_EQ(style->style().cellType, type);
        EXPECT_TRUE(style->style().isSpecified(styleMask(STYLE_CELLTYPE)));
        // The factory by cell type makes the same class.
        EXPECT_EQ(&SpreadStyleObject::createObject(context(), type, symbol_t())->cls().spec(), spec);
    }
}

} // namespace
} // namespace jex::test
