// The range, cell, row and column objects of a sheet: their bounds resolved against the sheet,
// the walk over their cells and the script iterator, what setting a value does to every cell,
// the cell's texts and style type, and what is left of them once their sheet has been collected.

#include "ui_script_support.h"
#include "class_support.h"
#include "support/log_capture.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/method.h>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// Whether the call ends in the error the test names.
template <class F>
bool raises(F&& f, bool (*is)(const jex_exception&)) {
    try {
        f();
    } catch (const jex_exception& e) {
        return is(e);
    }
    return false;
}

class SpreadRanges : public UiScript {
protected:
    SpreadRanges() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject* sheet(std::int64_t rows, std::int64_t columns) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The ranges scripts see as s.selection, in order.
    static void select(SpreadObject& s, std::vector<SpreadRange> ranges) {
        SpreadRangeArray selection;
        for (SpreadRange& range : ranges)
            selection.push_back(std::move(range));
        s.sheet().setSelectedRanges(selection);
    }
    static Variant call(IJEXObject& object, const char16_t* member, std::vector<Variant> args = {}) {
        const Method::Accessor accessor = object.method(symbol_t(string_t(member)), -1);
        EXPECT_TRUE(accessor) << std::u16string(member).size();
        return accessor.invoke(std::move(args), false);
    }
    // Every address the range's script iterator yields, joined by blanks.
    static std::string addresses(SpreadRangeObject& range) {
        const Variant iterator = call(range, u"<iterator>");
        std::string seen;
        while (iterator.object()->property(symbol_t(string_t(u"hasNext")), -1).get().toBoolean())
            seen += (seen.empty() ? "" : " ") + call(*iterator.object(), u"next").toNativeString();
        return seen;
    }
};

