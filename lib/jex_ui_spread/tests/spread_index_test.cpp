// Cell addresses and blocks: column names, address texts that read back, containment and
// overlap, unions, visits, offsets and range lists.

#include <jex_ui_spread/extras/spread_index.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace jex::objects::spread {
namespace {

std::string text(const string_t& s) {
    return s.q_str().toStdString();
}

TEST(SpreadIndex, NamesColumnsInBijectiveBase26) {
    for (const auto& [number, name] : {std::pair<std::int64_t, const char*>{0, ""}, {-3, ""}, {1, "A"}, {26, "Z"},
                                       {27, "AA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}}) {
        EXPECT_EQ(text(SpreadIndex::columnNumberToName(number)), name);
        if (number > 0) {
            EXPECT_EQ(SpreadIndex::columnNameToNumber(string_t(QString::fromLatin1(name).toLower())), number);
        }
    }
    EXPECT_EQ(SpreadIndex::columnNameToNumber(string_t(u"A1")), 1);
    EXPECT_EQ(SpreadIndex::columnNameToNumber(string_t(u"1A")), 0);
    EXPECT_EQ(SpreadIndex::columnNameToNumber(string_t(u"ZZZZZZZZZZZZZZZZZZZZ")), 0);
    EXPECT_TRUE(SpreadIndex::isColumnName(string_t(u"xfd")));
    EXPECT_TRUE(SpreadIndex::isColumnName(string_t()));
    EXPECT_FALSE(SpreadIndex::isColumnName(string_t(u"A1")));
}

TEST(SpreadIndex, ReadsAndWritesAddresses) {
    struct Row {
        const char16_t* text;
        bool ok;
        std::int64_t row, column;
    };
    for (const Row& r : {Row{u"B5", true, 5, 2}, {u"B", true, -1, 2}, {u"5", true, 5, -1}, {u"", true, -1, -1},
                         {u"5B", false, 7, 7}, {u"B 5", false, 7, 7}, {u"B5:", false, 7, 7},
                         {u"B99999999999999999999", false, 7, 7}, {u"AAAAAAAAAAAAAAAAAAAA1", false, 7, 7}}) {
        SCOPED_TRACE(text(string_t(r.text)));
        SpreadIndex i(7, 7);
        EXPECT_EQ(i.set(string_t(r.text)), r.ok);
        EXPECT_EQ(i, SpreadIndex(r.row, r.column));
    }
    EXPECT_EQ(text(SpreadIndex().text()), "(-1,-1)");
    EXPECT_EQ(text(SpreadIndex(3, 0).text()), "3");
    EXPECT_EQ(text(SpreadIndex(0, 3).text()), "C");
    EXPECT_EQ(text(SpreadIndex(5, 2).text()), "B5");
}

TEST(SpreadRange, NormalisesAndNamesEveryKind) {
    const SpreadRange swapped(3, 5, 1, 2);
    EXPECT_EQ(swapped, SpreadRange(1, 2, 3, 5));
    const SpreadRange columns(3, 2, -1, 5);
    EXPECT_TRUE(columns.isColumns());
    EXPECT_EQ(columns.row1(), -1);
    EXPECT_EQ(columns.rowsCount(), 1);
    EXPECT_EQ(SpreadRange().rowsCount(), 1);
    EXPECT_EQ(SpreadRange::fromRows(4, 2).columnsCount(), 1);
    struct Row {
        const char16_t* text;
        SpreadRange range;
        const char* written;
    };
    // Whole rows and whole columns write a text that reads back as the same range.
    for (const Row& r : {Row{u"A1:C3", SpreadRange(1, 1, 3, 3), "A1:C3"}, {u"2:4", SpreadRange::fromRows(2, 4), "2:4"},
                         {u"B:D", SpreadRange::fromColumns(2, 4), "B:D"}, {u"A1", SpreadRange(1, 1), "A1"},
                         {u"A1:", SpreadRange(1, 1), "A1"}, {u"A1:C", SpreadRange::fromColumns(1, 3), "A:C"},
                         {u":", SpreadRange(), ":"}}) {
        SCOPED_TRACE(text(string_t(r.text)));
        const SpreadRange parsed{string_t(r.text)};
        EXPECT_EQ(parsed, r.range);
        EXPECT_EQ(text(parsed.text()), r.written);
        EXPECT_EQ(SpreadRange(parsed.text()), parsed);
    }
    SpreadRange kept(1, 1, 2, 2);
    kept.set(string_t(u"1A"));
    EXPECT_EQ(kept, SpreadRange(1, 1, 2, 2));
}

TEST(SpreadRange, TestsContainmentAndOverlap) {
    const SpreadRange index(2, 2);
    const SpreadRange cell(2, 2, 2, 2);
    EXPECT_FALSE(index.contain(SpreadIndex(2, 2)));
    EXPECT_TRUE(cell.contain(SpreadIndex(2, 2)));
    EXPECT_TRUE(index.contain(SpreadRange(2, 2)));
    // The block form of an index-form range holds its cell; other kinds keep their shape.
    EXPECT_EQ(index.block(), cell);
    EXPECT_TRUE(index.block().contain(SpreadIndex(2, 2)));
    EXPECT_EQ(SpreadRange::fromRows(2, 4).block(), SpreadRange::fromRows(2, 4));
    EXPECT_EQ(SpreadRange().block(), SpreadRange());
    EXPECT_TRUE(SpreadRange().contain(SpreadRange(4, 4, 9, 9)));
    EXPECT_TRUE(SpreadRange::fromRows(2, 4).contain(SpreadRange(2, 1, 3, 9)));
    EXPECT_FALSE(SpreadRange(1, 1, 9, 9).contain(SpreadRange::fromRows(2, 4)));
    EXPECT_FALSE(SpreadRange(1, 1, 5, 5).cross(SpreadRange(2, 2, 3, 3)));
    EXPECT_TRUE(SpreadRange(1, 1, 2, 2).cross(SpreadRange(2, 2, 3, 3)));
    EXPECT_FALSE(SpreadRange(1, 1, 2, 2).intersect(SpreadRange(3, 3, 4, 4)));

    SpreadRange u(2, 2, 3, 3);
    EXPECT_EQ(u += SpreadRange(5, 1), SpreadRange(2, 1, 5, 3));
    SpreadRange rows = SpreadRange::fromRows(4, 6);
    EXPECT_EQ(rows += SpreadRange(1, 1, 2, 2), SpreadRange::fromRows(1, 6));
    SpreadRange none;
    EXPECT_EQ(none += SpreadIndex(3, 4), SpreadRange(3, 4, 3, 4));
}

TEST(SpreadRange, VisitsAndOffsets) {
    std::vector<SpreadIndex> seen;
    SpreadRange(0, 2, 2, 3).each([&seen](const SpreadIndex& i) { seen.push_back(i); });
    EXPECT_EQ(seen, (std::vector<SpreadIndex>{{1, 2}, {1, 3}, {2, 2}, {2, 3}}));
    int calls = 0;
    SpreadRange::fromRows(1, 3).each([&calls](const SpreadIndex&) { ++calls; });
    EXPECT_EQ(calls, 0);
    std::vector<std::int64_t> zeroBased;
    SpreadRange(4, 7).each([&zeroBased](std::int64_t r, std::int64_t c) { zeroBased = {r, c}; });
    EXPECT_EQ(zeroBased, (std::vector<std::int64_t>{3, 6}));
    std::vector<std::int64_t> columns;
    SpreadRange::fromColumns(2, 4).eachColumn([&columns](std::int64_t c) { columns.push_back(c); });
    EXPECT_EQ(columns, (std::vector<std::int64_t>{1, 2, 3}));

    EXPECT_EQ(SpreadRange::fromColumns(3, 5).offset(0, 0), SpreadIndex(1, 3));
    EXPECT_EQ(SpreadRange(1, 1, 3, 3).offset(5, 0).row(), -1);
    EXPECT_EQ(SpreadRange(2, 2, 3, 3).offsetRange(-5, 1), SpreadRange(1, 3, 1, 4));
    EXPECT_EQ(SpreadRange(1, 2, 3, 3).expand(), SpreadRange(1, 1, 4, 4));
    SpreadIndex walk(1, 1);
    int steps = 0;
    while (walk.next(SpreadRange(1, 1, 2, 2)))
        ++steps;
    EXPECT_EQ(steps, 3);
}

TEST(SpreadRangeArray, AppendsWithoutRepeats) {
    SpreadRangeArray list(SpreadRange(2, 2));
    list.push_back(SpreadRange(5, 5, 6, 6));
    list.append(SpreadRange(1, 1, 3, 3));
    EXPECT_EQ(static_cast<const std::vector<SpreadRange>&>(list),
              (std::vector<SpreadRange>{SpreadRange(5, 5, 6, 6), SpreadRange(1, 1, 3, 3)}));
    list.append(SpreadRange(2, 2));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.contain(SpreadIndex(6, 6)));
    EXPECT_TRUE(list.cross(SpreadRange(3, 3, 4, 4)));

    std::set<SpreadIndex> cells;
    SpreadIndexSetHelper::append(cells, SpreadRange(1, 1, 2, 1));
    SpreadIndexSetHelper::append(cells, SpreadRange(2, 1));
    SpreadIndexSetHelper::append(cells, SpreadRange::fromRows(1, 9));
    EXPECT_EQ(cells, (std::set<SpreadIndex>{{1, 1}, {2, 1}}));
}

} // namespace
} // namespace jex::objects::spread
