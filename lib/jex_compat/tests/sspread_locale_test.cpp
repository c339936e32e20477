// The control library's fixed Japanese locale: its values through SSGetLocaleInfo, answered as
// the system's locale query answers, whatever the machine's own locale, and the defaults of
// date and time cells taken from it.

#include <jex_compat/vendor/spread_api.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>

namespace {

QString localeText(std::int32_t id) {
    char16_t buffer[64] = {};
    const std::int32_t n = SSGetLocaleInfo(id, buffer, 64);
    return n > 0 ? QString::fromUtf16(buffer, n - 1) : QStringLiteral("<none>");
}

TEST(SpreadLocale, AnswersTheJapaneseValuesWhateverTheMachinesLocale) {
    // Another locale for the process changes nothing.
    std::setlocale(LC_ALL, "C.UTF-8");
    struct Case {
        std::int32_t id;
        const char16_t* value;
    };
    for (const Case& c : {Case{SS_LOCALE_SDECIMAL, u"."}, Case{SS_LOCALE_STHOUSAND, u","},
                          Case{SS_LOCALE_SGROUPING, u"3;0"}, Case{SS_LOCALE_SCURRENCY, u"\u00A5"},
                          Case{SS_LOCALE_ICURRDIGITS, u"0"}, Case{SS_LOCALE_ILZERO, u"1"},
                          Case{SS_LOCALE_INEGNUMBER, u"1"}, Case{SS_LOCALE_INEGCURR, u"1"},
                          Case{SS_LOCALE_ICURRENCY, u"0"}, Case{SS_LOCALE_SDATE, u"/"}, Case{SS_LOCALE_STIME, u":"},
                          Case{SS_LOCALE_SSHORTDATE, u"yyyy/MM/dd"}, Case{SS_LOCALE_S1159, u"\u5348\u524D"},
                          Case{SS_LOCALE_S2359, u"\u5348\u5F8C"}, Case{SS_LOCALE_SNEGATIVESIGN, u"-"},
                          Case{SS_LOCALE_SPOSITIVESIGN, u""}})
        EXPECT_EQ(localeText(c.id), QString::fromUtf16(c.value)) << c.id;
    // As the system query: the count with the NUL for size 0, nothing into a buffer too small,
    // 0 for a number the table lacks.
    EXPECT_EQ(SSGetLocaleInfo(SS_LOCALE_SSHORTDATE, nullptr, 0), 11);
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(SSGetLocaleInfo(SS_LOCALE_SSHORTDATE, small, 4), 0);
    EXPECT_EQ(small[0], u'x');
    EXPECT_EQ(SSGetLocaleInfo(SS_LOCALE_SDECIMAL, nullptr, 2), 0);
    EXPECT_EQ(SSGetLocaleInfo(0x7777, small, 4), 0);
    EXPECT_EQ(SSGetLocaleInfo(SS_LOCALE_SDECIMAL, small, -1), 0);
}

TEST(SpreadLocale, DateAndTimeCellsTakeTheirSeparatorsFromIt) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    ASSERT_NE(w, nullptr);
    SS_CELLTYPE date{}, time{};
    ASSERT_NE(SSSetTypeDate(w, &date, 0, nullptr, nullptr, nullptr), nullptr);
    ASSERT_NE(SSSetTypeTime(w, &time, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(date.date.format.separator, u'/');
    EXPECT_EQ(date.date.format.format, 104);
    EXPECT_EQ(time.time.format.separator, u':');
    SSDestroyWindow(w);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
