// Editing a sheet: typed text turned into values or formulas, display texts and clearing, copying
// and where a paste lands, the undo history, the stable sort of rows with its order of kinds,
// and auto fill by series and by repetition with its refusals.

#include "spread_sheet_support.h"
#include "spread_test_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/class.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// --- cell input

struct InputCase {
    const char16_t* text;
    Primitive::Type type;
};

TEST(SpreadSheetInput, TheFirstApiKeepsTextUnlessItIsACanonicalNumber) {
    const InputCase cases[] = {
        {u"007", Primitive::Type::String}, {u"1.50", Primitive::Type::String}, {u"1.5", Primitive::Type::Number},
        {u"5", Primitive::Type::Integer},  {u"abc", Primitive::Type::String},  {u"-3", Primitive::Type::Integer},
    };
    SpreadSheet sheet = sized(3, 3);
    for (const InputCase& c : cases) {
        sheet.setCell(SpreadRange(), 1, 1, string_t(c.text), 1);
        const SpreadCell* cell = sheet.cellRef(1, 1);
        EXPECT_EQ(cell->value().type(), c.type) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(cell->value().toString(), string_t(c.text));
    }
}

// What the sheet writes for a number (the shortest text that reads back as it) is that number
// again under the first API too, while texts no number is written as stay texts.
TEST(SpreadSheetInput, TheFirstApiReadsTheSheetsOwnNumberTextsAsTheirNumbers) {
    struct Case {
        const char16_t* text;
        double number; // NaN: the text stays a text
    };
    const double text = std::nan("");
    const Case cases[] = {
        {u"1e-300", 1e-300},           {u"0.30000000000000004", 0.1 + 0.2}, {u"0.14285714285714285", 1.0 / 7},
        {u"-2.5e-20", -2.5e-20},       {u"6.02214076e+23", 6.02214076e23},  {u"5e-324", 5e-324},
        {u"1e-300 ", text},            {u"-0", text},                       {u"1.0e-300", text},
        {u"0.10", text},
    };
    SpreadSheet sheet = sized(3, 3);
    for (const Case& c : cases) {
        const QString written = QString::fromUtf16(c.text);
        sheet.setCell(SpreadRange(), 1, 1, string_t(c.text), 1);
        const Primitive& value = sheet.cellRef(1, 1)->value();
        if (std::isnan(c.number)) {
            EXPECT_EQ(value.type(), Primitive::Type::String) << written.toStdString();
            EXPECT_EQ(value.toString(), string_t(c.text));
        } else {
            ASSERT_TRUE(value.isNumber()) << written.toStdString();
            EXPECT_EQ(value.getNumber(), c.number) << written.toStdString();
        }
    }
}

TEST(SpreadSheetInput, AFormulaIsInstalledAndALaterValueRemovesIt) {
    SpreadSheet sheet = sized(3, 3);
    sheet.setCell(SpreadRange(), 0, 0, string_t(u"=A2+1"), 1);
    EXPECT_TRUE(sheet.cellRef(0, 0)->isFormula());
    EXPECT_EQ(sheet.cellRef(0, 0)->formula(), string_t(u"A2+1"));
    EXPECT_EQ(sheet.cellRef(0, 0)->script(SpreadReferenceFunctions::builtIn()).q_str().right(1), QStringLiteral(";"));
    EXPECT_EQ(sheet.cellRef(1, 0)->affectTo(), std::set<SpreadIndex>{SpreadIndex(1, 1)});
    sheet.setCell(SpreadRange(), 0, 0, string_t(u"5"), 1);
    EXPECT_FALSE(sheet.cellRef(0, 0)->isFormula());
    EXPECT_EQ(sheet.cellRef(0, 0)->value().type(), Primitive::Type::Integer);
    EXPECT_EQ(sheet.cellRef(0, 0)->value().toInteger(), 5);
}

// Text from files and the clipboard takes the same road: without the setting it is only text.
TEST(SpreadSheetInput, AnEqualsSignMakesAFormulaOnlyWhereFormulasAreAllowed) {
    SpreadSheet sheet = sized(3, 3);
    sheet.setAllowUserFormulas(false);
    sheet.setCell(SpreadRange(), 0, 0, string_t(u"=SUM(A2:A3)"), 2);
    EXPECT_FALSE(sheet.cellRef(0, 0)->isFormula());
    EXPECT_EQ(sheet.cellRef(0, 0)->value(), Primitive::String(u"=SUM(A2:A3)"));
}

TEST(SpreadSheetInput, OffsetsOutsideTheScopeChangeNothing) {
    SpreadSheet sheet = sized(10, 3);
    sheet.setCell(SpreadRange(3, 1, 5, 2), 3, 0, string_t(u"9"), 1);
    sheet.setCell(SpreadRange(3, 1, 5, 2), 2, 1, string_t(u"8"), 1);
    EXPECT_FALSE(sheet.isMaterialised(5, 0));
    EXPECT_EQ(sheet.cellRef(4, 1)->value().toInteger(), 8);
    EXPECT_FALSE(sheet.setCell(10, 0, SpreadCell()));
}

// --- sorting

