// The sheet class as scripts see it: a new sheet's settings, the declaration's API windows and
// value checks, the worksheet functions' argument counts, the refresh the first sync pass
// builds, the editor switches, and clones that keep their styles alive on their own.

#include "ui_script_support.h"
#include "support/case_names.h"
#include "support/log_capture.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

struct SpreadCase {
    std::uint8_t api;
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << "API " << int(c.api) << ": ";
    printCaseName(os, c.source);
}

class SpreadClassScript : public UiScript, public ::testing::WithParamInterface<SpreadCase> {
protected:
    SpreadClassScript() : UiScript(ApiVersion(GetParam().api), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(SpreadClassScript, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadClassScript,
    ::testing::Values(
        SpreadCase{8,
                   "var s = new Spread();\n"
                   "out.report(s.maxRows, s.maxColumns, s.autoCalc, s.allowUserFormulas, s.copyable, s.processTab);\n"
                   "out.report(s.maxTwoDigitYear, s.defaultRowHeight, s.defaultColumnWidth, s.scale,\n"
                   "           s.lastSortIndex, s.lastSortOrder, s.showSelection, s.editEnterAction, s.processDelete);\n"
                   "out.report(s.defaultStyle != s.evenRowStyle, s.evenRowStyle != s.oddRowStyle,\n"
                   "           s.defaultStyle != null);\n",
                   {"0 0 true true true 1", "2059 25 72 1 0 0 1 2 2", "true true true"}},
        // Before API version 5 processTab is a boolean; from 5 an integer of 0 to 2.
        SpreadCase{4, "var s = new Spread(); s.processTab = false; out.report(s.processTab);\n"
                      "s.processTab = true; out.report(s.processTab);\n",
                   {"false", "true"}},
        SpreadCase{5, "var s = new Spread(); s.processTab = 2; out.report(s.processTab); s.processTab = 3;\n",
                   {"2", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, processTab)"}},
        SpreadCase{4, "var s = new Spread(); s.operationMode = 1;\n",
                   {"! SYS-100:2 Script_AssignToNullReference(operationMode)"}},
        SpreadCase{6, "var s = new Spread(); s.getUsedRange();\n",
                   {"! SYS-23:1 MethodAccess_MethodNotFound(getUsedRange)"}},
        // From API version 7 the member exists: a sheet without data has no used range.
        SpreadCase{7, "var s = new Spread(); out.report(s.getUsedRange());\n", {"null"}},
        // The first declaration of clipboardCut takes no argument; the second one optional one.
        SpreadCase{1, "var s = new Spread(); s.clipboardCut(1);\n",
                   {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Spread::Spread, clipboardCut)"}},
        SpreadCase{2, "var s = new Spread(); s.clipboardCut(1);\n", {}},
        // Value checks: the accepted edge, then the refused one.
        SpreadCase{8, "var s = new Spread(); s.pasteMode = 65538; out.report(s.pasteMode); s.pasteMode = 3;\n",
                   {"65538", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, pasteMode)"}},
        SpreadCase{8, "var s = new Spread(); s.pasteMode = 65536;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, pasteMode)"}},
        SpreadCase{8, "var s = new Spread(); s.columnHeaderClickAction = 12; out.report(s.columnHeaderClickAction);\n"
                      "s.columnHeaderClickAction = 16;\n",
                   {"12", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, columnHeaderClickAction)"}},
        SpreadCase{8, "var s = new Spread(); s.buttonDrawMode = 31; out.report(s.buttonDrawMode); s.buttonDrawMode = 32;\n",
                   {"31", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, buttonDrawMode)"}},
        SpreadCase{8, "var s = new Spread(); s.scale = 10.0; out.report(s.scale); s.scale = 0; out.report(s.scale);\n"
                      "s.scale = 10.5;\n",
                   {"10", "0", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, scale)"}},
        SpreadCase{8, "var s = new Spread(); s.lockRows = -1;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, lockRows)"}},
        SpreadCase{8, "var s = new Spread(); s.defaultRowHeight = 0;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, defaultRowHeight)"}},
        SpreadCase{8, "var s = new Spread(); s.lastSortIndex = 1;\n",
                   {"! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Spread::Spread, lastSortIndex)"}},
        // Worksheet functions: the count is checked before the body runs, and an unbounded
        // count takes any number.
        SpreadCase{8, "var s = new Spread(); s.spread_sum();\n",
                   {"! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Spread::Spread, spread_sum)"}},
        SpreadCase{8,
                   "var s = new Spread();\n"
                   "out.report(s.spread_sum(1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,\n"
                   "                        1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10));\n",
                   {"275"}},
        SpreadCase{8, "var s = new Spread(); s.spread_if(1);\n",
                   {"! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Spread::Spread, spread_if)"}},
        SpreadCase{8, "var s = new Spread(); s.spread_if(1, 2, 3, 4);\n",
                   {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Spread::Spread, spread_if)"}},
        // Only the row modes select a row by its number, and only rows of the sheet; entering a
        // single-row mode with nothing selected selects row 1.
        SpreadCase{8, "var s = new Spread(); s.maxRows = 6; s.maxColumns = 2; s.selectedRowIndex = 3;\n"
                      "out.report(s.selectedRowIndex); s.operationMode = 2; s.selectedRowIndex = 7;\n"
                      "out.report(s.selectedRowIndex); s.selectedRowIndex = 3;\n"
                      "var rows = s.selectedRows; out.report(s.selectedRowIndex, rows.length, rows[0]);\n",
                   {"-1", "1", "3 1 3"}},
        // A style assigned is copied: changing the script's object later leaves the sheet alone.
        SpreadCase{8, "var s = new Spread(); var st = new SpreadStyle(); st.horizontalAlign = 2;\n"
                      "s.defaultStyle = st; st.horizontalAlign = 3;\n"
                      "out.report(s.defaultStyle.horizontalAlign, s.defaultStyle == st);\n",
                   {"2 false"}}));

class SpreadObjects : public UiScript {
protected:
    SpreadObjects() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    SpreadObject* spread(const char* path) { return dynamic_cast<SpreadObject*>(object(path)); }
};

// A value written is HTML when it has a tag and parses as a document, wrapped in a "div"
// unless it begins and ends as one.
TEST(SpreadHtmlValue, IsHtmlWhenItHasATagAndParses) {
    const struct {
        const char* text;
        bool html;
    } cases[] = {
        {"<b>bold</b>", true}, {"a<b>b</b>c", true}, {" <br/> ", true}, {"<p>1 &amp; 2</p>", true},
        {"12", false},         {"", false},          {"a<b", false},     {"a>b", false},
        {"<>", false},         {"a > b < c", false}, {"<a>", false},     {"1<2>3", false},
        {"<b>x</i>", false},   {"x<y/>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpreadObject::isHtml(QString::fromUtf8(c.text)), c.html) << c.text;
}

// What a value written into a cell becomes follows its text: a formula, an error, rich text or
// a value, each replacing what the cell was; each change of a value sends "Change" with the cell.
// The rows write into one cell in turn.
TEST_F(SpreadObjects, AWrittenValueBecomesWhatItsTextSays) {
    ASSERT_EQ(run("Spread s { maxRows = 4; maxColumns = 4;\n"
                  "  function OnChange(e) { root.out.report(e.row, e.column); } }\n"),
              std::vector<std::string>{});
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    const struct {
        const char* name;
        Primitive value;
        const char16_t* formula;
        constants::ErrorType error;
        bool html;
        Primitive stored; // void: not compared
        std::vector<std::string> heard;
    } cases[] = {
        {"a formula", Primitive::String(u"=1+2"), u"1+2", constants::ERROR_NONE, false, Primitive(), {"1 1"}},
        {"an integer over the formula", Primitive::Integer(7), u"", constants::ERROR_NONE, false,
         Primitive::Integer(7), {"1 1"}},
        {"an error's name", Primitive::String(u"#DIV/0!"), u"", constants::ERROR_DIV0, false, Primitive(), {}},
        {"a number over the error", Primitive::Number(2.5), u"", constants::ERROR_NONE, false,
         Primitive::Number(2.5), {"1 1"}},
        {"rich text", Primitive::String(u"<b>x</b>"), u"", constants::ERROR_NONE, true, Primitive(), {}},
        {"a truth value over the rich text", Primitive::Boolean(true), u"", constants::ERROR_NONE, false,
         Primitive::Boolean(true), {"1 1"}},
        {"a number's text", Primitive::String(u"12"), u"", constants::ERROR_NONE, false, Primitive::Integer(12),
         {"1 1"}},
        {"the same number", Primitive::Integer(12), u"", constants::ERROR_NONE, false, Primitive::Integer(12), {}},
    };
    for (const auto& c : cases) {
        lines.clear();
        s->setFormulaOrValue(0, 0, c.value, false, 0, true);
        std::vector<std::string> heard = lines;
        // A formula's value comes with the sync pass.
        for (std::string& line : run(""))
            heard.push_back(std::move(line));
        const SpreadCell* cell = std::as_const(s->sheet()).cellRef(0, 0);
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->formula(), string_t(c.formula)) << c.name;
        EXPECT_EQ(cell->errorType(), c.error) << c.name;
        EXPECT_EQ(cell->hasHtml(), c.html) << c.name;
        if (!c.stored.isVoid()) {
            EXPECT_EQ(cell->value().type(), c.stored.type()) << c.name;
            EXPECT_TRUE(cell->value() == c.stored) << c.name;
        }
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

// A value written is logged at the verbose level of the class libraries, and only there.
TEST_F(SpreadObjects, AWrittenValueIsLoggedAtTheVerboseLevelOnly) {
    run("Spread s { maxRows = 4; maxColumns = 4; }\n");
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    const QString written = QStringLiteral("SpreadObject::setFormulaOrValue setValue=");
    s->setFormulaOrValue(0, 0, Primitive::Integer(7), false, 0, true);
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, written + QStringLiteral("7")).size(), 1u);
    Log::setLogLevel(LogType::ClsLib, LogLevel::Debug);
    s->setFormulaOrValue(0, 0, Primitive::Integer(8), false, 0, true);
    EXPECT_TRUE(log.find(LogLevel::Verbose, LogType::ClsLib, written).size() == 1u);
}

// copyable works (copying and cutting follow it): reading and writing it warn of nothing. Before,
// each read and write logged that it was not implemented, at every placing, save, selection and
// paste of a Spread in the designer.
TEST_F(SpreadObjects, CopyableIsReadAndWrittenWithoutAWarning) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("var s = new Spread(); var a = s.copyable; s.copyable = false; out.report(a, s.copyable);\n"),
              std::vector<std::string>{"true false"});
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("copyable")).empty())
        << log.texts().join(QLatin1Char('\n')).toStdString();
}

// The first sync pass builds the view: counts, default line sizes, the header style.
TEST_F(SpreadObjects, TheSyncPassBuildsTheViewFromTheSheet) {
    run("Spread s { maxRows = 4; maxColumns = 3; }\n");
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isSyncingRegistered());
    QTableView* view = s->view();
    EXPECT_EQ(view->verticalHeader()->count(), 4);
    EXPECT_EQ(view->horizontalHeader()->count(), 3);
    EXPECT_EQ(view->rowHeight(0), 25);
    EXPECT_EQ(view->columnWidth(2), 72);
    EXPECT_TRUE(view->verticalHeader()->styleSheet().contains(QStringLiteral("background-color: #e6e6e6;")));
    EXPECT_TRUE(view->verticalHeader()->styleSheet().contains(QStringLiteral("padding-bottom: 4px;")));
    EXPECT_FALSE(view->horizontalHeader()->styleSheet().contains(QStringLiteral("padding-bottom")));
    // The area past the cells stays grey under the object's own sheet, and the corner keeps its frame.
    EXPECT_TRUE(view->styleSheet().contains(QStringLiteral("background: #A0A0A0;"))) << view->styleSheet().toStdString();
    EXPECT_TRUE(view->styleSheet().contains(QStringLiteral("QTableCornerButton::section { border: 1px solid #D0D0D0; }")))
        << view->styleSheet().toStdString();
    EXPECT_EQ(view->verticalHeader()->minimumWidth(), 29);
    EXPECT_EQ(view->verticalHeader()->maximumWidth(), 9999);
    run("s.maxRows = 2; s.defaultRowHeight = 30;\n");
    EXPECT_EQ(view->verticalHeader()->count(), 2);
}

// Scrolling row 11 to the top by the scroll bar reports the move once; a pass without
// scrolling reports nothing. Frozen rows count before the scrolled ones.
TEST_F(SpreadObjects, ScrollingSendsOneTopLeftChange) {
    run("Spread s { width = 300; height = 200; maxRows = 100; maxColumns = 3;\n"
        "  function onTopLeftChange(e) { root.out.report(e.oldTop, e.newTop, e.oldLeft, e.newLeft); } }\n");
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    base().show();
    QCoreApplication::processEvents();
    QScrollBar* bar = s->view()->itemBar(Qt::Vertical);
    ASSERT_GE(bar->maximum(), 10);
    bar->setValue(10);
    EXPECT_EQ(s->view()->rowAt(0), 10);
    EXPECT_EQ(run(""), std::vector<std::string>{"1 11 1 1"});
    EXPECT_EQ(run(""), std::vector<std::string>{});
    EXPECT_EQ(run("s.lockRows = 2;\n"), std::vector<std::string>{"11 13 1 1"}) << "ten rows past the frozen two";
    bar->setValue(3);
    EXPECT_EQ(run(""), std::vector<std::string>{"13 6 1 1"});
}

// The object's settings reach every pane: frozen counts, selection modes, the click actions,
// the deferred redraw, the cell painter's look, line sizes and the header style.
TEST_F(SpreadObjects, TheSettingsReachTheWholeView) {
    run("Spread s { width = 400; height = 300; maxRows = 20; maxColumns = 5; lockRows = 2; lockColumns = 1;\n"
        "  operationMode = 2; rowHeaderClickAction = 8; columnHeaderClickAction = 8; redrawOnScroll = false;\n"
        "  acceptDrop = 2; processTab = 0; allowRowMove = true; }\n");
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    JEXSpreadView* view = s->view();
    s->setCursorColor(40);
    s->sheet().editRow(2)->setSize(40);
    s->regSyncUpdateRowHeight();
    base().show();
    QCoreApplication::processEvents();
    run("");
    EXPECT_EQ(view->lockRows(), 2);
    EXPECT_EQ(view->lockColumns(), 1);
    EXPECT_TRUE(view->pane(JEXSpreadView::TopPane)->isVisible());
    EXPECT_TRUE(view->pane(JEXSpreadView::CornerPane)->isVisible());
    EXPECT_TRUE(view->operationModeRowSelection);
    for (JEXSpreadView::ViewPos pos : {JEXSpreadView::CornerPane, JEXSpreadView::TopPane, JEXSpreadView::MainPane}) {
        EXPECT_EQ(view->pane(pos)->selectionMode(), QAbstractItemView::SingleSelection) << pos;
        EXPECT_EQ(view->pane(pos)->selectionBehavior(), QAbstractItemView::SelectRows) << pos;
    }
    EXPECT_FALSE(view->rowHeaderClickAction);
    EXPECT_FALSE(view->columnHeaderClickAction);
    EXPECT_TRUE(view->deferRedrawOnScroll);
    EXPECT_FALSE(view->processTab);
    EXPECT_EQ(s->model()->look().cursorColor, 40);
    EXPECT_EQ(s->model()->look().acceptDrop, 2);
    EXPECT_EQ(s->delegate(), view->delegate());
    for (JEXSpreadView::ViewPos pos : {JEXSpreadView::CornerPane, JEXSpreadView::TopPane, JEXSpreadView::LeftPane}) {
        EXPECT_EQ(view->pane(pos)->itemDelegate(), static_cast<QAbstractItemDelegate*>(view->delegate())) << pos;
        EXPECT_EQ(view->pane(pos)->selectionModel(), view->selectionModel()) << pos;
    }
    EXPECT_EQ(view->pane(JEXSpreadView::LeftPane)->rowHeight(2), 40);
    EXPECT_EQ(view->pane(JEXSpreadView::TopPane)->verticalHeader()->styleSheet(), view->verticalHeader()->styleSheet());
    s->sheet().editRow(2)->setSize(30);
    s->regSyncUpdateRowHeight();
    run("s.lockRows = 0;\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->pane(JEXSpreadView::LeftPane)->rowHeight(2), 30);
    EXPECT_FALSE(view->pane(JEXSpreadView::TopPane)->isVisible());
}

// Switching the permanent edit mode on opens the active cell's editor; switching it off opens
// nothing.
TEST_F(SpreadObjects, EditModePermanentOpensTheEditorOnlyWhenSwitchedOn) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    run("Spread s { maxRows = 3; maxColumns = 3; }\n");
    EXPECT_EQ(run("s.editModePermanent = true; out.report(s.editMode); s.editMode = false; out.report(s.editMode);\n"),
              (std::vector<std::string>{"true", "true"}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib,
                       QStringLiteral("cannot modify editMode: Spread.editModePermanent is true."))
                  .size(),
              1u);
    SpreadObject* s = spread("s");
    QWidget* editor = s->view()->indexWidget(s->view()->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(run("out.report(s.editMode); s.editModePermanent = false; out.report(s.editMode);\n"),
              (std::vector<std::string>{"false", "false"}));
    EXPECT_EQ(run("s.editMode = true; out.report(s.editMode); s.editMode = false; out.report(s.editMode);\n"),
              (std::vector<std::string>{"true", "false"}));
}

// A clone holds its own copies of the cells', lines' and sheet's styles: destroying the source
// and collecting leaves every one of them alive.
TEST_F(SpreadObjects, AClonedSheetKeepsItsStylesAfterTheSourceIsGone) {
    run("Spread s { maxRows = 3; maxColumns = 3; }\n");
    SpreadObject* s = spread("s");
    ASSERT_NE(s, nullptr);
    const auto styled = [&](int indent) {
        Reference::Local<SpreadStyleObject> style = SpreadStyleObject::createObject(context(), constants::None, {});
        style->setIndent(indent);
        return SpreadStyleObject::CStrongRef(*s, style);
    };
    s->sheet().cell(1, 1)->setStyle(styled(3));
    s->sheet().editRow(2)->setStyle(styled(4));
    Reference::Local<SpreadObject> clone = s->clone().cast<SpreadObject>();
    ASSERT_TRUE(clone);
    const SpreadSheet& copy = std::as_const(*clone).sheet();
    EXPECT_NE(copy.cellRef(1, 1)->style().get(), s->sheet().cellRef(1, 1)->style().get());
    run("s.delete();\n");
    context().referenceManager().fullGC(false);
    ASSERT_TRUE(copy.cellRef(1, 1)->style());
    EXPECT_EQ(std::as_const(*copy.cellRef(1, 1)->style()).style().indent, 3);
    ASSERT_TRUE(copy.row(2)->style());
    EXPECT_EQ(std::as_const(*copy.row(2)->style()).style().indent, 4);
    EXPECT_TRUE(copy.defaultStyle());
}

class SpreadRowHeader : public SpreadObjects {
protected:
    // Six rows of three columns, column 1 holding the row numbers.
    SpreadObject* sheetOfSix(const char* handlers) {
        run(std::string("Spread s { maxRows = 6; maxColumns = 3; ") + handlers + " }\n");
        SpreadObject* s = spread("s");
        for (std::int64_t r = 0; r < 6; ++r)
            s->sheet().cell(r, 0)->setValue(Primitive::Integer(r + 1));
        return s;
    }
    static std::string firstColumn(const SpreadObject& s) {
        std::string text;
        for (std::int64_t r = 0; r < s.maxRows(); ++r)
            text += std::to_string(s.sheet().cellRef(r, 0)->value().toInteger());
        return text;
    }
    static SpreadRangeArray wholeRows(std::int64_t first, std::int64_t last) {
        SpreadRangeArray ranges;
        ranges.push_back(SpreadRange(first, -1, last, -1));
        return ranges;
    }
};

// Row 2 dragged below row 5: rows 3-5 move up, the active cell on row 4 goes to row 3 and the
// selected rows 2-3 become rows 2 and 5.
TEST_F(SpreadRowHeader, AMovedRowTakesTheActiveCellAndTheSelectionAlong) {
    SpreadObject* s = sheetOfSix(
        "function onBeforeRowMove(e) { root.out.report(\"before\", e.row, e.newRow); return false; }\n"
        "function onAfterRowMove(e) { root.out.report(\"after\", e.row, e.newRow); }");
    s->sheet().setActiveCellIndex(SpreadIndex(4, 2));
    s->sheet().setSelectedRanges(wholeRows(2, 3));
    lines.clear();
    s->rowHeaderSectionMoved(1, 1, 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"before\" 2 5", "\"after\" 2 5"}));
    EXPECT_EQ(firstColumn(*s), "134526");
    EXPECT_EQ(s->sheet().activeCellIndex().row(), 3);
    ASSERT_EQ(s->sheet().selectedRanges().size(), 2u);
    EXPECT_EQ(s->sheet().selectedRanges()[0].row1(), 2);
    EXPECT_EQ(s->sheet().selectedRanges()[0].row2(), 2);
    EXPECT_EQ(s->sheet().selectedRanges()[1].row1(), 5);
    EXPECT_EQ(s->sheet().selectedRanges()[1].row2(), 5);
    EXPECT_TRUE(s->sheet().undoBuffer().canUndo());
}

// One undo of a row move puts the rows back and with them the active cell and the selection of
// before the move; the view shows the moved selection meanwhile.
TEST_F(SpreadRowHeader, UndoingARowMoveRestoresTheActiveCellAndTheSelection) {
    SpreadObject* s = sheetOfSix("");
    s->sheet().setActiveCellIndex(SpreadIndex(4, 2));
    s->sheet().setSelectedRanges(wholeRows(2, 3));
    s->rowHeaderSectionMoved(1, 1, 4);
    ASSERT_EQ(firstColumn(*s), "134526");
    const QItemSelectionModel* shown = s->view()->selectionModel();
    EXPECT_TRUE(shown->isRowSelected(4, QModelIndex())) << "row 5 holds the moved row";
    EXPECT_FALSE(shown->isRowSelected(2, QModelIndex()));
    s->undo();
    EXPECT_EQ(firstColumn(*s), "123456");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(4, 2));
    ASSERT_EQ(s->sheet().selectedRanges().size(), 1u);
    EXPECT_EQ(s->sheet().selectedRanges()[0], SpreadRange(2, -1, 3, -1));
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

TEST_F(SpreadRowHeader, ABeforeRowMoveHandlerAnsweringTrueKeepsTheSheetAndFalseLetsTheRowMove) {
    SpreadObject* s = sheetOfSix("function onBeforeRowMove(e) { return true; }");
    s->rowHeaderSectionMoved(4, 4, 1);
    EXPECT_EQ(firstColumn(*s), "123456");
    s->sheet().setSelectedRanges(wholeRows(1, 1));
    // A handler declared again in its place that answers false lets the move go ahead.
    EXPECT_EQ(run("s { function onBeforeRowMove(e) { return false; } }\n"), std::vector<std::string>{});
    s->rowHeaderSectionMoved(4, 4, 1);
    EXPECT_EQ(firstColumn(*s), "152346");
}

// Resizing row 3 of the selected rows 2-4 sizes all three in one undo step and one event; in
// column mode only row 3 changes.
TEST_F(SpreadRowHeader, AResizedRowOfSelectedWholeRowsResizesThemAll) {
    SpreadObject* s = sheetOfSix(
        "function onRowHeightChange(e) { root.out.report(e.startIndex, e.endIndex); }");
    s->view()->resize(400, 400);
    s->sheet().setSelectedRanges(wholeRows(2, 4));
    lines.clear();
    s->rowResizeCompleted(2, 40);
    EXPECT_EQ(lines, std::vector<std::string>{"2 4"});
    for (std::int64_t r = 1; r <= 3; ++r)
        EXPECT_EQ(s->sheet().row(r)->size(), 40) << r;
    EXPECT_EQ(s->view()->rowHeight(1), 40);
    EXPECT_NE(s->sheet().row(4)->size(), 40);
    EXPECT_TRUE(s->sheet().undoBuffer().canUndo());
    run("s.operationMode = 7;\n");
    s->sheet().setSelectedRanges(wholeRows(2, 4));
    lines.clear();
    s->rowResizeCompleted(2, 50);
    EXPECT_EQ(lines, std::vector<std::string>{"3 3"});
    EXPECT_EQ(s->sheet().row(1)->size(), 40);
}

// Row 2 dragged below row 5 by the mouse on the row header: one "BeforeRowMove" {2, 5}, whose
// true answer keeps the sheet; otherwise the move and "AfterRowMove".
TEST_F(SpreadRowHeader, DraggingARowByTheMouseMovesIt) {
    SpreadObject* s = sheetOfSix(
        "width = 400; height = 400; allowRowMove = true;\n"
        "function onBeforeRowMove(e) { root.out.report(\"before\", e.row, e.newRow); return this.maxColumns == 3; }\n"
        "function onAfterRowMove(e) { root.out.report(\"after\", e.row, e.newRow); }");
    base().show();
    QCoreApplication::processEvents();
    run("");
    auto* rows = qobject_cast<JEXSpreadHeaderView*>(s->view()->verticalHeader());
    ASSERT_NE(rows, nullptr);
    const auto drag = [rows] {
        const auto inside = [rows](int section) {
            return QPoint(rows->width() / 2, rows->sectionViewportPosition(section) + rows->sectionSize(section) / 2);
        };
        QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, inside(1));
        for (int section : {3, 4}) {
            QMouseEvent move(QEvent::MouseMove, inside(section), rows->viewport()->mapToGlobal(inside(section)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(rows->viewport(), &move);
        }
        QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, inside(4));
    };
    lines.clear();
    drag();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"before\" 2 5"}));
    EXPECT_EQ(firstColumn(*s), "123456") << "the handler's true keeps the sheet";
    EXPECT_EQ(run("s.maxColumns = 4;\n"), std::vector<std::string>{});
    lines.clear();
    drag();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"before\" 2 5", "\"after\" 2 5"}));
    EXPECT_EQ(firstColumn(*s), "134526");
}

