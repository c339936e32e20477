// The shared name tables: event names and numbers, cell-type property names, paper formats,
// number-format colour names and the day names that date edits replace.

#include <jex_compat/name_tables.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace jex {
namespace {

using namespace objects::compatible;

TEST(CompatNameTables, EventNumbersNameTheirFirstEvent) {
    const std::pair<std::int64_t, const char*> names[] = {
        {22, "Clicked"}, {18, "LoadBreak"}, {21, "Touch"},        {43, "CursorMoved"}, {47, "SelectChanged"},
        {59, "DocumentComplete"}, {2051, "AfterLeaveRow"}, {2028, ""}, {5000, ""},     {0, ""},
    };
    for (const auto& [number, name] : names)
        EXPECT_EQ(eventNameOfNumber(number).str().toStdString(), name) << number;
    EXPECT_EQ(eventNumberOfName(symbol_t(string_t(u"clicked"))), 22);
    EXPECT_EQ(eventNumberOfName(symbol_t(string_t(u"Gesture"))), 65);
    for (const char16_t* absent : {u"Receive", u"PollingError", u"Printend", u"UserEvent"})
        EXPECT_FALSE(eventNumberOfName(symbol_t(string_t(absent)))) << string_t(absent).toStdString();
}

TEST(CompatNameTables, CellTypePropertiesHaveGapsAtTwoAndFromEightyFour) {
    const std::pair<std::int64_t, const char16_t*> names[] = {
        {0, u"CellType"},     {1, u"TypeButtonAlign"}, {2, nullptr},         {3, u"TypeButtonColor"},
        {83, u"TypeVAlign"},  {84, nullptr},           {127, nullptr},       {128, u"FontBold"},
        {135, u"FontUnderline"}, {136, nullptr},
    };
    for (const auto& [index, name] : names) {
        const char16_t* found = cellTypePropertyName(index);
        if (!name)
            EXPECT_EQ(found, nullptr) << index;
        else
            EXPECT_EQ(string_t(found ? found : u"?"), string_t(name)) << index;
    }
}

TEST(CompatNameTables, PaperFormatsByExactName) {
    const std::optional<PaperFormat> a5 = paperFormat(string_t(u"A5H"));
    ASSERT_TRUE(a5);
    EXPECT_EQ(std::make_tuple(a5->width, a5->height, a5->paperWidth, a5->paperHeight, a5->paperSize, a5->orientation),
              std::make_tuple(793, 599, 2100, 1480, 11, 2));
    const std::optional<PaperFormat> b4 = paperFormat(string_t(u"B4V"));
    ASSERT_TRUE(b4);
    EXPECT_EQ(std::make_tuple(b4->width, b4->height, b4->paperSize, b4->orientation), std::make_tuple(971, 1375, 12, 1));
    EXPECT_FALSE(paperFormat(string_t(u"a4v")));
    EXPECT_EQ(formatColorNames().size(), 8u);
    EXPECT_EQ(formatColorNames()[5], std::make_pair(QStringLiteral("[赤]"), QStringLiteral("[Red]")));
}

// A reader on another thread sees one whole set, never a mix of an old and a new one.
TEST(CompatNameTables, DayNamesChangeAsAWholeSet) {
    const WeekdayNames english = weekdayNames();
    EXPECT_EQ(english[0].toStdString(), "Mon");
    EXPECT_EQ(english[6].toStdString(), "Sun");
    WeekdayNames other;
    for (std::size_t i = 0; i < other.size(); ++i)
        other[i] = string_t(QStringLiteral("d%1").arg(i));
    std::atomic<bool> mixed{false};
    std::atomic<bool> reading{false};
    std::atomic<bool> written{false};
    std::thread reader([&] {
        reading = true;
        while (!written) {
            const WeekdayNames seen = weekdayNames();
            const bool first = seen[0] == english[0];
            for (std::size_t i = 1; i < seen.size(); ++i)
                mixed = mixed || (seen[i] == english[i]) != first;
        }
    });
    while (!reading)
        std::this_thread::yield();
    for (int n = 0; n < 100000; ++n)
        setWeekdayNames(n % 2 ? english : other);
    written = true;
    reader.join();
    EXPECT_FALSE(mixed);
    setWeekdayNames(english);
}

} // namespace
} // namespace jex