std::vector<Primitive> column(const SpreadSheet& sheet, std::int64_t c, std::int64_t rows) {
    std::vector<Primitive> values;
    for (std::int64_t r = 0; r < rows; ++r)
        values.push_back(sheet.cellRef(r, c)->value());
    return values;
}

struct SortCase {
    constants::SortOrder order;
    std::vector<Primitive> expected;
};

TEST(SpreadSheetSort, KindsOrderNumbersTextsBooleansAndEmptyCellsLast) {
    const SortCase cases[] = {
        {constants::SORTORDER_ASCENDING,
         {Primitive::Integer(1), Primitive::Integer(3), Primitive::String(u"b"), Primitive::Boolean(true), Primitive()}},
        {constants::SORTORDER_DESCENDING,
         {Primitive::Boolean(true), Primitive::String(u"b"), Primitive::Integer(3), Primitive::Integer(1), Primitive()}},
    };
    for (const SortCase& c : cases) {
        SpreadSheet sheet = sized(5, 2);
        const Primitive values[] = {Primitive::Integer(3), Primitive::String(u"b"), Primitive(), Primitive::Boolean(true),
                                    Primitive::Integer(1)};
        for (std::int64_t r = 0; r < 5; ++r) {
            if (!values[r].isVoid())
                sheet.cell(r, 0)->setValue(values[r]);
            sheet.cell(r, 1)->setValue(Primitive::Integer(r));
        }
        sheet.sort(SpreadRange(1, 1, 5, 2), constants::SORTBY_ROW, {{0, c.order}}, UNDOPUSH_NONE);
        EXPECT_EQ(column(sheet, 0, 5), c.expected) << c.order;
        // The other cells of each row travel with it.
        for (std::int64_t r = 0; r < 5; ++r) {
            const std::int64_t origin = sheet.cellRef(r, 1)->value().toInteger();
            EXPECT_EQ(sheet.cellRef(r, 0)->value(), values[origin]);
        }
    }
}

TEST(SpreadSheetSort, EqualKeysKeepTheirOrderAndASecondKeyDecides) {
    for (const constants::SortOrder order : {constants::SORTORDER_ASCENDING, constants::SORTORDER_DESCENDING}) {
        SpreadSheet sheet = sized(6, 3);
        const int keys[] = {2, 1, 2, 1, 2, 1};
        for (std::int64_t r = 0; r < 6; ++r) {
            sheet.cell(r, 0)->setValue(Primitive::Integer(keys[r]));
            sheet.cell(r, 2)->setValue(Primitive::Integer(r));
        }
        sheet.sort(SpreadRange(1, 1, 6, 3), constants::SORTBY_ROW, {{0, order}}, UNDOPUSH_NONE);
        const std::vector<Primitive> ascending = {Primitive::Integer(1), Primitive::Integer(3), Primitive::Integer(5),
                                                  Primitive::Integer(0), Primitive::Integer(2), Primitive::Integer(4)};
        const std::vector<Primitive> descending = {Primitive::Integer(0), Primitive::Integer(2), Primitive::Integer(4),
                                                   Primitive::Integer(1), Primitive::Integer(3), Primitive::Integer(5)};
        EXPECT_EQ(column(sheet, 2, 6), order == constants::SORTORDER_ASCENDING ? ascending : descending);
    }
    SpreadSheet sheet = sized(4, 2);
    const int first[] = {1, 1, 0, 0}, second[] = {1, 0, 1, 0};
    for (std::int64_t r = 0; r < 4; ++r) {
        sheet.cell(r, 0)->setValue(Primitive::Integer(first[r]));
        sheet.cell(r, 1)->setValue(Primitive::Integer(second[r]));
    }
    sheet.sort(SpreadRange(), constants::SORTBY_ROW,
               {{0, constants::SORTORDER_ASCENDING}, {1, constants::SORTORDER_DESCENDING}}, UNDOPUSH_NONE);
    EXPECT_EQ(column(sheet, 1, 4),
              (std::vector<Primitive>{Primitive::Integer(1), Primitive::Integer(0), Primitive::Integer(1),
                                      Primitive::Integer(0)}));
}

