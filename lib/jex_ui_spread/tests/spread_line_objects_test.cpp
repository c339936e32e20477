// The row and column objects' line settings: what they read from their first line and write
// to every line, the refreshes and undo history that follow, hiding the active line, the
// default lock of whole lines, styles, auto fit, the offsets they iterate and subscript, and
// what they refuse.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QDomDocument>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadLines : public UiScript {
protected:
    SpreadLines() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject* sheet(std::int64_t rows, std::int64_t columns, const std::string& extra = "") {
        run("Spread s { width = 400; height = 300; " + extra + " maxRows = " + std::to_string(rows) +
            "; maxColumns = " + std::to_string(columns) + "; }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        EXPECT_NE(s, nullptr);
        return s;
    }
    static void recordUndoStep(SpreadObject& s) {
        s.sheet().undoBuffer().pushCellValue(UNDOPUSH_RECORD, s.sheet(), 0, 0);
    }
    static bool canUndo(const SpreadObject& s) { return s.sheet().undoBuffer().canUndo(); }
};

// A setter reaches every line of the object; a getter reads the first line only.
TEST_F(SpreadLines, SettersWriteEveryLineAndGettersReadTheFirst) {
    SpreadObject* s = sheet(10, 6);
    EXPECT_EQ(run("var c = s.columns(2, 4); c.width = 80; s.columns(3).width = 50; out.report(c.width, s.columns(3).width);\n"
                  "c.id = \"k\"; out.report(s.getColumnFromID(\"k\").column);\n"
                  "var r = s.rows(5, 6); r.height = 33; r.title = \"t\"; r.tag = 7; r.resizable = false;\n"
                  "out.report(r.height, r.title, r.tag, r.resizable, s.rows(6).title);\n"),
              (std::vector<std::string>{"80 50", "2", "33 \"t\" 7 false \"t\""}));
    const SpreadSheet& sh = s->sheet();
    EXPECT_EQ(sh.column(1)->size(), 80);
    EXPECT_EQ(sh.column(2)->size(), 50);
    EXPECT_EQ(sh.column(3)->size(), 80);
    EXPECT_EQ(sh.column(4)->size(), 72) << "a new line has the sheet's default width";
    for (std::int64_t c : {1, 2, 3})
        EXPECT_EQ(sh.column(c)->id(), string_t(u"k")) << c;
    EXPECT_EQ(sh.column(4)->id(), string_t());
    for (std::int64_t r : {4, 5}) {
        EXPECT_EQ(sh.row(r)->size(), 33) << r;
        EXPECT_FALSE(sh.row(r)->resizable()) << r;
        EXPECT_EQ(sh.row(r)->tag().toInteger(), 7) << r;
    }
    EXPECT_EQ(sh.row(6)->size(), 25);
    // The view follows the stored sizes.
    s->doSync();
    EXPECT_EQ(s->view()->columnWidth(1), 80);
    EXPECT_EQ(s->view()->rowHeight(4), 33);
}

// A line never set reads the sheet's default size and the line defaults; a line past the sheet
// has no record and reads -1 for its size.
TEST_F(SpreadLines, LinesNeverSetAndLinesPastTheSheetReadTheDefaults) {
    sheet(5, 5, "defaultColumnWidth = 64;");
    const std::string read = "out.report(x.width, x.visible, x.resizable, x.sortable, \"[\" + x.title + \"]\", x.lock, "
                             "x.defaultLock, x.autoMerge, x.displayStyle, x.tag, x.id);\n";
    EXPECT_EQ(run("var x = s.columns(2);\n" + read + "x = s.columns(9);\n" + read),
              (std::vector<std::string>{"64 true true true \"[]\" false false 0 0  \"\"",
                                        "-1 true true true \"[]\" false false 0 0  \"\""}));
    // Every setter accepts a column past the sheet and changes nothing there.
    EXPECT_EQ(run("var x = s.columns(9); x.width = 10; x.visible = false; x.title = \"a\"; x.defaultLock = true;\n" + read),
              (std::vector<std::string>{"-1 true true true \"[]\" false false 0 0  \"\""}));
}

