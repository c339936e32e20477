// Placement lengths and borders: text and value parsing, writing back, comparison, pixel
// lengths with their bounds, and the scroll-area adjustment of a border.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/placement_info.h>

// Font metrics need the application, made before the context world of the class support.
#include "widgets_app_support.h"

namespace jex::test {
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
} // namespace jex::test

#include "class_support.h"
#include "support/case_names.h"

#include <QFont>
#include <QFontMetrics>

#include <cmath>
#include <limits>
#include <string>

namespace jex::test {
namespace {

using objects::ui::BorderInfo;
using objects::ui::BorderStyle;
using objects::ui::PlacementInfo;
using objects::ui::PlacementUnit;
using objects::ui::PlacementValueWithUnit;

struct ParseCase {
    const char16_t* text;
    double value;
    PlacementUnit unit;
    const char16_t* written;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    printCaseName(os, c.text);
}

class PlacementText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PlacementText, ParsesAndWritesBack) {
    const ParseCase& c = GetParam();
    const PlacementValueWithUnit parsed{string_t(c.text)};
    EXPECT_EQ(parsed.unit(), c.unit);
    EXPECT_EQ(parsed.value(), c.value);
    EXPECT_EQ(parsed.toString().q_str(), QString::fromUtf16(c.written));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlacementText,
    ::testing::Values(ParseCase{u"", 0, PlacementUnit::Unspecified, u""},
                      ParseCase{u"12", 12, PlacementUnit::Number, u"12"},
                      ParseCase{u"12px", 12, PlacementUnit::Pixel, u"12px"},
                      ParseCase{u"12PX", 12, PlacementUnit::Number, u"12"},
                      ParseCase{u"12 Px", 12, PlacementUnit::Number, u"12"},
                      ParseCase{u"50%", 50, PlacementUnit::Percent, u"50%"},
                      ParseCase{u"5%", 5, PlacementUnit::Percent, u"5%"},
                      ParseCase{u"%", 0, PlacementUnit::Number, u"0"},
                      ParseCase{u"em", 0, PlacementUnit::Number, u"0"},
                      ParseCase{u"px", 0, PlacementUnit::Number, u"0"},
                      ParseCase{u"1.5em", 1.5, PlacementUnit::Em, u"1.5em"},
                      ParseCase{u"2ex", 2, PlacementUnit::Ex, u"2ex"},
                      ParseCase{u"fixed", 0, PlacementUnit::Fixed, u"fixed"},
                      ParseCase{u"Fixed", 0, PlacementUnit::Number, u"0"},
                      ParseCase{u"FIXED", 0, PlacementUnit::Number, u"0"},
                      ParseCase{u"*", 0, PlacementUnit::Auto, u"*"},
                      ParseCase{u"abc", 0, PlacementUnit::Number, u"0"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(PlacementValue, PrimitivesComeBackAsTheyWereWritten) {
    PlacementValueWithUnit v;
    v.fromPrimitive(Primitive::Integer(12));
    EXPECT_EQ(v.unit(), PlacementUnit::Number);
    EXPECT_TRUE(v.toPrimitive().isNumber());
    EXPECT_EQ(v.toPrimitive().toNumber(), 12);

    v.fromPrimitive(Primitive::String(string_t(u"12px")));
    EXPECT_TRUE(v.toPrimitive().isString());
    EXPECT_EQ(v.toPrimitive().toString().q_str(), QStringLiteral("12px"));

    v.fromPrimitive(Primitive::Null());
    EXPECT_TRUE(v.isUnspecified());
    EXPECT_TRUE(v.toPrimitive().isNull());
    v.fromPrimitive(Primitive::String(string_t(u"*")));
    EXPECT_TRUE(v.isAuto());
    v.fromPrimitive(Primitive::Void());
    EXPECT_TRUE(v.toPrimitive().isNull());
}

struct PixelCase {
    const char16_t* text;
    double minimum;
    double maximum;
    double pixels;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    printCaseName(os, c.text);
}

class PlacementPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PlacementPixels, AgainstAReferenceOf300) {
    const PixelCase& c = GetParam();
    EXPECT_EQ(PlacementValueWithUnit(string_t(c.text)).toPixelSize(300, QFont(), c.minimum, c.maximum), c.pixels);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Lengths, PlacementPixels,
                         ::testing::Values(PixelCase{u"50%", -1, -1, 150}, PixelCase{u"50%", 200, -1, 200},
                                           PixelCase{u"50%", -1, 100, 100}, PixelCase{u"50%", 200, 100, 100},
                                           PixelCase{u"50%", kNaN, kNaN, 150}, PixelCase{u"500px", -1, 100, 500},
                                           PixelCase{u"7", 10, -1, 7}, PixelCase{u"", 20, -1, 20},
                                           PixelCase{u"fixed", -1, -1, 0}, PixelCase{u"*", 0, -1, 0},
                                           PixelCase{u"*", 30, 10, 10}),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(PlacementValue, EmAndExFollowTheFontAndIgnoreBounds) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    EXPECT_EQ(PlacementValueWithUnit(string_t(u"2em")).toPixelSize(0, font, -1, 1),
              2.0 * metrics.horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(PlacementValueWithUnit(string_t(u"3ex")).toPixelSize(0, font, 1000, -1), 3.0 * metrics.xHeight());
}

TEST(PlacementValue, BoundsGivenAsValuesAreConvertedFirst) {
    const PlacementValueWithUnit width(string_t(u"10%"));
    const PlacementValueWithUnit minimum(string_t(u"50%"));
    const PlacementValueWithUnit unspecified;
    EXPECT_EQ(width.toPixelSize(400, QFont(), &minimum, nullptr), 200);
    EXPECT_EQ(width.toPixelSize(400, QFont(), &unspecified, &unspecified), 40);
}

TEST(PlacementValue, ComparesNumbersAsDoublesAndOrdersByUnitFirst) {
    const PlacementValueWithUnit nan(kNaN, PlacementUnit::Number);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_EQ(PlacementValueWithUnit(0.0, PlacementUnit::Pixel), PlacementValueWithUnit(-0.0, PlacementUnit::Pixel));
    EXPECT_NE(PlacementValueWithUnit(1, PlacementUnit::Pixel), PlacementValueWithUnit(1, PlacementUnit::Number));
    EXPECT_LT(PlacementValueWithUnit(1000, PlacementUnit::Number), PlacementValueWithUnit(1, PlacementUnit::Pixel));
    EXPECT_LT(PlacementValueWithUnit(1, PlacementUnit::Pixel), PlacementValueWithUnit(2, PlacementUnit::Pixel));
    EXPECT_FALSE(PlacementValueWithUnit(1, PlacementUnit::Pixel) < PlacementValueWithUnit(1000, PlacementUnit::Number));
}

TEST(PlacementInfoValue, DefaultIsUnspecifiedEverywhere) {
    const PlacementInfo info;
    EXPECT_FALSE(info.isSpecifiedAny());
    EXPECT_FALSE(info.isAssignAny());
    EXPECT_EQ(info.pixelWidth(500, QFont(), true), 0);
    EXPECT_EQ(info, PlacementInfo());
}

TEST(PlacementInfoValue, EdgesCentresAndSizesCountApart) {
    PlacementInfo info;
    info.width.fromString(string_t(u"fixed"));
    EXPECT_FALSE(info.isAssignAny());
    EXPECT_FALSE(info.isSpecifiedHorizontal());
    EXPECT_TRUE(info.isSpecifiedAny());
    info.bottom.fromString(string_t(u"fixed"));
    EXPECT_TRUE(info.isAssignAny());
    EXPECT_TRUE(info.isAssignBottom());
    EXPECT_TRUE(info.isSpecifiedVertical());
    EXPECT_FALSE(info.isSpecifiedHorizontal());
    info.clearBottom();
    info.clearWidth();
    EXPECT_EQ(info, PlacementInfo());
    info.maxHeight.fromString(string_t(u"1"));
    EXPECT_FALSE(info.isSpecifiedVertical());
    EXPECT_TRUE(info.isSpecifiedAny());
    EXPECT_NE(info, PlacementInfo());
}

TEST(PlacementInfoValue, PixelSizesTakeTheirAxisBoundsWhenBounded) {
    PlacementInfo info;
    info.width.fromString(string_t(u"50%"));
    info.maxWidth.fromString(string_t(u"100"));
    info.height.fromString(string_t(u"10%"));
    info.minHeight.fromString(string_t(u"25%"));
    EXPECT_EQ(info.pixelWidth(300, QFont(), true), 100);
    EXPECT_EQ(info.pixelWidth(300, QFont(), false), 150);
    EXPECT_EQ(info.pixelHeight(400, QFont(), true), 100);
    EXPECT_EQ(info.pixelHeight(400, QFont(), false), 40);
}

TEST(BorderValue, DefaultIsASolidBlackLineOfOnePixel) {
    EXPECT_EQ(BorderInfo(), BorderInfo(BorderStyle::SOLID, 1, 0, QColor(Qt::black), 0));
    EXPECT_NE(BorderInfo(), BorderInfo(BorderStyle::SOLID, 1, 0, QColor(Qt::black), 2));
    EXPECT_NE(BorderInfo(), BorderInfo(BorderStyle::DOTTED, 1, 0, QColor(Qt::black), 0));
    EXPECT_NE(BorderInfo(), BorderInfo(BorderStyle::SOLID, 1, 0, QColor(Qt::red), 0));
}

class CurrentBorderAdjuster : public ClassModelTest {};

TEST_F(CurrentBorderAdjuster, ShrinksNothing) {
    EXPECT_EQ(BorderInfo(BorderStyle::SOLID, 2, 3, QColor(), 0).getElementAreaSizeAdjusterForScroll(context()),
              QSize(0, 0));
}

class CompatBorderAdjuster : public ClassModelTest {
protected:
    CompatBorderAdjuster() : ClassModelTest(ContextOptions::CompatMode) {}
};

TEST_F(CompatBorderAdjuster, ShrinksByTheBorderBeyondTheSystemsOwn) {
    const auto adjust = [&](std::int64_t width, std::int64_t padding) {
        return BorderInfo(BorderStyle::SOLID, width, padding, QColor(), 0).getElementAreaSizeAdjusterForScroll(context());
    };
    EXPECT_EQ(adjust(2, 0), QSize(2, 2));
    EXPECT_EQ(adjust(2, 3), QSize(8, 8));
    EXPECT_EQ(adjust(0, 0), QSize(0, 0));
    EXPECT_EQ(adjust(-3, 2), QSize(0, 0));
}

} // namespace
} // namespace jex::test