// Resizing row 3 of the selected rows 2-4 by the mouse: all three take the new height, one
// "RowHeightChange" {2, 4}, and one undo step gives all three their old height back.
TEST_F(SpreadRowHeader, ResizingARowOfSelectedRowsByTheMouseIsOneUndoStep) {
    SpreadObject* s = sheetOfSix(
        "width = 400; height = 400; function onRowHeightChange(e) { root.out.report(e.startIndex, e.endIndex); }");
    base().show();
    QCoreApplication::processEvents();
    run("");
    s->sheet().setSelectedRanges(wholeRows(2, 4));
    auto* rows = qobject_cast<JEXSpreadHeaderView*>(s->view()->verticalHeader());
    ASSERT_NE(rows, nullptr);
    const QPoint edge(rows->width() / 2, rows->sectionViewportPosition(2) + rows->sectionSize(2) - 1);
    lines.clear();
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, edge);
    ASSERT_TRUE(rows->isSectionResizing());
    for (int dy : {5, 15}) {
        QMouseEvent move(QEvent::MouseMove, edge + QPoint(0, dy), rows->viewport()->mapToGlobal(edge + QPoint(0, dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rows->viewport(), &move);
    }
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, edge + QPoint(0, 15));
    EXPECT_EQ(lines, std::vector<std::string>{"2 4"});
    for (std::int64_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(s->sheet().row(r)->size(), 40) << r;
        EXPECT_EQ(s->view()->rowHeight(int(r)), 40) << r;
    }
    EXPECT_EQ(s->view()->rowHeight(4), 25);
    std::set<SpreadIndex> changed;
    EXPECT_NE(s->sheet().undoBuffer().undo(s->sheet(), changed), 0);
    for (std::int64_t r = 1; r <= 3; ++r)
        EXPECT_NE(s->sheet().row(r)->size(), 40) << r;
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo()) << "one step";
}