// Values of every kind, with ties across types and integers too large for a double: in both
// directions the rows come out as a stable sort by the cells' own comparison puts them.
TEST(SpreadSheetSort, MixedValuesOrderAsTheCellsCompare) {
    const std::int64_t large = std::int64_t(1) << 53;
    const std::vector<Primitive> values = {
        Primitive::Integer(large + 1), Primitive::Number(2.5), Primitive::Integer(2), Primitive::String(u"b"),
        Primitive::Number(2.0), Primitive::Integer(large), Primitive::Number(std::nan("")), Primitive(),
        Primitive::String(u"B"), Primitive::Boolean(true), Primitive::Number(-0.0), Primitive::Integer(0),
        Primitive::Date(QDateTime(QDate(1900, 1, 3), QTime(0, 0))), Primitive::String(u"a"), Primitive::Boolean(false),
        Primitive::Integer(-7), Primitive::Number(3.0), Primitive::String(u"b")};
    const std::int64_t rows = std::int64_t(values.size()) + 1;
    for (const constants::SortOrder order : {constants::SORTORDER_ASCENDING, constants::SORTORDER_DESCENDING}) {
        SCOPED_TRACE(order);
        SpreadSheet sheet = sized(rows, 2);
        std::vector<SpreadCell> cells;
        for (std::int64_t r = 0; r < rows; ++r) {
            SpreadCell* cell = sheet.cell(r, 0);
            if (r < std::int64_t(values.size()))
                cell->setValue(values[std::size_t(r)]);
            else
                cell->setErrorType(constants::ERROR_NA);
            sheet.cell(r, 1)->setValue(Primitive::Integer(r));
            cells.push_back(*cell);
        }
        std::vector<std::int64_t> expected(std::size_t(rows), 0);
        for (std::int64_t r = 0; r < rows; ++r)
            expected[std::size_t(r)] = r;
        const bool ascending = order == constants::SORTORDER_ASCENDING;
        std::stable_sort(expected.begin(), expected.end(), [&](std::int64_t x, std::int64_t y) {
            const SpreadCell &a = cells[std::size_t(x)], &b = cells[std::size_t(y)];
            return a != b && a.compareLessThan(b, ascending);
        });
        sheet.sort(SpreadRange(1, 1, rows, 2), constants::SORTBY_ROW, {{0, order}}, UNDOPUSH_NONE);
        std::vector<std::int64_t> sorted;
        for (std::int64_t r = 0; r < rows; ++r)
            sorted.push_back(sheet.cellRef(r, 1)->value().toInteger());
        EXPECT_EQ(sorted, expected);
    }
}

// Texts sort by the locale's collation, case ignored and accents counted: each list comes out
// in both directions as LibreOffice Calc sorts the same cells (its sort without case), texts
// that differ only in case keeping their order. Native strings are texts too.
TEST(SpreadSheetSort, TextsOrderAsTheLocaleCollatesThemWithCaseIgnored) {
    struct TextCase {
        std::vector<const char16_t*> texts;
        std::vector<const char16_t*> ascending;
        std::vector<const char16_t*> descending;
    };
    const TextCase cases[] = {
        {{u"banana", u"Zebra", u"apple", u"ä", u"Apple"},
         {u"ä", u"apple", u"Apple", u"banana", u"Zebra"},
         {u"Zebra", u"banana", u"apple", u"Apple", u"ä"}},
        {{u"Äpfel", u"apfel", u"Apfel", u"zz", u"Zz", u"éclair", u"eclair", u"Eclair", u"e", u"10", u"9", u"a-b", u"ab",
          u"a b"},
         {u"10", u"9", u"a b", u"a-b", u"ab", u"apfel", u"Apfel", u"Äpfel", u"e", u"eclair", u"Eclair", u"éclair", u"zz",
          u"Zz"},
         {u"zz", u"Zz", u"éclair", u"eclair", u"Eclair", u"e", u"Äpfel", u"apfel", u"Apfel", u"ab", u"a-b", u"a b", u"9",
          u"10"}},
    };
    for (const TextCase& c : cases) {
        for (const bool native : {false, true}) {
            for (const constants::SortOrder order : {constants::SORTORDER_ASCENDING, constants::SORTORDER_DESCENDING}) {
                SCOPED_TRACE(testing::Message() << c.texts.front() << (native ? " native " : " ") << order);
                const std::int64_t rows = std::int64_t(c.texts.size());
                SpreadSheet sheet = sized(rows, 1);
                for (std::int64_t r = 0; r < rows; ++r) {
                    const string_t text(c.texts[std::size_t(r)]);
                    sheet.cell(r, 0)->setValue(native ? Primitive::NativeString(text.q_str().toLocal8Bit().toStdString())
                                                      : Primitive::String(text));
                }
                sheet.sort(SpreadRange(), constants::SORTBY_ROW, {{0, order}}, UNDOPUSH_NONE);
                const std::vector<const char16_t*>& expected =
                    order == constants::SORTORDER_ASCENDING ? c.ascending : c.descending;
                std::vector<std::string> sorted, wanted;
                for (std::int64_t r = 0; r < rows; ++r) {
                    sorted.push_back(sheet.cellRef(r, 0)->value().toString().toUtf8());
                    wanted.push_back(string_t(expected[std::size_t(r)]).toUtf8());
                }
                EXPECT_EQ(sorted, wanted);
            }
        }
    }
}

// The collation is the locale's: Swedish puts "ä" after "z".
TEST(SpreadSheetSort, TextsOrderByTheApplicationsLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    SpreadSheet sheet = sized(4, 1);
    const char16_t* words[] = {u"\u00e4", u"Zebra", u"apple", u"banana"};
    for (std::int64_t r = 0; r < 4; ++r)
        sheet.cell(r, 0)->setValue(Primitive::String(string_t(words[r])));
    sheet.sort(SpreadRange(), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_NONE);
    QLocale::setDefault(before);
    EXPECT_EQ(column(sheet, 0, 4), (std::vector<Primitive>{Primitive::String(u"apple"), Primitive::String(u"banana"),
                                                          Primitive::String(u"Zebra"), Primitive::String(u"\u00e4")}));
}

