// Formulas on the sheet: setting one links it to the cells it refers to, the recalculation order
// with its circular-reference report, and how formulas and links follow when lines are inserted
// or deleted and blocks are moved, swapped, copied or sorted; the undo of line edits.

#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include "spread_sheet_support.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>

#include <utility>
#include <vector>

namespace jex::objects::spread {
namespace {

namespace test = jex::test;
using test::sized;

// A1 text of an address.
SpreadIndex at(const char16_t* address) { return SpreadIndex(string_t(address)); }

void put(SpreadSheet& sheet, const char16_t* address, const char16_t* formula) {
    sheet.setFormula(at(address), string_t(formula));
}

QString textAt(const SpreadSheet& sheet, const char16_t* address) {
    return sheet.cellRef(at(address))->formula().q_str();
}

std::set<SpreadIndex> affectToOf(const SpreadSheet& sheet, const char16_t* address) {
    return sheet.cellRef(at(address))->affectTo();
}

using Order = std::vector<std::pair<SpreadIndex, SpreadSheet::UpdateDependencyCallbackStatus>>;

Order orderFrom(const SpreadSheet& sheet, const std::set<SpreadIndex>& cells) {
    Order order;
    sheet.updateDependency(cells, [&order](const SpreadIndex& i, SpreadSheet::UpdateDependencyCallbackStatus s) {
        order.emplace_back(i, s);
    });
    return order;
}

// Every formula's referred cells list it, and every listed cell is a formula referring there.
void expectLinksSound(const SpreadSheet& sheet) {
    for (std::int64_t r = 0; r < sheet.maxRows(); ++r) {
        for (std::int64_t c = 0; c < sheet.maxColumns(); ++c) {
            if (!sheet.isMaterialised(r, c))
                continue;
            const SpreadIndex self(r + 1, c + 1);
            for (const SpreadRange& reference : sheet.cellRef(r, c)->referRanges()) {
                const SpreadRange area = reference.isIndex() ? SpreadRange(reference.row1(), reference.column1(),
                                                                           reference.row1(), reference.column1())
                                                             : reference;
                // 0 on both sides: every row (a whole column) or every column (a whole row).
                const bool allRows = area.row1() == 0 && area.row2() == 0;
                const bool allColumns = area.column1() == 0 && area.column2() == 0;
                const std::int64_t lastRow = allRows ? sheet.maxRows() : std::min(area.row2(), sheet.maxRows());
                const std::int64_t lastColumn =
                    allColumns ? sheet.maxColumns() : std::min(area.column2(), sheet.maxColumns());
                for (std::int64_t rr = allRows ? 1 : area.row1(); rr <= lastRow; ++rr) {
                    for (std::int64_t cc = allColumns ? 1 : area.column1(); cc <= lastColumn; ++cc)
                        EXPECT_TRUE(sheet.cellRef(rr - 1, cc - 1)->affectTo().count(self))
                            << self.text().toStdString() << " not listed at " << SpreadIndex(rr, cc).text().toStdString();
                }
            }
            for (const SpreadIndex& dependent : sheet.cellRef(r, c)->affectTo()) {
                const SpreadCell* formula = sheet.cellRef(dependent);
                ASSERT_NE(formula, nullptr) << dependent.text().toStdString();
                EXPECT_FALSE(formula->referRanges().empty())
                    << self.text().toStdString() << " lists " << dependent.text().toStdString();
            }
        }
    }
}

// --- setting formulas

TEST(SpreadSheetFormula, SettingOneStoresItsTextAndScriptAndLinksTheCellsItRefersTo) {
    SpreadSheet sheet = sized(5, 5);
    EXPECT_TRUE(sheet.setFormula(0, 0, string_t(u"=SUM(B1:B3)+C1")));
    const SpreadCell* a1 = sheet.cellRef(0, 0);
    EXPECT_EQ(a1->formula(), string_t(u"SUM(B1:B3)+C1"));
    EXPECT_TRUE(a1->script(SpreadReferenceFunctions::builtIn()).q_str().endsWith(u';'));
    EXPECT_EQ(a1->referRanges().size(), 2u);
    for (const char16_t* referred : {u"B1", u"B2", u"B3", u"C1"}) {
        EXPECT_TRUE(sheet.isMaterialised(at(referred).row() - 1, at(referred).column() - 1));
        EXPECT_EQ(affectToOf(sheet, referred), std::set<SpreadIndex>{at(u"A1")});
    }
    // The same formula, with or without its "=", is no change; the other notation is one.
    EXPECT_FALSE(sheet.setFormula(0, 0, string_t(u"SUM(B1:B3) + C1")));
    EXPECT_FALSE(sheet.setFormula(0, 0, string_t(u"=SUM(B1:B3) + C1")));
    sheet.setReferenceStyle(constants::REFERENCESTYLE_R1C1);
    EXPECT_TRUE(sheet.setFormula(0, 0, string_t(u"SUM(RC[1]:R[2]C[1])+RC[2]")));
    EXPECT_EQ(a1->formula(), string_t(u"SUM(RC[1]:R[2]C[1])+RC[2]"));
    EXPECT_TRUE(a1->isFormulaR1C1());
    EXPECT_EQ(affectToOf(sheet, u"B2"), std::set<SpreadIndex>{at(u"A1")});
    expectLinksSound(sheet);
}

TEST(SpreadSheetFormula, ClearingOneUnlinksItAndAnInvalidOneKeepsOnlyItsText) {
    SpreadSheet sheet = sized(5, 5);
    put(sheet, u"A1", u"B1*2");
    EXPECT_TRUE(sheet.setFormula(0, 0, string_t()));
    EXPECT_TRUE(sheet.cellRef(0, 0)->formula().empty());
    EXPECT_TRUE(sheet.cellRef(0, 0)->script(SpreadReferenceFunctions::builtIn()).empty());
    EXPECT_TRUE(sheet.cellRef(0, 0)->referRanges().empty());
    EXPECT_TRUE(affectToOf(sheet, u"B1").empty());
    EXPECT_FALSE(sheet.setFormula(0, 0, string_t()));

    int called = 0;
    EXPECT_TRUE(sheet.setFormula(1, 0, string_t(u"=SUM(1,"), [&called] { ++called; }));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sheet.cellRef(1, 0)->formula(), string_t(u"SUM(1,"));
    EXPECT_TRUE(sheet.cellRef(1, 0)->script(SpreadReferenceFunctions::builtIn()).empty());
    EXPECT_TRUE(sheet.cellRef(1, 0)->referRanges().empty());
    // Cleared, then a row inserted above: still no formula.
    std::set<SpreadIndex> scratch;
    ASSERT_TRUE(sheet.insertRows(0, 1, scratch, UNDOPUSH_NONE));
    EXPECT_TRUE(sheet.cellRef(1, 0)->formula().empty());
    EXPECT_TRUE(sheet.cellRef(1, 0)->script(SpreadReferenceFunctions::builtIn()).empty());
}

// --- recalculation order

TEST(SpreadSheetFormula, TheOrderPutsEveryCellBeforeTheFormulasThatReferToIt) {
    SpreadSheet sheet = sized(5, 5);
    put(sheet, u"B1", u"A1+1");
    put(sheet, u"C1", u"B1+1");
    const auto calc = SpreadSheet::Calculate;
    const Order chain{{at(u"A1"), calc}, {at(u"B1"), calc}, {at(u"C1"), calc}};
    EXPECT_EQ(orderFrom(sheet, {at(u"A1")}), chain);
    EXPECT_EQ(orderFrom(sheet, {at(u"A1"), at(u"B1")}), chain);
    EXPECT_EQ(orderFrom(sheet, {at(u"A2"), at(u"A3")}), (Order{{at(u"A3"), calc}, {at(u"A2"), calc}}));
    EXPECT_TRUE(orderFrom(sheet, {}).empty());
    // A diamond: D1 after both of its inputs.
    put(sheet, u"B2", u"A1*2");
    put(sheet, u"D1", u"C1+B2");
    const Order diamond = orderFrom(sheet, {at(u"A1")});
    ASSERT_EQ(diamond.size(), 5u);
    EXPECT_EQ(diamond.front().first, at(u"A1"));
    EXPECT_EQ(diamond.back().first, at(u"D1"));
}

// A circle is reported once, by the cell where the walk closed it; then its cells come in
// circle and every other cell in order, a reader of the circle after it.
TEST(SpreadSheetFormula, ACircleIsReportedOnceAndTheOtherCellsAreCalculated) {
    SpreadSheet sheet = sized(5, 5);
    put(sheet, u"A1", u"B1");
    put(sheet, u"B1", u"A1");
    put(sheet, u"C1", u"B1*2");
    put(sheet, u"A5", u"A4+1");
    const auto calc = SpreadSheet::Calculate;
    const auto in = SpreadSheet::InCircle;
    const Order order = orderFrom(sheet, {at(u"A1"), at(u"A4")});
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0].second, SpreadSheet::CircularReference);
    EXPECT_TRUE(order[0].first == at(u"A1") || order[0].first == at(u"B1"));
    EXPECT_EQ(Order(order.begin() + 1, order.end()),
              (Order{{at(u"A4"), calc}, {at(u"A5"), calc}, {at(u"A1"), in}, {at(u"B1"), in}, {at(u"C1"), calc}}));
    // A cell referring to itself is a circle too.
    put(sheet, u"C3", u"C3+1");
    EXPECT_EQ(orderFrom(sheet, {at(u"C3")}),
              (Order{{at(u"C3"), SpreadSheet::CircularReference}, {at(u"C3"), in}}));
    // Two circles that one cell joins are one; a cell on no circle between circles is not in one.
    SpreadSheet two = sized(5, 5);
    put(two, u"A1", u"B1");
    put(two, u"B1", u"A1+C1");
    put(two, u"C1", u"B1+D1");
    put(two, u"D1", u"E1");
    put(two, u"E1", u"D1");
    put(two, u"A2", u"D1");
    const Order joined = orderFrom(two, {at(u"E1")});
    std::set<SpreadIndex> circled;
    for (std::size_t i = 1; i < joined.size(); ++i)
        if (joined[i].second == in)
            circled.insert(joined[i].first);
    EXPECT_EQ(circled, (std::set<SpreadIndex>{at(u"A1"), at(u"B1"), at(u"C1"), at(u"D1"), at(u"E1")}));
    EXPECT_NE(std::find(joined.begin() + 1, joined.end(),
                        std::pair<SpreadIndex, SpreadSheet::UpdateDependencyCallbackStatus>{at(u"A2"), calc}),
              joined.end());
    EXPECT_EQ(joined.size(), 7u);
}