// A column record that carries no size (a document written elsewhere) is a column never sized:
// it reads -1, is drawn at the sheet's default width and stays unsized through save and load.
TEST_F(SpreadLines, AColumnLoadedWithoutASizeReadsMinusOneAndShowsTheDefault) {
    SpreadObject* s = sheet(3, 3, "defaultColumnWidth = 64;");
    s->sheet().editColumn(1)->setTitle(string_t(u"t"));
    QByteArray bytes;
    s->sheet().saveXml(SpreadRange(), bytes);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(bytes));
    int unsized = 0;
    const QDomElement columns = document.documentElement().firstChildElement(QStringLiteral("columns"));
    for (QDomElement e = columns.firstChildElement(QStringLiteral("column")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("column"))) {
        if (!e.firstChildElement(QStringLiteral("title")).isNull()) {
            e.removeChild(e.firstChildElement(QStringLiteral("size")));
            ++unsized;
        }
    }
    ASSERT_EQ(unsized, 1);
    ASSERT_TRUE(s->sheet().loadXml(*s, SpreadRange(), document.toByteArray(-1)));
    s->updateAll();
    s->doSync();
    EXPECT_EQ(run("out.report(s.columns(1).width, s.columns(2).width, s.columns(2).title);\n"),
              (std::vector<std::string>{"64 -1 \"t\""}));
    EXPECT_EQ(s->view()->columnWidth(1), 64);
    EXPECT_EQ(s->view()->columnWidth(0), 64);
    QByteArray again;
    s->sheet().saveXml(SpreadRange(), again);
    ASSERT_TRUE(s->sheet().loadXml(*s, SpreadRange(), again));
    EXPECT_EQ(s->sheet().column(1)->size(), -1);
    EXPECT_EQ(s->sheet().column(0)->size(), 64);
}

struct RefusedCase {
    const char* assignment;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    printCaseName(os, c.assignment);
}

class SpreadLineValues : public SpreadLines, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SpreadLineValues, OutOfRangeValuesNeverReachTheLines) {
    SpreadObject* s = sheet(4, 4);
    const std::vector<std::string> reported = run(std::string(GetParam().assignment) + "\n");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("PropertyAccess"), std::string::npos) << reported[0];
    for (std::int64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->sheet().column(i)->size(), 72);
        EXPECT_EQ(s->sheet().row(i)->size(), 25);
        EXPECT_EQ(s->sheet().row(i)->autoMerge(), 0);
        EXPECT_EQ(s->sheet().column(i)->displayStyle(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SpreadLineValues,
                         ::testing::Values(RefusedCase{"s.columns(2).width = -1;"}, RefusedCase{"s.rows(2).height = -5;"},
                                           RefusedCase{"s.rows(1).autoMerge = 3;"},
                                           RefusedCase{"s.columns(1, 4).displayStyle = 5;"},
                                           RefusedCase{"s.columns(1).displayStyle = -1;"}));

TEST_F(SpreadLines, DisplayStyleTwoIsKeptAndLeavesTheUndoHistory) {
    SpreadObject* s = sheet(4, 4);
    recordUndoStep(*s);
    EXPECT_EQ(run("var c = s.columns(2); c.displayStyle = 2; out.report(c.displayStyle);\n"),
              std::vector<std::string>{"2"});
    EXPECT_TRUE(canUndo(*s));
    run("s.columns(2).visible = false;\n");
    EXPECT_FALSE(canUndo(*s)) << "hiding a column empties the history";
}

// Hiding the active cell's column moves it to the nearest visible column, first within the
// selection; in a mode that allows no selection it stays.
struct HideCase {
    const char* name;
    std::vector<std::int64_t> hiddenBefore;
    std::int64_t mode;
    std::int64_t expectedColumn;
};

void PrintTo(const HideCase& c, std::ostream* os) {
    *os << c.name;
}

class SpreadHideActive : public SpreadLines, public ::testing::WithParamInterface<HideCase> {};

TEST_P(SpreadHideActive, HidingTheActiveColumnMovesTheActiveCell) {
    SpreadObject* s = sheet(6, 8, "operationMode = " + std::to_string(GetParam().mode) + ";");
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(1, 2, 6, 5)));
    s->sheet().setActiveCellIndex(SpreadIndex(3, 3));
    for (std::int64_t c : GetParam().hiddenBefore)
        s->sheet().editColumn(c - 1)->setVisible(false);
    run("s.columns(3).visible = false;\n");
    EXPECT_FALSE(s->sheet().column(2)->visible());
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(3, GetParam().expectedColumn));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadHideActive,
    ::testing::Values(HideCase{"NextSelectedVisible", {4}, 0, 5}, HideCase{"PreviousSelected", {4, 5}, 0, 2},
                      HideCase{"NextVisibleOutsideTheSelection", {2, 4, 5}, 0, 6},
                      HideCase{"PreviousVisibleOutsideTheSelection", {2, 4, 5, 6, 7, 8}, 0, 1},
                      HideCase{"NoVisibleColumnKeepsIt", {1, 2, 4, 5, 6, 7, 8}, 0, 3},
                      HideCase{"ModeAllowingNoSelectionKeepsIt", {4}, 4, 3}),
    [](const ::testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

TEST_F(SpreadLines, ShowingALineNeverMovesTheActiveCell) {
    SpreadObject* s = sheet(6, 6);
    s->sheet().setActiveCellIndex(SpreadIndex(4, 2));
    s->sheet().editRow(3)->setVisible(false);
    run("s.rows(4).visible = true; s.rows(2).visible = false;\n");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(4, 2));
    run("s.rows(4).visible = false;\n");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(5, 2)) << "the hidden active row hands on along the column";
}

