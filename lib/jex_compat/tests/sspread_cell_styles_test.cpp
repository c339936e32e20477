// The look of a spreadsheet control cell against workbook cell formats: the number format of
// each cell type, the border tables, colours, fonts and alignment both ways, and the caches.

#include "sspread_support.h"

#include <jex_compat/objects/sspread_cell_style.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::SpreadStyleOpenCache;
using objects::compatible::SpreadStyleSaveCache;
using Style = objects::compatible::SSpreadBaseObject::SSCellType;
using objects::compatible::SSpreadBaseObject;

constexpr std::int32_t kRed = 0x10000000;

class SpreadCellStyles : public SpreadScript {
protected:
    Style number(std::int32_t style, std::int16_t places, bool separator, std::uint8_t leadingZero, std::uint8_t negative) {
        Style s;
        EXPECT_TRUE(SSSetTypeNumberEx(hwnd(), &s.type, style, places, -99, 99, separator, u".", u",", leadingZero,
                                      negative, 0, 0, 1.1));
        return s;
    }
    Style currency(const char16_t* symbol, std::uint8_t positive, std::uint8_t negative) {
        Style s;
        EXPECT_TRUE(SSSetTypeCurrencyEx(hwnd(), &s.type, 0, 2, -99, 99, 1, 1, u".", u",", symbol, 2, negative, positive,
                                        0, 0, 1.1));
        return s;
    }
    Style percent(std::int32_t style, std::int16_t places, std::uint8_t leadingZero, std::uint8_t negative) {
        Style s;
        EXPECT_TRUE(SSSetTypePercentEx(hwnd(), &s.type, style, places, -99, 99, u".", leadingZero, negative, 0, 0, 1.1));
        return s;
    }
    Style scientific(std::int32_t style, std::int16_t places) {
        Style s;
        EXPECT_TRUE(SSSetTypeScientific(hwnd(), &s.type, style, places, -1e10, 1e10, u"."));
        return s;
    }
    Style date(std::int32_t code, char16_t separator, bool century) {
        Style s;
        const SS_DATEFORMAT f{century ? 1 : 0, code, separator, 0};
        const SS_DATE min{1, 1, 1900}, max{31, 12, 2099};
        EXPECT_TRUE(SSSetTypeDate(hwnd(), &s.type, 0, &f, &min, &max));
        return s;
    }
    Style time(std::int32_t hourMode, bool seconds, char16_t separator) {
        Style s;
        const SS_TIMEFORMAT f{hourMode, seconds ? 1 : 0, separator, 0};
        const SS_TIME min{0, 0, 0}, max{23, 59, 59};
        EXPECT_TRUE(SSSetTypeTime(hwnd(), &s.type, 0, &f, &min, &max));
        return s;
    }
    static std::string formatOf(Style s) { return SSpreadBaseObject::getExcelNumberFormat(s).toStdString(); }
};