// A running total down 100,000 rows: the walk keeps its own stack.
TEST(SpreadSheetFormula, ALongChainIsOrderedWithoutExhaustingTheStack) {
    const std::int64_t rows = 100000;
    SpreadSheet sheet = sized(rows, 2);
    sheet.setFormula(0, 1, string_t(u"A1"));
    for (std::int64_t r = 1; r < rows; ++r)
        sheet.setFormula(r, 1, string_t(u"B") + string_t(QString::number(r)) + string_t(u"+A") +
                                   string_t(QString::number(r + 1)));
    const Order order = orderFrom(sheet, {at(u"A1")});
    ASSERT_EQ(order.size(), std::size_t(rows + 1));
    EXPECT_EQ(order[1].first, at(u"B1"));
    EXPECT_EQ(order.back().first, SpreadIndex(rows, 2));
    // Closing the chain into a circle.
    sheet.setFormula(0, 1, string_t(u"A1+B100000"));
    const Order circle = orderFrom(sheet, {at(u"A1")});
    ASSERT_EQ(circle.size(), std::size_t(rows + 2));
    EXPECT_EQ(circle[0].second, SpreadSheet::CircularReference);
    EXPECT_EQ(circle[1], (std::pair<SpreadIndex, SpreadSheet::UpdateDependencyCallbackStatus>{at(u"A1"),
                                                                                            SpreadSheet::Calculate}));
    EXPECT_TRUE(std::all_of(circle.begin() + 2, circle.end(),
                            [](const auto& step) { return step.second == SpreadSheet::InCircle; }));

    // Inserting a row at the top re-bases every formula.
    sheet.setFormula(0, 1, string_t(u"A1"));
    std::set<SpreadIndex> scratch;
    ASSERT_TRUE(sheet.insertRows(0, 1, scratch, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.cellRef(rows, 1)->formula(), string_t(u"B100000+A100001"));
    EXPECT_EQ(orderFrom(sheet, {at(u"A2")}).size(), std::size_t(rows + 1));
}

// --- inserting and deleting lines

// One formula, one edit of the sheet, and where the formula ends up with which text. The same
// table runs through LibreOffice Calc below.
struct EditCase {
    const char* what;
    const char* edit; // insertRows, deleteRows, insertColumns, deleteColumns, or copy to movedTo
    std::int64_t first;
    std::int64_t count;
    const char16_t* cell;
    const char16_t* formula;
    const char16_t* movedTo;
    const char16_t* expected;
    // Where Calc writes the same result otherwise: it keeps the row of a reference that lost
    // its column ("#REF!1"), where this system writes the lost reference as "#REF!" whole, and
    // writes names in upper case and a number without its exponent, where this system keeps the
    // text as written (both keep its blanks).
    const char* calcWrites = nullptr;
};

const std::vector<EditCase>& editCases() {
    static const std::vector<EditCase> cases = {
        {"two rows at the top", "insertRows", 0, 2, u"B4", u"A1+1", u"B6", u"A3+1"},
        {"two rows at the top, a range", "insertRows", 0, 2, u"C20", u"SUM(A1:A10)", u"C22", u"SUM(A3:A12)"},
        {"rows 5-8 deleted, a range", "deleteRows", 4, 4, u"C20", u"SUM(A6:A10)", u"C16", u"SUM(A5:A6)"},
        {"rows 5-8 deleted", "deleteRows", 4, 4, u"C20", u"A10", u"C16", u"A6"},
        {"rows 5-6 deleted, the surviving rows", "deleteRows", 4, 2, u"C20", u"SUM(A6:A10)", u"C18", u"SUM(A5:A8)"},
        {"rows 5-8 deleted, a range ending inside", "deleteRows", 4, 4, u"C20", u"SUM(A3:A6)", u"C16", u"SUM(A3:A4)"},
        {"rows 5-8 deleted, the whole range", "deleteRows", 4, 4, u"C20", u"SUM(A5:A8)", u"C16", u"SUM(#REF!)",
         "=SUM(A#REF!:A#REF!)"},
        {"columns C:D deleted, a range", "deleteColumns", 2, 2, u"A5", u"SUM(E1:G1)", u"A5", u"SUM(C1:E1)"},
        {"columns C:D deleted", "deleteColumns", 2, 2, u"A5", u"C1", u"A5", u"#REF!", "=#REF!1"},
        {"columns C:D deleted, a spanning range", "deleteColumns", 2, 2, u"A5", u"SUM(A1:F1)", u"A5", u"SUM(A1:D1)"},
        {"two columns before C", "insertColumns", 2, 2, u"A5", u"SUM(A1:D1)+C1", u"A5", u"SUM(A1:F1)+E1"},
        {"one row before row 5", "insertRows", 4, 1, u"C20", u"SUM(A1:A10)", u"C21", u"SUM(A1:A11)"},
        {"one row before row 1", "insertRows", 0, 1, u"C20", u"SUM(A1:A10)", u"C21", u"SUM(A2:A11)"},
        {"one row before row 11", "insertRows", 10, 1, u"C20", u"SUM(A1:A10)", u"C21", u"SUM(A1:A10)"},
        {"a row below the formula", "insertRows", 25, 1, u"C20", u"SUM(A1:A30)", u"C20", u"SUM(A1:A31)"},
        {"absolute parts move too", "insertRows", 0, 1, u"C20", u"$A$1+A$2", u"C21", u"$A$2+A$3"},
        {"a whole column", "insertRows", 0, 3, u"C20", u"SUM(A:A)", u"C23", u"SUM(A:A)"},
        // What names no moved cell keeps its text as written, blanks and all.
        {"rows after all it names", "insertRows", 30, 2, u"C20", u"A1+B1*2-5%", u"C20", u"A1+B1*2-5%"},
        {"a row between it and what it names", "insertRows", 10, 1, u"C20", u"SUM(A1:B3)*2-5%", u"C21",
         u"SUM(A1:B3)*2-5%"},
        {"columns after all it names", "insertColumns", 5, 1, u"C20", u"$A$1&B2", u"C20", u"$A$1&B2"},
        // What moves changes its references alone: the rest keeps its blanks, cases and numbers.
        {"blanks, a percent and a lower-case name", "insertRows", 0, 1, u"C20", u"B2  *  -5%+sum( B2 : B3 )",
         u"C21", u"B3  *  -5%+sum( B3 : B4 )", "=B3  *  -5%+SUM( B3 : B4 )"},
        {"a number written with an exponent", "insertColumns", 0, 1, u"C20", u"a1 + 1E3", u"D20", u"B1 + 1E3",
         "=B1 + 1000"},
        {"a copy one row down", "copy", 0, 0, u"C3", u"A1+$B$1", u"C4", u"A2+$B$1"},
        {"a copy up and left", "copy", 0, 0, u"C3", u"B2*$A2", u"B2", u"A1*$A1"},
    };
    return cases;
}

bool applyEdit(SpreadSheet& sheet, const EditCase& c) {
    std::set<SpreadIndex> dependents;
    const std::string edit = c.edit;
    if (edit == "insertRows")
        return sheet.insertRows(c.first, c.count, dependents, UNDOPUSH_NONE);
    if (edit == "deleteRows")
        return sheet.deleteRows(c.first, c.count, dependents, UNDOPUSH_NONE);
    if (edit == "insertColumns")
        return sheet.insertColumns(c.first, c.count, dependents, UNDOPUSH_NONE);
    if (edit == "deleteColumns")
        return sheet.deleteColumns(c.first, c.count, dependents, UNDOPUSH_NONE);
    const SpreadIndex from = at(c.cell), to = at(c.movedTo);
    return sheet.copyRange(from.row() - 1, from.column() - 1, from.row() - 1, from.column() - 1, to.row() - 1,
                           to.column() - 1, UNDOPUSH_NONE);
}

TEST(SpreadSheetLines, FormulasFollowInsertedAndDeletedLinesAndCopies) {
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.what);
        SpreadSheet sheet = sized(40, 10);
        put(sheet, c.cell, c.formula);
        ASSERT_TRUE(applyEdit(sheet, c));
        EXPECT_EQ(textAt(sheet, c.movedTo), QString::fromUtf16(c.expected));
        expectLinksSound(sheet);
    }
}

