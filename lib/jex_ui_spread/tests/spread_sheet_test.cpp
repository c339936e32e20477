// The sheet container without style objects: storage made on demand within the worksheet
// limits, resizing, settings, walks, visible lines, button drawing and the content sizes.

#include "widgets_app_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace jex::test {

// Pictures need the GUI application.
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

namespace {

using objects::spread::SpreadCell;
using objects::spread::SpreadIndex;
using objects::spread::SpreadRange;
using objects::spread::SpreadSheet;
namespace constants = objects::spread::constants;

TEST(SpreadSheetStorage, ANewSheetIsEmptyWithItsDefaults) {
    SpreadSheet sheet;
    EXPECT_EQ(sheet.maxRows(), 0);
    EXPECT_EQ(sheet.maxColumns(), 0);
    EXPECT_EQ(sheet.cell(0, 0), nullptr);
    EXPECT_EQ(std::as_const(sheet).cellRef(0, 0), nullptr);
    EXPECT_EQ(sheet.rowHeader().autoText(), constants::AUTOTEXT_NUMBER);
    EXPECT_EQ(sheet.columnHeader().autoText(), constants::AUTOTEXT_LETTERS);
    EXPECT_EQ(sheet.activeCellIndex(), SpreadIndex());
    EXPECT_EQ(sheet.maxTwoDigitYear(), 2059);
    EXPECT_EQ(sheet.editEnterAction(), 2);
    EXPECT_EQ(sheet.defaultRowHeight(), 25);
    EXPECT_EQ(sheet.defaultColumnWidth(), 72);
    EXPECT_EQ(sheet.selectedBgColor(), QColor(0, 0, 0, 0));
    EXPECT_EQ(sheet.lastSortIndex(), -1);
    EXPECT_FALSE(sheet.defaultStyle());
}

TEST(SpreadSheetStorage, PositionsInsideTheSheetAreCellsWithoutMemory) {
    SpreadSheet sheet;
    sheet.setMaxRows(3);
    sheet.setMaxColumns(2);
    const SpreadSheet& reading = sheet;
    ASSERT_NE(reading.cellRef(2, 1), nullptr);
    EXPECT_TRUE(reading.cellRef(2, 1)->isEmpty());
    EXPECT_FALSE(sheet.isMaterialised(2, 1));
    EXPECT_EQ(sheet.cell(3, 0), nullptr);
    EXPECT_EQ(sheet.cell(0, 2), nullptr);
    EXPECT_EQ(sheet.row(3), nullptr);
    EXPECT_EQ(sheet.row(2)->size(), 25);
    EXPECT_EQ(sheet.column(1)->size(), 72);
    sheet.cell(2, 1)->setValue(Primitive::Integer(7));
    EXPECT_TRUE(sheet.isMaterialised(2, 1));
    EXPECT_FALSE(sheet.isMaterialised(1, 1));
    EXPECT_EQ(reading.cellRef(SpreadIndex(3, 2))->value().toInteger(), 7);
    sheet.setMaxRows(-1);
    EXPECT_EQ(sheet.maxRows(), 3);
}

// Rows reached are remembered in pages of rows: rows on several pages, a row made after a
// miss, lines inserted or deleted inside a page (the rows before them stay remembered), lines
// cut off and a copy of the sheet all read what the sheet holds.
TEST(SpreadSheetStorage, RememberedRowsReadWhatTheSheetHolds) {
    SpreadSheet sheet;
    sheet.setMaxRows(1000);
    sheet.setMaxColumns(2);
    const auto valueAt = [](const SpreadSheet& reading, std::int64_t row) {
        return reading.isMaterialised(row, 0) ? reading.cellRef(row, 0)->value().toInteger() : -1;
    };
    const SpreadSheet& reading = sheet;
    for (std::int64_t row = 0; row < 600; ++row)
        sheet.cell(row, 0)->setValue(Primitive::Integer(row));
    for (int round = 0; round < 2; ++round)
        for (std::int64_t row : {3, 259, 515, 259, 3, 599})
            ASSERT_EQ(valueAt(reading, row), row) << round;
    // A row without cells is not remembered as such: made later, it is found.
    EXPECT_EQ(valueAt(reading, 851), -1);
    sheet.cell(851, 1)->setValue(Primitive::Integer(5));
    EXPECT_TRUE(sheet.isMaterialised(851, 1));
    EXPECT_EQ(reading.cellRef(851, 1)->value().toInteger(), 5);
    std::set<SpreadIndex> dependents;
    ASSERT_TRUE(sheet.insertRows(300, 2, dependents, objects::spread::UNDOPUSH_NONE));
    const std::pair<std::int64_t, std::int64_t> inserted[] = {{3, 3}, {299, 299}, {300, -1}, {301, -1},
                                                              {302, 300}, {517, 515}, {601, 599}};
    for (const auto& [row, value] : inserted)
        EXPECT_EQ(valueAt(reading, row), value) << "after the insertion, row " << row;
    EXPECT_EQ(reading.cellRef(853, 1)->value().toInteger(), 5);
    ASSERT_TRUE(sheet.deleteRows(256, 5, dependents, objects::spread::UNDOPUSH_NONE));
    const std::pair<std::int64_t, std::int64_t> deleted[] = {{255, 255}, {256, 261}, {294, 299}, {297, 300},
                                                             {512, 515}, {596, 599}};
    for (const auto& [row, value] : deleted)
        EXPECT_EQ(valueAt(reading, row), value) << "after the deletion, row " << row;
    sheet.setMaxRows(300);
    sheet.setMaxRows(1000);
    EXPECT_EQ(valueAt(reading, 512), -1) << "cut off with the rows past the new size";
    EXPECT_EQ(valueAt(reading, 256), 261);
    const SpreadSheet copy(sheet);
    sheet.cell(256, 0)->setValue(Primitive::Integer(7));
    EXPECT_EQ(valueAt(copy, 256), 261) << "the copy reads its own cells";
    EXPECT_EQ(valueAt(copy, 3), 3);
    EXPECT_EQ(valueAt(reading, 256), 7);
}

// A size may ask for the whole worksheet: lines are kept, cells only where written.
TEST(SpreadSheetStorage, SizesAreCappedAtTheWorksheetLimits) {
    SpreadSheet sheet;
    sheet.setMaxRows(5'000'000);
    sheet.setMaxColumns(1'000'000);
    EXPECT_EQ(sheet.maxRows(), 1048576);
    EXPECT_EQ(sheet.maxColumns(), 16384);
    SpreadCell* last = sheet.cell(1048575, 16383);
    ASSERT_NE(last, nullptr);
    last->setValue(Primitive::String(u"end"));
    EXPECT_EQ(sheet.lastDataRow(false), 1048575);
    EXPECT_EQ(sheet.lastDataColumn(false), 16383);
    EXPECT_EQ(sheet.firstDataRow(false), 1048575);
    EXPECT_EQ(sheet.appendRow(SpreadRange::fromRows(1, 1)), -1);
    EXPECT_EQ(sheet.cell(1048576, 0), nullptr);
}

TEST(SpreadSheetStorage, ShrinkingDropsCellsAndMergesAndKeepsPointersOfTheRest) {
    SpreadSheet sheet;
    sheet.setMaxRows(5);
    sheet.setMaxColumns(3);
    SpreadCell* kept = sheet.cell(0, 0);
    kept->setValue(Primitive::Integer(1));
    sheet.cell(0, 2)->setValue(Primitive::Integer(2)); // grows row 0 past the kept cell
    EXPECT_EQ(kept->value().toInteger(), 1);
    sheet.cell(4, 0)->setValue(Primitive::Integer(3));
    EXPECT_TRUE(sheet.merge(SpreadRange(4, 1, 5, 2)));
    EXPECT_TRUE(sheet.merge(SpreadRange(1, 1, 2, 1)));
    sheet.setMaxRows(3);
    EXPECT_EQ(sheet.lastDataRow(false), 0);
    std::vector<SpreadRange> merges(sheet.getMerges().begin(), sheet.getMerges().end());
    EXPECT_EQ(merges, std::vector<SpreadRange>{SpreadRange(1, 1, 2, 1)});
    sheet.setMaxColumns(2);
    EXPECT_EQ(sheet.lastDataColumn(false), 0);
    sheet.setMaxRows(5);
    EXPECT_TRUE(std::as_const(sheet).cellRef(4, 0)->isEmpty());
}

TEST(SpreadSheetStorage, NewCellsTakeTheirLinesLockDefault) {
    SpreadSheet sheet;
    sheet.setMaxRows(2);
    sheet.setMaxColumns(1);
    sheet.editRow(0)->setDefaultLockValue(true);
    sheet.setMaxColumns(3);
    EXPECT_TRUE(std::as_const(sheet).cellRef(0, 2)->lock());
    EXPECT_TRUE(sheet.cell(0, 1)->lock());
    sheet.editColumn(2)->setDefaultLockValue(true);
    sheet.setMaxRows(4);
    EXPECT_TRUE(std::as_const(sheet).cellRef(3, 2)->lock());
    EXPECT_FALSE(std::as_const(sheet).cellRef(3, 1)->lock());
    sheet.setDefaultLock(false);
    EXPECT_FALSE(sheet.cell(0, 1)->lock());
    EXPECT_FALSE(std::as_const(sheet).cellRef(3, 2)->lock());
}

TEST(SpreadSheetStorage, AppendRowWantsWholeRows) {
    SpreadSheet sheet;
    sheet.setMaxRows(2);
    sheet.setMaxColumns(2);
    EXPECT_EQ(sheet.appendRow(SpreadRange(1, 1)), -1);
    EXPECT_EQ(sheet.maxRows(), 2);
    EXPECT_EQ(sheet.appendRow(SpreadRange::fromRows(1, 1)), 2);
    EXPECT_EQ(sheet.maxRows(), 3);
}

TEST(SpreadSheetStorage, LoopRangeBoundsToTheSheet) {
    SpreadSheet sheet;
    sheet.setMaxRows(10);
    sheet.setMaxColumns(5);
    EXPECT_EQ(sheet.loopRange(SpreadRange::fromColumns(2, 3)), SpreadRange(1, 2, 10, 3));
    EXPECT_EQ(sheet.loopRange(SpreadRange::fromRows(4, 20)), SpreadRange(4, 1, 10, 5));
    EXPECT_EQ(sheet.loopRange(SpreadRange::fromRows(12, 20)), SpreadRange(12, 1, 20, 5));
    EXPECT_EQ(sheet.loopRange(SpreadRange(3, 4)), SpreadRange(3, 4, 3, 4));
    EXPECT_EQ(sheet.getRows(SpreadRange()), 10);
    std::vector<SpreadIndex> seen;
    sheet.each(SpreadRange(2, 2, 3, 3), [&](const SpreadIndex& i) { seen.push_back(i); });
    EXPECT_EQ(seen, (std::vector<SpreadIndex>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
}

TEST(SpreadSheetStorage, DataExtentsSkipHiddenLinesOnRequest) {
    SpreadSheet sheet;
    sheet.setMaxRows(6);
    sheet.setMaxColumns(6);
    sheet.cell(1, 4)->setValue(Primitive::Integer(1));
    sheet.cell(4, 1)->setValue(Primitive::Integer(2));
    sheet.cell(5, 5)->setValue(Primitive::String(u"")); // empty text is no data
    sheet.editRow(4)->setVisible(false);
    sheet.editColumn(4)->setVisible(false);
    EXPECT_EQ(sheet.lastDataRow(false), 4);
    EXPECT_EQ(sheet.lastDataRow(true), 1);
    EXPECT_EQ(sheet.firstDataColumn(false), 1);
    EXPECT_EQ(sheet.firstDataColumn(true), 1);
    EXPECT_EQ(sheet.lastDataColumn(false), 4);
    EXPECT_EQ(sheet.lastDataColumn(true), 1);
}

TEST(SpreadSheetStorage, CopiesAndMovesOfCells) {
    SpreadSheet sheet;
    sheet.setMaxRows(2);
    sheet.setMaxColumns(2);
    sheet.setDefaultLock(true);
    sheet.cell(0, 0)->setValue(Primitive::Integer(5));
    sheet.cell(1, 1);
    sheet.copyCell(0, 0, 1, 1);
    EXPECT_EQ(sheet.cell(1, 1)->value().toInteger(), 5);
    sheet.cell(0, 1);
    sheet.moveCell(1, 1, 0, 1, true);
    EXPECT_EQ(sheet.cell(0, 1)->value().toInteger(), 5);
    EXPECT_TRUE(sheet.cell(1, 1)->isEmpty());
    EXPECT_TRUE(sheet.cell(1, 1)->lock());
}

TEST(SpreadSheetStorage, ACopyKeepsItsOwnThemeAndEmptyCaches) {
    SpreadSheet a;
    a.setMaxRows(2);
    a.setMaxColumns(2);
    a.cell(1, 1)->setValue(Primitive::Integer(9));
    a.setTheme("theme-a");
    a.setProtect(true);
    a.setCellContentSize(0, 0, QSize(1, 1), 0);
    SpreadSheet b;
    b.setTheme("theme-b");
    b = a;
    EXPECT_EQ(b.cell(1, 1)->value().toInteger(), 9);
    EXPECT_TRUE(b.protect());
    EXPECT_EQ(b.theme(), QByteArray("theme-b"));
    EXPECT_FALSE(b.existCellContentSizeCache(0, 0));
    const SpreadSheet c(a);
    EXPECT_EQ(c.cellRef(1, 1)->value().toInteger(), 9);
    a.clear();
    EXPECT_EQ(a.maxRows(), 0);
    EXPECT_FALSE(a.protect());
}

TEST(SpreadSheetSettings, VisibleLinesAndShrinking) {
    SpreadSheet sheet;
    sheet.setMaxRows(6);
    sheet.setMaxColumns(3);
    sheet.editRow(2)->setVisible(false);
    sheet.editRow(3)->setSize(0);
    EXPECT_EQ(sheet.visibleUpperRow(0), -1);
    EXPECT_EQ(sheet.visibleUpperRow(4), 1);
    EXPECT_EQ(sheet.visibleLowerRow(1), 4);
    EXPECT_EQ(sheet.visibleLowerRow(5), 6);
    EXPECT_TRUE(sheet.isVisibleRow(-1));
    EXPECT_FALSE(sheet.isVisibleRow(3));
    EXPECT_EQ(sheet.shrinkRowUpperSide(2), 4);
    EXPECT_EQ(sheet.shrinkRowLowerSide(3), 1);
    sheet.editColumn(0)->setVisible(false);
    EXPECT_EQ(sheet.visibleLeftColumn(1), -1);
    EXPECT_EQ(sheet.shrinkColumnLeftSide(0), 1);
}

TEST(SpreadSheetSettings, ButtonsAndComboBoxesAreDrawnByTheMode) {
    SpreadSheet sheet;
    EXPECT_TRUE(sheet.drawButton(7, 7));
    sheet.setButtonDrawMode(constants::BUTTONDRAW_CURRENTROW);
    sheet.setActiveCellIndex(SpreadIndex(3, 2));
    EXPECT_TRUE(sheet.drawButton(2, 5));
    EXPECT_FALSE(sheet.drawButton(3, 1));
    sheet.setButtonDrawMode(constants::BUTTONDRAW_ALWAYSCOMBO | constants::BUTTONDRAW_CURRENTCOLUMN);
    EXPECT_TRUE(sheet.drawComboBox(9, 9));
    EXPECT_TRUE(sheet.drawButton(5, 1));
    EXPECT_FALSE(sheet.drawButton(2, 5));
    EXPECT_EQ(SpreadSheet::referenceStyleToCellReferenceType(constants::REFERENCESTYLE_A1), 1);
    EXPECT_EQ(SpreadSheet::cellReferenceTypeToReferenceStyle(0), constants::REFERENCESTYLE_R1C1);
}

TEST(SpreadSheetSettings, Pictures) {
    SpreadSheet sheet;
    EXPECT_TRUE(sheet.getImage(4).isNull());
    sheet.setImage(4, QPixmap(2, 2));
    sheet.setImage(4, QPixmap(3, 3));
    EXPECT_EQ(sheet.getImage(4).width(), 3);
    sheet.resetImage(5);
    sheet.resetImage(4);
    EXPECT_TRUE(sheet.getImage(4).isNull());
}

TEST(SpreadSheetConversions, PrimitivesAndVariants) {
    EXPECT_EQ(SpreadSheet::primitiveToQVariant(Primitive::Integer(3)), QVariant(qlonglong(3)));
    EXPECT_FALSE(SpreadSheet::primitiveToQVariant(Primitive::Null()).isValid());
    EXPECT_TRUE(SpreadSheet::qvariantToPrimitive(QVariant(QStringLiteral("12"))).isString());
    EXPECT_TRUE(SpreadSheet::qvariantToPrimitive(QVariant(12)).isInteger());
    EXPECT_TRUE(SpreadSheet::qvariantToPrimitive(QVariant()).isVoid());
    EXPECT_TRUE(SpreadSheet::qvariantToPrimitive(QVariant(1.5)).isNumber());
}

TEST(SpreadSheetContentSize, CachedSizesAndTheirInvalidation) {
    SpreadSheet sheet;
    sheet.setMaxRows(4);
    sheet.setMaxColumns(3);
    EXPECT_FALSE(sheet.cellContentSize(0, 0).isValid());
    EXPECT_EQ(sheet.cellOverflowLength(0, 0), -1);
    sheet.setCellContentSize(0, 0, QSize(80, 20), 15);
    EXPECT_EQ(sheet.cellContentSize(0, 0), QSize(80, 20));
    EXPECT_EQ(sheet.cellOverflowLength(0, 0), 15);
    sheet.setMaxColumns(5); // empties the cache
    sheet.setCellContentSize(2, 3, QSize(1, 1), 0);
    sheet.setCellContentSize(2, 4, QSize(2, 2), 0);
    sheet.setCellPaintOverflowColumn(2, 1, true, 3);
    sheet.invalidateCellContentSize(2, 3);
    EXPECT_FALSE(sheet.existCellContentSizeCache(2, 3));
    EXPECT_TRUE(sheet.existCellContentSizeCache(2, 4));
    EXPECT_EQ(sheet.cellPaintOverflowColumn(2, 1, true), -1);
    sheet.setCellContentSize(1, 1, QSize(3, 3), 0);
    sheet.invalidateCellContentSize(-1, 4);
    EXPECT_FALSE(sheet.existCellContentSizeCache(2, 4));
    EXPECT_TRUE(sheet.existCellContentSizeCache(1, 1));
    sheet.invalidateCellContentSize(SpreadRange::fromRows(1, 1));
    EXPECT_FALSE(sheet.existCellContentSizeCache(1, 1));
}

TEST(SpreadSheetContentSize, TheWidestAndTallestSkipMergedAndEmptyCells) {
    SpreadSheet sheet;
    sheet.setMaxRows(4);
    sheet.setMaxColumns(3);
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    sheet.cell(1, 0)->setValue(Primitive::String(u""));
    sheet.cell(2, 0)->setValue(Primitive::Integer(1));
    sheet.cell(3, 0)->setValue(Primitive::Integer(1));
    ASSERT_TRUE(sheet.merge(SpreadRange(4, 1, 4, 2))); // spans two columns
    EXPECT_EQ(sheet.getMaxColumnWidth(0, {10, 90, 30, 70}), 30);
    EXPECT_EQ(sheet.getMaxColumnWidth(1, {10, 90, 30, 70}), -1);
    EXPECT_EQ(sheet.getMaxRowHeight(2, {5, 6, 7}), 7);
    EXPECT_EQ(sheet.getMaxRowHeight(1, {5, 6, 7}), 7);
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

class SpreadSheetMerges : public ::testing::Test {
protected:
    SpreadSheetMerges() {
        sheet.setMaxRows(6);
        sheet.setMaxColumns(4);
    }
    void put(std::int64_t r, std::int64_t c, Primitive value) { sheet.cell(r, c)->setValue(std::move(value)); }
    SpreadRange area(std::int64_t r, std::int64_t c) const {
        std::int64_t t = -9, l = -9, b = -9, rt = -9;
        sheet.getAutoMergeSize(r, c, &t, &l, &b, &rt);
        return SpreadRange(t + 1, l + 1, b + 1, rt + 1);
    }
    SpreadSheet sheet;
};

TEST_F(SpreadSheetMerges, ThreeEqualNumbersInAMergingColumnAreOneArea) {
    sheet.editColumn(1)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    for (std::int64_t r = 1; r <= 3; ++r)
        put(r, 1, Primitive::Integer(4));
    put(4, 1, Primitive::Number(4)); // a number 4.0 is not the integer 4
    for (std::int64_t r = 1; r <= 3; ++r)
        EXPECT_EQ(area(r, 1), SpreadRange(2, 2, 4, 2)) << r;
    EXPECT_EQ(sheet.autoMergeCacheSize(), 1u);
    EXPECT_TRUE(sheet.isAutoMerged(2, 1));
    EXPECT_FALSE(sheet.isAutoMerged(4, 1));
    // The same values in a column without a mode stay apart.
    for (std::int64_t r = 1; r <= 3; ++r)
        put(r, 2, Primitive::Integer(4));
    EXPECT_EQ(area(2, 2), SpreadRange(3, 3, 3, 3));
    EXPECT_FALSE(sheet.invalidateAutoMergeCache(2, 2));
    EXPECT_EQ(sheet.autoMergeCacheSize(), 1u);
    EXPECT_TRUE(sheet.invalidateAutoMergeCache(2, 1));
    EXPECT_EQ(sheet.autoMergeCacheSize(), 0u);
}

TEST_F(SpreadSheetMerges, EmptyTextsVoidAndNullNeverMerge) {
    sheet.editColumn(0)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    sheet.editRow(0)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    put(0, 0, Primitive::String(u""));
    put(1, 0, Primitive::String(u""));
    put(0, 1, Primitive::String(u""));
    put(2, 0, Primitive::Null());
    put(3, 0, Primitive::Null());
    // rows 4 and 5 of column 0 were never written (void)
    for (std::int64_t r = 0; r < 6; ++r)
        EXPECT_EQ(area(r, 0), SpreadRange(r + 1, 1, r + 1, 1)) << r;
    EXPECT_EQ(sheet.autoMergeCacheSize(), 0u);
}

TEST_F(SpreadSheetMerges, ARestrictedColumnFollowsTheAreaOnItsLeft) {
    sheet.editColumn(0)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    sheet.editColumn(1)->setAutoMerge(constants::AUTOMERGE_RESTRICTED);
    put(0, 0, Primitive::String(u"A"));
    put(1, 0, Primitive::String(u"A"));
    put(2, 0, Primitive::String(u"B"));
    for (std::int64_t r = 0; r < 3; ++r)
        put(r, 1, Primitive::String(u"x"));
    EXPECT_EQ(area(0, 1), SpreadRange(1, 2, 2, 2));
    EXPECT_EQ(area(2, 1), SpreadRange(3, 2, 3, 2));
    // Restricted in the first column behaves as always.
    sheet.editColumn(0)->setAutoMerge(constants::AUTOMERGE_RESTRICTED);
    sheet.invalidateAutoMergeCache();
    EXPECT_EQ(area(0, 0), SpreadRange(1, 1, 2, 1));
}

TEST_F(SpreadSheetMerges, AMergeSharingACellOrLeavingTheSheetIsRefused) {
    EXPECT_TRUE(sheet.merge(SpreadRange(2, 2, 3, 3)));
    EXPECT_FALSE(sheet.merge(SpreadRange(3, 3, 4, 4)));
    EXPECT_FALSE(sheet.merge(SpreadRange(5, 1)));
    EXPECT_FALSE(sheet.merge(SpreadRange(5, 1, 5, 1)));
    // The merge table grows to an area's size, so an area past the sheet never reaches it.
    EXPECT_FALSE(sheet.merge(SpreadRange(5, 1, 1048576, 16384)));
    EXPECT_FALSE(sheet.merge(SpreadRange(6, 4, 7, 4)));
    EXPECT_TRUE(sheet.intersectMerge(SpreadRange(3, 1, 3, 2)));
    EXPECT_TRUE(sheet.isCrossingMerge(SpreadRange(3, 1, 3, 2)));
    EXPECT_EQ(std::distance(sheet.getMerges().begin(), sheet.getMerges().end()), 1);
    EXPECT_FALSE(sheet.unMerge(SpreadRange(2, 2, 2, 3)));
    EXPECT_TRUE(sheet.unMerge(SpreadRange(1, 1, 4, 4)));
    EXPECT_FALSE(sheet.intersectMerge(SpreadRange(2, 2, 3, 3)));
}

} // namespace
} // namespace jex::test