TEST(SpreadSheetSort, AHiddenRowStaysAndWholeRowsCarryTheirLines) {
    SpreadSheet sheet = sized(4, 1);
    const int values[] = {4, 3, 2, 1};
    for (std::int64_t r = 0; r < 4; ++r) {
        sheet.cell(r, 0)->setValue(Primitive::Integer(values[r]));
        sheet.editRow(r)->setSize(20 + r);
    }
    sheet.editRow(1)->setVisible(false);
    sheet.sort(SpreadRange::fromRows(1, 4), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}}, UNDOPUSH_NONE);
    EXPECT_EQ(column(sheet, 0, 4), (std::vector<Primitive>{Primitive::Integer(1), Primitive::Integer(3),
                                                           Primitive::Integer(2), Primitive::Integer(4)}));
    EXPECT_EQ(sheet.row(0)->size(), 23);
    EXPECT_EQ(sheet.row(1)->size(), 21);
    EXPECT_EQ(sheet.row(3)->size(), 20);
}

// A line that gets the record it had is left alone: sorting whole rows that share one record
// stores none of them, and a row with its own goes along with its cells.
TEST(SpreadSheetSort, WholeRowsOfTheSharedRecordStayUnstored) {
    constexpr std::int64_t rows = 100000;
    SpreadSheet sheet = sized(rows, 1);
    // A shuffle of 0 to 99,999, every cell made before the heap is read.
    for (std::int64_t r = 0; r < rows; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r * 7919 % rows));
    sheet.editRow(1)->setSize(40);
    const std::size_t before = heapInUse();
    sheet.sort(SpreadRange::fromRows(1, rows), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}},
               UNDOPUSH_NONE);
    // A hundred thousand line records stored take over ten megabytes.
    EXPECT_LT(heapInUse(), before + 4 * 1024 * 1024);
    EXPECT_EQ(sheet.cellRef(7919, 0)->value(), Primitive::Integer(7919));
    EXPECT_EQ(sheet.row(7919)->size(), 40);
    EXPECT_EQ(sheet.row(1)->size(), 25);
    EXPECT_EQ(sheet.row(rows - 1)->size(), 25);
}

TEST(SpreadSheetInput, ClearingABlockKeepsWhatItIsAskedToAndRefusesAcrossAMerge) {
    SpreadSheet sheet = sized(5, 5);
    for (std::int64_t r = 0; r < 3; ++r) {
        sheet.cell(r, 0)->setValue(Primitive::Integer(r));
        sheet.cell(r, 0)->setComment(string_t(u"note"));
    }
    ASSERT_TRUE(sheet.merge(SpreadRange(1, 2, 2, 3)));
    EXPECT_FALSE(sheet.clearRange(0, 0, 0, 1, constants::MODIFY_ALL, {}, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
    EXPECT_TRUE(sheet.clearRange(0, 0, 2, 0, constants::MODIFY_VALUE, {SpreadIndex(2, 1)}, UNDOPUSH_RECORD));
    EXPECT_TRUE(sheet.cellRef(0, 0)->value().isVoid());
    EXPECT_EQ(sheet.cellRef(0, 0)->comment(), string_t(u"note"));
    EXPECT_EQ(sheet.cellRef(1, 0)->value(), Primitive::Integer(1));
    EXPECT_TRUE(sheet.clearRange(0, 0, 2, 2, constants::MODIFY_ALL, {}, UNDOPUSH_RECORD));
    EXPECT_TRUE(sheet.cellRef(1, 0)->comment().empty());
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(1, 2, 2, 3)) == sheet.getMerges().end());
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(1, 2, 2, 3)) != sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(1, 0)->value(), Primitive::Integer(1));
}

// --- copying and pasting

TEST(SpreadSheetPaste, TilingRepeatsASmallSourceOverTheTarget) {
    const SpreadSheet sheet = sized(10, 10);
    const SpreadSheet::TileInfo tiled = sheet.getPasteTileInfo(SpreadRange(1, 1, 1, 2), SpreadRange(3, 3, 7, 7), true);
    EXPECT_EQ(tiled.rowRepeat, 5);
    EXPECT_EQ(tiled.columnRepeat, 2);
    EXPECT_EQ(tiled.range, SpreadRange(3, 3, 7, 6));
    const SpreadSheet::TileInfo once = sheet.getPasteTileInfo(SpreadRange(1, 1, 1, 2), SpreadRange(3, 3, 7, 7), false);
    EXPECT_EQ(once.rowRepeat, 1);
    EXPECT_EQ(once.range, SpreadRange(3, 3, 3, 4));
}

TEST(SpreadSheetPaste, TheBufferNamesItsRangeAndThePasteGrowsToIt) {
    const SpreadSheet sheet = sized(10, 10);
    const QString buffer = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                          "<copybuffer><copyrange><range>B2:D4</range></copyrange><cells/></copybuffer>");
    const SpreadSheet::PasteRangeInfo grown = sheet.getPasteRangeInfo(SpreadRange(9, 1, 9, 1), buffer, true);
    EXPECT_EQ(grown.sourceRange, SpreadRange(2, 2, 4, 4));
    EXPECT_EQ(grown.pasteRange, SpreadRange(9, 1, 10, 3));
    EXPECT_FALSE(grown.wholeRows);
    EXPECT_EQ(sheet.getPasteRangeInfo(SpreadRange(1, 1, 1, 1), buffer, false).pasteRange, SpreadRange(1, 1, 1, 1));
    const SpreadSheet::PasteRangeInfo none = sheet.getPasteRangeInfo(SpreadRange(1, 1, 1, 1), QStringLiteral("not xml"), true);
    EXPECT_EQ(none.sourceRange, SpreadRange());
}

