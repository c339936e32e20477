// The sheet's bulkMerge and the small members other parts of the library call: areas read
// relative to a base cell and merged in one call, what is skipped and what is refused; the
// immediate sync, ending an edit, and whether a cell shows its button or combo box.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadBulkMerge : public UiScript {
protected:
    SpreadBulkMerge() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { width = 400; height = 300; maxRows = 10; maxColumns = 8; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }
    // Every merged block as "row1,column1:row2,column2 ".
    std::string merges() const {
        std::string out;
        for (const SpreadRange& r : sheet->sheet().getMerges())
            out += std::to_string(r.row1()) + "," + std::to_string(r.column1()) + ":" + std::to_string(r.row2()) + "," +
                   std::to_string(r.column2()) + " ";
        return out;
    }

    SpreadObject* sheet = nullptr;
};

struct BulkCase {
    const char* source;
    std::vector<std::string> reported;
    std::string merges;
};

void PrintTo(const BulkCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class SpreadBulkMergeCases : public SpreadBulkMerge, public ::testing::WithParamInterface<BulkCase> {};

TEST_P(SpreadBulkMergeCases, AreasAreReadFromTheBaseCell) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(run(GetParam().source), GetParam().reported);
    EXPECT_EQ(merges(), GetParam().merges);
}

const std::string kInvalid = "! SYS-23:5 MethodAccess_InvalidArgs";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadBulkMergeCases,
    ::testing::Values(
        // The base cell is the areas' A1: A1:B1 lands on row 3, columns 2-3; rows 2, columns 1-3
        // on row 4, columns 2-4. A number and whole columns are skipped.
        BulkCase{"s.bulkMerge(3, 2, [\"A1:B1\", [2, 1, 2, 3], 5, \"A:B\"]);\n", {}, "3,2:3,3 4,2:4,4 "},
        // Four numbers in any order of each pair; a range object's bounds; a negative number skips.
        BulkCase{"s.bulkMerge(1, 1, [[3, 2, 1, 1], s.range(\"E5:F6\"), [1, -1, 2, 8]]);\n", {}, "1,1:3,2 5,5:6,6 "},
        // An area running past the sheet is refused; the areas before it stay merged.
        BulkCase{"s.bulkMerge(9, 1, [\"A1:A2\", \"B1:B3\", \"C1:C2\"]);\n", {kInvalid}, "9,1:10,1 "},
        BulkCase{"s.bulkMerge(1, 1, [\"A1:B2\", \"B2:C3\"]);\n", {kInvalid}, "1,1:2,2 "},
        BulkCase{"s.bulkMerge(1, 1, [[1, 2, 3]]);\n", {kInvalid}, ""},
        BulkCase{"s.bulkMerge(0, 1, [\"A1:B1\"]);\n", {kInvalid}, ""},
        BulkCase{"s.bulkMerge(1, 9, [\"A1:B1\"]);\n", {kInvalid}, ""},
        BulkCase{"s.bulkMerge(11, 1, [\"A1:B1\"]);\n", {kInvalid}, ""},
        BulkCase{"s.bulkMerge(1, 1, s.range(\"A1:B1\"));\n", {kInvalid}, ""}));

TEST_F(SpreadBulkMerge, ASortedColumnAmongTheMergedOnesForgetsTheSort) {
    sheet->setLastSortIndex(2);
    sheet->setLastSortOrder(1);
    run("s.bulkMerge(1, 1, [\"A1:B2\"]);\n");
    EXPECT_EQ(sheet->lastSortIndex(), 2) << "column C is not merged";
    run("s.bulkMerge(4, 2, [\"A1:B2\"]);\n");
    EXPECT_EQ(sheet->lastSortIndex(), -1);
    EXPECT_EQ(sheet->lastSortOrder(), 0);
}

TEST_F(SpreadBulkMerge, TheUndoHistoryIsGoneAndTheViewFollows) {
    sheet->sheet().undoBuffer().pushCellValue(UNDOPUSH_RECORD, sheet->sheet(), 0, 0);
    sheet->doSync();
    ASSERT_FALSE(sheet->isSyncingRegistered());
    run("s.bulkMerge(2, 2, [\"A1:C2\"]);\n");
    EXPECT_FALSE(sheet->sheet().undoBuffer().canUndo());
    EXPECT_EQ(sheet->view()->rowSpan(1, 1), 2);
    EXPECT_EQ(sheet->view()->columnSpan(1, 1), 3);
    // The immediate sync serves a request at once, and with nothing requested does nothing.
    sheet->sheet().merge(SpreadRange(6, 6, 7, 7));
    sheet->regSyncMerge();
    ASSERT_TRUE(sheet->isSyncingRegistered());
    sheet->doSync();
    EXPECT_FALSE(sheet->isSyncingRegistered());
    EXPECT_EQ(sheet->view()->rowSpan(5, 5), 2);
    sheet->doSync();
    EXPECT_FALSE(sheet->isSyncingRegistered());
}

// An open editor's text is stored into its cell before the merge.
TEST_F(SpreadBulkMerge, AnOpenEditorIsCommittedFirst) {
    run("s.activeCell; s.editMode = true;\n");
    sheet->doSync();
    ASSERT_TRUE(sheet->editMode());
    run("s.setEditingText(\"typed\"); s.bulkMerge(1, 1, [\"A1:B1\"]);\n");
    EXPECT_FALSE(sheet->editMode());
    EXPECT_EQ(sheet->sheet().cellRef(0, 0)->value().toString(), string_t(u"typed"));
    sheet->editEnd();
    EXPECT_FALSE(sheet->editMode());
}

struct DrawCase {
    std::int64_t mode;
    // Active cell (2, 2) 0-based (1, 1): the active cell, its row, its column, elsewhere.
    std::string buttons, combos;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

class SpreadDrawButtons : public SpreadBulkMerge, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SpreadDrawButtons, TheDrawModeDecidesWhereButtonsShow) {
    sheet->setButtonDrawMode(GetParam().mode);
    sheet->sheet().setActiveCellIndex(SpreadIndex(2, 2));
    std::string buttons, combos;
    for (const auto& [r, c] : {std::pair{1, 1}, {1, 5}, {6, 1}, {6, 5}}) {
        buttons += sheet->drawButton(r, c) ? "1" : "0";
        combos += sheet->drawComboBox(r, c) ? "1" : "0";
    }
    EXPECT_EQ(buttons, GetParam().buttons);
    EXPECT_EQ(combos, GetParam().combos);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpreadDrawButtons,
                         ::testing::Values(DrawCase{0, "1111", "1111"}, DrawCase{1, "1000", "1000"},
                                           DrawCase{2, "1010", "1010"}, DrawCase{4, "1100", "1100"},
                                           DrawCase{8, "1111", "0000"}, DrawCase{16 | 4, "1100", "1111"}));

} // namespace
} // namespace jex::test