// The formula cells of a sheet (0-based), row by row.
std::vector<std::pair<std::int64_t, std::int64_t>> formulaCells(const SpreadSheet& sheet) {
    std::vector<std::pair<std::int64_t, std::int64_t>> cells;
    sheet.eachMadeCell([&](const SpreadIndex& i) {
        if (sheet.cellRef(i)->parsedFormula())
            cells.emplace_back(i.row() - 1, i.column() - 1);
    });
    return cells;
}

// A block of copies of each table formula shares one parsed tree; after the line edit every
// copy reads, refers and translates as the same formula alone on a sheet would.
TEST(SpreadSheetLines, FormulasSharingATreeFollowLineEditsAsEachAlone) {
    for (const EditCase& c : editCases()) {
        if (std::string(c.edit) == "copy")
            continue;
        SCOPED_TRACE(c.what);
        SpreadSheet sheet = sized(40, 10);
        put(sheet, c.cell, c.formula);
        const SpreadIndex origin = at(c.cell);
        const std::int64_t top = origin.row() - 1, left = origin.column() - 1;
        // Copies below and to the right, up to three rows and two columns.
        for (std::int64_t r = top; r < std::min<std::int64_t>(top + 3, 40); ++r)
            for (std::int64_t cl = left; cl < std::min<std::int64_t>(left + 2, 10); ++cl)
                if (r != top || cl != left) {
                    ASSERT_TRUE(sheet.copyRange(top, left, top, left, r, cl, UNDOPUSH_NONE));
                }
        std::vector<std::pair<std::int64_t, QString>> alone;
        std::set<const SpreadSharedFormula*> trees;
        for (const auto& [r, cl] : formulaCells(sheet)) {
            alone.emplace_back(r * 10 + cl, sheet.cellRef(r, cl)->formula().q_str());
            trees.insert(sheet.cellRef(r, cl)->parsedFormula()->shared.get());
        }
        EXPECT_EQ(trees.size(), 1u) << "copies of one formula share one tree";
        EXPECT_NE(*trees.begin(), nullptr);
        ASSERT_TRUE(applyEdit(sheet, c));
        expectLinksSound(sheet);
        const SpreadReferenceFunctions& functions = SpreadReferenceFunctions::builtIn();
        for (const auto& [position, text] : alone) {
            SpreadSheet single = sized(40, 10);
            single.setFormula(position / 10, position % 10, string_t(text));
            ASSERT_TRUE(applyEdit(single, c));
            for (const auto& [r, cl] : formulaCells(single)) {
                SCOPED_TRACE(text.toStdString() + " now at " + std::to_string(r + 1) + "," + std::to_string(cl + 1));
                const SpreadCell* expected = single.cellRef(r, cl);
                const SpreadCell* shared = sheet.cellRef(r, cl);
                ASSERT_TRUE(shared->parsedFormula());
                EXPECT_EQ(shared->formula(), expected->formula());
                EXPECT_EQ(shared->parsedFormula()->toR1C1Text(), expected->parsedFormula()->toR1C1Text());
                EXPECT_EQ(shared->referRanges(), expected->referRanges());
                EXPECT_EQ(shared->script(functions), expected->script(functions));
            }
        }
    }
}

