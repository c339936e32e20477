// Merge areas: what is accepted, the per-cell bits, walks and expansion within the sheet's
// limits, and areas following deleted and inserted lines.

#include <jex_ui_spread/extras/spread_merge.h>

#include <gtest/gtest.h>

#include <vector>

namespace jex::objects::spread {
namespace {

SpreadRange block(const char16_t* text) {
    return SpreadRange(string_t(text));
}

SpreadMerge sheet(std::initializer_list<const char16_t*> areas, std::int32_t rows = 100, std::int32_t columns = 100) {
    SpreadMerge merge;
    merge.updateMaxSize(rows, columns);
    for (const char16_t* area : areas)
        EXPECT_NE(merge.insert(block(area)), merge.end());
    return merge;
}

TEST(SpreadMerge, AcceptsOnlyBlocksOfTwoCellsThatShareNoCell) {
    SpreadMerge merge = sheet({u"B2:C3", u"D2:D3"});
    EXPECT_EQ(merge.insert(block(u"E5:E5")), merge.end());
    EXPECT_EQ(merge.insert(block(u"E5")), merge.end());
    EXPECT_EQ(merge.insert(SpreadRange::fromRows(7, 8)), merge.end());
    EXPECT_EQ(merge.insert(block(u"C3:C4")), merge.end());
    EXPECT_EQ(std::distance(merge.begin(), merge.end()), 2);
}

TEST(SpreadMerge, MarksEachCellsNeighbours) {
    SpreadMerge merge = sheet({u"B2:C3"});
    EXPECT_EQ(merge.getInfo(SpreadIndex(2, 2)), SpreadMerge::MergedBottom | SpreadMerge::MergedRight);
    EXPECT_EQ(merge.getInfo(SpreadIndex(3, 3)), SpreadMerge::MergedTop | SpreadMerge::MergedLeft);
    EXPECT_EQ(merge.getInfo(SpreadIndex(9, 9)), 0);
    EXPECT_EQ(merge.getMergeArea(SpreadIndex(3, 3)), block(u"B2:C3"));
    EXPECT_EQ(merge.getMergeArea(SpreadIndex(4, 4)), block(u"D4:D4"));
    EXPECT_EQ(merge.expand(block(u"C3:C3")), block(u"B2:C3"));
    EXPECT_EQ(merge.expand(block(u"A1:B2")), block(u"A1:C3"));
    EXPECT_TRUE(merge.erase(block(u"B2:C3")));
    EXPECT_EQ(merge.getInfo(SpreadIndex(2, 2)), 0);
    EXPECT_FALSE(merge.erase(block(u"B2:C3")));
}

TEST(SpreadMerge, WalksStopAtTheSheetsLimits) {
    SpreadMerge merge = sheet({u"A1:A6"}, 3, 10);
    EXPECT_EQ(merge.getBottomRow(0, 0), 2);
    EXPECT_EQ(merge.getTopRow(2, 0), 0);
    EXPECT_EQ(merge.expandBottom(block(u"A1:A3")), SpreadRange());
    EXPECT_TRUE(merge.crossRow(2));
    EXPECT_FALSE(merge.crossRow(1));
}

TEST(SpreadMerge, FollowsDeletedAndInsertedRows) {
    struct Row {
        const char16_t* area;
        const char16_t* after; // null: dropped
    };
    for (const Row& r : {Row{u"A2:A5", u"A2:A3"}, {u"A3:A4", nullptr}, {u"A4:A5", nullptr}, {u"B4:C5", u"B3:C3"},
                         {u"A6:B7", u"A4:B5"}}) {
        SCOPED_TRACE(string_t(r.area).toStdString());
        SpreadMerge merge = sheet({r.area});
        merge.deleteRows(3, 2);
        const std::vector<SpreadRange> left(merge.begin(), merge.end());
        EXPECT_EQ(left, r.after ? std::vector<SpreadRange>{block(r.after)} : std::vector<SpreadRange>{});
        // The table follows the list: the moved area's last cell is joined to its neighbours.
        if (r.after) {
            EXPECT_NE(merge.getInfo(block(r.after).bottomRight()) & (SpreadMerge::MergedTop | SpreadMerge::MergedLeft), 0);
        }
    }
    SpreadMerge merge = sheet({u"B2:C3"});
    merge.insertRows(3, 2);
    merge.insertColumns(1, 1);
    EXPECT_EQ(*merge.begin(), block(u"C2:D5"));
    EXPECT_EQ(merge.getInfo(SpreadIndex(2, 2)), 0);
    EXPECT_EQ(merge.getMergeArea(SpreadIndex(5, 4)), block(u"C2:D5"));
}

} // namespace
} // namespace jex::objects::spread