// The bounds as stored, on a sheet of the given size: what the properties report.
struct BoundsCase {
    const char* name;
    std::int64_t rows, columns;
    SpreadRange bounds;
    // rowsCount columnsCount row column isValid length
    std::string reported;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class SpreadRangeBounds : public SpreadRanges, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(SpreadRangeBounds, ThePropertiesResolveTheBoundsAgainstTheSheet) {
    SpreadObject* s = sheet(GetParam().rows, GetParam().columns);
    select(*s, {GetParam().bounds});
    EXPECT_EQ(run("var r = s.selection[0];\n"
                  "out.report(r.rowsCount, r.columnsCount, r.row, r.column, r.isValid, r.length);\n"),
              std::vector<std::string>{GetParam().reported});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadRangeBounds,
    ::testing::Values(BoundsCase{"WholeSheet", 6, 4, SpreadRange(-1, -1, -1, -1), "6 4 1 1 true 24"},
                      BoundsCase{"WholeRowsOnTenColumns", 8, 10, SpreadRange(3, -1, 5, -1), "3 10 3 1 true 30"},
                      BoundsCase{"WholeColumns", 5, 6, SpreadRange(-1, 2, -1, 3), "5 2 1 2 true 10"},
                      BoundsCase{"EndPastTheSheetIsCut", 6, 4, SpreadRange(2, 2, 20, 20), "5 3 2 2 true 15"},
                      BoundsCase{"StartPastTheSheet", 6, 4, SpreadRange(7, 1, 9, 2), "3 2 7 1 false 0"},
                      BoundsCase{"SingleCell", 6, 4, SpreadRange(2, 3), "1 1 2 3 true 1"}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST_F(SpreadRanges, AMergedAreaCountsOnceThroughItsAnchor) {
    SpreadObject* s = sheet(4, 4);
    ASSERT_TRUE(s->sheet().merge(SpreadRange(1, 1, 2, 2)));
    ASSERT_TRUE(s->sheet().merge(SpreadRange(3, 3, 4, 4)));
    const Reference::Local<SpreadRangeObject> all = s->createRange();
    EXPECT_EQ(addresses(*all), "A1 C1 D1 C2 D2 A3 B3 C3 A4 B4");
    EXPECT_EQ(all->length(), 10);
    // A merged area that begins outside the range is not yielded through a covered cell.
    const Reference::Local<SpreadRangeObject> inner = s->createRange();
    inner->setRange(2, 2, 3, 3);
    EXPECT_EQ(addresses(*inner), "C2 B3 C3");
    // A 2 x 2 area and two single cells.
    inner->setRange(1, 1, 2, 3);
    EXPECT_EQ(inner->length(), 3);
}

// Every range of a 6 x 6 sheet with three merged areas yields, and counts, exactly the cells
// that lie in the range and in the sheet and anchor the area that holds them.
TEST_F(SpreadRanges, TheWalkAgreesWithTheMergeTableCellByCell) {
    SpreadObject* s = sheet(6, 6);
    for (const SpreadRange& area : {SpreadRange(1, 2, 2, 3), SpreadRange(3, 1, 5, 1), SpreadRange(4, 3, 6, 6)})
        ASSERT_TRUE(s->sheet().merge(area));
    const SpreadMerge& merges = s->sheet().getMerges();
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    for (std::int64_t r1 = 1; r1 <= 7; ++r1)
        for (std::int64_t c1 = 1; c1 <= 7; ++c1)
            for (const auto& [r2, c2] : {std::pair<std::int64_t, std::int64_t>{r1, c1}, {r1 + 2, c1 + 1}, {8, 8}}) {
                range->setRange(r1, c1, r2, c2);
                std::string expected;
                std::int64_t count = 0;
                for (std::int64_t r = r1; r <= std::min<std::int64_t>(r2, 6); ++r)
                    for (std::int64_t c = c1; c <= std::min<std::int64_t>(c2, 6); ++c)
                        if (merges.getTopRow(r - 1, c - 1) == r - 1 && merges.getLeftColumn(r - 1, c - 1) == c - 1) {
                            expected += (expected.empty() ? "" : " ") + str(SpreadIndex(r, c).text());
                            ++count;
                        }
                EXPECT_EQ(addresses(*range), expected) << str(range->range().text());
                EXPECT_EQ(range->length(), count) << str(range->range().text());
            }
}

// A range over the whole worksheet is counted and iterated without a list of its cells.
TEST_F(SpreadRanges, TheWholeWorksheetIsCountedAndIteratedWithoutAList) {
    SpreadObject* s = sheet(SpreadSheet::MAX_ROWS, SpreadSheet::MAX_COLUMNS);
    ASSERT_TRUE(s->sheet().merge(SpreadRange(1, 2, 3, 4)));
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    EXPECT_EQ(range->length(), SpreadSheet::MAX_ROWS * SpreadSheet::MAX_COLUMNS - 8);
    const Variant iterator = call(*range, u"<iterator>");
    std::string first;
    for (int i = 0; i < 4; ++i)
        first += call(*iterator.object(), u"next").toNativeString() + " ";
    EXPECT_EQ(first, "A1 B1 E1 F1 ");
}

TEST_F(SpreadRanges, AWholeSheetIteratesRowByRowAndEndsForGood) {
    SpreadObject* s = sheet(3, 2);
    select(*s, {SpreadRange(-1, -1, -1, -1)});
    EXPECT_EQ(run("var seen = []; for (var a in s.selection[0]) seen.push(a); out.report(seen.join(\" \"));\n"),
              std::vector<std::string>{"\"A1 B1 A2 B2 A3 B3\""});
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    const Variant iterator = call(*range, u"<iterator>");
    // The addresses are fixed when the iterator is made.
    s->setMaxRows(1);
    for (const char* expected : {"A1", "B1", "A2", "B2", "A3", "B3"})
        EXPECT_EQ(call(*iterator.object(), u"next").toNativeString(), expected);
    EXPECT_FALSE(iterator.object()->property(symbol_t(string_t(u"hasNext")), -1).get().toBoolean());
    EXPECT_TRUE(raises([&] { (void)call(*iterator.object(), u"next"); }, exceptions::SYS::is_IteratorAccess_InvalidState));
    EXPECT_TRUE(raises([&] { (void)call(*iterator.object(), u"next"); }, exceptions::SYS::is_IteratorAccess_InvalidState));
}

TEST_F(SpreadRanges, WalksVisitTheLoopRangeAndASingleCellAsItself) {
    SpreadObject* s = sheet(3, 3);
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    const auto walk = [&](void (SpreadRangeObject::*each)(const SpreadRangeObject::IndexVisitor&) const) {
        std::string seen;
        ((*range).*each)([&seen](const SpreadIndex& i) { seen += (seen.empty() ? "" : " ") + str(i.text()); });
        return seen;
    };
    range->setRange(2, 2, 5, 5);
    EXPECT_EQ(walk(&SpreadRangeObject::each), "B2 C2 B3 C3");
    EXPECT_EQ(walk(&SpreadRangeObject::eachRow), "2 3");
    EXPECT_EQ(walk(&SpreadRangeObject::eachColumn), "B C");
    range->setRange(2, 3);
    EXPECT_EQ(walk(&SpreadRangeObject::eachRow), "C2");
    EXPECT_EQ(walk(&SpreadRangeObject::eachColumn), "C2");
    // Cells outside the sheet are passed over; those inside are made.
    range->setRange(3, 3, 4, 4);
    std::vector<SpreadIndex> cells;
    range->eachCell([&cells](const SpreadIndex& i, SpreadCell* cell) {
        EXPECT_NE(cell, nullptr);
        cells.push_back(i);
    });
    EXPECT_EQ(cells, std::vector<SpreadIndex>{SpreadIndex(3, 3)});
    EXPECT_TRUE(s->sheet().isMaterialised(2, 2));
}

// Setting the value of a 3 x 2 block gives each cell the value and drops formulas and rich
// text; the undo history is emptied.
TEST_F(SpreadRanges, SettingTheValueWritesEveryCellAndDropsItsFormula) {
    SpreadObject* s = sheet(4, 3);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(7));
    s->sheet().setFormula(1, 1, string_t(u"A1*2"));
    s->sheet().cell(2, 0)->setHtml(string_t(u"<b>x</b>"));
    s->sheet().setFormula(3, 2, string_t(u"A1+B3"));
    s->sheet().undoBuffer().pushCellValue(2, s->sheet(), 2, 1);
    ASSERT_TRUE(s->sheet().undoBuffer().canUndo());
    ASSERT_TRUE(s->sheet().cellRef(1, 1)->isFormula());
    select(*s, {SpreadRange(1, 1, 3, 2)});
    EXPECT_EQ(run("var r = s.selection[0]; r.value = 5; out.report(r.value);\n"), std::vector<std::string>{"5"});
    for (std::int64_t row = 0; row < 3; ++row)
        for (std::int64_t column = 0; column < 2; ++column) {
            const SpreadCell* cell = s->sheet().cellRef(row, column);
            EXPECT_EQ(cell->value().toInteger(), 5) << row << "," << column;
            EXPECT_FALSE(cell->isFormula()) << row << "," << column;
            EXPECT_FALSE(cell->hasHtml()) << row << "," << column;
        }
    EXPECT_EQ(s->sheet().cellRef(3, 2)->value().toInteger(), 10) << "C4 reads two of the cells";
    EXPECT_EQ(s->sheet().cellRef(0, 0)->affectTo().count(SpreadIndex(2, 2)), 0u) << "the dropped formula no longer refers to A1";
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

// What a script writes past the sheet's last row or column is left out, with one line saying
// so for each write; a write inside the sheet says nothing.
TEST_F(SpreadRanges, AWritePastTheSheetIsLeftOutWithAWarning) {
    SpreadObject* s = sheet(5, 3);
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    run("s.cell(1, 5).value = 1; s.cell(2, 4).formula = \"=1+1\"; s.cell(7, 1).value = 2;\n"
        "s.range(\"A1:E2\").value = 9; s.cell(3, 3).value = 4; s.columns(2).value = 5;\n");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread: the ")),
              (std::vector<QString>{
                  QStringLiteral("Spread: the value a script writes to E1 is left out past the sheet's 5 rows and 3 columns"),
                  QStringLiteral("Spread: the formula a script writes to D2 is left out past the sheet's 5 rows and 3 columns"),
                  QStringLiteral("Spread: the value a script writes to A7 is left out past the sheet's 5 rows and 3 columns"),
                  QStringLiteral(
                      "Spread: the value a script writes to A1:E2 is left out past the sheet's 5 rows and 3 columns")}));
    EXPECT_EQ(s->maxColumns(), 3);
    EXPECT_EQ(s->sheet().cellRef(0, 2)->value().toInteger(), 9) << "the part inside the sheet is written";
    EXPECT_EQ(s->sheet().cellRef(2, 2)->value().toInteger(), 4);

    // A line counted once is named once.
    run("s.maxRows = 1; s.maxColumns = 1; s.cell(1, 2).value = 1;\n");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread: the value a script writes to B1")),
              (std::vector<QString>{QStringLiteral(
                  "Spread: the value a script writes to B1 is left out past the sheet's 1 row and 1 column")}));
}

// Plain cells take a value without their combined styles being built and cached.
TEST_F(SpreadRanges, SettingValuesLeavesTheStyleCacheAlone) {
    SpreadObject* s = sheet(50, 40);
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    s->sheet().invalidateCellStyleCache(SpreadRange());
    const std::int64_t before = s->sheet().cellStyleCacheCount();
    range->setValue(Variant(Primitive::Integer(5)));
    EXPECT_EQ(s->sheet().cellStyleCacheCount(), before);
    EXPECT_EQ(s->sheet().cellRef(49, 39)->value().toInteger(), 5);
}

// A check box reports a change of its state only: 0 to 1 and 1 to 2 for three states, not 1
// to 5; a locked toggle button reports nothing.
TEST_F(SpreadRanges, CheckBoxesAndTogglesReportAChangedState) {
    run("Spread s { maxRows = 3; maxColumns = 3;\n"
        "  function onCheckChanged(e) { root.out.report(\"check\", e.row, e.column, e.buttonDown); }\n"
        "  function onPushed(e) { root.out.report(\"pushed\", e.row, e.column, e.buttonDown); } }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    select(*s, {SpreadRange(1, 1), SpreadRange(2, 1), SpreadRange(3, 1)});
    EXPECT_EQ(run("var check = new SpreadStyleCheckBox(); var three = new SpreadStyleCheckBox(); three.threeState = true;\n"
                  "var toggle = new SpreadStyleButton(); toggle.toggle = true;\n"
                  "var c = s.selection; c[0].style = check; c[1].style = three; c[2].style = toggle;\n"
                  "c[0].value = 1; c[0].value = 5; c[1].value = 1; c[1].value = 5; c[2].value = true;\n"
                  "c[2].lock = true; s.protect = true; c[2].value = false;\n"),
              (std::vector<std::string>{"\"check\" 1 1 1", "\"check\" 2 1 1", "\"check\" 2 1 5", "\"pushed\" 3 1 true"}));
    EXPECT_FALSE(s->sheet().cellRef(2, 0)->value().toBoolean()) << "a locked cell still takes the value";
}

TEST_F(SpreadRanges, TheFirstCellAnswersForTheRange) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().cell(1, 1)->setValue(Primitive::String(string_t(u"b2")));
    s->sheet().cell(1, 1)->setLock(true);
    select(*s, {SpreadRange(2, 2, 3, 3), SpreadRange(5, 5, 6, 6)});
    EXPECT_EQ(run("var r = s.selection[0]; out.report(r.value, r.text, r.lock);\n"
                  "var o = s.selection[1]; out.report(o.value, o.lock);\n"
                  "r.lock = false; out.report(r.lock);\n"),
              (std::vector<std::string>{"\"b2\" \"b2\" true", "null false", "false"}));
}

// Each cell gets a copy of the assigned style; the one read back is the first cell's own.
TEST_F(SpreadRanges, AStyleIsCopiedIntoEveryCell) {
    SpreadObject* s = sheet(3, 3);
    select(*s, {SpreadRange(1, 1, 2, 1)});
    EXPECT_EQ(run("var st = new SpreadStyle(); st.horizontalAlign = 2; var r = s.selection[0]; r.style = st;\n"
                  "st.horizontalAlign = 1; out.report(r.style.horizontalAlign); r.style.horizontalAlign = 3;\n"
                  "out.report(r.style.horizontalAlign);\n"),
              (std::vector<std::string>{"2", "3"}));
    const auto first = s->sheet().cellRef(0, 0)->style(), second = s->sheet().cellRef(1, 0)->style();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(std::as_const(*second).style().horizontalAlignment, 2) << "each cell holds a copy of its own";
    EXPECT_EQ(run("var r = s.selection[0]; r.style = null;\n"), std::vector<std::string>{});
    EXPECT_FALSE(s->sheet().cellRef(1, 0)->style());
}

// A new object of each kind covers the whole sheet; two calls give two objects.
TEST_F(SpreadRanges, TheFactoriesMakeBoundObjectsOfTheWholeSheet) {
    SpreadObject* s = sheet(5, 4);
    const Reference::Local<SpreadCellObject> a = s->createRangeCell(), b = s->createRangeCell();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->range(), SpreadRange(-1, -1, -1, -1));
    EXPECT_EQ(a->rowsCount(), 5);
    EXPECT_EQ(a->columnsCount(), 4);
    EXPECT_EQ(s->createRange()->cls().name().str(), string_t(u"JEX::Common::Spread::SpreadRange"));
    EXPECT_EQ(s->createRangeRow()->cls().name().str(), string_t(u"JEX::Common::Spread::SpreadRow"));
    EXPECT_EQ(s->createRangeColumn()->cls().name().str(), string_t(u"JEX::Common::Spread::SpreadColumn"));
    EXPECT_EQ(a->cls().name().str(), string_t(u"JEX::Common::Spread::SpreadCell"));
    EXPECT_TRUE(a->cls().inheritsFrom(SpreadRangeObject::spec()));
}