TEST_F(SpreadCellStyles, CellTypesGiveTheirWorkbookNumberFormats) {
    const struct {
        Style style;
        const char* format;
    } cases[] = {
        {number(0, 2, true, 2, 1), "#,##0.00;(#,##0.00)"},
        {number(kRed, 2, true, 2, 1), "#,##0.00;[Red](#,##0.00)"},
        {number(0, 0, false, 1, 2), "####;-####"},
        {number(kRed, 1, false, 2, 9), "###0.0;[Red]###0.0"},
        {currency(u"$", 1, 2), "[$$]#,##0.00;-[$$]#,##0.00"},
        {currency(u"\\", 1, 2), "[$\\-2]#,##0.00;-[$\\-2]#,##0.00"},
        {currency(u"€", 2, 8), "#,##0.00[$€];#,##0.00[$€]-"},
        {percent(0, 0, 1, 9), "#%"},
        {percent(0, 2, 2, 2), "0.00%;-0.00%"},
        {percent(kRed, 1, 2, 1), "0.0%;[Red](0.0%)"},
        {scientific(0, 1), "0.0E+00;-0.0E+00"},
        {scientific(0, 3), "0.000E+00"},
        {scientific(0, 2), "0.00E+00"},
        {scientific(kRed, 0), "0E+00;[Red]-0E+00"},
        {time(1, true, u':'), "hh\\:mm\\:ss"},
        {time(1, true, u'?'), "hh\"時\"mm\"分\"ss\"秒\""},
        {time(0, false, u'.'), "hh\\.mm\\ AM/PM"},
        {time(3, false, u':'), "\\ AM/PM hh\\:mm"},
        {date(103, u'/', true), "yyyy\\/mm\\/dd"},
        {date(103, u'-', false), "yy\\-mm\\-dd"},
        {date(100, u'/', true), "dd\\/mmm\\/yyyy"},
        {date(102, u'?', false), "mm\"月\"dd\"日\"yy\"年\""},
        {date(105, u'/', true), "mm\\/dd"},
        {date(108, u'?', true), "ggggee\"年\"mm\"月\"dd\"日\""},
        {date(99, u'/', true), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatOf(c.style), c.format) << c.format;
    // Long texts are built whole.
    EXPECT_EQ(formatOf(scientific(0, 150)), "0." + std::string(150, '0') + "E+00");
    EXPECT_EQ(formatOf(number(0, 120, true, 2, 1)).size(), std::string("#,##0.;(#,##0.)").size() + 240);
    Style edit;
    ASSERT_TRUE(SSSetTypeEdit(hwnd(), &edit.type, 0, 100, 0, 0));
    EXPECT_EQ(formatOf(edit), "");
}

TEST_F(SpreadCellStyles, StylesLeftToTheLocaleAreWrittenBackResolved) {
    Style n = number(0, 2, true, 2, 0);
    SSpreadBaseObject::getExcelNumberFormat(n);
    const SSpreadBaseObject::SSNUM_INTLSETTINGS locale = SSpreadBaseObject::numGetSystemIntlSettings();
    EXPECT_EQ(n.type.number.negStyle, locale.negNumber + 1);
    Style c = currency(u"$", 0, 0);
    SSpreadBaseObject::getExcelNumberFormat(c);
    EXPECT_EQ(c.type.number.posStyle, locale.currencyPosition + 1);
    EXPECT_EQ(c.type.number.negStyle, locale.negCurrency + 1);
    EXPECT_NE(c.type.number.negStyle, 0);
}

TEST_F(SpreadCellStyles, PercentsAreCurrenciesOfTheSymbolPercent) {
    const struct {
        std::uint8_t negative, currencyNegative, currencyPositive;
    } cases[] = {{1, 5, 2}, {2, 6, 2}, {3, 7, 2}, {4, 8, 2}, {5, 9, 4}, {6, 11, 4}, {7, 14, 4}, {8, 16, 4}, {9, 6, 2}};
    for (const auto& c : cases) {
        SSpreadBaseObject::SSNUM_FORMAT f;
        SSpreadBaseObject::createPercentFormatStruct(percent(0, 2, 0, c.negative), f);
        EXPECT_EQ(f.currencyNegStyle, c.currencyNegative) << int(c.negative);
        EXPECT_EQ(f.currencyPosStyle, c.currencyPositive) << int(c.negative);
        EXPECT_EQ(f.symbol, QStringLiteral("%"));
        EXPECT_TRUE(f.currency && f.showSymbol);
    }
    // The display fills what the cell left to the locale and counts styles from 0.
    const SSpreadBaseObject::SSNUM_INTLSETTINGS locale = SSpreadBaseObject::numGetSystemIntlSettings();
    SSpreadBaseObject::SSNUM_FORMAT in, out;
    in.currency = true;
    in.decPlaces = -1;
    in.negStyle = 3;
    SSpreadBaseObject::numGetDisplayFormat(in, out);
    EXPECT_EQ(out.symbol, locale.currencySymbol);
    EXPECT_EQ(out.decimal, locale.monDecimal);
    EXPECT_EQ(out.decPlaces, locale.currencyDigits);
    EXPECT_EQ(out.negStyle, 2);
    EXPECT_EQ(out.currencyNegStyle, locale.negCurrency);
    in.currency = false;
    in.symbol = QStringLiteral("$");
    SSpreadBaseObject::numGetDisplayFormat(in, out);
    EXPECT_TRUE(out.symbol.isEmpty());
    EXPECT_EQ(out.decPlaces, 0);
    EXPECT_EQ(out.separator, locale.thousands);
}

TEST_F(SpreadCellStyles, TheFormatScanLogsEachPieceItPassesOver) {
    LogRecorder lines(true, [](LogLevel, LogType type) { return type == LogType::Other; });
    EXPECT_EQ(SSpreadBaseObject::getSpreadNumberFormat(string_t(u"[Red]0\"円\"\\-")).q_str(),
              QString::fromUtf16(u"[赤]0\"円\"!-"));
    EXPECT_EQ(lines.find(LogLevel::Warning, LogType::Other, QString()),
              (std::vector<QString>{QStringLiteral("Not quoted: [Red]0"), QString::fromUtf16(u"Quoted: \"円\""),
                                    QStringLiteral("Not quoted: \\-")}));
}

TEST_F(SpreadCellStyles, PicMasksOfDigitsBecomeZeros) {
    QString out;
    EXPECT_EQ(SSpreadBaseObject::parsePicFormat(QStringLiteral("99\\9"), out), 0);
    EXPECT_EQ(out, QStringLiteral("00\\\\0"));
    EXPECT_EQ(SSpreadBaseObject::parsePicFormat(QStringLiteral("99-99"), out), 1);
    Style pic;
    ASSERT_TRUE(SSSetTypePic(hwnd(), &pic.type, 0, u"999\n123"));
    EXPECT_EQ(formatOf(pic), "000");
    ASSERT_TRUE(SSSetTypePic(hwnd(), &pic.type, 0, u"99/99"));
    EXPECT_EQ(formatOf(pic), "");
}

TEST_F(SpreadCellStyles, SavingWritesBordersColoursFontAndAlignment) {
    Style s = number(0x100000 | 0x40000 | 0x3000000, 2, true, 2, 1);
    s.borderStyles[0] = 11; // thin
    s.borderStyles[1] = 1;  // thick
    s.borderStyles[2] = 6;  // left as it is
    s.borderStyles[3] = 15;
    s.borderColors[0] = 0x0000FF;
    s.borderColors[1] = SSpreadBaseObject::kDefaultColor;
    s.foreColor = 0x00FF00;
    s.backColor = 0xFFFFFF;
    SpreadStyleSaveCache cache;
    const objects::core::ExcelFormat f = sheet().convertStyleToExcelFormat(s, true, cache);
    EXPECT_TRUE(f.locked());
    EXPECT_EQ(f.leftBorderStyle(), objects::core::BorderThin);
    EXPECT_EQ(f.rightBorderStyle(), objects::core::BorderThick);
    EXPECT_EQ(f.topBorderStyle(), objects::core::BorderNone);
    EXPECT_EQ(f.bottomBorderStyle(), objects::core::BorderDashDotDot);
    EXPECT_EQ(f.leftBorderColor().getColor().rgb(), QColor(255, 0, 0).rgb());
    EXPECT_FALSE(f.rightBorderColor().isValid());
    EXPECT_EQ(f.fontColor().getColor().rgb(), QColor(0, 255, 0).rgb());
    // White is no fill.
    EXPECT_FALSE(f.patternForegroundColor().isValid());
    EXPECT_NE(f.fillPattern(), objects::core::PatternSolid);
    EXPECT_EQ(f.horizontalAlignment(), objects::core::HAlignLeft);
    EXPECT_EQ(f.verticalAlignment(), objects::core::VAlignBottom);
    EXPECT_EQ(f.rotation(), 90);
    EXPECT_EQ(f.numberFormat(), QStringLiteral("#,##0.00;(#,##0.00)"));
    // No face: no font attributes.
    EXPECT_FALSE(f.fontBold());
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), s.font.face);
    s.font.height = 16;
    s.font.weight = 700;
    s.backColor = 0x112233;
    const objects::core::ExcelFormat g = sheet().convertStyleToExcelFormat(s, false, cache);
    EXPECT_EQ(g.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(g.fontSize(), 12);
    EXPECT_TRUE(g.fontBold());
    // A colour is a solid fill of it.
    EXPECT_EQ(g.fillPattern(), objects::core::PatternSolid);
    EXPECT_EQ(g.patternForegroundColor().getColor().rgb(), QColor(0x33, 0x22, 0x11).rgb());
    EXPECT_EQ(cache.size(), 2u);
    // The same look again is the cached format.
    sheet().convertStyleToExcelFormat(s, false, cache);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(SpreadCellStyles, OpeningReadsTheFormatOnceAndMapsItsBorders) {
    objects::core::ExcelFormat f;
    f.setNumberFormat(QStringLiteral("#,##0"));
    f.setLeftBorderStyle(objects::core::BorderThin);
    f.setRightBorderStyle(objects::core::BorderMedium);
    f.setFontName(QStringLiteral("Arial"));
    f.setFontSize(12);
    f.setFontBold(true);
    f.setHorizontalAlignment(objects::core::HAlignRight);
    f.setRotation(180);
    SpreadStyleOpenCache cache;
    const Style s = sheet().convertExcelFormatToStyle(f, false, {}, QStringLiteral("Minor"), cache);
    EXPECT_EQ(s.type.type, SS_TYPE_NUMBER_CODE);
    EXPECT_EQ(s.type.number.decPlaces, 0);
    EXPECT_TRUE(s.type.number.showSep);
    EXPECT_EQ(s.type.number.max, 9999);
    EXPECT_EQ(s.borderStyles[0], 11);
    EXPECT_EQ(s.borderStyles[1], 1);
    EXPECT_EQ(s.backColor, 0xFFFFFFu);
    EXPECT_EQ(s.font.weight, 700);
    EXPECT_EQ(s.font.height, 16);
    EXPECT_EQ(QString::fromUtf16(s.font.face), QStringLiteral("Arial"));
    EXPECT_EQ(s.type.style & 0x700000, 0x400000);
    EXPECT_TRUE(s.type.style & 0x2000000);
    // Saving gives thin and thick back.
    Style saved = s;
    SpreadStyleSaveCache saveCache;
    const objects::core::ExcelFormat back = sheet().convertStyleToExcelFormat(saved, false, saveCache);
    EXPECT_EQ(back.leftBorderStyle(), objects::core::BorderThin);
    EXPECT_EQ(back.rightBorderStyle(), objects::core::BorderThick);
    EXPECT_EQ(back.horizontalAlignment(), objects::core::HAlignRight);
    // The lock does not make a second entry; the formula flag does.
    f.setLocked(true);
    sheet().convertExcelFormatToStyle(f, false, {}, QString(), cache);
    EXPECT_EQ(cache.size(), 1u);
    sheet().convertExcelFormatToStyle(f, true, {}, QString(), cache);
    EXPECT_EQ(cache.size(), 2u);
    // An empty format is an edit cell; a wrapped one wraps; the minor font stands in.
    objects::core::ExcelFormat plain;
    plain.setTextWrap(true);
    const Style e = sheet().convertExcelFormatToStyle(plain, false, {}, QStringLiteral("Minor"), cache);
    EXPECT_EQ(e.type.type, SS_TYPE_EDIT_CODE);
    EXPECT_EQ(e.type.edit.maxLength, 32000);
    EXPECT_TRUE(e.type.style & 0x4);
    EXPECT_EQ(QString::fromUtf16(e.font.face), QStringLiteral("Minor"));
}

TEST_F(SpreadCellStyles, LooksAreOrderedFieldByField) {
    const Style a = number(0, 2, true, 2, 1);
    Style b = a;
    EXPECT_TRUE(a == b);
    b.font.face[0] = u'Z';
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    Style c = a;
    c.type.number.decimal[0] = u',';
    EXPECT_FALSE(a == c);
    Style d = a;
    d.borderColors[3] = 1;
    EXPECT_TRUE(a < d);
    // A cell's look as the library holds it.
    ASSERT_TRUE(SSSetBorderRange(hwnd(), 2, 3, 2, 3, 1, 11, 0x0000FF));
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 3, 0x123456, 0x654321));
    const Style cell = sheet().cellStyleOf(2, 3);
    EXPECT_EQ(cell.borderStyles[0], 11);
    EXPECT_EQ(cell.borderColors[0], 0x0000FFu);
    EXPECT_EQ(cell.backColor, 0x123456u);
    EXPECT_EQ(cell.foreColor, 0x654321u);
    EXPECT_EQ(cell.type.type, SS_TYPE_EDIT_CODE);
}

} // namespace
} // namespace jex::test