TEST(SpreadSheetPaste, LockedCellsAndMergesRefuseAPaste) {
    SpreadSheet sheet = sized(10, 10);
    sheet.cell(4, 4)->setLock(true);
    EXPECT_EQ(sheet.checkPasteRange(false, false, SpreadRange(4, 4, 6, 6), constants::MODIFY_ALL), 0);
    sheet.setProtect(true);
    EXPECT_EQ(sheet.checkPasteRange(false, false, SpreadRange(4, 4, 6, 6), constants::MODIFY_ALL), 1);
    EXPECT_EQ(sheet.checkPasteRange(false, false, SpreadRange(4, 4, 6, 6),
                                    constants::MODIFY_ALL | constants::MODIFY_ADVANCE),
              0);
    ASSERT_TRUE(sheet.merge(SpreadRange(1, 1, 2, 2)));
    EXPECT_EQ(sheet.checkPasteRange(false, false, SpreadRange(2, 2, 3, 3), constants::MODIFY_ALL), 11);
}

TEST(SpreadSheetPaste, ACopyOverlappingItsSourceAndItsUndoWithTheMergeItRemoved) {
    SpreadSheet sheet = sized(8, 4);
    for (std::int64_t r = 0; r < 3; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r + 1));
    ASSERT_TRUE(sheet.merge(SpreadRange(4, 2, 5, 2)));
    EXPECT_FALSE(sheet.copyRange(0, 0, 2, 0, 0, 0, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.copyRange(0, 0, 2, 1, 1, 0, UNDOPUSH_RECORD)); // the merge crosses the destination
    ASSERT_TRUE(sheet.copyRange(0, 0, 2, 0, 1, 0, UNDOPUSH_RECORD));
    EXPECT_EQ(column(sheet, 0, 4), (std::vector<Primitive>{Primitive::Integer(1), Primitive::Integer(1),
                                                           Primitive::Integer(2), Primitive::Integer(3)}));
    ASSERT_TRUE(sheet.copyRange(0, 0, 1, 1, 3, 0, UNDOPUSH_RECORD));
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(4, 2, 5, 2)) == sheet.getMerges().end());
    std::set<SpreadIndex> changed;
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed) & UNDOCHANGE_MERGES, UNDOCHANGE_MERGES);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(4, 2, 5, 2)) != sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(3, 0)->value(), Primitive::Integer(3));
    EXPECT_FALSE(sheet.copyRange(0, 0, 4, 1, 4, 1, UNDOPUSH_RECORD));
}

// --- moving and swapping

TEST(SpreadSheetMove, ABlockMovesWithItsMergesAndLeavesEmptyCells) {
    SpreadSheet sheet = sized(6, 3);
    for (std::int64_t r = 0; r < 4; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r));
    ASSERT_TRUE(sheet.merge(SpreadRange(3, 1, 4, 1)));
    EXPECT_FALSE(sheet.moveRange(0, 0, 0, 0, 0, 0, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.moveRange(1, 0, 2, 0, 0, 0, UNDOPUSH_RECORD)); // crosses the merge
    ASSERT_TRUE(sheet.moveRange(2, 0, 3, 0, 0, 0, UNDOPUSH_RECORD));
    EXPECT_EQ(column(sheet, 0, 4),
              (std::vector<Primitive>{Primitive::Integer(2), Primitive::Integer(3), Primitive(), Primitive()}));
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(1, 1, 2, 1)) != sheet.getMerges().end());
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(column(sheet, 0, 4), (std::vector<Primitive>{Primitive::Integer(0), Primitive::Integer(1),
                                                           Primitive::Integer(2), Primitive::Integer(3)}));
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(3, 1, 4, 1)) != sheet.getMerges().end());
    // Past the last row the moved cells are dropped.
    ASSERT_TRUE(sheet.unMerge(SpreadRange(3, 1, 4, 1)));
    ASSERT_TRUE(sheet.moveRange(0, 0, 2, 0, 4, 0, UNDOPUSH_NONE));
    EXPECT_EQ(column(sheet, 0, 6), (std::vector<Primitive>{Primitive(), Primitive(), Primitive(),
                                                           Primitive::Integer(3), Primitive::Integer(0),
                                                           Primitive::Integer(1)}));
}

TEST(SpreadSheetMove, OverlappingSwapsRotate) {
    SpreadSheet sheet = sized(3, 1);
    for (std::int64_t r = 0; r < 3; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r));
    ASSERT_TRUE(sheet.swapRange(0, 0, 1, 0, 1, 0, UNDOPUSH_RECORD));
    EXPECT_EQ(column(sheet, 0, 3), (std::vector<Primitive>{Primitive::Integer(2), Primitive::Integer(0),
                                                           Primitive::Integer(1)}));
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(column(sheet, 0, 3), (std::vector<Primitive>{Primitive::Integer(0), Primitive::Integer(1),
                                                           Primitive::Integer(2)}));
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_EQ(sheet.cellRef(0, 0)->value(), Primitive::Integer(2));
    ASSERT_TRUE(sheet.swapRange(0, 0, 0, 0, 2, 0, UNDOPUSH_NONE));
    EXPECT_EQ(column(sheet, 0, 3), (std::vector<Primitive>{Primitive::Integer(1), Primitive::Integer(0),
                                                           Primitive::Integer(2)}));
}