TEST_F(SpreadRanges, ScriptsCannotMakeOrCloneThem) {
    sheet(2, 2);
    for (const char* made : {"SpreadRange", "SpreadCell", "SpreadRow", "SpreadColumn"})
        EXPECT_EQ(run(std::string("var r = new ") + made + "();\n"),
                  std::vector<std::string>{std::string("! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Spread::") +
                                           made + ")"})
            << made;
}

TEST_F(SpreadRanges, TheActiveCellAndTheSelectionAreNewObjects) {
    SpreadObject* s = sheet(4, 3);
    s->sheet().setActiveCellIndex(SpreadIndex(9, 2));
    select(*s, {SpreadRange(1, 1, 2, 2), SpreadRange(3, -1, 4, -1)});
    EXPECT_EQ(run("var a = s.activeCell; out.report(a.row, a.column);\n"
                  "var sel = s.selection; out.report(sel.length, sel[0].rowsCount, sel[1].columnsCount);\n"),
              (std::vector<std::string>{"4 2", "2 2 3"}));
}

// The cell's texts: a cell never written reads empty; its style type names its cell type.
TEST_F(SpreadRanges, ACellReadsItsTextsAndItsStyleType) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().setActiveCellIndex(SpreadIndex(2, 2));
    EXPECT_EQ(run("var c = s.activeCell; out.report(\"[\" + c.tag + c.comment + c.html + c.formula + \"]\");\n"
                  "out.report(c.getStyleType()); c.comment = \"note\"; c.tag = \"t\"; out.report(c.comment, c.tag);\n"
                  "var st = new SpreadStyleComboBox(); c.style = st; out.report(c.getStyleType());\n"),
              (std::vector<std::string>{"\"[]\"", "\"SpreadStyleText\"", "\"note\" \"t\"", "\"SpreadStyleComboBox\""}));
    s->sheet().setFormula(1, 1, string_t(u"A1*2"));
    EXPECT_EQ(run("var c = s.activeCell; out.report(c.formula); s.referenceStyle = 1; out.report(c.formula);\n"),
              (std::vector<std::string>{"\"A1*2\"", "\"R[-1]C[-1] * 2\""}));
    EXPECT_EQ(run("var c = s.activeCell; c.html = \"<b>bold</b>\"; out.report(c.formula, c.value);\n"),
              (std::vector<std::string>{"\"\" \"bold\""}));
}

