// The worksheet's reading of numeric and date text, serial numbers against openpyxl, and
// full-width folding.

#include <jex_ui_spread/extras/spread_formatter.h>

#include "excel_peer.h"
#include "spread_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jex::objects::spread {
namespace {

using test::kPinnedZone;

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

TEST(WorksheetNumbers, ReadNumericTextTheSpreadsheetsWay) {
    struct Row {
        const char16_t* text;
        double value;
        bool ok;
    };
    for (const Row& r : {Row{u" 1,234.5 ", 1234.5, true}, {u"1234,567", 1234567, true}, {u"1,23", 123, false},
                         {u"12%", 0.12, true}, {u"-.5", -0.5, true}, {u"1e5", 100000, true}, {u"1e", 1, false},
                         {u".", 0, false}, {u"", 0, false}, {u"\u300012\u3000", 12, true}, {u"12abc", 12, false},
                         {u"1,2", 12, false}, {u"+", 0, false}, {u"-", 0, false}, {u"\uFF11", 0, false}}) {
        SCOPED_TRACE(string_t(r.text).toStdString());
        bool ok = !r.ok;
        EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelNumber(string_t(r.text), &ok), r.value);
        EXPECT_EQ(ok, r.ok);
    }
    bool ok = true;
    EXPECT_TRUE(std::isnan(SpreadFormatter::toExcelNumber(string_t(u"1e999"), &ok)));
    EXPECT_FALSE(ok);
}

TEST(WorksheetDates, ReadDateAndTimeTextWithATwoDigitYearWindow) {
    ASSERT_TRUE(kPinnedZone);
    bool ok = false;
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"2024/3/5"), 2059, &ok), at(2024, 3, 5));
    EXPECT_TRUE(ok);
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"59/1/5"), 2059, &ok), at(2059, 1, 5));
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"60/1/5"), 2059, &ok), at(1960, 1, 5));
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"29/1/5"), 2029, &ok), at(2029, 1, 5));
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"00/1/5"), 2000, &ok), at(1900, 1, 5));
    EXPECT_TRUE(ok);
    EXPECT_EQ(*SpreadFormatter::toDate(string_t(u"12:30"), 2059, &ok), at(1899, 12, 30, 12, 30));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(SpreadFormatter::toDate(string_t(u"2024-03-05"), 2059, &ok).valid());
    EXPECT_FALSE(ok);
    SpreadFormatter::toDate(string_t(u"1900/1/1"), 2059, &ok);
    EXPECT_FALSE(ok);
}

TEST(WorksheetDates, SerialsMatchOpenpyxlFromMarch1900On) {
    const QDateTime dates[] = {at(1900, 3, 1), at(1950, 6, 15, 6, 0), at(2024, 3, 5), at(2024, 3, 31, 12, 0),
                               at(2099, 12, 31, 18, 30)};
    std::string script = "from openpyxl.utils.datetime import to_excel\nimport datetime\n";
    for (const QDateTime& d : dates)
        script += "print(repr(float(to_excel(datetime.datetime(" + std::to_string(d.date().year()) + "," +
                  std::to_string(d.date().month()) + "," + std::to_string(d.date().day()) + "," +
                  std::to_string(d.time().hour()) + "," + std::to_string(d.time().minute()) + ")))))\n";
    const QStringList serials = test::openpyxl(script).out.split(QLatin1Char('\n'));
    ASSERT_EQ(serials.size(), int(std::size(dates)));
    for (int i = 0; i < serials.size(); ++i) {
        SCOPED_TRACE(dates[i].toString(Qt::ISODate).toStdString());
        const double serial = SpreadFormatter::toExcelSerial(date_t(dates[i]));
        EXPECT_NEAR(serial, serials[i].toDouble(), 1e-9);
        EXPECT_EQ(*SpreadFormatter::fromExcelSerial(serial), dates[i]);
    }
    EXPECT_EQ(*SpreadFormatter::fromExcelSerial(0), at(1899, 12, 30));
    EXPECT_EQ(*SpreadFormatter::fromExcelSerial(1), at(1899, 12, 31));
    EXPECT_EQ(*SpreadFormatter::fromExcelSerial(61), at(1900, 3, 1));
}

TEST(WorksheetDates, ReadValuesAsSerials) {
    bool ok = false;
    EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelSerial(Primitive::String(u"2024/3/5"), &ok), 45356);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelSerial(Primitive::String(u"abc"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelSerial(Primitive::True(), &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelSerial(Primitive::Void(), &ok), 0);
    EXPECT_DOUBLE_EQ(SpreadFormatter::toExcelSerial(Primitive::Binary("x", 1), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(*SpreadFormatter::fromExcelSerial(Primitive::Number(45356.5), &ok), at(2024, 3, 5, 12, 0));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(SpreadFormatter::fromExcelSerial(Primitive::Binary("x", 1), &ok).valid());
}

TEST(WorksheetText, FoldsFullWidthInputAndTrimsBlanks) {
    EXPECT_EQ(SpreadFormatter::toHankaku(string_t(u"１２，３４５．６")), string_t(u"12,345.6"));
    EXPECT_EQ(SpreadFormatter::toHankaku(string_t(u"ー１")), string_t(u"-1"));
    EXPECT_EQ(SpreadFormatter::toHankaku(string_t(u"ＡＢ")), string_t(u"ＡＢ"));
    EXPECT_EQ(SpreadFormatter::trimString(string_t(u"\u3000 a b \u3000")), string_t(u"a b"));
    EXPECT_EQ(SpreadFormatter::trimString(string_t(u"   ")), string_t());
}

} // namespace
} // namespace jex::objects::spread