// A column's default lock locks every cell of the column, used or not, without storing a cell
// for every row of it.
TEST_F(SpreadLines, DefaultLockLocksEveryCellWithoutStoringThem) {
    SpreadObject* s = sheet(20000, 5, "protect = true;");
    SpreadSheet& sh = s->sheet();
    sh.cell(9, 1)->setValue(Primitive::Integer(1));
    ASSERT_FALSE(sh.isLocked(9, 1, false));
    run("s.columns(2).defaultLock = true;\n");
    EXPECT_TRUE(sh.column(1)->defaultLockValue());
    for (std::int64_t r : {0, 9, 12345, 19999})
        EXPECT_TRUE(sh.isLocked(r, 1, false)) << r;
    EXPECT_FALSE(sh.isLocked(12345, 2, false));
    EXPECT_FALSE(sh.isMaterialised(12345, 1));
    EXPECT_FALSE(sh.isMaterialised(19999, 1));
    EXPECT_EQ(run("out.report(s.columns(2).defaultLock, s.cell(500, 2).lock, s.cell(10, 2).lock);\n"),
              std::vector<std::string>{"true true true"});
    // A row's default lock would still lock a new cell: clearing the column's unlocks it too.
    run("s.rows(7).defaultLock = true;\n");
    EXPECT_TRUE(sh.isLocked(6, 4, false));
    run("s.columns(2).defaultLock = false;\n");
    for (std::int64_t r : {0, 6, 9, 19999})
        EXPECT_FALSE(sh.isLocked(r, 1, false)) << r;
    EXPECT_TRUE(sh.isLocked(6, 4, false)) << "the row keeps its own lock elsewhere";
    // The line lock is the line's own: its cells keep theirs.
    run("s.rows(3).lock = true;\n");
    EXPECT_TRUE(sh.row(2)->lock());
    EXPECT_FALSE(sh.cellRef(2, 0)->lock());
    EXPECT_TRUE(sh.isLocked(2, 0, false));
}

// The stored bounds decide the offsets: the length is cut to the sheet, the subscript is not.
TEST_F(SpreadLines, OffsetsIterateAndSubscriptTheStoredLines) {
    SpreadObject* s = sheet(4, 5);
    const Reference::Local<SpreadColumnObject> columns = s->createRangeColumn();
    columns->setColumn(3, 7);
    EXPECT_EQ(columns->length(), 3);
    EXPECT_EQ(run("var c = s.columns(\"C:G\"); for (var i in c) out.report(i);\n"
                  "out.report(c[0].column, c[4].columnsCount, c[4].width, c[4].visible, c[5], c[-1]);\n"
                  "var all = s.columns(\"A:E\"); out.report(all.length);\n"
                  "var rows = s.rows(2, 3); out.report(rows.length, rows[1].row, rows[2]);\n"),
              (std::vector<std::string>{"0", "1", "2", "3 1 -1 true null null", "5", "2 3 null"}));
    const Reference::Local<SpreadRowObject> every = s->createRangeRow();
    const auto subscript = [](SpreadRowObject& lines, std::int64_t index) {
        return lines.fncSubscGet({Variant(Primitive::Integer(index))});
    };
    const Variant first = subscript(*every, 0);
    auto* whole = dynamic_cast<SpreadRowObject*>(first.object());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->range(), SpreadRange(-1, -1, -1, -1));
    EXPECT_EQ(subscript(*every, 1).object(), nullptr);
}