TEST_F(SpreadRanges, ACellTellsItsDataTypeAndError) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().cell(0, 0)->setValue(Primitive::Number(1.5));
    s->sheet().cell(0, 1)->setErrorType(constants::ERROR_DIV0);
    const Reference::Local<SpreadCellObject> cell = s->createRangeCell();
    struct Expected {
        SpreadIndex at;
        std::int64_t dataType, errorType;
        bool isError;
    };
    for (const Expected& e : {Expected{SpreadIndex(1, 1), 1, 0, false}, Expected{SpreadIndex(1, 2), 4, 4, true},
                              Expected{SpreadIndex(2, 2), 0, 0, false}, Expected{SpreadIndex(9, 9), 0, 0, false}}) {
        cell->setRange(e.at);
        EXPECT_EQ(cell->dataType(), e.dataType) << str(e.at.text());
        EXPECT_EQ(cell->errorType(), e.errorType) << str(e.at.text());
        EXPECT_EQ(cell->isError(), e.isError) << str(e.at.text());
    }
}

// A range of whole lines locks as its lines' setting: every cell of them, none of them stored.
TEST_F(SpreadRanges, WholeLinesLockWithoutStoringTheirCells) {
    SpreadObject* s = sheet(20000, 5);
    SpreadSheet& sh = s->sheet();
    run("s.protect = true;\n");
    select(*s, {SpreadRange(-1, 2, -1, 3), SpreadRange(5, -1, 6, -1)});
    run("s.selection[0].lock = true;\n");
    for (const std::int64_t r : {0, 9999, 19999}) {
        EXPECT_TRUE(sh.isLocked(r, 1, false)) << r;
        EXPECT_TRUE(sh.isLocked(r, 2, false)) << r;
        EXPECT_FALSE(sh.isLocked(r, 3, false)) << r;
    }
    EXPECT_FALSE(sh.isMaterialised(9999, 1));
    EXPECT_FALSE(sh.isMaterialised(19999, 2));
    EXPECT_EQ(run("out.report(s.selection[0].lock, s.cell(15000, 2).lock, s.cell(15000, 4).lock);\n"),
              std::vector<std::string>{"true true false"});
    // Rows 5 and 6 lock across; unlocking the columns afterwards unlocks their cells in those
    // rows too, as the last setting of each cell wins.
    run("s.selection[1].lock = true; s.selection[0].lock = false;\n");
    EXPECT_FALSE(sh.isLocked(4, 1, false));
    EXPECT_TRUE(sh.isLocked(4, 3, false));
    EXPECT_TRUE(sh.isLocked(5, 4, false));
    EXPECT_FALSE(sh.isLocked(9999, 1, false));
    EXPECT_FALSE(sh.isLocked(6, 2, false));
    EXPECT_FALSE(sh.isMaterialised(12345, 2));
    // A block still locks cell by cell, its lines untouched.
    select(*s, {SpreadRange(2, 2, 3, 3)});
    run("s.selection[0].lock = true;\n");
    EXPECT_TRUE(sh.cellRef(1, 1)->lock());
    EXPECT_FALSE(sh.column(1)->defaultLockValue());
    EXPECT_FALSE(sh.isLocked(3, 1, false));
}