// A column filled with one formula holds one tree while edits move the whole column with its
// references; an edit that changes what they read gives them another, again shared.
TEST(SpreadSheetLines, AFilledColumnKeepsOneSharedTree) {
    SpreadSheet sheet = sized(200, 6);
    for (std::int64_t r = 0; r < 50; ++r)
        sheet.setFormula(r, 1, string_t(QStringLiteral("A%1*2+$D$1").arg(r + 1)));
    sheet.setFormula(0, 2, string_t(u"A1*3"));
    const auto treesOfColumn = [&sheet](std::int64_t first) {
        std::set<const SpreadSharedFormula*> trees;
        for (std::int64_t r = first; r < first + 50; ++r)
            trees.insert(sheet.cellRef(r, 1)->parsedFormula()->shared.get());
        return trees;
    };
    const std::set<const SpreadSharedFormula*> filled = treesOfColumn(0);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_NE(*filled.begin(), nullptr);
    EXPECT_NE(sheet.cellRef(0, 2)->parsedFormula()->shared.get(), *filled.begin()) << "another text, another tree";
    // One script text for the column: the compiled unit is found by it without hashing.
    const SpreadReferenceFunctions& functions = SpreadReferenceFunctions::builtIn();
    EXPECT_EQ(sheet.cellRef(0, 1)->script(functions).q_str().constData(),
              sheet.cellRef(49, 1)->script(functions).q_str().constData());
    std::set<SpreadIndex> dependents;
    // Rows 10 and 11 apart: each formula moves with its A cell, $D$1 stays above.
    ASSERT_TRUE(sheet.insertRows(10, 2, dependents, UNDOPUSH_NONE));
    std::set<const SpreadSharedFormula*> moved;
    for (std::int64_t r = 0; r < 52; ++r)
        if (r != 10 && r != 11)
            moved.insert(sheet.cellRef(r, 1)->parsedFormula()->shared.get());
    EXPECT_EQ(moved, filled);
    EXPECT_EQ(sheet.cellRef(12, 1)->formula().q_str(), QStringLiteral("A13*2+$D$1"));
    // One row at the top moves $D$1 too: every formula reads $D$2 now, from one new tree.
    ASSERT_TRUE(sheet.insertRows(0, 1, dependents, UNDOPUSH_NONE));
    std::set<const SpreadSharedFormula*> again;
    for (std::int64_t r = 1; r < 53; ++r)
        if (r != 11 && r != 12)
            again.insert(sheet.cellRef(r, 1)->parsedFormula()->shared.get());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(*again.begin(), *filled.begin());
    EXPECT_EQ(sheet.cellRef(1, 1)->formula().q_str(), QStringLiteral("A2*2+$D$2"));
    EXPECT_EQ(sheet.cellRef(52, 1)->formula().q_str(), QStringLiteral("A53*2+$D$2"));
}

