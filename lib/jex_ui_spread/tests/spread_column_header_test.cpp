// The column header's and the corner's user operations and the undo of the user's edits: sort
// clicks with their events and undo step, column moves with the indicator, corner selection,
// and merges made for range objects.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QTest>

#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadColumnHeader : public UiScript {
protected:
    SpreadColumnHeader() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // Four rows of three columns; column 1 holds 3 1 4 2 and column 2 the row's letter.
    SpreadObject* sheet(const std::string& members) {
        run("Spread s { maxRows = 4; maxColumns = 3; columnHeaderClickAction = 3; " + members + " }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        const std::int64_t keys[] = {3, 1, 4, 2};
        const char16_t* letters[] = {u"c", u"a", u"d", u"b"};
        for (std::int64_t r = 0; r < 4; ++r) {
            s->sheet().cell(r, 0)->setValue(Primitive::Integer(keys[r]));
            s->sheet().cell(r, 1)->setValue(Primitive::String(string_t(letters[r])));
        }
        return s;
    }
    static std::string column(const SpreadObject& s, std::int64_t c) {
        std::string text;
        for (std::int64_t r = 0; r < s.maxRows(); ++r) {
            const Primitive& v = s.sheet().cellRef(r, c)->value();
            text += v.isVoid() ? std::string("-") : v.toString().toUtf8();
        }
        return text;
    }
    static std::string ranges(const SpreadObject& s) {
        std::string text;
        for (const SpreadRange& r : s.sheet().selectedRanges())
            text += (text.empty() ? "" : " ") + r.text().toUtf8();
        return text;
    }
};