TEST_F(SpreadLines, AutoFitStaysWithinItsMaximum) {
    SpreadObject* s = sheet(4, 4);
    s->sheet().cell(0, 1)->setValue(Primitive::String(string_t(u"a rather long text for one column")));
    s->sheet().cell(1, 2)->setValue(Primitive::String(string_t(u"x")));
    recordUndoStep(*s);
    run("s.columns(2, 3).autoFit(-1);\n");
    EXPECT_EQ(s->sheet().column(1)->size(), 72);
    EXPECT_TRUE(canUndo(*s)) << "a negative maximum does nothing at all";
    run("s.columns(2, 3).autoFit(30);\n");
    EXPECT_EQ(s->sheet().column(1)->size(), 30);
    EXPECT_GT(s->sheet().column(2)->size(), 0);
    EXPECT_LT(s->sheet().column(2)->size(), 30);
    EXPECT_FALSE(canUndo(*s));
    s->sheet().cell(0, 1)->setValue(Primitive::String(string_t(400, u'W')));
    run("s.columns(2).autoFit();\n");
    EXPECT_EQ(s->sheet().column(1)->size(), s->widget()->width());
}

// Reading the style makes one for the first line only; setting one gives each line a copy.
TEST_F(SpreadLines, StylesBelongToOneLineEach) {
    SpreadObject* s = sheet(4, 4);
    EXPECT_EQ(run("var c = s.columns(2, 3); var a = c.style; var b = c.style; out.report(a == b);\n"
                  "var st = new SpreadStyle(); st.format = \"0.0\"; c.style = st; st.format = \"0.00\";\n"
                  "out.report(s.columns(2).style.format, s.columns(3).style.format, s.columns(2).style == s.columns(3).style);\n"
                  "c.style = null; out.report(s.columns(2).style == st);\n"),
              (std::vector<std::string>{"true", "\"0.0\" \"0.0\" false", "false"}));
    EXPECT_TRUE(s->sheet().column(1)->style()) << "read again after the clear, so made again";
    EXPECT_FALSE(s->sheet().column(2)->style());
    EXPECT_FALSE(s->sheet().column(3)->style());
}

TEST_F(SpreadLines, ATitleFontFollowsTheSheetUntilAssigned) {
    SpreadObject* s = sheet(4, 4);
    EXPECT_EQ(run("var c = s.columns(2); s.font = new Font(\"Sans\", 17); out.report(c.titleFont.size);\n"
                  "c.titleFont = new Font(\"Sans\", 9); s.font = new Font(\"Sans\", 21);\n"
                  "out.report(c.titleFont.size, s.columns(3).titleFont.size);\n"),
              (std::vector<std::string>{"17", "9 21"}));
    EXPECT_TRUE(s->sheet().column(1)->titleFontAssigned());
}

TEST_F(SpreadLines, ARowIsSelectedOnlyInTheRowModes) {
    SpreadObject* s = sheet(6, 4);
    EXPECT_EQ(run("var r = s.rows(3); r.selected = true; out.report(r.selected);\n"), std::vector<std::string>{"false"});
    EXPECT_FALSE(s->sheet().selectedRanges().contain(SpreadRange(3, -1, 3, -1)));
    EXPECT_EQ(run("s.operationMode = 2; var r = s.rows(3); r.selected = true; out.report(r.selected, s.rows(4).selected);\n"
                  "r.selected = false; out.report(s.rows(1).selected);\n"
                  "s.operationMode = 4; s.rows(2, 3).selected = true; out.report(s.rows(2).selected, s.rows(3).selected);\n"),
              (std::vector<std::string>{"true false", "true", "true true"}));
}

TEST_F(SpreadLines, RowAndColumnObjectsCannotBeCloned) {
    SpreadObject* s = sheet(3, 3);
    for (const Reference::Local<SpreadRangeObject>& lines :
         {Reference::Local<SpreadRangeObject>(s->createRangeRow()), Reference::Local<SpreadRangeObject>(s->createRangeColumn())}) {
        try {
            (void)lines->clone();
            ADD_FAILURE() << "cloned";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonClonableObject(e)) << e.what();
        }
    }
}

} // namespace
} // namespace jex::test
