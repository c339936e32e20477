// Theme colours of styles: empty values, copies, RGB values and theme references resolved
// against a workbook's palette.

#include <jex_ui_spread/extras/spread_theme_color.h>

#include <gtest/gtest.h>

namespace jex::objects::spread {
namespace {

using core::ExcelThemeColor;

TEST(SpreadThemeColor, AnEmptyValueIsTheDefaultDescription) {
    const SpreadThemeColor empty;
    EXPECT_FALSE(empty.color().isValid());
    EXPECT_EQ(empty, SpreadThemeColor());
    EXPECT_EQ(empty.excelThemeColor().getIndex(), -1);
    // An RGB value of an invalid colour still has the RGB kind.
    EXPECT_NE(empty, SpreadThemeColor(QColor()));

    SpreadThemeColor filled(QColor(Qt::red));
    filled = empty;
    EXPECT_FALSE(filled.color().isValid());
    const SpreadThemeColor copy(empty);
    EXPECT_EQ(copy, empty);
}

TEST(SpreadThemeColor, RgbValuesIgnoreAlphaWhenCompared) {
    const SpreadThemeColor opaque(QColor(10, 20, 30));
    const SpreadThemeColor clear(QColor(10, 20, 30, 0));
    EXPECT_EQ(opaque, clear);
    EXPECT_FALSE(opaque < clear);
    EXPECT_FALSE(clear < opaque);
    EXPECT_EQ(opaque.excelThemeColor().getColorType(), core::ColorTypeRgb);
}

TEST(SpreadThemeColor, ThemeReferencesResolveAndSettingAColourDropsThem) {
    ExcelThemeColor theme;
    theme.setThemeColor(4, 0);
    const QList<QColor> palette{Qt::white, Qt::black, Qt::gray, Qt::darkGray, Qt::blue, Qt::red,
                                Qt::green, Qt::yellow, Qt::cyan, Qt::magenta, Qt::darkBlue, Qt::darkRed};
    SpreadThemeColor colour(theme, palette);
    EXPECT_EQ(colour.excelThemeColor().getColorType(), core::ColorTypeTheme);
    EXPECT_TRUE(colour.color().isValid());
    SpreadThemeColor copy = colour;
    copy.setColor(QColor(Qt::green));
    EXPECT_EQ(copy.excelThemeColor().getColorType(), core::ColorTypeRgb);
    EXPECT_EQ(copy.excelThemeColor().getIndex(), -1);
    EXPECT_EQ(colour.excelThemeColor().getColorType(), core::ColorTypeTheme);
    EXPECT_NE(copy, colour);
}

} // namespace
} // namespace jex::objects::spread