// --- undo

TEST(SpreadSheetUndo, ASortIsOneStepThatUndoAndRedoExchange) {
    SpreadSheet sheet = sized(3, 1);
    for (std::int64_t r = 0; r < 3; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(3 - r));
    sheet.setSelectedRanges(SpreadRangeArray(SpreadRange(1, 1, 3, 1)));
    sheet.sort(SpreadRange(1, 1, 3, 1), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}},
               UNDOPUSH_RECORD);
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().collectChangedCells(sheet, changed);
    EXPECT_EQ(changed, (std::set<SpreadIndex>{SpreadIndex(1, 1), SpreadIndex(3, 1)}));
    sheet.setSelectedRanges(SpreadRangeArray());
    changed.clear();
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed), UNDOCHANGE_CELLS | UNDOCHANGE_SELECTION);
    EXPECT_EQ(column(sheet, 0, 3), (std::vector<Primitive>{Primitive::Integer(3), Primitive::Integer(2),
                                                           Primitive::Integer(1)}));
    EXPECT_EQ(sheet.selectedRanges().size(), 1u);
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
    EXPECT_EQ(sheet.undoBuffer().redo(sheet, changed) & UNDOCHANGE_CELLS, UNDOCHANGE_CELLS);
    EXPECT_EQ(sheet.cellRef(0, 0)->value(), Primitive::Integer(1));
    // Recording after an undo drops what could have been redone.
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_TRUE(sheet.undoBuffer().canRedo());
    EXPECT_TRUE(sheet.undoBuffer().pushCellValue(UNDOPUSH_RECORD, sheet, 0, 0));
    EXPECT_FALSE(sheet.undoBuffer().canRedo());
    EXPECT_FALSE(sheet.undoBuffer().pushCellValue(UNDOPUSH_NONE, sheet, 0, 0));
    EXPECT_FALSE(sheet.undoBuffer().pushCellValue(UNDOPUSH_CLEAR, sheet, 0, 0));
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
}

// A record taken where there was no cell yet, undone after the sheet grew, empties the cell.
TEST(SpreadSheetUndo, UndoingARecordOfNoCellClearsTheCellItLandsOn) {
    SpreadSheet sheet = sized(2, 2);
    ASSERT_TRUE(sheet.undoBuffer().pushCellValue(UNDOPUSH_RECORD | UNDOPUSH_NOSELECTION, sheet, 3, 0));
    sheet.setMaxRows(5);
    sheet.cell(3, 0)->setFormula(string_t(u"=A1"));
    sheet.cell(3, 0)->setValue(Primitive::Integer(7));
    std::set<SpreadIndex> changed;
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed), UNDOCHANGE_CELLS);
    EXPECT_EQ(changed, std::set<SpreadIndex>{SpreadIndex(4, 1)});
    EXPECT_TRUE(sheet.cellRef(3, 0)->value().isVoid());
    EXPECT_FALSE(sheet.cellRef(3, 0)->isFormula());
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_EQ(sheet.cellRef(3, 0)->value(), Primitive::Integer(7));
    EXPECT_EQ(sheet.cellRef(3, 0)->formula(), string_t(u"=A1"));
}

TEST(SpreadSheetUndo, UndoingAWholeCellRecordRestoresARemovedMerge) {
    SpreadSheet sheet = sized(6, 6);
    ASSERT_TRUE(sheet.merge(SpreadRange(2, 2, 3, 3)));
    sheet.cell(1, 1)->setValue(Primitive::String(u"kept"));
    ASSERT_TRUE(sheet.undoBuffer().pushRangeAll(UNDOPUSH_RECORD, sheet, SpreadRange(1, 1, 4, 4)));
    ASSERT_TRUE(sheet.unMerge(SpreadRange(2, 2, 3, 3)));
    sheet.cell(1, 1)->setValue(Primitive::Integer(1));
    std::set<SpreadIndex> changed;
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed) & (UNDOCHANGE_CELLS | UNDOCHANGE_MERGES),
              UNDOCHANGE_CELLS | UNDOCHANGE_MERGES);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(2, 2, 3, 3)) != sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(1, 1)->value(), Primitive::String(u"kept"));
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(2, 2, 3, 3)) == sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(1, 1)->value(), Primitive::Integer(1));
}

TEST(SpreadSheetUndo, SizesAndTheSortIndicatorExchange) {
    SpreadSheet sheet = sized(3, 3);
    sheet.undoBuffer().pushRowHeight(UNDOPUSH_RECORD, sheet, 0, 2);
    sheet.undoBuffer().pushSortIndicator(UNDOPUSH_RECORD | UNDOPUSH_NOMARKER | UNDOPUSH_NOSELECTION, sheet);
    sheet.editRow(1)->setSize(40);
    sheet.setLastSortIndex(2);
    sheet.setLastSortOrder(constants::SORTORDER_DESCENDING);
    std::set<SpreadIndex> changed;
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed), UNDOCHANGE_ROWS | UNDOCHANGE_SORTINDICATOR | UNDOCHANGE_SELECTION);
    EXPECT_EQ(sheet.row(1)->size(), 25);
    EXPECT_EQ(sheet.lastSortIndex(), -1);
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_EQ(sheet.row(1)->size(), 40);
    EXPECT_EQ(sheet.lastSortOrder(), constants::SORTORDER_DESCENDING);
}

