// Workbook number formats for the spreadsheet control: respelled for its library, and read into
// the cell type a cell of that format gets.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <QString>

namespace jex::test {
namespace {

using objects::compatible::SSpreadBaseObject;

TEST(SpreadNumberFormatSpelling, ColoursAndEscapesTakeTheLibrarysSpellingOutsideQuotes) {
    const struct {
        const char16_t* excel;
        const char16_t* spread;
    } cases[] = {
        {u"[Red]0.00", u"[赤]0.00"},
        {u"[Color10]#,##0", u"[色10]#,##0"},
        {u"0\\%", u"0!%"},
        {u"[Blue]#;[Black]-#;[Yellow]0", u"[青]#;[黒]-#;[黄]0"},
        {u"[Cyan][Green][Magenta][White]\\\\", u"[水][緑][紫][白]!!"},
        // Only the words as spelled are colours.
        {u"[red]0 [Color7][Color56]", u"[red]0 [色7][色56]"},
        {u"\"[Red]\\\"0", u"\"[Red]\\\"0"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SSpreadBaseObject::getSpreadNumberFormat(string_t(c.excel)).q_str(), QString::fromUtf16(c.spread))
            << QString::fromUtf16(c.excel).toStdString();
}

TEST_F(SpreadScript, NumberFormatsGiveNumberCurrencyDateTimeOrEditCells) {
    const struct {
        const char16_t* format;
        std::int32_t type;
        std::int16_t decimals;
        double max;
        bool separator;
    } numbers[] = {
        {u"#,##0", SS_TYPE_NUMBER_CODE, 0, 9999, true},
        {u"0.00", SS_TYPE_NUMBER_CODE, 2, 9, false},
        {u"\u00A5#,##0.0", SS_TYPE_CURRENCY_CODE, 1, 9999, true},
    };
    for (const auto& c : numbers) {
        const SS_CELLTYPE t = sheet().cellTypeOfNumberFormat(string_t(c.format));
        const std::string name = QString::fromUtf16(c.format).toStdString();
        ASSERT_EQ(t.type, c.type) << name;
        EXPECT_EQ(t.number.decPlaces, c.decimals) << name;
        EXPECT_EQ(t.number.max, c.max) << name;
        EXPECT_EQ(t.number.min, -c.max) << name;
        EXPECT_EQ(t.number.showSep != 0, c.separator) << name;
        EXPECT_EQ(QString::fromUtf16(t.number.decimal), QStringLiteral(".")) << name;
    }
    EXPECT_EQ(QString::fromUtf16(sheet().cellTypeOfNumberFormat(string_t(u"\u00A5#,##0")).number.symbol),
              QString(QChar(0x00A5)));
    // A month written "m" is a month, never a minute.
    const struct {
        const char16_t* format;
        std::int32_t type;
        std::int32_t code;
        char16_t separator;
    } dates[] = {
        {u"yyyy/mm/dd", SS_TYPE_DATE_CODE, 103, u'/'},
        {u"yyyy\\/mm\\/dd", SS_TYPE_DATE_CODE, 103, u'/'},
        {u"m/d", SS_TYPE_DATE_CODE, 105, u'/'},
        {u"m/d/yyyy", SS_TYPE_DATE_CODE, 102, u'/'},
        {u"d-mmm-yyyy", SS_TYPE_DATE_CODE, 100, u'-'},
        {u"dd-mm-yy", SS_TYPE_DATE_CODE, 101, u'-'},
        {u"yyyy-mm", SS_TYPE_DATE_CODE, 104, u'-'},
        {u"h:mm", SS_TYPE_TIME_CODE, 0, u':'},
        {u"[h]:mm", SS_TYPE_TIME_CODE, 0, u':'},
        {u"mm:ss", SS_TYPE_TIME_CODE, 0, u':'},
    };
    for (const auto& c : dates) {
        const SS_CELLTYPE t = sheet().cellTypeOfNumberFormat(string_t(c.format));
        const std::string name = QString::fromUtf16(c.format).toStdString();
        ASSERT_EQ(t.type, c.type) << name;
        if (c.type == SS_TYPE_DATE_CODE) {
            EXPECT_EQ(t.date.format.format, c.code) << name;
            EXPECT_EQ(t.date.format.separator, c.separator) << name;
            EXPECT_EQ(t.date.min.year, 1900) << name;
            EXPECT_EQ(t.date.max.year, 2099) << name;
        } else {
            EXPECT_EQ(t.time.format.separator, c.separator) << name;
            EXPECT_EQ(t.time.max.hour, 23) << name;
        }
    }
    for (const char16_t* edit : {u"", u"@", u"General"}) {
        const SS_CELLTYPE t = sheet().cellTypeOfNumberFormat(string_t(edit));
        EXPECT_EQ(t.type, SS_TYPE_EDIT_CODE) << QString::fromUtf16(edit).toStdString();
        EXPECT_EQ(t.edit.maxLength, 32000);
    }
}

} // namespace
} // namespace jex::test