// Three clicks on the first column's header section: ascending, descending, ascending, each
// between "BeforeUserSort" and "AfterUserSort", with the header's indicator following.
TEST_F(SpreadColumnHeader, ThreeSortClicksAlternateTheOrder) {
    SpreadObject* s = sheet(
        "width = 400; height = 300;\n"
        "function onColumnHeaderClicked(e) { root.out.report(\"clicked\", e.column); }\n"
        "function onBeforeUserSort(e) { root.out.report(\"before\", e.column, e.state); }\n"
        "function onAfterUserSort(e) { root.out.report(\"after\", e.column, e.state); }");
    base().show();
    QCoreApplication::processEvents();
    run("");
    QHeaderView* header = s->view()->horizontalHeader();
    const QPoint first(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    const char* orders[] = {"1234", "4321", "1234"};
    const char* states[] = {"1", "2", "1"};
    for (int click = 0; click < 3; ++click) {
        lines.clear();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, first);
        sync();
        EXPECT_EQ(lines, (std::vector<std::string>{"\"clicked\" 1", std::string("\"before\" 1 ") + states[click],
                                                    std::string("\"after\" 1 ") + states[click]}))
            << click;
        EXPECT_EQ(column(*s, 0), orders[click]) << click;
        EXPECT_EQ(s->lastSortIndex(), 0);
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorOrder(), click == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    EXPECT_EQ(column(*s, 1), "abcd") << "whole rows move";
}

// A click sorts texts as a reader does (and as Calc does): by the locale's collation, case
// ignored, "ä" before "b", "apple" beside "Apple"; the script's sort of a range the same way.
TEST_F(SpreadColumnHeader, AClickAndTheScriptsSortOrderTextsByTheLocalesCollation) {
    SpreadObject* s = sheet("");
    const char16_t* words[] = {u"banana", u"Zebra", u"apple", u"\u00e4"};
    for (std::int64_t r = 0; r < 4; ++r)
        s->sheet().cell(r, 1)->setValue(Primitive::String(string_t(words[r])));
    s->columnHeaderClicked(1);
    EXPECT_EQ(column(*s, 1), u8"\u00e4applebananaZebra");
    EXPECT_EQ(column(*s, 0), "2431") << "whole rows move";
    s->sheet().cell(0, 1)->setValue(Primitive::String(string_t(u"Apple")));
    run("s.sort(s.range(\"A1:B4\"), 0, [2], [2]);\n");
    EXPECT_EQ(column(*s, 1), u8"ZebrabananaAppleapple") << "texts level but for case keep their order";
}

// A true answer to "BeforeUserSort" keeps the sheet, the indicator and the history; a column
// that is not sortable, or a click action without sorting, sorts nothing.
TEST_F(SpreadColumnHeader, ACancelledOrUnsortableClickSortsNothing) {
    SpreadObject* s = sheet("function onBeforeUserSort(e) { return e.column == 1; }");
    s->columnHeaderClicked(0);
    EXPECT_EQ(column(*s, 0), "3142");
    EXPECT_EQ(s->lastSortIndex(), -1);
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
    s->sheet().editColumn(1)->setSortable(false);
    s->columnHeaderClicked(1);
    EXPECT_EQ(column(*s, 1), "cadb");
    run("s.columnHeaderClickAction = 2;\n");
    s->columnHeaderClicked(2);
    s->columnHeaderClicked(5);
    EXPECT_EQ(column(*s, 0), "3142");
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

// One undo takes back a header sort with its indicator and reports every restored cell; redo
// sorts again. After a script's swap there is nothing to undo.
TEST_F(SpreadColumnHeader, UndoTakesBackASortClickInOneStep) {
    SpreadObject* s = sheet("function onChange(e) { root.out.report(e.row, e.column); }");
    s->columnHeaderClicked(1);
    EXPECT_EQ(column(*s, 1), "abcd");
    lines.clear();
    s->undo();
    EXPECT_EQ(column(*s, 0), "3142");
    EXPECT_EQ(column(*s, 1), "cadb");
    EXPECT_EQ(s->lastSortIndex(), -1);
    EXPECT_EQ(s->lastSortOrder(), constants::SORTORDER_NONE);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 1", "1 2", "2 1", "2 2", "3 1", "3 2", "4 1", "4 2"}));
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
    s->undo();
    EXPECT_EQ(column(*s, 1), "cadb") << "nothing left to undo";
    s->redo();
    EXPECT_EQ(column(*s, 1), "abcd");
    EXPECT_EQ(s->lastSortIndex(), 1);
    EXPECT_EQ(s->lastSortOrder(), constants::SORTORDER_ASCENDING);
    run("s.swapRows(1, 1, 2);\n");
    s->undo();
    EXPECT_EQ(column(*s, 1), "bacd");
}

// The rows that a sort click moves carry their own heights, and its undo gives them back, to the
// sheet and to its view; redo moves them again.
TEST_F(SpreadColumnHeader, UndoOfASortClickGivesBackTheRowsHeights) {
    SpreadObject* s = sheet("width = 400; height = 300;");
    base().show();
    QCoreApplication::processEvents();
    for (std::int64_t r = 0; r < 4; ++r)
        s->sheet().editRow(r)->setSize(20 + 10 * r);
    s->regSyncUpdateRowHeight();
    sync();
    QHeaderView* rows = s->view()->verticalHeader();
    const auto heights = [&] {
        std::vector<std::int64_t> sheetHeights;
        std::vector<int> viewHeights;
        for (std::int64_t r = 0; r < 4; ++r) {
            sheetHeights.push_back(s->sheet().row(r)->size());
            viewHeights.push_back(rows->sectionSize(int(r)));
        }
        return std::make_pair(sheetHeights, viewHeights);
    };
    const auto before = heights();
    s->columnHeaderClicked(0);
    sync();
    const auto sorted = heights();
    EXPECT_EQ(sorted.first, (std::vector<std::int64_t>{30, 50, 20, 40}));
    s->undo();
    sync();
    EXPECT_EQ(heights(), before);
    s->redo();
    sync();
    EXPECT_EQ(heights(), sorted);
}

// The platform's Undo and Redo keys on the focused sheet take back and redo a sort click.
TEST_F(SpreadColumnHeader, TheUndoAndRedoKeysStepTheHistory) {
    SpreadObject* s = sheet("width = 400; height = 300;");
    base().show();
    base().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    s->view()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), s->view());
    s->columnHeaderClicked(1);
    ASSERT_EQ(column(*s, 1), "abcd");
    const QKeySequence undoKey(QKeySequence::Undo), redoKey(QKeySequence::Redo);
    QTest::keySequence(s->view(), undoKey);
    EXPECT_EQ(column(*s, 1), "cadb");
    QTest::keySequence(s->view(), redoKey);
    EXPECT_EQ(column(*s, 1), "abcd");
    // The spreadsheets' own keys, whatever the desktop names first: Ctrl+Z takes back, Ctrl+Y
    // and Ctrl+Shift+Z redo.
    for (const QKeySequence& redo : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        SCOPED_TRACE(redo.toString().toStdString());
        QTest::keySequence(s->view(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_EQ(column(*s, 1), "cadb");
        QTest::keySequence(s->view(), redo);
        EXPECT_EQ(column(*s, 1), "abcd");
    }
}

// Column 1 dragged behind column 3: the sorted column, the active cell and the selected columns
// go with it; one undo takes the whole move back, the indicator included.
TEST_F(SpreadColumnHeader, AMovedColumnCarriesTheIndicatorInItsUndoStep) {
    SpreadObject* s = sheet(
        "function onBeforeColumnMove(e) { root.out.report(\"before\", e.column, e.newColumn); }\n"
        "function onAfterColumnMove(e) { root.out.report(\"after\", e.column, e.newColumn); }");
    s->columnHeaderClicked(0);
    ASSERT_EQ(s->lastSortIndex(), 0);
    s->sheet().setActiveCellIndex(SpreadIndex(2, 1));
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(-1, 1, -1, 2)));
    lines.clear();
    s->columnHeaderSectionMoved(0, 0, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"before\" 1 3", "\"after\" 1 3"}));
    EXPECT_EQ(column(*s, 2), "1234");
    EXPECT_EQ(column(*s, 0), "abcd");
    EXPECT_EQ(s->lastSortIndex(), 2);
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(2, 3));
    EXPECT_EQ(ranges(*s), "A:A C:C");
    s->undo();
    EXPECT_EQ(column(*s, 0), "1234");
    EXPECT_EQ(column(*s, 1), "abcd");
    EXPECT_EQ(s->lastSortIndex(), 0) << "the indicator's record belongs to the move's step";
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(2, 1));
    EXPECT_EQ(ranges(*s), "A:B");
    s->undo();
    EXPECT_EQ(column(*s, 0), "3142") << "the second undo reaches the sort";
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

