// The style element: what is written for which properties, and what loading keeps, narrows
// and skips.

#include "spread_test_support.h"

#include <jex_ui_spread/extras/spread_style.h>

#include <gtest/gtest.h>

namespace jex::objects::spread {
namespace {

QString saved(const SpreadStyle& style) {
    return test::writtenXml([&style](QXmlStreamWriter& writer) { style.saveToXmlNode(writer, "style"); });
}

SpreadStyle loaded(const QString& xml) {
    SpreadStyle style;
    style.loadFromXmlNode(test::parsedXml(xml));
    return style;
}

TEST(SpreadStyleXml, TheSubTypeIsWrittenEvenWhenUnspecified) {
    SpreadStyle style;
    style.subType = symbol_t::fromString(string_t(u"Date"));
    style.setPassword(true);
    EXPECT_EQ(saved(style).toStdString(), "<style subType=\"Date\"><password>true</password></style>");
    style.setCellType(3);
    EXPECT_TRUE(saved(style).startsWith("<style cellType=\"3\" subType=\"Date\">"));
}

TEST(SpreadStyleXml, AMissingSubTypeLoadsAsTheSpecifiedEmptySymbol) {
    const SpreadStyle style = loaded("<style/>");
    EXPECT_EQ(style.specified, styleMask(STYLE_SUBTYPE));
    EXPECT_TRUE(style.subType.empty());
}

TEST(SpreadStyleXml, ValuesAreNarrowedAndUnreadableOnesSkipped) {
    const SpreadStyle style = loaded("<style><rotation>70000</rotation><indent>4</indent><textWrap>1</textWrap>"
                                     "<maxLength>x</maxLength><dispLines>3</dispLines></style>");
    EXPECT_EQ(style.rotation, 4464);
    EXPECT_EQ(style.dispLines, 3);
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_INDENT) | styleMask(STYLE_TEXTWRAP) | styleMask(STYLE_MAXLENGTH)));
    EXPECT_EQ(style.indent, 0);
}

TEST(SpreadStyleXml, InputModesLoadTheirOwnWay) {
    const SpreadStyle number = loaded("<style><inputMode>65536</inputMode></style>");
    EXPECT_EQ(number.inputMode, INPUTMODE_REGEX);
    EXPECT_TRUE(number.inputModeRegex.pattern().isEmpty());

    SpreadStyle regex;
    regex.setInputMode(QRegularExpression("[a-z]"));
    const SpreadStyle back = loaded(saved(regex));
    EXPECT_EQ(back.inputMode, INPUTMODE_REGEX);
    EXPECT_EQ(back.inputModeRegex.pattern(), "[a-z]");
}

TEST(SpreadStyleXml, PictureListsAndItemLists) {
    EXPECT_TRUE(loaded("<style><picture/></style>").picture.empty());
    EXPECT_TRUE(loaded("<style><picture/></style>").isSpecified(styleMask(STYLE_PICTURE)));
    EXPECT_EQ(loaded("<style><picture>3</picture><picture>x</picture><picture>5</picture></style>").picture,
              (std::vector<std::int64_t>{3, 5}));
    EXPECT_FALSE(loaded("<style><list/></style>").isSpecified(styleMask(STYLE_LIST)));
    const SpreadStyle items = loaded("<style><list><text>a</text><text>b</text></list></style>");
    ASSERT_EQ(items.list.size(), 2u);
    EXPECT_EQ(items.list[1], u"b");

    SpreadStyle empty;
    empty.setPicture(std::vector<std::int64_t>{});
    empty.setList(std::vector<string_t>{});
    EXPECT_EQ(saved(empty).toStdString(), "<style><picture/><list/></style>");
}

TEST(SpreadStyleXml, AThemeColourComesBackAsPlainRgbWithItsAlpha) {
    SpreadStyle style;
    style.setFontColor(SpreadThemeColor(QColor(10, 20, 30, 40)));
    const SpreadStyle back = loaded(saved(style));
    EXPECT_EQ(back.fontColor.color(), QColor(10, 20, 30, 40));
    EXPECT_EQ(back.fontColor.excelThemeColor().getIndex(), -1);
}

TEST(SpreadStyleXml, AFontWithoutAppliedChildrenStaysUnspecified) {
    const SpreadStyle style = loaded("<style><font><unknown>1</unknown></font></style>");
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_FONT)));
}

TEST(SpreadStyleXml, AFullStyleReadsBackEqual) {
    SpreadStyle style;
    style.setSubType(symbol_t::fromString(string_t(u"Integer")));
    style.setCellType(0);
    style.setNumberFormat(u"0.00");
    style.setHorizontalAlignment(2);
    style.setRotation(-45);
    QFont font;
    font.setBold(true);
    style.setFont(font);
    style.setPatternBgColor(SpreadThemeColor(QColor(Qt::yellow)));
    style.setLockedFgColor(QColor(Qt::red));
    style.setMaxLength(12);
    style.setPicture({1, 2});
    style.setList({string_t(u"x"), string_t(u"y")});
    style.setMaximum(Primitive::Integer(10));
    style.setShowSpin(false);
    style.setOverwrite(true);
    SpreadStyle back = loaded(saved(style));
    back.setCellType(0); // the attribute is read by whoever creates the style object
    EXPECT_FALSE(back != style) << saved(style).toStdString() << "\n" << saved(back).toStdString();
}

} // namespace
} // namespace jex::objects::spread
