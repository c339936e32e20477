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

#include <algorithm>
#include <functional>
#include <set>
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

// A header sort of a sheet of a million rows of which 3,000, scattered, hold a value, a height,
// a tag and a style of their own: the sort, its undo and its redo cost the rows that hold
// something (where the sheet's other rows cost nothing either), and each gives back what it
// should: the rows in order at the top with what they hold, every other row as plain as before.
TEST_F(SpreadWholeLineUndo, ASortOfAMillionRowsCostsTheRowsThatHoldSomething) {
    constexpr std::int64_t rows = 1000000, held = 3000, columns = 8;
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    const SpreadStyleObject::CStrongRef shared = style();
    std::vector<std::int64_t> at;
    for (std::int64_t k = 0; k < held; ++k) {
        const std::int64_t r = (k * 7919 + 13) % rows;
        at.push_back(r);
        // Descending keys, so that every held row moves.
        sheet.cell(r, 0)->setValue(Primitive::Integer(held - k));
        sheet.cell(r, 3)->setValue(Primitive::String(string_t(QStringLiteral("row %1").arg(r))));
        SpreadLine& line = *sheet.editRow(r);
        line.setSize(30 + k % 11);
        line.setTag(Primitive::Integer(r));
        line.setStyle(shared);
    }
    const std::size_t heap = heapInUse();
    const auto expectSorted = [&] {
        for (std::int64_t k = 0; k < held; ++k) {
            // The row of key k + 1 was the one written k-th from the end.
            const std::int64_t from = at[std::size_t(held - 1 - k)];
            ASSERT_EQ(sheet.cellRef(k, 0)->value(), Primitive::Integer(k + 1)) << k;
            EXPECT_EQ(sheet.cellRef(k, 3)->value(), Primitive::String(string_t(QStringLiteral("row %1").arg(from))));
            EXPECT_EQ(sheet.row(k)->tag(), Primitive::Integer(from));
            EXPECT_EQ(sheet.row(k)->size(), 30 + (held - 1 - k) % 11);
            EXPECT_EQ(sheet.row(k)->styleRef().get().get(), shared.get().get());
        }
        for (const std::int64_t r : {held, held + 1, rows / 2, rows - 1}) {
            EXPECT_EQ(sheet.cellRef(r, 0)->value(), Primitive()) << r;
            EXPECT_EQ(sheet.row(r)->size(), sheet.defaultRowHeight()) << r;
            EXPECT_EQ(sheet.row(r)->tag(), SpreadLine::defaultTag) << r;
        }
    };
    const auto expectUnsorted = [&] {
        for (std::int64_t k = 0; k < held; ++k) {
            const std::int64_t r = at[std::size_t(k)];
            ASSERT_EQ(sheet.cellRef(r, 0)->value(), Primitive::Integer(held - k)) << r;
            EXPECT_EQ(sheet.row(r)->tag(), Primitive::Integer(r));
            EXPECT_EQ(sheet.row(r)->size(), 30 + k % 11);
        }
        for (std::int64_t r = 0; r < held; ++r) {
            if (std::find(at.begin(), at.end(), r) == at.end()) {
                EXPECT_EQ(sheet.cellRef(r, 0)->value(), Primitive()) << r;
                EXPECT_EQ(sheet.row(r)->size(), sheet.defaultRowHeight()) << r;
            }
        }
    };
    // What the held rows hold takes about a megabyte; a record or a cell for every row, hundreds.
    constexpr std::size_t bound = 48 * 1024 * 1024;
    sheet.sort(SpreadRange(), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_RECORD);
    EXPECT_LT(heapInUse(), heap + bound);
    expectSorted();
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_LT(heapInUse(), heap + bound);
    expectUnsorted();
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_LT(heapInUse(), heap + bound);
    expectSorted();
}

// A sort among hidden rows, rows of their own height without a value, key cells made empty and
// keys outside the sorted block: the rows that hold nothing keep their order as one block among
// the others, and the sort comes to the order that sorting every visible row one by one gives.
TEST_F(SpreadWholeLineUndo, TheLinesThatHoldNothingSortAsOneBlock) {
    constexpr std::int64_t rows = 40;
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(3);
    std::uint32_t seed = 7;
    const auto draw = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    struct Row {
        std::int64_t number;
        std::int64_t key; // -1 none
    };
    std::vector<Row> visible;
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::uint32_t kind = draw(6);
        std::int64_t key = -1;
        if (kind <= 1) {
            key = draw(5);
            sheet.cell(r, 1)->setValue(Primitive::Integer(key));
        } else if (kind == 2) {
            // Made, and holding nothing.
            sheet.cell(r, 1)->setValue(Primitive());
            sheet.cell(r, 2)->setValue(Primitive::String(u"made"));
        } else if (kind == 3) {
            sheet.editRow(r)->setSize(40);
        } else if (kind == 4 && r % 3 == 0) {
            sheet.editRow(r)->setVisible(false);
            sheet.cell(r, 1)->setValue(Primitive::Integer(99));
        }
        sheet.cell(r, 0)->setValue(Primitive::Integer(r));
        if (sheet.isVisibleRow(r))
            visible.push_back({r, key});
    }
    std::vector<Row> expected = visible;
    std::stable_sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
        return a.key >= 0 && (b.key < 0 || a.key < b.key);
    });
    sheet.sort(SpreadRange(1, 1, rows, 2), constants::SORTBY_ROW, {{1, constants::SORTORDER_ASCENDING}},
               UNDOPUSH_RECORD);
    for (std::size_t i = 0; i < visible.size(); ++i)
        EXPECT_EQ(sheet.cellRef(visible[i].number, 0)->value(), Primitive::Integer(expected[i].number)) << i;
    for (std::int64_t r = 0; r < rows; ++r) {
        if (!sheet.isVisibleRow(r)) {
            EXPECT_EQ(sheet.cellRef(r, 0)->value(), Primitive::Integer(r)) << "a hidden row stays: " << r;
        }
    }
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    for (std::int64_t r = 0; r < rows; ++r)
        EXPECT_EQ(sheet.cellRef(r, 0)->value(), Primitive::Integer(r)) << r;
}

} // namespace
} // namespace jex::test
