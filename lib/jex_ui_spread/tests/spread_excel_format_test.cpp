// Workbook cell formats as sheet styles and back, and number format codes between the sheet's
// spelling and the workbook's.

#include "extras/spread_excel_format.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_line.h>

namespace jex::test {
namespace {

using namespace objects::spread;
using objects::core::ExcelFormat;
using objects::core::ExcelThemeColor;

struct NumberFormatCase {
    const char16_t* sheet;
    const char16_t* excel;
};

void PrintTo(const NumberFormatCase& c, std::ostream* os) { *os << QString::fromUtf16(c.excel).toStdString(); }

class NumberFormats : public ::testing::TestWithParam<NumberFormatCase> {};

// Each pair converts both ways.
TEST_P(NumberFormats, ConvertBothWays) {
    const QString sheet = QString::fromUtf16(GetParam().sheet);
    const QString excel = QString::fromUtf16(GetParam().excel);
    EXPECT_EQ(excelNumberFormat(sheet), excel);
    EXPECT_EQ(spreadNumberFormat(excel), sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NumberFormats,
    ::testing::Values(NumberFormatCase{u"[赤]0.00;[青]-0.00", u"[Red]0.00;[Blue]-0.00"},
                      NumberFormatCase{u"[黒][水][緑][紫][白][黄]0", u"[Black][Cyan][Green][Magenta][White][Yellow]0"},
                      NumberFormatCase{u"[色10]0;[色3]-0", u"[Color10]0;[Color3]-0"},
                      NumberFormatCase{u"0!%", u"0\\%"},
                      NumberFormatCase{u"!a!b0", u"\\a\\b0"},
                      // Quoted text is the cell's own text: never translated.
                      NumberFormatCase{u"\"[Red]!\" [赤]0", u"\"[Red]!\" [Red]0"},
                      NumberFormatCase{u"0\"[Red]!\"", u"0\"[Red]!\""},
                      NumberFormatCase{u"", u""}));

// Only the exact names translate: case and unnumbered colours stay as they are.
TEST(NumberFormatNames, AreCaseSensitive) {
    EXPECT_EQ(spreadNumberFormat(QStringLiteral("[red][COLOR5][Color]0")), QStringLiteral("[red][COLOR5][Color]0"));
    EXPECT_EQ(excelNumberFormat(QString::fromUtf16(u"[色]0")), QString::fromUtf16(u"[色]0"));
}

class ExcelStyles : public UiScript {
protected:
    ExcelStyles() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadStyle imported(const ExcelFormat& format, bool isFormula = false) {
        const SpreadExcelTheme theme{{}, QStringLiteral("Theme Minor")};
        return excelFormatToStyle(context(), format, isFormula, theme, styles)->style();
    }
    ExcelFormat exported(const SpreadStyle& style, bool lock = false) { return styleToExcelFormat(style, lock, formats); }

    SpreadExcelStyleCache styles;
    SpreadExcelFormatCache formats;
};

TEST_F(ExcelStyles, WrapChoosesTheDisplayStyle) {
    ExcelFormat wrapped;
    wrapped.setTextWrap(true);
    const SpreadStyle multi = imported(wrapped);
    EXPECT_TRUE(multi.textWrap);
    EXPECT_EQ(multi.displayStyle, constants::DISPLAY_MULTILINE);
    ExcelFormat plain;
    plain.setTextWrap(false);
    EXPECT_EQ(imported(plain).displayStyle, 1);
    EXPECT_TRUE(exported(multi).textWrap());
    EXPECT_FALSE(exported(imported(plain)).textWrap());
}

// Rotation and vertical alignment, imported and exported again.
TEST_F(ExcelStyles, RotationAndVerticalAlignmentRoundTrip) {
    struct Case {
        int excelRotation;
        int sheetRotation;
        objects::core::VerticalAlign excelAlign;
        int sheetAlign;
    };
    for (const Case c : {Case{135, -45, objects::core::VAlignCenter, constants::ALIGN_MIDDLE},
                         Case{180, -90, objects::core::VAlignTop, constants::ALIGN_TOP},
                         Case{90, 90, objects::core::VAlignBottom, constants::ALIGN_BOTTOM},
                         Case{255, 255, objects::core::VAlignJustify, 4},
                         Case{0, 0, objects::core::VAlignDistributed, 5}}) {
        ExcelFormat format;
        format.setRotation(c.excelRotation);
        format.setVerticalAlignment(c.excelAlign);
        const SpreadStyle style = imported(format);
        EXPECT_EQ(style.rotation, c.sheetRotation) << c.excelRotation;
        EXPECT_EQ(style.verticalAlignment, c.sheetAlign) << c.excelAlign;
        const ExcelFormat back = exported(style);
        EXPECT_EQ(back.rotation(), c.excelRotation);
        EXPECT_EQ(back.verticalAlignment(), c.excelAlign);
    }
    // A style that names no vertical alignment is centred, not at the bottom.
    EXPECT_EQ(exported(SpreadStyle()).verticalAlignment(), objects::core::VAlignCenter);
}

// "@" marks plain cells as text, never formula cells; the two are cached apart.
TEST_F(ExcelStyles, TextMarkerGivesTheStringSubTypeToValuesOnly) {
    ExcelFormat text;
    text.setNumberFormat(QStringLiteral("@"));
    const SpreadStyle value = imported(text, false);
    const SpreadStyle formula = imported(text, true);
    EXPECT_TRUE(value.isSpecified(styleMask(STYLE_SUBTYPE)));
    EXPECT_EQ(value.subType, symbol_t(string_t(u"String")));
    EXPECT_FALSE(formula.isSpecified(styleMask(STYLE_SUBTYPE)));
    EXPECT_EQ(styles.entries[ExcelFormat(text).hash(false)].size() + styles.entries[ExcelFormat(text).hash(true)].size(),
              2u);

    SpreadStyle combo;
    combo.setCellType(constants::ComboBox);
    combo.setSubType(symbol_t(string_t(u"String")));
    EXPECT_EQ(exported(combo).numberFormat(), QStringLiteral("@"));
    SpreadStyle check = combo;
    check.setCellType(constants::CheckBox);
    EXPECT_EQ(exported(check).numberFormat(), QString());
}

// The first user of a format gets the cached object, later ones clones; the lock takes no part.
TEST_F(ExcelStyles, EachFormatIsConvertedOnce) {
    const SpreadExcelTheme theme;
    ExcelFormat locked;
    locked.setFontBold(true);
    locked.setLocked(true);
    ExcelFormat unlocked;
    unlocked.setFontBold(true);
    unlocked.setLocked(false);
    const auto first = excelFormatToStyle(context(), locked, false, theme, styles);
    const auto second = excelFormatToStyle(context(), unlocked, false, theme, styles);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(second->style().font.bold());
    std::size_t made = 0;
    for (const auto& [hash, bucket] : styles.entries)
        made += bucket.size();
    EXPECT_EQ(made, 1u);
}

TEST_F(ExcelStyles, FontFallsBackToElevenPointsAndTheThemeFont) {
    ExcelFormat unnamed;
    unnamed.setFontSize(0);
    const SpreadStyle fromTheme = imported(unnamed);
    EXPECT_EQ(fromTheme.font.pointSize(), 11);
    EXPECT_EQ(fromTheme.font.family(), QStringLiteral("Theme Minor"));
    ExcelFormat named;
    named.setFontName(QStringLiteral("Arial"));
    named.setFontSize(14);
    named.setFontUnderline(objects::core::FontUnderlineDouble);
    const SpreadStyle arial = imported(named);
    EXPECT_EQ(arial.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(arial.font.pointSize(), 14);
    const ExcelFormat back = exported(arial);
    EXPECT_EQ(back.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(back.fontSize(), 14);
    EXPECT_EQ(back.fontUnderline(), objects::core::FontUnderlineSingle);
}

// A missing font colour overrides lower layers; a missing bottom border colour does not.
TEST_F(ExcelStyles, AbsentColoursFollowTheirOwnRules) {
    ExcelFormat format;
    format.setFontBold(true);
    const SpreadStyle style = imported(format);
    EXPECT_TRUE(style.isSpecified(styleMask(STYLE_FONTCOLOR)));
    EXPECT_FALSE(style.fontColor.excelThemeColor().isValid());
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_BOTTOMBORDERCOLOR)));
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_PATTERNBGCOLOR)));

    ExcelFormat patterned;
    patterned.setFillPattern(objects::core::PatternGray125);
    patterned.setPatternForegroundColor(ExcelThemeColor(QColor(255, 0, 0)));
    patterned.setBottomBorderColor(ExcelThemeColor(QColor(0, 0, 255)));
    const SpreadStyle red = imported(patterned);
    EXPECT_EQ(red.patternType, objects::core::PatternSolid);
    EXPECT_EQ(red.patternFgColor.color(), QColor(255, 0, 0));
    EXPECT_FALSE(red.isSpecified(styleMask(STYLE_PATTERNBGCOLOR)));
    EXPECT_EQ(red.bottomBorderColor.color(), QColor(0, 0, 255));
}

