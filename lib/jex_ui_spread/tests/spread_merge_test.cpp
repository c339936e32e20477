// Merge areas: what is accepted, the per-cell bits, walks and expansion within the sheet's
// limits, and areas following deleted and inserted lines.

#include <jex_ui_spread/extras/spread_merge.h>

#include "widgets_app_support.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

namespace jex::objects::spread {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetsApp);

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

TEST(SpreadMerge, ReducesASideUntilItCutsNoArea) {
    const SpreadMerge merge = sheet({u"B4:C6"});
    EXPECT_EQ(merge.reduceBottom(block(u"B2:C5")), block(u"B2:C3"));
    EXPECT_EQ(merge.reduceBottom(block(u"B4:C6")), SpreadRange());
    EXPECT_EQ(merge.reduceTop(block(u"B3:C3")), SpreadRange());
    EXPECT_EQ(merge.reduceTop(block(u"B3:C8")), block(u"B4:C8"));
    EXPECT_EQ(merge.reduceTop(block(u"B4:C8")), block(u"B7:C8"));
    EXPECT_EQ(merge.reduceLeft(block(u"A4:C4")), block(u"B4:C4"));
}

TEST(SpreadMerge, ShiftArrowsGrowAndShrinkTheSelection) {
    const SpreadIndex none;
    SpreadMerge merge = sheet({}, 10, 10);
    // The anchor at the top: Down grows at the bottom, Up shrinks it from there.
    EXPECT_EQ(merge.cursorDown(block(u"B2:B3"), SpreadIndex(2, 2), none, none), block(u"B2:B4"));
    EXPECT_EQ(merge.cursorUp(block(u"B2:B3"), SpreadIndex(2, 2), none, none), block(u"B2:B2"));
    // The anchor at the bottom: Up grows upwards.
    EXPECT_EQ(merge.cursorUp(block(u"B2:B3"), SpreadIndex(3, 2), none, none), block(u"B1:B3"));
    EXPECT_EQ(merge.cursorDown(block(u"B10:B10"), SpreadIndex(10, 2), none, none), SpreadRange());
    EXPECT_EQ(merge.cursorUp(block(u"B1:B1"), SpreadIndex(1, 2), none, none), SpreadRange());
    EXPECT_EQ(merge.cursorRight(block(u"B2:C2"), SpreadIndex(2, 2), SpreadIndex(2, 8), none), block(u"B2:H2"));
    EXPECT_EQ(merge.cursorLeft(block(u"B2:C2"), SpreadIndex(2, 2), none, none), block(u"B2:B2"));
    // Growing into an area takes the whole area.
    merge.insert(block(u"D2:E3"));
    EXPECT_EQ(merge.cursorRight(block(u"B2:C2"), SpreadIndex(2, 2), none, none), block(u"B2:E3"));
}

TEST(SpreadMerge, AreasBecomeTheViewsSpans) {
    QStandardItemModel model(10, 10);
    QTableView view;
    view.setModel(&model);
    view.setSpan(0, 0, 2, 2);
    sheet({u"B2:C4"}).assign(view);
    EXPECT_EQ(view.rowSpan(0, 0), 1);
    EXPECT_EQ(view.rowSpan(1, 1), 3);
    EXPECT_EQ(view.columnSpan(1, 1), 2);
}

TEST(SpreadHeaderMerge, RunsOfTwoLinesOrMoreThatShareNone) {
    SpreadHeaderMerge header;
    EXPECT_FALSE(header.insert(3, 3));
    EXPECT_TRUE(header.insert(5, 6));
    EXPECT_FALSE(header.insert(3, 5));
    EXPECT_TRUE(header.insert(2, 4));
    EXPECT_EQ(header.getMergeCount(3), 3);
    EXPECT_EQ(header.getMergeIndex(3), 2);
    EXPECT_EQ(header.getMergeCount(9), 1);
    EXPECT_EQ(header.getMergeIndex(9), 9);
    EXPECT_EQ(header.getMergeIndex(-1), -1);
    EXPECT_TRUE(header.cross(3, 3));
    EXPECT_TRUE(header.cross(4));
    EXPECT_FALSE(header.cross(5));
    EXPECT_TRUE(header.isPastable(1, 7));
    EXPECT_FALSE(header.isPastable(3, 7));

    header.deleteLines(3, 2); // lines 3 and 4 go: (2, 4) would be one line
    EXPECT_EQ(std::vector<SpreadHeaderMerge::MergeInfo>(header.begin(), header.end()),
              (std::vector<SpreadHeaderMerge::MergeInfo>{{3, 4}}));
    EXPECT_EQ(header.getMergeIndex(2), 2);
    EXPECT_EQ(header.getMergeCount(4), 2);
    header.insertLines(0, 1);
    EXPECT_EQ(header.getMergeIndex(5), 4);
    EXPECT_TRUE(header.erase(5));
    EXPECT_EQ(header.getMergeCount(4), 1);
    EXPECT_TRUE(header.insert(1, 9));
    header.updateMaxSize(5);
    EXPECT_EQ(header.getMergeCount(2), 4);
}

} // namespace
} // namespace jex::objects::spread
