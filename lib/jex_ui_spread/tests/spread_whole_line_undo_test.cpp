// The undo of every edit of whole lines that the sheet records (a sort of whole rows or columns,
// as a click in a header sorts, an insertion, a deletion, a move, a copy and a swap): it gives back
// the sheet as it was, the lines' heights or widths, styles and tags with the cells' values, tags,
// comments, locks and styles; redo gives back the edit, and undo again the sheet before it.

#include "spread_sheet_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/class.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

constexpr std::int64_t kRows = 8;
constexpr std::int64_t kColumns = 5;

// What a person sees of a line and of a cell; styles by the object they are.
struct LineSeen {
    std::int64_t size;
    QString tag;
    const void* style;
    bool operator==(const LineSeen& o) const { return size == o.size && tag == o.tag && style == o.style; }
};
struct CellSeen {
    QString value, tag, comment;
    bool lock;
    const void* style;
    bool operator==(const CellSeen& o) const {
        return value == o.value && tag == o.tag && comment == o.comment && lock == o.lock && style == o.style;
    }
};
struct Seen {
    std::vector<LineSeen> rows, columns;
    std::vector<CellSeen> cells;
    bool operator==(const Seen& o) const { return rows == o.rows && columns == o.columns && cells == o.cells; }
};

void PrintTo(const Seen& seen, std::ostream* out) {
    for (const LineSeen& row : seen.rows)
        *out << "\n  row " << row.size << " " << row.tag.toStdString() << " " << row.style;
    for (const LineSeen& column : seen.columns)
        *out << "\n  column " << column.size << " " << column.tag.toStdString() << " " << column.style;
    for (const CellSeen& cell : seen.cells)
        *out << "\n  cell " << cell.value.toStdString() << " " << cell.tag.toStdString() << " "
             << cell.comment.toStdString() << " " << cell.lock << " " << cell.style;
}

struct WholeLineEdit {
    const char* name;
    std::function<bool(SpreadSheet&)> edit;
};

class SpreadWholeLineUndo : public UiScript {
protected:
    SpreadWholeLineUndo() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadStyleObject::CStrongRef style() {
        const Reference::Local<SpreadStyleObject> made = Class::getClassFromSpec(context(), SpreadStyleObject::spec())
                                                             .instantiation({}, symbol_t(), symbol_t(), false)
                                                             .cast<SpreadStyleObject>();
        return SpreadStyleObject::CStrongRef(*context().rootObject(), made);
    }

    // Every line of its own height or width, tag and style; every cell of its own value, tag,
    // comment, lock and style, some of them locked.
    void fill(SpreadSheet& sheet) {
        sheet.setMaxRows(kRows);
        sheet.setMaxColumns(kColumns);
        for (std::int64_t r = 0; r < kRows; ++r) {
            SpreadLine& row = *sheet.editRow(r);
            row.setSize(20 + r);
            row.setTag(Primitive::String(string_t(QStringLiteral("row %1").arg(r))));
            row.setStyle(style());
        }
        for (std::int64_t c = 0; c < kColumns; ++c) {
            SpreadLine& column = *sheet.editColumn(c);
            column.setSize(60 + c);
            column.setTag(Primitive::String(string_t(QStringLiteral("column %1").arg(c))));
            column.setStyle(style());
        }
        for (std::int64_t r = 0; r < kRows; ++r) {
            for (std::int64_t c = 0; c < kColumns; ++c) {
                SpreadCell& cell = *sheet.cell(r, c);
                // Row r's key in column 0 and column c's key in row 0 sort them backwards.
                cell.setValue(Primitive::Integer((kRows - r) * 100 + (kColumns - c)));
                cell.setTag(string_t(QStringLiteral("tag %1,%2").arg(r).arg(c)));
                cell.setComment(string_t(QStringLiteral("note %1,%2").arg(r).arg(c)));
                cell.setLock((r + c) % 3 == 0);
                cell.setStyle(style());
            }
        }
    }

    static Seen seen(const SpreadSheet& sheet) {
        Seen s;
        const auto line = [](const SpreadLine* l) {
            return LineSeen{l->size(), l->tag().toString().q_str(), l->styleRef().get().get()};
        };
        for (std::int64_t r = 0; r < sheet.maxRows(); ++r)
            s.rows.push_back(line(sheet.row(r)));
        for (std::int64_t c = 0; c < sheet.maxColumns(); ++c)
            s.columns.push_back(line(sheet.column(c)));
        for (std::int64_t r = 0; r < sheet.maxRows(); ++r) {
            for (std::int64_t c = 0; c < sheet.maxColumns(); ++c) {
                const SpreadCell* cell = sheet.cellRef(r, c);
                s.cells.push_back(cell ? CellSeen{cell->value().toString().q_str(), cell->tag().q_str(),
                                                  cell->comment().q_str(), cell->lock(), cell->styleRef().get().get()}
                                       : CellSeen{QString(), QString(), QString(), false, nullptr});
            }
        }
        return s;
    }
};

