// Format codes against LibreOffice Calc: openpyxl writes a workbook of one value and number
// format a row, Calc converts it headless to CSV with the cells as shown, and each row shows
// what our formatter gives. A few rows keep this system's own forms where Calc differs.

#include <jex_ui_spread/extras/spread_formatter.h>

#include "calc_peer.h"
#include "excel_peer.h"
#include "formatter_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace jex::objects::spread {
namespace {

using test::LocaleActor;
using test::kPinnedZone;

struct Row {
    const char* python; // the cell's value in the workbook
    const char16_t* code;
    Primitive value; // the same value for our formatter
    const char* shows;
    bool calcAgrees = true;
};

Primitive at(int y, int m, int d, int h = 0, int min = 0) {
    return Primitive::Date(QDateTime(QDate(y, m, d), QTime(h, min)));
}

std::vector<Row> rows() {
    const auto n = [](double v) { return Primitive::Number(v); };
    return {
        {"-5", u"0;(0)", n(-5), "(5)"},
        {"1234567", u"#,##0", n(1234567), "1,234,567"},
        {"12345", u"0.00E+00", n(12345), "1.23E+04"},
        {"3.5", u"# ?/?", n(3.5), "3 1/2"},
        {"-5", u"$#,##0", n(-5), "-$5"},
        {"datetime.datetime(2024,3,5,13,5)", u"hh:mm AM/PM", at(2024, 3, 5, 13, 5), "01:05 PM"},
        {"1.5", u"[h]", n(1.5), "36"},
        {"9.96", u"0.0E+0", n(9.96), "1.0E+1"},
        {"1.5", u"[h]:mm", n(1.5), "36:00"},
        {"1.5", u"[h]:mm:ss", n(1.5), "36:00:00"},
        {"2.25", u"[m]", n(2.25), "3240"},
        {"2.25", u"[s]", n(2.25), "194400"},
        {"45356.00347222222", u"hh:mm", n(45356.00347222222), "00:05"},
        {"datetime.datetime(2024,3,5,0,30)", u"h:mm a/p", at(2024, 3, 5, 0, 30), "12:30 a"},
        {"datetime.datetime(2024,3,5)", u"yyyy/mm/dd", at(2024, 3, 5), "2024/03/05"},
        {"datetime.datetime(2024,3,4)", u"ddd", at(2024, 3, 4), "Mon"},
        {"3.5", u"?/?", n(3.5), "7/2"},
        {"-3.5", u"?/?", n(-3.5), "-7/2"},
        {"2", u"?/?", n(2), "2/1"},
        {"3.14159265358979", u"# ?/???", n(3.14159265358979), "3 16/113"},
        {"1.5", u"???.??", n(1.5), "  1.5 "},
        {"1234567", u"000-0000", n(1234567), "123-4567"},
        {"12345", u"##0.0E+0", n(12345), "12.3E+3"},
        {"999.96", u"##0.0E+0", n(999.96), "1.0E+3"},
        {"12345", u"0.00E-00", n(12345), "1.23E04"},
        {"0", u"0.00E+00", n(0), "0.00E+00"},
        {"0.000123", u"0.00E+00", n(0.000123), "1.23E-04"},
        {"0.099999", u"0.00E+00", n(0.099999), "1.00E-01"},
        {"99999.5", u"0.0E+0", n(99999.5), "1.0E+5"},
        {"1234567", u"#,##0,", n(1234567), "1,235"},
        {"12345678", u"0.0,,", n(12345678), "12.3"},
        {"1234.5678", u"#,##0.00", n(1234.5678), "1,234.57"},
        {"-1234.5", u"#,##0", n(-1234.5), "-1,235"},
        {"1.235", u"0.00", n(1.235), "1.24"},
        {"2.5", u"0", n(2.5), "3"},
        {"9.96", u"0.0", n(9.96), "10.0"},
        {"0.256", u"0%", n(0.256), "26%"},
        {"0.5", u"0%", n(0.5), "50%"},
        {"0.0005", u"0.0%", n(0.0005), "0.1%"},
        {"-3", u"[<0]0;0", n(-3), "3"},
        {"-0.5", u"0;-0;0.0", n(-0.5), "-1"},
        // Engineering notation: the exponent a multiple of the integer places, which may hold
        // more places than the number has digits.
        {"0.5", u"##0.0E+0", n(0.5), "500.0E-3"},
        {"-0.5", u"##0.0E+0", n(-0.5), "-500.0E-3"},
        {"1E-7", u"##0.0E+0", n(1E-7), "100.0E-9"},
        {"0.0001", u"##0.0E+0", n(0.0001), "100.0E-6"},
        // Currency symbols in brackets, with the locale they were written in.
        {"-1234567.89", u"[$\u20ac-407] #,##0.00", n(-1234567.89), "-\u20ac 1,234,567.89"},
        {"1234.5", u"[$\u20ac-407] #,##0.00", n(1234.5), "\u20ac 1,234.50"},
        {"1234.5", u"#,##0.00 [$\u00a3-809]", n(1234.5), "1,234.50 \u00a3"},
        {"-1234.5", u"[$$-409]#,##0.00", n(-1234.5), "-$1,234.50"},
        {"1234.5", u"[$-409]0.0", n(1234.5), "1234.5"},
        // Durations of any number of letters, and fractions of seconds.
        {"1.5", u"[mm]:ss", n(1.5), "2160:00"},
        {"0.25", u"[hh]:mm", n(0.25), "06:00"},
        {"1.5", u"[ss]", n(1.5), "129600"},
        {"1.5", u"mm:ss.0", n(1.5), "00:00.0"},
        {"1.5", u"hh:mm:ss.000", n(1.5), "12:00:00.000"},
        {"1.5", u"[h]:mm:ss.0", n(1.5), "36:00:00.0"},
        {"0.0000123", u"mm:ss.00", n(0.0000123), "00:01.06"},
        {"-1.5", u"[h]:mm", n(-1.5), "-36:00"},
        {"-3.16", u"[hh]:mm:ss", n(-3.16), "-75:50:24"},
        // A clock's fraction of a second is rounded but stops short of the next second; a
        // duration's carries into it.
        {"0.7189", u"mm:ss.0", n(0.7189), "15:12.9"},
        {"0.999999999", u"hh:mm:ss.00", n(0.999999999), "23:59:59.99"},
        {"0.000699", u"mm:ss.0", n(0.000699), "01:00.4"},
        {"0.000699", u"mm:ss.00", n(0.000699), "01:00.39"},
        {"0.7189", u"mm:ss", n(0.7189), "15:12"},
        {"0.71889999", u"[h]:mm:ss.0", n(0.71889999), "17:15:13.0"},
        // A section of literals only shows them, as an accounting format's zero section.
        {"0", u"0;-0;\"zero\";@", n(0), "zero"},
        {"0", u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)", n(0), " $- "},
        {"-5", u"0;\"neg\"", n(-5), "neg"},
        {"5", u"\"abc\"", n(5), "abc"},
        // Digits after the slash are a fixed denominator: the nearest numerator over it, not
        // reduced, the whole number carried when the fraction rounds up to it.
        {"26.48", u"# ?/4", n(26.48), "26 2/4"},
        {"-3.3", u"# ?/4", n(-3.3), "-3 1/4"},
        {"1234567.891", u"# ?\?/16", n(1234567.891), "1234567 14/16"},
        {"1234567.891", u"# ?/8", n(1234567.891), "1234567 7/8"},
        {"0.3", u"0 ?/8", n(0.3), "0 2/8"},
        {"1.3", u"?/8", n(1.3), "10/8"},
        {"2.5", u"#/4", n(2.5), "10/4"},
        {"5.5", u"# ?/2", n(5.5), "5 1/2"},
        {"3.14159", u"# ?/10", n(3.14159), "3 1/10"},
        {"3.14159", u"# ?\?/100", n(3.14159), "3 14/100"},
        {"0", u"?/4", n(0), "0/4"},
        {"26", u"# ?/4", n(26), "26   "},
        {"3", u"# ?\?/16", n(3), "3    "},
        {"26", u"# ?/4 \"kg\"", n(26), "26    kg"},
        {"26", u"# 0/4", n(26), "26 0/4"},
        {"0", u"0 ?/16", n(0), "0   "},
        {"3", u"?/8", n(3), "24/8"},
        {"-3", u"#/4", n(-3), "-12/4"},
        {"0.99", u"?/8", n(0.99), "8/8"},
        {"3.5", u"# ?/4 \"kg\"", n(3.5), "3 2/4 kg"},
        // "?" denominators: the nearest fraction that many places hold.
        {"45351.271", u"# ?/?", n(45351.271), "45351 2/7"},
        {"0.915", u"?/?", n(0.915), "8/9"},
        {"-5.29", u"# ?\?/??", n(-5.29), "-5 20/69"},
        {"0.3", u"?/?", n(0.3), "2/7"},
        {"0.1", u"?/?", n(0.1), "1/9"},
        {"0.05", u"?/?", n(0.05), "0/1"},
        {"0.01", u"?\?/??", n(0.01), " 1/99"},
        {"0.999", u"?/?", n(0.999), "1/1"},
        // A zero whole number writes no digit of "#" beside its fraction, the sign before the
        // fraction; a "0" keeps its digit. A number that has neither is 0 and blanks.
        {"0.3363", u"# ?/?", n(0.3363), " 1/3"},
        {"-0.07885", u"# ?/?", n(-0.07885), "- 1/9"},
        {"0.1791", u"# ?/4", n(0.1791), " 1/4"},
        {"-0.1", u"# ?\?/16", n(-0.1), "-  2/16"},
        {"0.25", u"#,### ?/?", n(0.25), " 1/4"},
        {"0.5", u"## ?/?", n(0.5), " 1/2"},
        {"0.5", u"# ?/? \"x\"", n(0.5), " 1/2 x"},
        {"-0.5", u"# ?/?;(# ?/?)", n(-0.5), "( 1/2)"},
        {"-0.07885", u"0 ?/?", n(-0.07885), "-0 1/9"},
        {"-7.7E-12", u"# ?/?", n(-7.7E-12), "0    "},
        {"-7.7E-12", u"0 ?/?", n(-7.7E-12), "0    "},
        {"0", u"# ?\?/??", n(0), "0      "},
        {"0.01", u"# ?/4", n(0.01), "0   "},
        {"-0.01", u"# ?/4", n(-0.01), "0   "},
        {"0.01", u"# #/?", n(0.01), "0   "},
        {"0.01", u"# ?/#", n(0.01), "0   "},
        {"4294967295.5", u"# ?/?", n(4294967295.5), "4294967295 1/2"},
        // Without a "?" to keep its place, what stands between the whole number and the
        // numerator goes where either writes nothing of its own.
        {"0.3363", u"# #/#", n(0.3363), "1/3"},
        {"-0.3363", u"# 0/4", n(-0.3363), "-1/4"},
        {"0.3363", u"# \"x\"#/#", n(0.3363), "1/3"},
        {"0", u"# #/#", n(0), "0"},
        {"0.01", u"0 #/4", n(0.01), "0"},
        {"-1.00001", u"# #/4", n(-1.00001), "-1"},
        {"0", u"# 0/0", n(0), "00/1"},
        {"0.3363", u"0 #/#", n(0.3363), "0 1/3"},
        {"0", u"0 0/0", n(0), "0 0/1"},
        {"0", u"# #/?", n(0), "0   "},
        {"0.3363", u"# ?/#", n(0.3363), " 1/3"},
        {"0.3363", u"# #?/??", n(0.3363), " 33/98"},
        // A fraction alone whose numerator is 0 is the number 0 too, without its sign.
        {"-0.01", u"?/?", n(-0.01), "0/1"},
        {"-7.7E-12", u"?/?", n(-7.7E-12), "0/1"},
        {"-0.01", u"?/4", n(-0.01), "0/4"},
        {"-0.01", u"[Red]?/?", n(-0.01), "0/1"},
        // A "?" writes a blank for the zero digit of a number that shows as zero: the zero
        // section of the accounting and comma styles shows its dash alone.
        {"0", u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", n(0), " $-   "},
        {"5", u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", n(5), " $5.00 "},
        {"-5", u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", n(-5), " $(5.00)"},
        {"0.001", u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", n(0.001), " $0.00 "},
        {"0", u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", n(0), " -   "},
        {"0", u"_-* #,##0.00 \u20ac_-;-* #,##0.00 \u20ac_-;_-* \"-\"?? \u20ac_-;_-@_-", n(0), " -   \u20ac "},
        {"0", u"_-[$\u20ac-407]* #,##0.00_-;-[$\u20ac-407]* #,##0.00_-;_-[$\u20ac-407]* \"-\"??_-;_-@_-", n(0),
         " \u20ac-   "},
        {"0", u"??", n(0), "  "},
        // A thousands separator after a "?" that writes a blank is a blank too.
        {"5", u"?,???.?", n(5), "    5. "},
        {"-199.07", u"?,???.?", n(-199.07), "-  199.1"},
        {"0", u"?,???.?", n(0), "     . "},
        {"5", u"#,?\?0", n(5), "  5"},
        {"5", u"?,#00", n(5), "  05"},
        {"12", u"?,???,???", n(12), "       12"},
        {"1234", u"?\?,???", n(1234), " 1,234"},
        {"0.004", u"??.??", n(0.004), "  .  "},
        {"0", u"0?", n(0), "0 "},
        {"0", u"?.??E+00", n(0), "0.  E+00"},
        // Zeros that end the shown fraction are no digits of "#", but a "#" before a "0" keeps
        // its place.
        {"1.001", u"0.0#", n(1.001), "1.0"},
        {"999.9995", u"#,##0.0#", n(999.9995), "1,000.0"},
        {"1000000", u"00000.#0", n(1000000), "1000000.00"},
        {"29.798", u"00000.#00,,", n(29.798), "00000.000"},
        // This system's own forms: two sections that match nothing show number signs (Calc shows
        // the number), "#" prints the zero digit of the number's text (Calc drops it), a
        // denominator stands right in its places (Calc puts it at their left), and the
        // general keyword is written "General" (lower case it is an era, era years and a weekday
        // letter among literals, printed "?" and 0 in a locale without eras).
        {"50", u"[>100]0;[<=-100]0.0", n(50), "##########", false},
        {"0.5", u"#.##", n(0.5), "0.5", false},
        {"5", u"general", n(5), "?0n0ral", false},
        {"12.5", u"0 ?\?/??", n(12.5), "12  1/ 2", false},
        // A whole number past 4,294,967,295 beside a fraction shows number signs (Calc: #FMT).
        {"4294967296.5", u"# ?/?", n(4294967296.5), "##########", false},
        {"1.5E+20", u"# ?\?/??", n(1.5E+20), "##########", false},
        {"4294967296.5", u"?/?", n(4294967296.5), "##########", false},
    };
}

// The code as a Python string literal.
std::string pythonText(const char16_t* code) {
    std::string text = "'";
    for (const char16_t* c = code; *c; ++c) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(*c));
        text += escaped;
    }
    return text + "'";
}

// A CSV line of one cell, unquoted.
QString cellOf(const QString& line) {
    if (!line.startsWith(QLatin1Char('"')))
        return line;
    QString cell = line.mid(1, line.size() - 2);
    cell.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return cell;
}

TEST(FormatCodesAgainstCalc, OurFormatterShowsTheTable) {
    ASSERT_TRUE(kPinnedZone);
    LocaleActor actor(QLocale::c());
    for (const Row& row : rows()) {
        SCOPED_TRACE(string_t(row.code).toUtf8() + " of " + row.python);
        EXPECT_EQ(SpreadFormatter(string_t(row.code)).format(row.value, actor.context()).toUtf8(), row.shows);
    }
}

TEST(FormatCodesAgainstCalc, CalcShowsTheTable) {
    const QString soffice = test::sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the format codes are not checked against Calc";
    const std::vector<Row> table = rows();
    std::string script = "import datetime\nwb = openpyxl.Workbook(); ws = wb.active\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        script += "c = ws.cell(row=" + std::to_string(i + 1) + ", column=1, value=" + table[i].python +
                  "); c.number_format = " + pythonText(table[i].code) + "\n";
    script += "wb.save(dst)\n";
    const QByteArray workbook = test::openpyxl(script).file;
    ASSERT_FALSE(workbook.isEmpty());

    QTemporaryDir folder;
    QFile in(folder.filePath(QStringLiteral("formats.xlsx")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(workbook);
    in.close();
    const test::ProgramRun run =
        test::convertedToCsv(soffice, folder, in.fileName(), QStringLiteral("44,34,76,1,,0,false,true,true"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile csv(folder.filePath(QStringLiteral("formats.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), int(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].calcAgrees)
            continue;
        SCOPED_TRACE(string_t(table[i].code).toUtf8() + " of " + table[i].python);
        EXPECT_EQ(cellOf(lines[int(i)]).toStdString(), table[i].shows);
    }
}

} // namespace
} // namespace jex::objects::spread