// A solid fill is drawn in its foreground colour: that is the cell's background on the sheet.
TEST_F(ExcelStyles, ASolidFillIsTheCellsBackground) {
    ExcelFormat solid;
    solid.setFillPattern(objects::core::PatternSolid);
    solid.setPatternForegroundColor(ExcelThemeColor(QColor(255, 255, 0)));
    solid.setPatternBackgroundColor(ExcelThemeColor(QColor(0, 0, 255)));
    const SpreadStyle yellow = imported(solid);
    EXPECT_EQ(yellow.patternBgColor.color(), QColor(255, 255, 0));
    EXPECT_EQ(yellow.patternFgColor.color(), QColor(0, 0, 255));
    const ExcelFormat back = exported(yellow);
    EXPECT_EQ(back.fillPattern(), objects::core::PatternSolid);
    EXPECT_EQ(back.patternForegroundColor().getColor().rgba(), QColor(255, 255, 0).rgba());
    EXPECT_EQ(back.patternBackgroundColor().getColor().rgba(), QColor(0, 0, 255).rgba());
}

// The script class stores "no background" as transparent black: no fill is written for it.
TEST_F(ExcelStyles, TransparentBlackIsNoBackground) {
    SpreadStyle none;
    none.setPatternBgColor(SpreadThemeColor(QColor(0, 0, 0, 0)));
    EXPECT_FALSE(exported(none).patternBackgroundColor().isValid());
    SpreadStyle black;
    black.setPatternBgColor(SpreadThemeColor(QColor(0, 0, 0)));
    EXPECT_EQ(exported(black).patternBackgroundColor().getColor().rgba(), QColor(0, 0, 0).rgba());
    black.setPatternType(objects::core::PatternSolid);
    EXPECT_EQ(exported(black).patternForegroundColor().getColor().rgba(), QColor(0, 0, 0).rgba());
}