TEST_F(SpreadWholeLineUndo, GivesBackTheLinesAndTheCellsAsTheyWere) {
    std::set<SpreadIndex> scratch;
    const WholeLineEdit edits[] = {
        {"a sort of whole rows, as a header click sorts",
         [](SpreadSheet& s) {
             s.sort(SpreadRange(), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_RECORD);
             return true;
         }},
        {"a sort of whole columns",
         [](SpreadSheet& s) {
             s.sort(SpreadRange(), constants::SORTBY_COLUMN, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_RECORD);
             return true;
         }},
        {"rows inserted", [&](SpreadSheet& s) { return s.insertRows(2, 2, scratch, UNDOPUSH_RECORD); }},
        {"columns inserted", [&](SpreadSheet& s) { return s.insertColumns(1, 2, scratch, UNDOPUSH_RECORD); }},
        {"rows deleted", [&](SpreadSheet& s) { return s.deleteRows(2, 2, scratch, UNDOPUSH_RECORD); }},
        {"columns deleted", [&](SpreadSheet& s) { return s.deleteColumns(1, 2, scratch, UNDOPUSH_RECORD); }},
        {"rows moved down", [&](SpreadSheet& s) { return s.moveRows(1, 2, 5, scratch, UNDOPUSH_RECORD); }},
        {"rows moved up", [&](SpreadSheet& s) { return s.moveRows(5, 6, 1, scratch, UNDOPUSH_RECORD); }},
        {"columns moved", [&](SpreadSheet& s) { return s.moveColumns(0, 1, 3, scratch, UNDOPUSH_RECORD); }},
        {"rows copied", [](SpreadSheet& s) { return s.copyRows(1, 2, 5, UNDOPUSH_RECORD); }},
        {"columns copied", [](SpreadSheet& s) { return s.copyColumns(0, 1, 3, UNDOPUSH_RECORD); }},
        {"rows swapped", [](SpreadSheet& s) { return s.swapRows(0, 1, 4, UNDOPUSH_RECORD); }},
        {"overlapping rows swapped", [](SpreadSheet& s) { return s.swapRows(0, 2, 1, UNDOPUSH_RECORD); }},
        {"columns swapped", [](SpreadSheet& s) { return s.swapColumns(0, 0, 4, UNDOPUSH_RECORD); }},
    };
    for (const WholeLineEdit& e : edits) {
        SCOPED_TRACE(e.name);
        SpreadSheet sheet;
        fill(sheet);
        const Seen before = seen(sheet);
        ASSERT_TRUE(e.edit(sheet));
        const Seen after = seen(sheet);
        ASSERT_FALSE(after == before);
        std::set<SpreadIndex> changed;
        sheet.undoBuffer().undo(sheet, changed);
        EXPECT_EQ(seen(sheet), before);
        sheet.undoBuffer().redo(sheet, changed);
        EXPECT_EQ(seen(sheet), after);
        sheet.undoBuffer().undo(sheet, changed);
        EXPECT_EQ(seen(sheet), before);
        EXPECT_FALSE(sheet.undoBuffer().canUndo());
    }
}

// A sort by a header click over a tall sheet whose rows share the sheet's record but a few
// scattered ones of their own height: the undo puts every one of those heights back, and the
// record it keeps costs the lines that moved, not a line record for every row of the sheet.
TEST_F(SpreadWholeLineUndo, ASortOfATallSheetGivesBackEveryRowsHeight) {
    constexpr std::int64_t rows = 100000;
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(1);
    for (std::int64_t r = 0; r < rows; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r * 7919 % rows));
    std::vector<std::int64_t> own;
    for (std::int64_t r = 0; r < rows; r += 333) {
        sheet.editRow(r)->setSize(30 + r % 17);
        own.push_back(r);
    }
    std::vector<std::int64_t> heights;
    for (std::int64_t r = 0; r < rows; ++r)
        heights.push_back(sheet.row(r)->size());
    const std::size_t heap = heapInUse();
    sheet.sort(SpreadRange(), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_RECORD);
    // A line record for every row would take over ten megabytes.
    EXPECT_LT(heapInUse(), heap + 12 * 1024 * 1024);
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    std::int64_t wrong = 0;
    for (std::int64_t r = 0; r < rows; ++r)
        wrong += sheet.row(r)->size() != heights[std::size_t(r)];
    EXPECT_EQ(wrong, 0) << "of " << own.size() << " rows of their own height";
    EXPECT_EQ(sheet.cellRef(1, 0)->value(), Primitive::Integer(7919));
    sheet.undoBuffer().redo(sheet, changed);
    const std::int64_t landed = 333 * 7919 % rows;
    EXPECT_EQ(sheet.cellRef(landed, 0)->value(), Primitive::Integer(landed));
    EXPECT_EQ(sheet.row(landed)->size(), 30 + 333 % 17);
}

} // namespace
} // namespace jex::test
