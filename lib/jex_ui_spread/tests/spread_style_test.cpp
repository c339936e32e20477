// The cell style value: fresh values, three-valued properties, overlay and fill-in, ordering
// and the editor kind the style implies.

#include <jex_ui_spread/extras/spread_style.h>

#include <gtest/gtest.h>

namespace jex::objects::spread {
namespace {

TEST(SpreadStyle, AFreshStyleSpecifiesNothing) {
    const SpreadStyle style;
    EXPECT_EQ(style.specified, 0u);
    EXPECT_EQ(style.picture, std::vector<std::int64_t>{0});
    EXPECT_EQ(style.pictureDown, std::vector<std::int64_t>{0});
    EXPECT_TRUE(style.showSpin);
    EXPECT_EQ(style.dispLines, 6);
    EXPECT_EQ(style.shadowSize, 1);
    EXPECT_EQ(style.autoCase, 1);
    EXPECT_EQ(style.displayStyle, 1);
    EXPECT_FALSE(style.fontColor.color().isValid());
    EXPECT_EQ(style.topBorderColor.color(), QColor(Qt::black));
    EXPECT_EQ(style.patternBgColor.color(), QColor(Qt::white));
    EXPECT_EQ(style.lockedBgColor, QColor(0, 0, 0, 0));
    EXPECT_EQ(style.darkColor, QColor(128, 128, 128));
    EXPECT_TRUE(style.maximum.isNull());
    EXPECT_EQ(style.defaultEditType(), 2);
}

TEST(SpreadStyle, ClearingKeepsTheValueAndDropsItFromLayering) {
    SpreadStyle style;
    style.setIndent(3);
    EXPECT_TRUE(style.isSpecified(styleMask(STYLE_INDENT)));
    style.clearSpecified(styleMask(STYLE_INDENT));
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_INDENT)));
    EXPECT_EQ(style.indent, 3);
    SpreadStyle target;
    target.assignSpecified(style);
    EXPECT_EQ(target.indent, 0);
    EXPECT_EQ(target.specified, 0u);
}

TEST(SpreadStyle, NarrowFieldsKeepTheLowBits) {
    SpreadStyle style;
    style.setRotation(70000);
    EXPECT_EQ(style.rotation, 4464);
    style.setCellType(259);
    EXPECT_EQ(style.cellType, 3);
    style.setIndent(-1);
    EXPECT_EQ(style.indent, -1);
}

TEST(SpreadStyle, AFontWithoutExplicitPropertiesIsNotSpecified) {
    SpreadStyle style;
    style.setFont(QFont());
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_FONT)));
    QFont bold;
    bold.setBold(true);
    style.setFont(bold);
    EXPECT_TRUE(style.isSpecified(styleMask(STYLE_FONT)));
    style.setFont(QFont());
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_FONT)));
}

TEST(SpreadStyle, APlainInputModeEmptiesTheExpression) {
    SpreadStyle style;
    style.setInputMode(QRegularExpression("[0-9]+"));
    EXPECT_EQ(style.inputMode, INPUTMODE_REGEX);
    EXPECT_EQ(style.defaultEditType(), 1);

    SpreadStyle copy;
    copy.assignSpecified(style);
    EXPECT_EQ(copy.inputModeRegex.pattern(), "[0-9]+");
    EXPECT_EQ(copy.inputMode, INPUTMODE_REGEX);

    style.setInputMode(InputMode(2));
    EXPECT_TRUE(style.inputModeRegex.pattern().isEmpty());
}

TEST(SpreadStyle, FillInTouchesOnlyWhatIsMissing) {
    SpreadStyle source;
    source.setNumberFormat(u"0.00");
    source.setText(u"caption");
    SpreadStyle target;
    target.setText(u"mine");
    target.assignUnspecified(source);
    EXPECT_EQ(target.numberFormat, u"0.00");
    EXPECT_EQ(target.text, u"mine");
    EXPECT_TRUE(target.isSpecified(styleMask(STYLE_NUMBERFORMAT)));

    SpreadStyle formatted;
    formatted.setNumberFormat(u"0");
    formatted.assignUnspecified(source);
    EXPECT_EQ(formatted.numberFormat, u"0");
}

TEST(SpreadStyle, OverlayReplacesWholeLists) {
    SpreadStyle source;
    source.setPicture({3, 4});
    source.setList({string_t(u"a")});
    SpreadStyle target;
    target.setPicture({1, 2, 5});
    target.setMaxLength(9);
    target.assignSpecified(source);
    EXPECT_EQ(target.picture, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(target.list.size(), 1u);
    EXPECT_EQ(target.maxLength, 9);
    EXPECT_EQ(target.specified, source.specified | styleMask(STYLE_MAXLENGTH));
}

TEST(SpreadStyle, PlainAndRgbColoursCompareWithoutAlpha) {
    SpreadStyle a, b;
    a.setLockedBgColor(QColor(1, 2, 3, 255));
    b.setLockedBgColor(QColor(1, 2, 3, 0));
    EXPECT_FALSE(a != b);
    a.setTopBorderColor(SpreadThemeColor(QColor(9, 9, 9, 255)));
    b.setTopBorderColor(SpreadThemeColor(QColor(9, 9, 9, 10)));
    EXPECT_FALSE(a != b);
    b.setTopBorderColor(SpreadThemeColor(QColor(9, 9, 8)));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
}

TEST(SpreadStyle, MasksOrderFirstAndUnspecifiedValuesDoNotCount) {
    SpreadStyle a, b;
    a.setIndent(5);
    a.clearSpecified(styleMask(STYLE_INDENT));
    EXPECT_FALSE(a != b);
    b.setCellType(0);
    EXPECT_TRUE(a < b); // mask 0 before mask 1
    a.setOverwrite(true);
    EXPECT_TRUE(b < a);
    // Masks above bit 62 compare as signed numbers.
    SpreadStyle high;
    high.specified = std::uint64_t(1) << 63;
    EXPECT_TRUE(high < a);
}

TEST(SpreadStyle, CopiesAreDeepAndStartUnshared) {
    SpreadStyle style;
    style.ref.ref();
    style.setFontColor(SpreadThemeColor(QColor(Qt::red)));
    SpreadStyle copy(style);
    EXPECT_EQ(copy.ref.loadRelaxed(), 0);
    copy.fontColor.setColor(QColor(Qt::blue));
    EXPECT_EQ(style.fontColor.color(), QColor(Qt::red));
    EXPECT_FALSE(copy != copy);
    EXPECT_TRUE(copy != style);
    style.ref.deref();
}

TEST(SpreadStyle, TheEditorKindFollowsTheFields) {
    struct Case {
        std::int64_t cellType;
        const char16_t* subType;
        bool password;
        std::int64_t want;
    };
    for (const Case& c : {Case{0, u"", false, 2}, Case{2, u"", false, 3}, Case{3, u"", false, 0},
                          Case{0, u"Date", false, 4}, Case{0, u"Fixed", true, 4}, Case{0, u"", true, 1},
                          Case{0, u"Text", false, 2}}) {
        SpreadStyle style;
        style.cellType = std::uint8_t(c.cellType);
        style.subType = symbol_t::fromString(string_t(c.subType));
        style.password = c.password;
        EXPECT_EQ(style.defaultEditType(), c.want) << c.cellType << " " << c.password;
    }
}

} // namespace
} // namespace jex::objects::spread
