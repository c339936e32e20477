// What a walk over a range costs: 3,000 values in scattered rows of a sheet of the worksheet's
// full size, and each road that walks a range (sort, copy, move, clear, the clipboard, the
// text of the sheet, a fill, the undo record of a user's cut) over all its rows and up to all its
// columns, judged by the processor time and the heap it takes besides what it does. Each cost
// follows the cells the range holds: before, a sort over 16,384 columns took minutes, a copy of
// a far column made a cell for each of its 1,048,576 rows (912 MB) and a cut of 16 columns took
// 9.5 s and 2.2 GB.

#include "spread_sheet_support.h"
#include "support/address_sanitizer.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

constexpr std::int64_t kHeld = 3000;

std::int64_t heldRow(std::int64_t k) {
    return (k * 7919 + 13) % SpreadSheet::MAX_ROWS;
}

std::int64_t lastHeldRow() {
    std::int64_t last = 0;
    for (std::int64_t k = 0; k < kHeld; ++k)
        last = std::max(last, heldRow(k));
    return last;
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct WalkCase {
    const char* name;
    std::int64_t column;  // 1-based column the values stand in
    std::string script;   // runs on the sheet `s`
    // What the road left, checked on the sheet (0-based positions).
    std::function<void(const SpreadSheet&)> check;
    std::vector<std::string> reported = {};
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

// The value k stands in held row k of the given 0-based column.
void expectHeldIn(const SpreadSheet& sheet, std::int64_t column) {
    for (std::int64_t k = 0; k < kHeld; k += 97) {
        ASSERT_TRUE(sheet.isMaterialised(heldRow(k), column)) << "row " << heldRow(k);
        EXPECT_EQ(sheet.cellRef(heldRow(k), column)->value().toInteger(), kHeld - k) << "row " << heldRow(k);
    }
}

std::int64_t madeCells(const SpreadSheet& sheet) {
    std::int64_t count = 0;
    sheet.eachMadeCell([&count](const SpreadIndex&) { ++count; });
    return count;
}

class SpreadRangeWalks : public UiScript, public ::testing::WithParamInterface<WalkCase> {
protected:
    SpreadRangeWalks() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject* fullSheet(std::int64_t column) {
        run("Spread s { maxRows = 1048576; maxColumns = 16384; }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        if (s)
            for (std::int64_t k = 0; k < kHeld; ++k)
                s->sheet().cell(heldRow(k), column - 1)->setValue(Primitive::Integer(kHeld - k));
        return s;
    }
};

TEST_P(SpreadRangeWalks, CostWhatTheRangeHolds) {
    const WalkCase& c = GetParam();
    SpreadObject* s = fullSheet(c.column);
    ASSERT_NE(s, nullptr);
    const std::size_t heapBefore = heapInUse();
    const double before = processorSeconds();
    ASSERT_EQ(run(c.script), c.reported);
    const double seconds = processorSeconds() - before;
    // Bounds no loaded machine reaches for work of a few thousand cells, and far below what a
    // walk of every position costs.
    EXPECT_LT(seconds, 5.0);
    if (!kAddressSanitizer) {
        EXPECT_LT(heapInUse() - std::min(heapInUse(), heapBefore), std::size_t(64) << 20);
    }
    c.check(s->sheet());
}

const std::string kWide = "s.range(1, 1, 1048576, 16384)";

INSTANTIATE_TEST_SUITE_P(
    Roads, SpreadRangeWalks,
    ::testing::Values(
        WalkCase{"SortOverEveryColumn", 1, "s.sort(" + kWide + ", 0, [1], [1]);\n",
                 [](const SpreadSheet& sheet) {
                     for (std::int64_t r = 0; r < kHeld; r += 113)
                         ASSERT_EQ(sheet.cellRef(r, 0)->value().toInteger(), r + 1) << r;
                     EXPECT_FALSE(sheet.isMaterialised(kHeld, 0));
                     // The places left keep a fresh cell each.
                     EXPECT_LE(madeCells(sheet), 2 * kHeld);
                 }},
        WalkCase{"CopyOfAFarColumn", 16384, "s.copyRange(1, 16384, 1048576, 16384, 1, 1);\n",
                 [](const SpreadSheet& sheet) {
                     expectHeldIn(sheet, 0);
                     expectHeldIn(sheet, 16383);
                     EXPECT_EQ(madeCells(sheet), 2 * kHeld);
                 }},
        WalkCase{"MoveOfAFarColumn", 16384, "s.moveRange(1, 16384, 1048576, 16384, 1, 1);\n",
                 [](const SpreadSheet& sheet) {
                     expectHeldIn(sheet, 0);
                     EXPECT_TRUE(sheet.cellRef(heldRow(0), 16383)->value().isVoid());
                 }},
        WalkCase{"CopyOfWholeColumns", 16384, "s.copyColumns(16384, 16384, 2);\n",
                 [](const SpreadSheet& sheet) { expectHeldIn(sheet, 1); }},
        WalkCase{"MoveOfWholeColumns", 16384, "s.moveColumns(16384, 16384, 2);\n",
                 [](const SpreadSheet& sheet) { expectHeldIn(sheet, 1); }},
        WalkCase{"SwapOfBlocks", 1, "s.swapRange(1, 1, 1048576, 2, 1, 16383);\n",
                 [](const SpreadSheet& sheet) {
                     expectHeldIn(sheet, 16382);
                     EXPECT_LE(madeCells(sheet), 2 * kHeld);
                 }},
        WalkCase{"ClearOfEveryColumn", 16384, kWide + ".clear(3);\n",
                 [](const SpreadSheet& sheet) {
                     EXPECT_TRUE(sheet.cellRef(heldRow(0), 16383)->value().isNull());
                     EXPECT_EQ(madeCells(sheet), kHeld);
                 }},
        WalkCase{"ClipboardCopyOf256Columns", 1,
                 "s.range(1, 1, 1048576, 256).select(); s.clipboardCopy();\n",
                 [](const SpreadSheet&) {
                     // A line for each row up to the last that holds a value, each ending at it.
                     std::map<std::int64_t, std::int64_t> held;
                     for (std::int64_t k = 0; k < kHeld; ++k)
                         held[heldRow(k)] = kHeld - k;
                     QString expected;
                     for (std::int64_t r = 0, last = lastHeldRow(); r <= last; ++r) {
                         if (const auto found = held.find(r); found != held.end())
                             expected += QString::number(found->second);
                         expected += QLatin1Char('\n');
                     }
                     EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->text() == expected);
                 }},
        WalkCase{"ClipboardCutOf16Columns", 16, "s.range(1, 1, 1048576, 16).select(); s.clipboardCut();\n",
                 [](const SpreadSheet& sheet) {
                     EXPECT_TRUE(sheet.cellRef(heldRow(0), 15)->isEmpty());
                     EXPECT_EQ(madeCells(sheet), kHeld);
                 }},
        WalkCase{"ClipboardPasteOfAFarColumn", 16384,
                 "s.range(1, 16384, 1048576, 16384).select(); s.clipboardCopy();\n"
                 "s.range(1, 1, 1, 1).select(); s.clipboardPaste();\n",
                 [](const SpreadSheet& sheet) { expectHeldIn(sheet, 0); }},
        // A tiling paste of an empty block clears what the area holds, tile by tile in effect,
        // where it read the copy buffer anew for each of half a million tiles (22 s), over 16
        // columns for each of eight million (over 100 s).
        WalkCase{"ClipboardTilingPasteOfAnEmptyBlockDownAColumn", 16384,
                 "s.range(1, 16383, 2, 16383).select(); s.clipboardCopy();\n"
                 "s.range(1, 16384, 1048576, 16384).select(); s.clipboardPaste(3);\n",
                 [](const SpreadSheet& sheet) {
                     for (std::int64_t k = 0; k < kHeld; k += 97)
                         EXPECT_TRUE(sheet.cellRef(heldRow(k), 16383)->isEmpty()) << "row " << heldRow(k);
                     EXPECT_LE(madeCells(sheet), kHeld);
                 }},
        WalkCase{"ClipboardTilingPasteOfAnEmptyBlockOver16Columns", 16,
                 "s.range(1, 20, 2, 20).select(); s.clipboardCopy();\n"
                 "s.range(1, 1, 1048576, 16).select(); s.clipboardPaste(3);\n",
                 [](const SpreadSheet& sheet) {
                     for (std::int64_t k = 0; k < kHeld; k += 97)
                         EXPECT_TRUE(sheet.cellRef(heldRow(k), 15)->isEmpty()) << "row " << heldRow(k);
                     EXPECT_LE(madeCells(sheet), kHeld);
                 }},
        WalkCase{"TextOf64Columns", 64,
                 "namespace T { class Lines {\n"
                 "  property count { get { return mCount; } set(v) { mCount = v; } var mCount = 0; }\n"
                 "  function write(b) { count = count + 1; }\n"
                 "} }\n"
                 "var k = new T::Lines(); s.range(1, 1, 1048576, 64).saveText(k, \"\", \"\", \"\", 0);\n"
                 "out.report(k.count);\n",
                 [](const SpreadSheet& sheet) { expectHeldIn(sheet, 63); },
                 {std::to_string(SpreadSheet::MAX_ROWS)}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A user's cut of a block of a full-height sheet, and of all its rows, is one undo step that
// holds the cells and the rows' records the sheet held, and undo brings them back; a fill of a
// block holding nothing over a column's length leaves no cell made.
TEST_F(SpreadRangeWalks, AUsersCutIsUndoneAndAFillOfNothingMakesNothing) {
    SpreadObject* s = fullSheet(3);
    ASSERT_NE(s, nullptr);
    SpreadSheet& sheet = s->sheet();
    const std::int64_t made = madeCells(sheet);
    const std::size_t heapBefore = heapInUse();
    const double before = processorSeconds();
    ASSERT_TRUE(sheet.clearRange(0, 0, SpreadSheet::MAX_ROWS - 1, 15, constants::MODIFY_ALL, {}, UNDOPUSH_RECORD));
    EXPECT_TRUE(sheet.cellRef(heldRow(5), 2)->value().isVoid());
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().collectChangedCells(sheet, changed);
    EXPECT_EQ(std::int64_t(changed.size()), kHeld);
    changed.clear();
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(std::int64_t(changed.size()), kHeld);
    expectHeldIn(sheet, 2);
    // Every row cleared as a user's cut of whole rows clears them, their own heights included.
    for (const std::int64_t r : {heldRow(1), heldRow(2)})
        sheet.editRow(r)->setSize(40);
    ASSERT_TRUE(sheet.clearRows(0, SpreadSheet::MAX_ROWS - 1, constants::MODIFY_ALL, {}, UNDOPUSH_RECORD));
    EXPECT_EQ(sheet.row(heldRow(1))->size(), sheet.defaultRowHeight());
    changed.clear();
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(sheet.row(heldRow(2))->size(), 40);
    EXPECT_EQ(sheet.row(heldRow(3))->size(), sheet.defaultRowHeight());
    expectHeldIn(sheet, 2);
    sheet.autoFill(context(), *s, SpreadRange(1, 5, 2, 5), SpreadRange(1, 5, SpreadSheet::MAX_ROWS, 5), true, true,
                   SpreadSheet::RowColumnCellIndices(), UNDOPUSH_RECORD);
    EXPECT_LT(processorSeconds() - before, 5.0);
    if (!kAddressSanitizer) {
        EXPECT_LT(heapInUse() - std::min(heapInUse(), heapBefore), std::size_t(64) << 20);
    }
    EXPECT_EQ(madeCells(sheet), made);
}

// One value tiled down a column makes a cell in each of its rows, as writing the value over
// the column's range does, and costs about as much: before, each of the million tiles read the
// copy buffer anew and was recorded for undo on its own (46 s and 385 MB, where the write took
// 1.9 s).
TEST_F(SpreadRangeWalks, ATilingPasteOfOneValueDownAColumnCostsWhatWritingItThereDoes) {
    SpreadObject* s = fullSheet(1);
    ASSERT_NE(s, nullptr);
    const auto cost = [this](const std::string& script) {
        const std::size_t heapBefore = heapInUse();
        const double before = processorSeconds();
        EXPECT_TRUE(run(script).empty());
        return std::make_pair(processorSeconds() - before, heapInUse() - std::min(heapInUse(), heapBefore));
    };
    // Each on a sheet of its own, the rows of whose cells it makes.
    run("Spread t { maxRows = 1048576; maxColumns = 16384; }\n"
        "t.cell(1, 4).value = 7; t.range(1, 4, 1, 4).select(); t.clipboardCopy();\n");
    auto* t = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(t, nullptr);
    const auto [writeSeconds, writeHeap] = cost("s.range(1, 2, 1048576, 2).value = 7;\n");
    const auto [tileSeconds, tileHeap] = cost("t.range(1, 2, 1048576, 2).select(); t.clipboardPaste(3);\n");
    const SpreadSheet& sheet = t->sheet();
    for (const std::int64_t r : {std::int64_t(0), heldRow(7), SpreadSheet::MAX_ROWS - 1})
        EXPECT_EQ(sheet.cellRef(r, 1)->value().toInteger(), 7) << "row " << r;
    // Bounds no loaded machine reaches, far below a tile's own read of the buffer each.
    EXPECT_LT(tileSeconds, 4 * writeSeconds + 2.0) << tileSeconds << " s against " << writeSeconds << " s";
    if (!kAddressSanitizer) {
        EXPECT_LT(tileHeap, 2 * writeHeap + (std::size_t(16) << 20)) << tileHeap << " bytes against " << writeHeap;
    }
}

} // namespace
} // namespace jex::test