// A row or column answers for its lines, not for its cells: its lock and style are the line's.
TEST_F(SpreadRanges, RowsAndColumnsAnswerForTheirLinesNotTheirCells) {
    SpreadObject* s = sheet(3, 3);
    const Reference::Local<SpreadRowObject> row = s->createRangeRow();
    row->setRow(2, 2);
    EXPECT_EQ(row->rowsCount(), 1);
    EXPECT_EQ(row->columnsCount(), 3);
    s->sheet().cell(1, 0)->setLock(true);
    EXPECT_FALSE(row->lock()) << "a locked cell does not lock its row";
    row->setLock(true);
    EXPECT_TRUE(s->sheet().row(1)->lock());
    EXPECT_FALSE(s->sheet().cellRef(1, 1)->lock());
    const Reference::Local<SpreadColumnObject> column = s->createRangeColumn();
    column->setColumn(3, 3);
    EXPECT_TRUE(column->style());
    EXPECT_TRUE(s->sheet().column(2)->style());
    EXPECT_FALSE(s->sheet().isMaterialised(0, 2)) << "the column's style is no cell's";
}

TEST_F(SpreadRanges, EnsureVisibleChecksItsPosition) {
    run("Spread s { width = 300; height = 200; maxRows = 50; maxColumns = 20; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->sheet().setActiveCellIndex(SpreadIndex(40, 15));
    base().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(run("s.activeCell.ensureVisible(10);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(run("s.activeCell.ensureVisible(-1);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(run("s.activeCell.ensureVisible();\n"), std::vector<std::string>{});
    EXPECT_LE(s->view()->rowAt(0), 39);
    EXPECT_GE(s->view()->rowAt(s->view()->viewport()->height() - 1), 39) << "row 40 is in view";
    EXPECT_EQ(run("s.activeCell.ensureVisible(1);\n"), std::vector<std::string>{});
    EXPECT_EQ(s->view()->rowAt(0), 39);
    EXPECT_EQ(s->view()->columnAt(0), 14);
}

// A formula assigned through a cell is evaluated before the assignment returns; the cells that
// refer to it follow in the next sync pass.
TEST_F(SpreadRanges, AFormulaAssignedToACellIsEvaluatedAtOnce) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(21));
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    s->sheet().setFormula(0, 2, string_t(u"B1+1"));
    EXPECT_EQ(run("var b = s.activeCell; b.formula = \"=A1*2\"; out.report(b.value, b.formula);\n"),
              (std::vector<std::string>{"42 \"A1*2\""}));
    EXPECT_EQ(s->sheet().cellRef(0, 2)->value().toInteger(), 43) << "C1 follows in the sync pass";
    EXPECT_EQ(run("var b = s.activeCell; b.formula = \"A1*3\"; out.report(b.value); b.formula = \"\";\n"
                  "out.report(b.formula, b.value);\n"),
              (std::vector<std::string>{"63", "\"\" 63"}));
    EXPECT_FALSE(s->sheet().cellRef(0, 1)->isFormula());
    EXPECT_EQ(run("s.activeCell.formula = \"=A1*\";\n"),
              std::vector<std::string>{"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaInvalid"});
}

// A formula refused through a cell holds its error at once, and the cells that read it take it
// up in the next sync pass, the assignment raising or not. A formula whose tokens after its end
// are all that is refused (the sheet once computed its beginning and dropped them) is not
// raised: the W line of the refusal says it.
TEST_F(SpreadRanges, AFormulaRefusedThroughACellReachesItsReaders) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(21));
    s->sheet().setFormula(0, 2, string_t(u"B1+1"));
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    const auto c1 = [s] {
        const SpreadCell* cell = std::as_const(s->sheet()).cellRef(0, 2);
        return cell->isError() ? SpreadCell::errorNameFromType(cell->errorType()).q_str().toStdString()
                               : cell->value().toString().q_str().toStdString();
    };
    const struct {
        const char* formula;
        std::vector<std::string> said;
        std::string c1;
    } rows[] = {
        {"A1*2", {"42"}, "43"},
        {"A1*", {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaInvalid"}, "#VALUE!"},
        {"A1*2", {"42"}, "43"},
        {"A1*2 3", {"\"#VALUE!\""}, "#VALUE!"},
        {"A1)", {"\"#VALUE!\""}, "#VALUE!"},
        {"=A1*2", {"42"}, "43"},
    };
    for (const auto& row : rows) {
        LogRecorder log(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::ClsLib; });
        EXPECT_EQ(run(std::string("var b = s.activeCell; b.formula = \"") + row.formula +
                      "\"; out.report(b.value.errorName ?? b.value);\n"),
                  row.said)
            << row.formula;
        sync();
        EXPECT_EQ(c1(), row.c1) << row.formula;
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.setFormula")).size(),
                  row.c1 == "#VALUE!" ? 1u : 0u)
            << row.formula;
    }
    // The W line says why, which tells a raised refusal from one the script goes on after.
    LogRecorder log(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::ClsLib; });
    run("var b = s.activeCell; b.formula = \"A1 2\"; try { b.formula = \"A1*\"; } catch (e) {}\n");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.setFormula")),
              (std::vector<QString>{
                  QStringLiteral("Spread.setFormula: invalid: A1 2: '2' stands after the end of the formula"),
                  QStringLiteral("Spread.setFormula: invalid: A1*: it ends where a value is missing")}));
}