// --- auto fill

class SpreadSheetInActor : public UiScript {
protected:
    SpreadSheetInActor() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(12);
        sheet.setMaxColumns(4);
    }
    void fill(const SpreadRange& source, const SpreadRange& target, bool forceRepeat = false) {
        sheet.autoFill(context(), *context().rootObject(), source, target, forceRepeat, true, {}, UNDOPUSH_RECORD);
    }
    std::vector<Primitive> values(std::int64_t c, std::int64_t first, std::int64_t last) const {
        std::vector<Primitive> found;
        for (std::int64_t r = first; r <= last; ++r)
            found.push_back(sheet.cellRef(r, c)->value());
        return found;
    }

    SpreadSheet sheet;
};

struct SeriesCase {
    SpreadRange source;
    SpreadRange fill;
    std::int64_t first;
    std::int64_t last;
    std::vector<double> expected;
};

TEST_F(SpreadSheetInActor, NumbersContinueTheirSeriesInBothDirections) {
    const SeriesCase cases[] = {
        {SpreadRange(4, 1, 6, 1), SpreadRange(4, 1, 9, 1), 6, 8, {4, 5, 6}},
        {SpreadRange(4, 1, 6, 1), SpreadRange(1, 1, 6, 1), 0, 2, {-2, -1, 0}},
    };
    for (const SeriesCase& c : cases) {
        sheet.clear();
        sheet.setMaxRows(12);
        sheet.setMaxColumns(4);
        for (std::int64_t r = 3; r < 6; ++r)
            sheet.cell(r, 0)->setValue(Primitive::Integer(r - 2));
        ASSERT_TRUE(sheet.checkRangeAutoFillAvailable(c.source, c.fill).available);
        fill(c.source, c.fill);
        std::vector<Primitive> expected;
        for (const double v : c.expected)
            expected.push_back(Primitive::Number(v));
        EXPECT_EQ(values(0, c.first, c.last), expected);
    }
}

// A filled formula is re-based onto each cell it lands on, and linked there.
TEST_F(SpreadSheetInActor, AFilledFormulaShiftsItsRelativeReferences) {
    sheet.setFormula(0, 1, string_t(u"A1+$A$1"));
    fill(SpreadRange(1, 2, 1, 2), SpreadRange(1, 2, 3, 2));
    EXPECT_EQ(sheet.cellRef(1, 1)->formula(), string_t(u"A2+$A$1"));
    EXPECT_EQ(sheet.cellRef(2, 1)->formula(), string_t(u"A3+$A$1"));
    EXPECT_EQ(sheet.cellRef(2, 0)->affectTo(), std::set<SpreadIndex>{SpreadIndex(3, 2)});
    EXPECT_EQ(sheet.cellRef(0, 0)->affectTo(),
              (std::set<SpreadIndex>{SpreadIndex(1, 2), SpreadIndex(2, 2), SpreadIndex(3, 2)}));
}

TEST_F(SpreadSheetInActor, TextsRepeatAndAForcedRepeatRepeatsNumbers) {
    sheet.cell(0, 0)->setValue(Primitive::String(u"a"));
    sheet.cell(1, 0)->setValue(Primitive::String(u"b"));
    fill(SpreadRange(1, 1, 2, 1), SpreadRange(1, 1, 7, 1));
    const Primitive a = Primitive::String(u"a"), b = Primitive::String(u"b");
    EXPECT_EQ(values(0, 2, 6), (std::vector<Primitive>{a, b, a, b, a}));

    sheet.cell(0, 1)->setValue(Primitive::Integer(1));
    sheet.cell(1, 1)->setValue(Primitive::Integer(3));
    fill(SpreadRange(1, 2, 2, 2), SpreadRange(1, 2, 4, 2), true);
    EXPECT_EQ(values(1, 2, 3), (std::vector<Primitive>{Primitive::Integer(1), Primitive::Integer(3)}));
}

TEST_F(SpreadSheetInActor, RefusalsNameTheirReason) {
    const Reference::Local<SpreadStyleObject> box =
        SpreadStyleObject::createObject(context(), constants::CheckBox, symbol_t());
    box->style().setCellType(constants::CheckBox);
    sheet.cell(0, 0)->setStyle(SpreadStyleObject::CStrongRef(*context().rootObject(), box));
    EXPECT_EQ(sheet.checkRangeAutoFillAvailable(SpreadRange(1, 1, 2, 1), SpreadRange(1, 1, 5, 1)).error, 12);

    sheet.setProtect(true);
    sheet.cell(6, 1)->setLock(true);
    EXPECT_EQ(sheet.checkRangeAutoFillAvailable(SpreadRange(1, 2, 2, 2), SpreadRange(1, 2, 8, 2)).error, 1);
    ASSERT_TRUE(sheet.merge(SpreadRange(1, 3, 1, 4)));
    EXPECT_EQ(sheet.checkRangeAutoFillAvailable(SpreadRange(1, 3, 2, 4), SpreadRange(1, 3, 8, 4)).error, 11);
    EXPECT_TRUE(sheet.checkRangeAutoFillAvailable(SpreadRange(2, 3, 3, 4), SpreadRange(2, 3, 6, 4)).available);
}