// Calc over its Python bridge: each formula is entered, the same edit made, and the formula
// read back where it landed. Started headless with a profile of its own on a free port of
// 127.0.0.1, and stopped at the end.
TEST(SpreadSheetLines, CalcAgreesWithTheEditTable) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the edits are not checked against Calc";
    QProcess probe;
    if (test::runProgram(probe, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import uno")})
            .code != 0)
        GTEST_SKIP() << "python3-uno is not installed: the edits are not checked against Calc";
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("cases.txt")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    for (const EditCase& c : editCases()) {
        table.write(QStringList{QString::fromLatin1(c.edit), QString::number(c.first), QString::number(c.count),
                                QString::fromUtf16(c.cell), QString::fromUtf16(c.formula),
                                QString::fromUtf16(c.movedTo)}
                        .join(u'\t')
                        .toUtf8() +
                    '\n');
    }
    table.close();
    const QString script = QStringLiteral(R"(
import socket, subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue
profile, cases = sys.argv[1], sys.argv[2]
hidden = PropertyValue()
hidden.Name, hidden.Value = 'Hidden', True
s = socket.socket(); s.bind(('127.0.0.1', 0)); port = s.getsockname()[1]; s.close()
office = subprocess.Popen(['soffice', '-env:UserInstallation=file://' + profile, '--headless', '--invisible',
                           '--norestore', '--nologo', '--accept=socket,host=127.0.0.1,port=%d;urp;' % port],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
desktop = None
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
    # A fresh profile makes the office restart once while it starts: try until a document opens.
    document = None
    for attempt in range(300):
        try:
            context = resolver.resolve('uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext' % port)
            desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', context)
            document = desktop.loadComponentFromURL('private:factory/scalc', '_blank', 0, (hidden,))
            break
        except Exception:
            time.sleep(0.1)
    sheet = document.Sheets.getByIndex(0)
    for line in open(cases, encoding='utf-8'):
        edit, first, count, cell, formula, landed = line.rstrip('\n').split('\t')
        first, count = int(first), int(count)
        sheet.clearContents(1023)
        sheet.getCellRangeByName(cell).Formula = '=' + formula
        if edit == 'insertRows': sheet.Rows.insertByIndex(first, count)
        elif edit == 'deleteRows': sheet.Rows.removeByIndex(first, count)
        elif edit == 'insertColumns': sheet.Columns.insertByIndex(first, count)
        elif edit == 'deleteColumns': sheet.Columns.removeByIndex(first, count)
        else: sheet.copyRange(sheet.getCellRangeByName(landed).CellAddress, sheet.getCellRangeByName(cell).RangeAddress)
        print(sheet.getCellRangeByName(landed).Formula, flush=True)
    document.close(True)
finally:
    try:
        if desktop is not None:
            desktop.terminate()
    except Exception:
        pass
    try:
        office.wait(timeout=20)
    except subprocess.TimeoutExpired:
        office.kill()
)");
    QProcess process;
    const test::ProgramRun run =
        test::runProgram(process, QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"), script, folder.filePath(QStringLiteral("profile")), table.fileName()},
                         std::chrono::minutes(2));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList shown = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), int(editCases().size())) << run.out.toStdString();
    for (std::size_t i = 0; i < editCases().size(); ++i) {
        const EditCase& c = editCases()[i];
        SCOPED_TRACE(c.what);
        QString ours = QString::fromUtf16(c.expected);
        ours.remove(u' ');
        EXPECT_EQ(shown[int(i)].toStdString(), c.calcWrites ? std::string(c.calcWrites) : (u'=' + ours).toStdString());
    }
}