// reCalc evaluates the cell's own formula only.
TEST_F(SpreadRanges, ReCalcUpdatesTheCellAlone) {
    SpreadObject* s = sheet(3, 3);
    s->setAutoCalc(false);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(1));
    s->sheet().setFormula(0, 1, string_t(u"A1+1"));
    s->sheet().setFormula(0, 2, string_t(u"B1+1"));
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(10));
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    EXPECT_EQ(run("s.activeCell.reCalc();\n"), std::vector<std::string>{});
    EXPECT_EQ(s->sheet().cellRef(0, 1)->value().toInteger(), 11);
    EXPECT_TRUE(s->sheet().cellRef(0, 2)->value().isVoid());
}

// Error cells read as error value objects; an error value assigned makes error cells; the
// hidden cellValue of a range is always "#VALUE!", a cell's its value.
TEST_F(SpreadRanges, ErrorValuesCrossBothWays) {
    SpreadObject* s = sheet(3, 3);
    s->sheet().cell(0, 0)->setErrorType(constants::ERROR_DIV0);
    s->sheet().cell(0, 1)->setValue(Primitive::Integer(3));
    select(*s, {SpreadRange(1, 1), SpreadRange(1, 2, 2, 3)});
    EXPECT_EQ(run("var c = s.selection; out.report(c[0].value.errorName, c[1].cellValue.errorName);\n"
                  "c[1].value = new SpreadError(7); out.report(c[1].value.errorType);\n"),
              (std::vector<std::string>{"\"#DIV/0!\" \"#VALUE!\"", "7"}));
    EXPECT_EQ(s->sheet().cellRef(1, 2)->errorType(), constants::ERROR_NULL);
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    s->sheet().cell(0, 1)->setValue(Primitive::Integer(5));
    EXPECT_EQ(run("out.report(s.activeCell.cellValue);\n"), std::vector<std::string>{"5"});
}