TEST_F(SpreadSheetInActor, ALockedCellIsSkippedAndMergesRepeatWholeOnly) {
    sheet.cell(0, 0)->setValue(Primitive::String(u"x"));
    SpreadSheet::RowColumnCellIndices locked;
    locked.cells.insert(SpreadIndex(3, 1));
    sheet.autoFill(context(), *context().rootObject(), SpreadRange(1, 1, 1, 1), SpreadRange(1, 1, 4, 1), false, true,
                   locked, UNDOPUSH_NONE);
    EXPECT_TRUE(sheet.cellRef(2, 0)->value().isVoid());
    EXPECT_EQ(sheet.cellRef(3, 0)->value(), Primitive::String(u"x"));

    ASSERT_TRUE(sheet.merge(SpreadRange(1, 3, 2, 3)));
    fill(SpreadRange(1, 3, 2, 3), SpreadRange(1, 3, 5, 3));
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(3, 3, 4, 3)) != sheet.getMerges().end());
    EXPECT_EQ(std::distance(sheet.getMerges().begin(), sheet.getMerges().end()), 2);
}

struct HeaderSpanCase {
    bool rows; // the spans of the row header, else of the column header
    std::pair<std::int64_t, std::int64_t> span;
    SpreadRange source;
    SpreadRange fill;
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
};

// Filling whole lines forwards repeats the source's header spans as far as whole repetitions
// reach; a backward fill repeats none.
TEST_F(SpreadSheetInActor, WholeLinesRepeatTheirHeaderSpansForwards) {
    const HeaderSpanCase cases[] = {
        {true, {0, 1}, SpreadRange(1, 1, 2, 4), SpreadRange(1, 1, 6, 4), {{0, 1}, {2, 3}, {4, 5}}},
        {true, {0, 1}, SpreadRange(1, 1, 2, 4), SpreadRange(1, 1, 5, 4), {{0, 1}, {2, 3}}},
        {true, {1, 2}, SpreadRange(1, 1, 3, 4), SpreadRange(1, 1, 5, 4), {{1, 2}}},
        {true, {4, 5}, SpreadRange(5, 1, 6, 4), SpreadRange(1, 1, 6, 4), {{4, 5}}},
        {false, {0, 1}, SpreadRange(1, 1, 12, 2), SpreadRange(1, 1, 12, 4), {{0, 1}, {2, 3}}},
        {false, {0, 1}, SpreadRange(1, 1, 11, 2), SpreadRange(1, 1, 11, 4), {{0, 1}}},
    };
    for (const HeaderSpanCase& c : cases) {
        SCOPED_TRACE(c.fill.text().toStdString());
        sheet.clear();
        sheet.setMaxRows(12);
        sheet.setMaxColumns(4);
        SpreadHeaderMerge& spans = (c.rows ? sheet.rowHeader() : sheet.columnHeader()).merges();
        ASSERT_TRUE(spans.insert(c.span.first, c.span.second));
        fill(c.source, c.fill);
        std::vector<std::pair<std::int64_t, std::int64_t>> found;
        for (const SpreadHeaderMerge::MergeInfo& span : spans)
            found.emplace_back(span.first, span.last);
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(spans.getMergeCount(c.expected.back().first), 2);
    }
}

TEST_F(SpreadSheetInActor, TextIsTheValueThroughTheNumberFormat) {
    sheet.cell(1, 1)->setValue(Primitive::Number(1234.5));
    string_t text;
    EXPECT_TRUE(sheet.getCell(SpreadRange(2, 2, 3, 3), 0, 0, text, context()));
    EXPECT_EQ(text, string_t(u"1234.5"));
    const Reference::Local<SpreadStyleObject> format =
        SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    format->style().setNumberFormat(string_t(u"#,##0.00"));
    sheet.cell(1, 1)->setStyle(SpreadStyleObject::CStrongRef(*context().rootObject(), format));
    sheet.invalidateCellStyleCache(1, 1);
    EXPECT_EQ(sheet.text(1, 1, context()), string_t(u"1,234.50"));
    EXPECT_FALSE(sheet.getCell(SpreadRange(2, 2, 3, 3), 2, 0, text, context()));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(sheet.text(5, 1, context()).empty());
}

TEST_F(SpreadSheetInActor, AFillIsUndoneAsOneStep) {
    for (std::int64_t r = 0; r < 2; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(r + 1));
    fill(SpreadRange(1, 1, 2, 1), SpreadRange(1, 1, 5, 1));
    EXPECT_EQ(sheet.cellRef(4, 0)->value(), Primitive::Number(5));
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(changed, (std::set<SpreadIndex>{SpreadIndex(3, 1), SpreadIndex(4, 1), SpreadIndex(5, 1)}));
    EXPECT_TRUE(sheet.cellRef(4, 0)->value().isVoid());
    EXPECT_FALSE(sheet.cellRef(4, 0)->style());
}

} // namespace
} // namespace jex::test