// A move that would cut a merged block is refused with "OperationError" 11 naming the column;
// moves onto themselves or into the frozen columns are ignored.
TEST_F(SpreadColumnHeader, MovesThatCutAMergeOrEnterFrozenColumnsChangeNothing) {
    SpreadObject* s = sheet(
        "lockColumns = 1;\n"
        "function onOperationError(e) { root.out.report(e.row, e.column, e.reason); }\n"
        "function onAfterColumnMove(e) { root.out.report(\"after\"); }");
    ASSERT_TRUE(s->sheet().merge(SpreadRange(1, 2, 2, 3)));
    lines.clear();
    s->columnHeaderSectionMoved(1, 1, 2);
    s->columnHeaderSectionMoved(2, 2, 1);
    s->columnHeaderSectionMoved(0, 0, 0);
    s->columnHeaderSectionMoved(2, 2, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 2 11", "1 3 11"}));
    EXPECT_EQ(column(*s, 0), "3142");
    EXPECT_EQ(column(*s, 1), "cadb");
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

struct CornerCase {
    const char* members;
    const char* selection;
};

void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << (*c.members ? c.members : "normal mode");
}

class SpreadCorner : public SpreadColumnHeader, public ::testing::WithParamInterface<CornerCase> {};

// "CornerClicked" always; the selection the operation mode allows, or none.
TEST_P(SpreadCorner, SelectsWhatTheModeAllows) {
    SpreadObject* s = sheet(std::string(GetParam().members) +
                            " function onCornerClicked(e) { root.out.report(\"corner\"); }"
                            " function onCornerDoubleClicked(e) { root.out.report(\"double\"); }");
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(2, 2, 2, 2)));
    s->sheet().setActiveCellIndex(SpreadIndex(2, 2));
    lines.clear();
    s->cornerClicked();
    s->cornerDoubleClicked();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"corner\"", "\"double\""}));
    EXPECT_EQ(ranges(*s), GetParam().selection);
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(2, 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, SpreadCorner,
                         ::testing::Values(CornerCase{"", "A1:C4"}, CornerCase{"operationMode = 4;", "1:1 2:2 3:3 4:4"},
                                           CornerCase{"operationMode = 5;", "1:1 2:2 3:3 4:4"},
                                           CornerCase{"operationMode = 1;", "B2:B2"},
                                           CornerCase{"operationMode = 2;", "B2:B2"},
                                           CornerCase{"cornerClickAction = 8;", "B2:B2"}));

// Merging moves the active cell to the block's corner and grows the selection over it; one cell
// is refused; unmerging leaves both alone.
TEST_F(SpreadColumnHeader, MergingMovesTheActiveCellAndGrowsTheSelection) {
    SpreadObject* s = sheet("");
    s->sheet().setActiveCellIndex(SpreadIndex(2, 2));
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(2, 2, 3, 2)));
    EXPECT_FALSE(s->merge(SpreadRange(3, 3, 3, 3)));
    EXPECT_EQ(ranges(*s), "B2:B3");
    EXPECT_TRUE(s->merge(SpreadRange(1, 1, 2, 2)));
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(1, 1));
    EXPECT_EQ(ranges(*s), "A1:B3");
    EXPECT_FALSE(s->merge(SpreadRange(2, 2, 3, 3))) << "overlaps the merged block";
    EXPECT_TRUE(s->unMerge(SpreadRange(1, 1, 3, 3)));
    EXPECT_FALSE(s->unMerge(SpreadRange(1, 1, 3, 3)));
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(1, 1));
    EXPECT_EQ(ranges(*s), "A1:B3");
}

} // namespace
} // namespace jex::test