// A click on a row header section names the 1-based row; none outside the rows.
TEST_F(SpreadRowHeader, ARowHeaderClickNamesTheRow) {
    SpreadObject* s = sheetOfSix("function onRowHeaderClicked(e) { root.out.report(e.row); }");
    lines.clear();
    emit s->view()->verticalHeader()->sectionClicked(2);
    emit s->view()->verticalHeader()->sectionClicked(6);
    EXPECT_EQ(lines, std::vector<std::string>{"3"});
}

// Scroll values above 5 are the sheet's own: 12 shows the horizontal bar as needed and the
// vertical one always, 18 the opposite, 8 hides the vertical bar.
TEST_F(SpreadObjects, TheSheetsOwnScrollValuesSetTheBarPolicies) {
    run("Spread s { maxRows = 3; maxColumns = 3; }\n");
    QTableView* view = spread("s")->view();
    using P = std::pair<Qt::ScrollBarPolicy, Qt::ScrollBarPolicy>;
    const auto policies = [view] { return P(view->horizontalScrollBarPolicy(), view->verticalScrollBarPolicy()); };
    run("s.scroll = 12;\n");
    EXPECT_EQ(policies(), P(Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOn));
    run("s.scroll = 18;\n");
    EXPECT_EQ(policies(), P(Qt::ScrollBarAlwaysOn, Qt::ScrollBarAsNeeded));
    run("s.scroll = 8;\n");
    EXPECT_EQ(policies(), P(Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff));
    EXPECT_EQ(run("s.scroll = 19;\n"),
              std::vector<std::string>{"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Spread::Spread, scroll)"});
}

} // namespace
} // namespace jex::test