TEST(SpreadSheetLines, ADeletionReportsTheFormulasThatReferredToMovedOrDeletedCells) {
    SpreadSheet sheet = sized(20, 3);
    put(sheet, u"A10", u"A4");
    put(sheet, u"A11", u"A9");
    put(sheet, u"B1", u"A9");
    put(sheet, u"C1", u"A1");
    std::set<SpreadIndex> dependents;
    ASSERT_TRUE(sheet.deleteRows(3, 2, dependents, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.maxRows(), 18);
    EXPECT_EQ(textAt(sheet, u"A8"), QStringLiteral("#REF!"));
    EXPECT_EQ(textAt(sheet, u"A9"), QStringLiteral("A7"));
    EXPECT_EQ(textAt(sheet, u"B1"), QStringLiteral("A7"));
    EXPECT_EQ(textAt(sheet, u"C1"), QStringLiteral("A1"));
    EXPECT_EQ(dependents, (std::set<SpreadIndex>{at(u"B1"), at(u"A8"), at(u"A9")}));
    EXPECT_EQ(affectToOf(sheet, u"A7"), (std::set<SpreadIndex>{at(u"B1"), at(u"A9")}));
    expectLinksSound(sheet);
}

TEST(SpreadSheetLines, BoundsSizesLinesAndLocks) {
    SpreadSheet sheet = sized(10, 4);
    std::set<SpreadIndex> scratch;
    EXPECT_FALSE(sheet.insertRows(-1, 1, scratch, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.insertRows(0, 0, scratch, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.deleteColumns(0, -1, scratch, UNDOPUSH_RECORD));
    EXPECT_FALSE(sheet.insertRows(0, SpreadSheet::MAX_ROWS, scratch, UNDOPUSH_RECORD));
    EXPECT_EQ(sheet.maxRows(), 10);
    EXPECT_FALSE(sheet.undoBuffer().canUndo());

    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    sheet.editRow(0)->setSize(40);
    ASSERT_TRUE(sheet.insertRows(0, 2, scratch, UNDOPUSH_RECORD));
    EXPECT_EQ(sheet.maxRows(), 12);
    EXPECT_EQ(sheet.row(0)->size(), sheet.defaultRowHeight());
    EXPECT_EQ(sheet.row(2)->size(), 40);
    EXPECT_EQ(sheet.cellRef(2, 0)->value(), Primitive::Integer(1));
    EXPECT_TRUE(sheet.cellRef(0, 0)->isEmpty());

    // At or past the end: the sheet only grows, with nothing recorded and no formula changed.
    sheet.undoBuffer().clear();
    put(sheet, u"A1", u"A30");
    ASSERT_TRUE(sheet.insertRows(12, 3, scratch, UNDOPUSH_RECORD));
    EXPECT_EQ(sheet.maxRows(), 15);
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
    EXPECT_EQ(textAt(sheet, u"A1"), QStringLiteral("A30"));
    ASSERT_TRUE(sheet.deleteRows(14, 1, scratch, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.maxRows(), 14);
    ASSERT_TRUE(sheet.deleteRows(20, 2, scratch, UNDOPUSH_RECORD));
    EXPECT_EQ(sheet.maxRows(), 14);
    EXPECT_TRUE(sheet.undoBuffer().canUndo());

    // A new column's cells take the lock default of their row.
    SpreadSheet locks = sized(3, 3);
    locks.editRow(1)->setDefaultLockValue(true);
    locks.cell(1, 2)->setValue(Primitive::Integer(5));
    locks.cell(0, 2)->setValue(Primitive::Integer(6));
    ASSERT_TRUE(locks.insertColumns(1, 1, scratch, UNDOPUSH_NONE));
    EXPECT_TRUE(locks.cellRef(1, 1)->lock());
    EXPECT_FALSE(locks.cellRef(0, 1)->lock());
    EXPECT_EQ(locks.cellRef(1, 3)->value(), Primitive::Integer(5));
}

// Cutting the sheet down deletes its last lines: references to them are lost, not left pointing
// past the end with links from cells that are gone.
TEST(SpreadSheetLines, ShrinkingTheSheetDeletesItsLastLines) {
    SpreadSheet sheet = sized(10, 5);
    put(sheet, u"A1", u"A9+B2");
    put(sheet, u"B2", u"E1");
    put(sheet, u"C1", u"A10");
    sheet.setMaxRows(8);
    sheet.setMaxColumns(4);
    EXPECT_EQ(textAt(sheet, u"A1"), QStringLiteral("#REF! + B2"));
    EXPECT_EQ(textAt(sheet, u"B2"), QStringLiteral("#REF!"));
    EXPECT_EQ(orderFrom(sheet, {at(u"B2")}), (Order{{at(u"B2"), SpreadSheet::Calculate}, {at(u"A1"), SpreadSheet::Calculate}}));
    expectLinksSound(sheet);
}

TEST(SpreadSheetLines, MergesAndHeaderSpansFollow) {
    struct Case { std::int64_t first; SpreadRange expected; };
    const Case cases[] = {{3, SpreadRange(3, 1, 7, 2)}, {2, SpreadRange(5, 1, 7, 2)}, {6, SpreadRange(3, 1, 5, 2)}};
    for (const Case& c : cases) {
        SpreadSheet sheet = sized(10, 4);
        ASSERT_TRUE(sheet.merge(SpreadRange(3, 1, 5, 2)));
        std::set<SpreadIndex> scratch;
        ASSERT_TRUE(sheet.insertRows(c.first, 2, scratch, UNDOPUSH_NONE));
        ASSERT_EQ(std::distance(sheet.getMerges().begin(), sheet.getMerges().end()), 1);
        EXPECT_EQ(*sheet.getMerges().begin(), c.expected) << c.first;
    }
    SpreadSheet sheet = sized(4, 6);
    ASSERT_TRUE(sheet.merge(SpreadRange(1, 3, 2, 4)));
    ASSERT_TRUE(sheet.merge(SpreadRange(3, 1, 3, 2)));
    std::set<SpreadIndex> scratch;
    ASSERT_TRUE(sheet.deleteColumns(1, 3, scratch, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.getMerges().begin(), sheet.getMerges().end());
}

std::vector<QString> snapshot(const SpreadSheet& sheet) {
    std::vector<QString> out;
    out.push_back(QString::number(sheet.maxRows()) + u'x' + QString::number(sheet.maxColumns()));
    for (std::int64_t r = 0; r < sheet.maxRows(); ++r) {
        out.push_back(QStringLiteral("h") + QString::number(sheet.row(r)->size()));
        for (std::int64_t c = 0; c < sheet.maxColumns(); ++c) {
            const SpreadCell* cell = sheet.cellRef(r, c);
            // Texts are written anew after an edit moves their references: compare the formulas.
            const SpreadFormula* parsed = cell->parsedFormula();
            out.push_back((parsed ? parsed->toA1Text() : cell->formula().q_str()) + u'|' +
                          cell->value().toString().q_str());
        }
    }
    for (const SpreadRange& merge : sheet.getMerges())
        out.push_back(merge.text().q_str());
    for (const auto& run : std::as_const(sheet).rowHeader().merges())
        out.push_back(QStringLiteral("span") + QString::number(run.first) + u'-' + QString::number(run.last));
    return out;
}

TEST(SpreadSheetLines, UndoAndRedoRoundTripInsertionsAndDeletions) {
    struct Case { const char* what; bool rows; bool insert; std::int64_t first; std::int64_t count; };
    const Case cases[] = {
        {"insert rows", true, true, 2, 2},   {"delete rows", true, false, 2, 3},
        {"insert columns", false, true, 1, 1}, {"delete columns", false, false, 1, 2},
        {"delete the last rows", true, false, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadSheet sheet = sized(10, 5);
        for (std::int64_t r = 0; r < 10; ++r) {
            sheet.cell(r, 0)->setValue(Primitive::Integer(r));
            sheet.editRow(r)->setSize(20 + r);
        }
        put(sheet, u"B10", u"SUM(A1:A9)");
        put(sheet, u"C4", u"A4*2");
        put(sheet, u"D1", u"C4+A3");
        put(sheet, u"E9", u"B4");
        ASSERT_TRUE(sheet.merge(SpreadRange(4, 2, 5, 3)));
        ASSERT_TRUE(sheet.rowHeader().merges().insert(3, 4));
        const std::vector<QString> before = snapshot(sheet);
        std::set<SpreadIndex> scratch;
        const std::int64_t push = UNDOPUSH_RECORD | UNDOPUSH_NOSELECTION;
        const bool done = c.rows ? (c.insert ? sheet.insertRows(c.first, c.count, scratch, push)
                                             : sheet.deleteRows(c.first, c.count, scratch, push))
                                 : (c.insert ? sheet.insertColumns(c.first, c.count, scratch, push)
                                             : sheet.deleteColumns(c.first, c.count, scratch, push));
        ASSERT_TRUE(done);
        const std::vector<QString> after = snapshot(sheet);
        EXPECT_NE(after, before);
        std::set<SpreadIndex> changed;
        EXPECT_NE(sheet.undoBuffer().undo(sheet, changed), 0);
        EXPECT_EQ(snapshot(sheet), before);
        expectLinksSound(sheet);
        EXPECT_NE(sheet.undoBuffer().redo(sheet, changed), 0);
        EXPECT_EQ(snapshot(sheet), after);
        expectLinksSound(sheet);
        sheet.undoBuffer().undo(sheet, changed);
        EXPECT_EQ(snapshot(sheet), before);
    }
}

// --- moving, swapping, copying and sorting

TEST(SpreadSheetBlocks, AMovedBlockTakesItsFormulasAndTheReferencesToItAlong) {
    SpreadSheet sheet = sized(10, 10);
    put(sheet, u"A1", u"C3+F3");
    put(sheet, u"C4", u"C3*2");
    put(sheet, u"A2", u"SUM(C3:D4)");
    ASSERT_TRUE(sheet.moveRange(2, 2, 3, 3, 2, 5, UNDOPUSH_NONE));
    EXPECT_EQ(textAt(sheet, u"A1"), QStringLiteral("F3 + #REF!"));
    EXPECT_EQ(textAt(sheet, u"F4"), QStringLiteral("F3*2"));
    EXPECT_TRUE(textAt(sheet, u"C4").isEmpty());
    EXPECT_EQ(textAt(sheet, u"A2"), QStringLiteral("SUM(F3:G4)"));
    EXPECT_EQ(affectToOf(sheet, u"F3"), (std::set<SpreadIndex>{at(u"A1"), at(u"A2"), at(u"F4")}));
    expectLinksSound(sheet);
    // A block or corner outside the sheet has nothing to move (it used to reach cells that are not there).
    EXPECT_FALSE(sheet.moveRange(8, 0, 12, 0, 0, 0, UNDOPUSH_NONE));
    EXPECT_FALSE(sheet.swapRange(0, 0, 0, 0, 0, 10, UNDOPUSH_NONE));
}

TEST(SpreadSheetBlocks, SwappedBlocksExchangeTheReferencesWhollyInsideThem) {
    SpreadSheet sheet = sized(6, 6);
    put(sheet, u"E1", u"SUM(A1:A2)");
    put(sheet, u"E2", u"C2");
    put(sheet, u"E3", u"SUM(A1:C1)");
    put(sheet, u"A2", u"C1+1");
    ASSERT_TRUE(sheet.swapRange(0, 0, 1, 0, 0, 2, UNDOPUSH_NONE));
    EXPECT_EQ(textAt(sheet, u"E1"), QStringLiteral("SUM(C1:C2)"));
    EXPECT_EQ(textAt(sheet, u"E2"), QStringLiteral("A2"));
    EXPECT_EQ(textAt(sheet, u"E3"), QStringLiteral("SUM(A1:C1)"));
    EXPECT_EQ(textAt(sheet, u"C2"), QStringLiteral("A1+1"));
    expectLinksSound(sheet);
}

TEST(SpreadSheetBlocks, CopiesSortsAndClearsReBaseAndKeepTheLinks) {
    SpreadSheet sheet = sized(10, 6);
    put(sheet, u"C3", u"A1+$B$1");
    ASSERT_TRUE(sheet.copyRange(2, 2, 2, 2, 3, 2, UNDOPUSH_NONE));
    EXPECT_EQ(textAt(sheet, u"C4"), QStringLiteral("A2+$B$1"));
    EXPECT_EQ(affectToOf(sheet, u"A2"), std::set<SpreadIndex>{at(u"C4")});
    expectLinksSound(sheet);

    // Each row's formula goes with its row and is re-based there; a formula outside keeps its
    // reference to the place.
    SpreadSheet rows = sized(4, 3);
    for (std::int64_t r = 0; r < 3; ++r) {
        rows.cell(r, 0)->setValue(Primitive::Integer(3 - r));
        rows.setFormula(r, 1, string_t(u"A") + string_t(QString::number(r + 1)) + string_t(u"*2"));
    }
    put(rows, u"C4", u"B1");
    rows.sort(SpreadRange(1, 1, 3, 2), constants::SORTBY_ROW, {{0, constants::SORTORDER_ASCENDING}},
              UNDOPUSH_NONE);
    EXPECT_EQ(rows.cellRef(0, 0)->value(), Primitive::Integer(1));
    EXPECT_EQ(textAt(rows, u"B1"), QStringLiteral("A1*2"));
    EXPECT_EQ(textAt(rows, u"B3"), QStringLiteral("A3*2"));
    EXPECT_EQ(affectToOf(rows, u"B1"), std::set<SpreadIndex>{at(u"C4")});
    expectLinksSound(rows);

    // Clearing everything of a cell leaves it listing the formulas that refer to it.
    ASSERT_TRUE(rows.clearRange(0, 0, 0, 0, 0, {}, UNDOPUSH_NONE));
    EXPECT_EQ(affectToOf(rows, u"A1"), std::set<SpreadIndex>{at(u"B1")});
    expectLinksSound(rows);
}

// --- whole rows and columns

SpreadSheet numberedRows(std::int64_t rows, std::int64_t columns) {
    SpreadSheet sheet = sized(rows, columns);
    for (std::int64_t r = 0; r < rows; ++r) {
        sheet.cell(r, 0)->setValue(Primitive::Integer(r));
        sheet.editRow(r)->setSize(30 + r);
    }
    return sheet;
}

std::vector<std::int64_t> firstColumn(const SpreadSheet& sheet, std::int64_t rows) {
    std::vector<std::int64_t> out;
    for (std::int64_t r = 0; r < rows; ++r) {
        const Primitive& value = sheet.cellRef(r, 0)->value();
        out.push_back(value.isVoid() ? -1 : value.toInteger());
    }
    return out;
}

TEST(SpreadSheetWholeLines, MovedRowsTakeTheirCellsLinesAndReferences) {
    SpreadSheet sheet = numberedRows(10, 3);
    put(sheet, u"B6", u"A1+A3");
    std::set<SpreadIndex> recalculate;
    ASSERT_TRUE(sheet.moveRows(2, 3, 0, recalculate, UNDOPUSH_RECORD));
    EXPECT_EQ(firstColumn(sheet, 5), (std::vector<std::int64_t>{2, 3, -1, -1, 4}));
    EXPECT_EQ(sheet.row(0)->size(), 32);
    EXPECT_EQ(sheet.row(2)->size(), sheet.defaultRowHeight());
    EXPECT_EQ(textAt(sheet, u"B6"), QStringLiteral("#REF! + A1"));
    EXPECT_EQ(recalculate, std::set<SpreadIndex>{at(u"B6")});
    expectLinksSound(sheet);
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(firstColumn(sheet, 5), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(sheet.row(0)->size(), 30);
    EXPECT_EQ(sheet.row(2)->size(), 32);

    // Rows landing past the end are dropped; no move and a crossing merge are refused.
    SpreadSheet end = numberedRows(10, 2);
    ASSERT_TRUE(end.moveRows(0, 1, 9, recalculate, UNDOPUSH_NONE));
    EXPECT_EQ(end.cellRef(9, 0)->value(), Primitive::Integer(0));
    EXPECT_TRUE(end.cellRef(0, 0)->value().isVoid());
    EXPECT_FALSE(end.moveRows(0, 0, 0, recalculate, UNDOPUSH_NONE));
    EXPECT_FALSE(end.swapRows(0, 0, 0, UNDOPUSH_NONE));
    EXPECT_FALSE(end.moveRows(0, 10, 2, recalculate, UNDOPUSH_NONE));
    ASSERT_TRUE(end.merge(SpreadRange(6, 1, 7, 2)));
    EXPECT_FALSE(end.moveRows(4, 5, 0, recalculate, UNDOPUSH_NONE));
    ASSERT_TRUE(end.rowHeader().merges().insert(1, 2));
    EXPECT_FALSE(end.moveRows(2, 3, 6, recalculate, UNDOPUSH_NONE));
}

TEST(SpreadSheetWholeLines, SwappedRowsExchangeTheirReferencesAndOverlapsRotate) {
    SpreadSheet sheet = numberedRows(6, 6);
    put(sheet, u"E5", u"A1+A2+A3");
    ASSERT_TRUE(sheet.swapRows(0, 0, 2, UNDOPUSH_NONE));
    EXPECT_EQ(firstColumn(sheet, 3), (std::vector<std::int64_t>{2, 1, 0}));
    EXPECT_EQ(sheet.row(0)->size(), 32);
    EXPECT_EQ(textAt(sheet, u"E5"), QStringLiteral("A3+A2+A1"));
    expectLinksSound(sheet);

    SpreadSheet rotating = numberedRows(6, 2);
    ASSERT_TRUE(rotating.swapRows(0, 1, 1, UNDOPUSH_NONE));
    EXPECT_EQ(firstColumn(rotating, 3), (std::vector<std::int64_t>{2, 0, 1}));

    SpreadSheet columns = sized(3, 5);
    columns.cell(0, 0)->setValue(Primitive::Integer(7));
    put(columns, u"A3", u"A1*2");
    ASSERT_TRUE(columns.swapColumns(0, 0, 3, UNDOPUSH_NONE));
    EXPECT_EQ(columns.cellRef(0, 3)->value(), Primitive::Integer(7));
    EXPECT_EQ(textAt(columns, u"D3"), QStringLiteral("D1*2"));
    expectLinksSound(columns);
}

TEST(SpreadSheetWholeLines, CopiedAndClearedRowsKeepTheLinksToTheirPlaces) {
    SpreadSheet sheet = numberedRows(8, 3);
    put(sheet, u"B1", u"A1*2");
    put(sheet, u"C8", u"B4");
    ASSERT_TRUE(sheet.copyRows(0, 0, 3, UNDOPUSH_RECORD));
    EXPECT_EQ(textAt(sheet, u"B4"), QStringLiteral("A4*2"));
    EXPECT_EQ(sheet.row(3)->size(), 30);
    EXPECT_EQ(affectToOf(sheet, u"B4"), std::set<SpreadIndex>{at(u"C8")});
    expectLinksSound(sheet);
    std::set<SpreadIndex> changed;
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_TRUE(textAt(sheet, u"B4").isEmpty());
    EXPECT_EQ(sheet.row(3)->size(), 33);

    ASSERT_TRUE(sheet.merge(SpreadRange(2, 2, 3, 3)));
    SpreadSheet::RowColumnCellIndices keep;
    keep.rows.insert(3);
    ASSERT_TRUE(sheet.clearRows(0, 2, 0, keep, UNDOPUSH_RECORD));
    EXPECT_TRUE(sheet.cellRef(0, 0)->value().isVoid());
    EXPECT_TRUE(textAt(sheet, u"B1").isEmpty());
    EXPECT_EQ(sheet.row(0)->size(), sheet.defaultRowHeight());
    EXPECT_EQ(sheet.row(2)->size(), 32);
    EXPECT_EQ(sheet.getMerges().begin(), sheet.getMerges().end());
    expectLinksSound(sheet);
    sheet.undoBuffer().undo(sheet, changed);
    EXPECT_EQ(textAt(sheet, u"B1"), QStringLiteral("A1*2"));
    EXPECT_EQ(sheet.row(0)->size(), 30);
    EXPECT_NE(sheet.getMerges().begin(), sheet.getMerges().end());
    expectLinksSound(sheet);

    ASSERT_TRUE(sheet.clearColumns(0, 0, constants::MODIFY_VALUE, {}, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.cellRef(4, 0)->value(), Primitive::String(u""));
    EXPECT_EQ(sheet.column(0)->size(), sheet.defaultColumnWidth());
}

} // namespace
} // namespace jex::objects::spread