TEST_F(ExcelStyles, LabelsWrapUnlessTheirDisplayStyleSaysOtherwise) {
    SpreadStyle label;
    label.setCellType(constants::Label);
    EXPECT_TRUE(exported(label).textWrap());
    label.setDisplayStyle(constants::DISPLAY_NORMAL);
    EXPECT_TRUE(exported(label).textWrap());
    SpreadStyle text;
    text.setDisplayStyle(constants::DISPLAY_NORMAL);
    EXPECT_FALSE(exported(text).textWrap());
}

// Numbers a workbook cannot hold are not carried into the sheet.
TEST_F(ExcelStyles, OutOfRangeEnumerationsAreLeftUnset) {
    ExcelFormat odd;
    odd.setFillPattern(objects::core::FillPattern(99));
    odd.setLeftBorderStyle(objects::core::BorderStyle(-3));
    odd.setHorizontalAlignment(objects::core::HorizontalAlign(12));
    odd.setRotation(300);
    odd.setFontSize(100000);
    const SpreadStyle style = imported(odd);
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_PATTERNTYPE)));
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_LEFTBORDERINDEX)));
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_HALIGN)));
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_ROTATION)));
    EXPECT_EQ(style.font.pointSize(), 409);
}

// The export cache hands out one conversion per style and lock.
TEST_F(ExcelStyles, ExportIsCachedByStyleAndLock) {
    SpreadStyle style;
    style.setIndent(3);
    EXPECT_TRUE(exported(style, true).locked());
    EXPECT_FALSE(exported(style, false).locked());
    exported(style, true);
    EXPECT_EQ(formats.size(), 2u);
    EXPECT_EQ(exported(style).indent(), 3);
}

} // namespace
} // namespace jex::test