// The four shapes of stored bounds, none compared with the sheet: "block cell row column".
TEST(SpreadRangeShapes, EachBoundsFormHasItsTest) {
    const std::vector<std::pair<SpreadRange, const char*>> cases{
        {SpreadRange(1, 1, 2, 2), "1000"},  {SpreadRange(2, 3), "0100"},         {SpreadRange(2, -1, 5, -1), "0010"},
        {SpreadRange(-1, 2, -1, 4), "0001"}, {SpreadRange(), "0000"},             {SpreadRange(0, 1, 2, 2), "0000"},
        {SpreadRange(0, 4), "0000"},         {SpreadRange(2000000, 1), "0100"}};
    for (const auto& [r, expected] : cases) {
        const std::string is = std::string(SpreadObject::isValidRange(r) ? "1" : "0") +
                               (SpreadObject::isValidRangeCell(r) ? "1" : "0") +
                               (SpreadObject::isValidRangeRow(r) ? "1" : "0") +
                               (SpreadObject::isValidRangeColumn(r) ? "1" : "0");
        EXPECT_EQ(is, expected) << str(r.text());
    }
}

// A range is a table of display texts: copying one range into another writes the texts, a text
// beginning with "=" as a formula that the next sync pass evaluates; column names are none.
TEST_F(SpreadRanges, ARangeStreamsAsATableOfTexts) {
    SpreadObject* s = sheet(4, 4);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(1));
    s->sheet().cell(0, 1)->setValue(Primitive::String(string_t(u"=A1*5")));
    s->sheet().cell(1, 0)->setValue(Primitive::String(string_t(u"x")));
    s->sheet().undoBuffer().pushCellValue(2, s->sheet(), 0, 0);
    const Reference::Local<SpreadRangeObject> source = s->createRange(), target = s->createRange();
    source->setRange(1, 1, 2, 2);
    target->setRange(3, 3, 4, 4);
    EXPECT_EQ(source->getRows(), 2);
    EXPECT_EQ(source->getColumns(), 2);
    EXPECT_EQ(source->getColumnName(0), string_t());
    IJEXTableObject::copyTable(target.get(), source.get());
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
    EXPECT_EQ(s->sheet().cellRef(2, 2)->value().toInteger(), 1);
    EXPECT_EQ(s->sheet().cellRef(3, 2)->value().toString(), string_t(u"x"));
    EXPECT_TRUE(s->sheet().cellRef(2, 3)->isFormula());
    run("");
    EXPECT_EQ(s->sheet().cellRef(2, 3)->value().toInteger(), 5) << "A1*5 once the sync pass ran";
    string_t text;
    EXPECT_FALSE(target->getCell(2, 0, text)) << "past the range";
}

// A row is appended to whole rows or the whole sheet, never to a block of cells.
TEST_F(SpreadRanges, ARowIsAppendedOnlyBelowWholeRows) {
    SpreadObject* s = sheet(3, 2);
    const Reference::Local<SpreadRangeObject> rows = s->createRange(), block = s->createRange();
    rows->setRange(2, -1, 3, -1);
    block->setRange(1, 1, 2, 2);
    EXPECT_EQ(block->appendRow(), -1);
    EXPECT_EQ(s->maxRows(), 3);
    EXPECT_EQ(rows->appendRow(), 3);
    EXPECT_EQ(s->appendRow(), 4);
    EXPECT_EQ(s->maxRows(), 5);
}

// Once its sheet has been collected, every member of a range, cell, row or column raises a
// script error instead of reaching a sheet that is gone.
TEST_F(SpreadRanges, AnObjectWhoseSheetWasCollectedRaises) {
    SpreadObject* s = sheet(3, 3);
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    const Reference::Local<SpreadCellObject> cell = s->createRangeCell();
    const Reference::Local<SpreadRowObject> row = s->createRangeRow();
    const Reference::Local<SpreadColumnObject> column = s->createRangeColumn();
    cell->setRange(1, 1);
    const Variant iterator = call(*range, u"<iterator>");
    run("s.delete();\n");
    context().referenceManager().fullGC(false);
    for (SpreadRangeObject* object : {range.get(), static_cast<SpreadRangeObject*>(cell.get()),
                                      static_cast<SpreadRangeObject*>(row.get()),
                                      static_cast<SpreadRangeObject*>(column.get())}) {
        EXPECT_TRUE(raises([&] { (void)object->rowsCount(); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
        EXPECT_TRUE(raises([&] { (void)object->value(); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
        EXPECT_TRUE(raises([&] { (void)object->setValue(Variant(Primitive::Integer(1))); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
        EXPECT_TRUE(raises([&] { (void)call(*object, u"<iterator>"); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
    }
    EXPECT_TRUE(raises([&] { (void)cell->comment(); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
    EXPECT_TRUE(raises([&] { (void)cell->setComment(string_t(u"x")); }, exceptions::SYS::is_ObjectAccess_InvalidReference));
    // An iterator made before holds only addresses.
    EXPECT_EQ(call(*iterator.object(), u"next").toNativeString(), "A1");
}

} // namespace
} // namespace jex::test
