// Formulas on a live sheet: typed input becomes a formula, an error, rich text or a value;
// queued cells are recalculated along their dependencies at the next sync pass, with the
// calculation events; circles, failures and void results leave the documented values.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_formula_cache.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/objects/event_object.h>

#include <sstream>
#include <string>
#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

// Handlers report every calculation event of the sheet "s".
const char* const kReportingSheet =
    "Spread s { maxRows = 20; maxColumns = 5;\n"
    "  function onChange(e) { root.out.report(\"Change\", e.row, e.column); }\n"
    "  function onUserFormulaEntered(e) { root.out.report(\"Entered\", e.row, e.column); }\n"
    "  function onBeforeCalc(e) { root.out.report(\"BeforeCalc\", e.cellCount); }\n"
    "  function onAfterCalc(e) { root.out.report(\"AfterCalc\", e.cellCount); }\n"
    "  function onCircularFormula(e) { root.out.report(\"Circular\", e.row, e.column); }\n"
    "  function onOperationError(e) { root.out.report(\"OperationError\", e.row, e.column, e.reason); } }\n";

class SpreadRecalculation : public UiScript {
protected:
    SpreadRecalculation() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run(kReportingSheet);
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }

    // Input as a script assigns it (no undo record, text read); 1-based like the events.
    bool put(std::int64_t row, std::int64_t column, const Primitive& value) {
        return sheet->setFormulaOrValue(row - 1, column - 1, value, false, UNDOPUSH_CLEAR, true);
    }
    bool put(std::int64_t row, std::int64_t column, const char16_t* text) {
        return put(row, column, Primitive::String(string_t(text)));
    }
    std::vector<std::string> take() {
        sync();
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    const SpreadCell& at(std::int64_t row, std::int64_t column) const {
        return *std::as_const(sheet->sheet()).cellRef(row - 1, column - 1);
    }

    SpreadObject* sheet = nullptr;
};

TEST_F(SpreadRecalculation, AFormulaIsComputedAtTheNextSyncWithItsEvents) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(put(1, 1, u"2"));
    take();
    EXPECT_FALSE(put(1, 2, u"=A1*3")) << "with autoCalc the queued run reports the change";
    EXPECT_EQ(lines, std::vector<std::string>{"\"Entered\" 1 2"});
    lines.clear();
    EXPECT_EQ(take(), (std::vector<std::string>{"\"BeforeCalc\" 1", "\"Change\" 1 2", "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(6));
    // The value cell feeds the formula: changing it queues it and its dependant is evaluated.
    EXPECT_TRUE(put(1, 1, u"5"));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1", "\"BeforeCalc\" 1", "\"Change\" 1 2", "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(15));
    // Queuing twice before a run evaluates once; an unchanged result sends no "Change".
    put(1, 1, u"5");
    put(1, 1, u"5");
    EXPECT_EQ(take(), (std::vector<std::string>{"\"BeforeCalc\" 1", "\"AfterCalc\" 1"}));
}

// A change reaches only the formulas that depend on it, each after the cells it reads: the
// other formulas of the sheet are not evaluated (the count of "AfterCalc").
TEST_F(SpreadRecalculation, AChangeRecalculatesExactlyItsDependantsInDependencyOrder) {
    put(1, 1, Primitive::Integer(1));
    put(2, 1, Primitive::Integer(10));
    put(1, 4, u"=A1+C1");
    put(1, 3, u"=B1*2");
    put(1, 2, u"=A1+1");
    put(2, 2, u"=A2+1");
    put(2, 3, u"=B2+D1");
    take();
    EXPECT_EQ(at(2, 3).value(), Primitive::Integer(11 + 5));
    EXPECT_TRUE(put(1, 1, Primitive::Integer(2)));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1", "\"BeforeCalc\" 1", "\"Change\" 1 2",
                                                "\"Change\" 1 3", "\"Change\" 1 4", "\"Change\" 2 3",
                                                "\"AfterCalc\" 4"}))
        << "B2 reads only A2 and is left alone";
    EXPECT_EQ(at(1, 4).value(), Primitive::Integer(2 + 6));
    EXPECT_EQ(at(2, 3).value(), Primitive::Integer(11 + 8));
    EXPECT_TRUE(put(2, 1, Primitive::Integer(20)));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 2 1", "\"BeforeCalc\" 1", "\"Change\" 2 2",
                                                "\"Change\" 2 3", "\"AfterCalc\" 2"}));
}

// The shape of the recalculation benchmark: a running total down C over formulas copied
// along each row. After full recalculations a change of A1 still reaches only the first row
// and the total: every link is listed once however often the sheet was recalculated.
TEST_F(SpreadRecalculation, AChangeAfterFullRecalculationsReachesOnlyItsDependants) {
    constexpr std::int64_t rows = 30;
    sheet->setMaxRows(rows);
    sheet->setMaxColumns(6);
    sheet->setAutoCalc(false);
    // Filled as the benchmark fills it: formulas first, linked but not run, then the values.
    for (std::int64_t row = 1; row <= rows; ++row) {
        const std::u16string n = QString::number(row).toStdU16String();
        const string_t rounded(u"=ROUND(A" + n + u"*1.1,2)+IF(A" + n + u">0,1,0)");
        sheet->setFormula(row - 1, 1, rounded, false);
        const std::u16string total = row == 1 ? u"=B1" : u"=C" + QString::number(row - 1).toStdU16String() + u"+B" + n;
        sheet->setFormula(row - 1, 2, string_t(total), false);
        for (std::int64_t column = 4; column <= 6; ++column)
            sheet->setFormula(row - 1, column - 1, rounded, false);
    }
    for (std::int64_t row = 1; row <= rows; ++row)
        sheet->sheet().cell(row - 1, 0)->setValue(Primitive::Integer(row));
    run("s { function onChange(e) {} function onBeforeCalc(e) {}\n"
        "  function onAfterCalc(e) { root.out.report(\"AfterCalc\", e.cellCount); } }\n");
    // Switched on, the sheet computes every formula at once.
    sheet->setAutoCalc(true);
    EXPECT_EQ(take(), std::vector<std::string>{"\"AfterCalc\" " + std::to_string(rows * 5)});
    for (int round = 0; round < 3; ++round) {
        sheet->updateDependency(SpreadRange(), true);
        EXPECT_EQ(take(), std::vector<std::string>{"\"AfterCalc\" " + std::to_string(rows * 5)}) << round;
    }
    for (std::int64_t value = 2; value < 5; ++value) {
        put(1, 1, Primitive::Integer(value));
        EXPECT_EQ(take(), std::vector<std::string>{"\"AfterCalc\" " + std::to_string(rows + 4)}) << value;
    }
}

// "Change" handlers of a pass run once every formula of it has its value, in the order the
// cells were evaluated, between "BeforeCalc" and "AfterCalc".
TEST_F(SpreadRecalculation, ChangeHandlersRunAfterThePassAndSeeEveryNewValue) {
    put(1, 1, Primitive::Integer(1));
    for (std::int64_t row = 1; row <= 6; ++row) {
        const std::u16string formula = row == 1 ? u"=A1" : u"=B" + QString::number(row - 1).toStdU16String() + u"*2";
        put(row, 2, formula.c_str());
    }
    take();
    EXPECT_EQ(at(6, 2).value(), Primitive::Integer(32));
    run("s { function onChange(e) { root.out.report(\"Change\", e.row, e.column, s.cell(6, 2).value); } }\n");
    lines.clear();
    EXPECT_TRUE(put(1, 1, Primitive::Integer(3)));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1 32", "\"BeforeCalc\" 1", "\"Change\" 1 2 96",
                                                "\"Change\" 2 2 96", "\"Change\" 3 2 96", "\"Change\" 4 2 96",
                                                "\"Change\" 5 2 96", "\"Change\" 6 2 96", "\"AfterCalc\" 6"}))
        << "the handler of the first formula already reads the last one's new value";
}

// Handlers that keep events of a pass find each one as it was for its cell, while the handler
// of every change reads that change's own cell.
TEST_F(SpreadRecalculation, ChangeEventsAHandlerKeepsStayTheEventsOfTheirCells) {
    put(1, 1, Primitive::Integer(1));
    // A chain, so that the pass evaluates the rows in order.
    put(1, 2, u"=A1");
    for (std::int64_t row = 2; row <= 5; ++row)
        put(row, 2, (u"=A1+B" + QString::number(row - 1).toStdU16String()).c_str());
    take();
    run("namespace K { class Keeper extends JEX::Common::Core::Object {\n"
        "  property a { get { return x; } set(v) { x = v; } var x = null; }\n"
        "  property b { get { return y; } set(v) { y = v; } var y = null; }\n"
        "} }\n"
        "K::Keeper keeper;\n"
        "s { function onChange(e) { root.out.report(\"Change\", e.row, e.column, s.cell(e.row, e.column).value);\n"
        "    if (e.row == 2) root.keeper.a = e; if (e.row == 4) root.keeper.b = e; } }\n");
    lines.clear();
    EXPECT_TRUE(put(1, 1, Primitive::Integer(3)));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1 3", "\"BeforeCalc\" 1", "\"Change\" 1 2 3",
                                                "\"Change\" 2 2 6", "\"Change\" 3 2 9", "\"Change\" 4 2 12",
                                                "\"Change\" 5 2 15", "\"AfterCalc\" 5"}));
    EXPECT_EQ(run("root.out.report(\"Kept\", keeper.a.row, keeper.a.column, keeper.b.row, keeper.b.column);\n"),
              (std::vector<std::string>{"\"Kept\" 2 2 4 2"}));
}

// A handler that throws ends the pass there: the later changes and "AfterCalc" are not raised.
// Written, recalculated and undone cells in turn: each "Change" handler call reads its own
// cell by name with the value it has then, every event a handler keeps stays the event of its
// cell, each with its arguments in one order, and undo gives the written value back.
TEST_F(SpreadRecalculation, EveryChangeAHandlerKeepsStaysItsCellsThroughWritesPassesAndUndo) {
    run("namespace K { class Keeper extends JEX::Common::Core::Object {\n"
        "  property all { get { return x; } set(v) { x = v; } var x = null; }\n"
        "  property last { get { return y; } set(v) { y = v; } var y = null; }\n"
        "} }\n"
        "K::Keeper keeper; keeper.all = new JEX::Common::Core::Array();\n"
        "s { function onChange(e) {\n"
        "    root.out.report(e.eventName, e.from.name, e.row, e.column, s.cell(e.row, e.column).value);\n"
        "    root.keeper.all.push(e); root.keeper.last = e; } }\n");
    lines.clear();
    const auto write = [this](std::int64_t row, std::int64_t column, const Primitive& value) {
        sheet->setFormulaOrValue(row - 1, column - 1, value, false, UNDOPUSH_RECORD, true);
    };
    // The arguments of the last event kept, in their order.
    const auto lastArguments = [this] {
        Reference::Local<IJEXObject> keeper = context().rootObject()->getChild(symbol_t(string_t(u"keeper")));
        const Variant last = keeper->property(symbol_t(string_t(u"last")), -1).get();
        const auto* event = dynamic_cast<const objects::core::EventObject*>(last.object());
        std::string names;
        for (std::size_t i = 0; event && i < event->eventArguments().size(); ++i)
            names += event->eventArguments().name(i).str().q_str().toStdString() + " ";
        return names;
    };
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> heard; // at once, then at the sync pass
    } steps[] = {
        {"a value", [&] { write(1, 1, Primitive::Integer(3)); }, {"\"Change\" \"s\" 1 1 3"}},
        {"a formula on it", [&] { write(2, 1, Primitive::String(u"=A1*2")); },
         {"\"Entered\" 2 1", "\"BeforeCalc\" 1", "\"Change\" \"s\" 2 1 6", "\"AfterCalc\" 1"}},
        {"another value under the formula", [&] { write(1, 1, Primitive::Integer(4)); },
         {"\"Change\" \"s\" 1 1 4", "\"BeforeCalc\" 1", "\"Change\" \"s\" 2 1 8", "\"AfterCalc\" 1"}},
        {"a value elsewhere", [&] { write(3, 2, Primitive::Number(1.5)); }, {"\"Change\" \"s\" 3 2 1.5"}},
        {"undo of it", [&] { sheet->undo(); }, {"\"Change\" \"s\" 3 2 null"}},
        {"undo of the value under the formula", [&] { sheet->undo(); },
         {"\"Change\" \"s\" 1 1 3", "\"BeforeCalc\" 1", "\"Change\" \"s\" 2 1 6", "\"AfterCalc\" 1"}},
        {"the same value again", [&] { write(1, 1, Primitive::Integer(3)); },
         {"\"BeforeCalc\" 1", "\"AfterCalc\" 1"}},
        {"a value after the undo", [&] { write(1, 1, Primitive::Integer(5)); },
         {"\"Change\" \"s\" 1 1 5", "\"BeforeCalc\" 1", "\"Change\" \"s\" 2 1 10", "\"AfterCalc\" 1"}},
    };
    std::vector<std::string> cells;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const std::vector<std::string> heard = take();
        EXPECT_EQ(heard, step.heard);
        for (const std::string& line : heard) {
            std::istringstream words(line);
            std::string name, from, row, column;
            words >> name >> from >> row >> column;
            if (name == "\"Change\"")
                cells.push_back(row + " " + column);
        }
        // One order for every "Change": as the argument map of its other raises gives them.
        if (!heard.empty()) {
            EXPECT_EQ(lastArguments(), "row column ");
        }
    }
    EXPECT_EQ(at(1, 1).value(), Primitive::Integer(5));
    EXPECT_EQ(at(2, 1).value(), Primitive::Integer(10));
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string e = "keeper.all[" + std::to_string(i) + "]";
        const std::vector<std::string> seen = run("out.report(" + e + ".row, " + e + ".column);\n");
        kept.push_back(seen.size() == 1 ? seen[0] : "?");
    }
    EXPECT_EQ(kept, cells);
}

TEST_F(SpreadRecalculation, AHandlerThatThrowsEndsItsPassThere) {
    put(1, 1, Primitive::Integer(1));
    put(1, 2, u"=A1+1");
    put(2, 2, u"=B1+1");
    put(3, 2, u"=B2+1");
    take();
    run("s { function onChange(e) { root.out.report(\"Change\", e.row, e.column);\n"
        "    if (s.cell(1, 1).value == 5 && e.row == 2) throw new Exception(\"App::Stop\", 4, 1, \"stopped\"); } }\n");
    lines.clear();
    put(1, 1, Primitive::Integer(5));
    EXPECT_THROW(sync(), jex_exception) << "the handler's error goes on to the pass's caller";
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Change\" 1 1", "\"BeforeCalc\" 1", "\"Change\" 1 2",
                                               "\"Change\" 2 2"}));
    EXPECT_EQ(at(3, 2).value(), Primitive::Integer(8)) << "the values were all computed before the changes went out";
}

// A sheet with no handler of its own: its pass's changes still reach a handler above it.
TEST_F(SpreadRecalculation, APassChangeReachesAHandlerAboveTheSheet) {
    run("Form w { function onChange(e) { root.out.report(\"Held\", e.row, e.column); }\n"
        "  Spread t { maxRows = 5; maxColumns = 3; } }\n");
    auto* inner = dynamic_cast<SpreadObject*>(object("w")->getChild(symbol_t(string_t(u"t"))).get());
    ASSERT_NE(inner, nullptr);
    inner->setFormulaOrValue(0, 0, Primitive::Integer(1), false, UNDOPUSH_CLEAR, true);
    inner->setFormulaOrValue(0, 1, Primitive::String(string_t(u"=A1*2")), false, UNDOPUSH_CLEAR, true);
    inner->setFormulaOrValue(0, 2, Primitive::String(string_t(u"=B1+1")), false, UNDOPUSH_CLEAR, true);
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Held\" 1 1", "\"Held\" 1 2", "\"Held\" 1 3"}));
    EXPECT_EQ(std::as_const(inner->sheet()).cellRef(0, 2)->value(), Primitive::Integer(3));
}

// A handler that writes a cell the pass has already evaluated queues it: the further pass
// evaluates its dependants and raises their changes as its own.
TEST_F(SpreadRecalculation, AHandlerChangingACellDuringThePassGetsItsOwnFurtherPass) {
    put(1, 1, Primitive::Integer(1));
    put(2, 1, Primitive::Integer(1));
    put(1, 2, u"=A1*10");
    put(2, 2, u"=A2*10");
    take();
    run("s { function onChange(e) { root.out.report(\"Change\", e.row, e.column);\n"
        "    if (e.row == 1 && e.column == 2) s.cell(2, 1).value = s.cell(1, 2).value; } }\n");
    lines.clear();
    put(1, 1, Primitive::Integer(4));
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1", "\"BeforeCalc\" 1", "\"Change\" 1 2",
                                                "\"AfterCalc\" 1", "\"BeforeCalc\" 1", "\"Change\" 2 2",
                                                "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(2, 2).value(), Primitive::Integer(400));
}

// The cells of a circle take its error, which is their change; nothing of the circle is computed.
TEST_F(SpreadRecalculation, CellsReferringToEachOtherRaiseOneCircularFormulaAndTakeItsError) {
    put(1, 1, u"=B1+1");
    put(1, 2, u"=A1+1");
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Entered\" 1 1", "\"Entered\" 1 2", "\"BeforeCalc\" 2", "\"Circular\" 1 1",
                                                "\"Change\" 1 1", "\"Change\" 1 2", "\"AfterCalc\" 0"}));
    EXPECT_TRUE(sheet->recalcQueue().empty());
    EXPECT_EQ(at(1, 1).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
    EXPECT_EQ(at(1, 2).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
    // Breaking the circle computes both again.
    put(1, 2, u"=3");
    take();
    EXPECT_EQ(at(1, 1).value(), Primitive::Integer(4));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(3));
}

// One circle in a recalculation leaves no other formula of it stale: the cells that a row
// deletion and a recalculation of the whole sheet queue are computed, those that read the
// circle taking its error.
TEST_F(SpreadRecalculation, ACircleLeavesEveryOtherFormulaOfTheRunComputed) {
    put(1, 1, u"5");
    put(2, 1, u"20");
    put(3, 1, u"10");
    put(1, 2, u"=A1+A2");      // 25
    put(3, 2, u"=A2*2");       // 40
    put(4, 2, u"=SUM(A1:A3)"); // 35
    put(1, 4, u"=E1+1");       // the circle of D1 and E1
    put(1, 5, u"=D1+1");
    put(2, 4, u"=D1*2");       // reads the circle
    take();
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(25));
    EXPECT_EQ(at(4, 2).value(), Primitive::Number(35));
    EXPECT_EQ(at(2, 4).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
    // The row of 20 goes: what read it reads #REF!, the sum shrinks, the circle stays one.
    run("s.deleteRows(2, 1);\n");
    take();
    EXPECT_EQ(at(1, 2).formula(), string_t(u"A1 + #REF!"));
    EXPECT_EQ(at(1, 2).errorType(), constants::ERROR_REF);
    EXPECT_EQ(at(2, 2).formula(), string_t(u"#REF! * 2"));
    EXPECT_EQ(at(2, 2).errorType(), constants::ERROR_REF);
    EXPECT_EQ(at(3, 2).value(), Primitive::Number(15)) << "SUM(A1:A2) of 5 and 10";
    EXPECT_EQ(at(1, 4).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
    EXPECT_EQ(at(1, 5).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
    // A recalculation of the whole sheet computes what changed while autoCalc was off.
    run("s.autoCalc = false; s.cell(1, 1).value = 1; s.reCalc(); s.autoCalc = true;\n");
    take();
    EXPECT_EQ(at(3, 2).value(), Primitive::Number(11));
    EXPECT_EQ(at(1, 4).errorType(), SpreadCell::CIRCULAR_FORMULA_ERROR);
}

TEST_F(SpreadRecalculation, AVoidResultIsStoredAsIntegerZero) {
    put(2, 1, u"=C5");
    take();
    EXPECT_EQ(at(2, 1).value().type(), Primitive::Type::Integer);
    EXPECT_EQ(at(2, 1).value(), Primitive::Integer(0));
}

TEST_F(SpreadRecalculation, AResultOfAnotherTypeWithAnEqualValueIsAChange) {
    put(1, 1, Primitive::Number(1.0));
    put(1, 2, u"=A1");
    take();
    ASSERT_EQ(at(1, 2).value().type(), Primitive::Type::Number);
    EXPECT_TRUE(put(1, 1, Primitive::Integer(1))) << "the value's type changed";
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1", "\"BeforeCalc\" 1", "\"Change\" 1 2",
                                                "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value().type(), Primitive::Type::Integer);
}

// What a formula leaves in its cell: a value, or an error type with its display name.
struct FormulaCase {
    const char16_t* formula;
    std::int64_t errorType;
    Primitive value;
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
    printCaseName(os, string_t(c.formula).q_str());
}

class SpreadFormulaResult : public SpreadRecalculation, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(SpreadFormulaResult, StoredInTheCell) {
    put(1, 1, Primitive::Integer(4));
    put(1, 2, Primitive::String(string_t(u"abc")));
    put(1, 3, u"#DIV/0!");
    put(3, 3, GetParam().formula);
    take();
    EXPECT_EQ(at(3, 3).errorType(), GetParam().errorType);
    EXPECT_EQ(at(3, 3).value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadFormulaResult,
    ::testing::Values(
        FormulaCase{u"=1=\"1\"", 0, Primitive::Boolean(false)},
        FormulaCase{u"=1<\"a\"", 0, Primitive::Boolean(true)},
        FormulaCase{u"=\"abc\"=\"ABC\"", 0, Primitive::Boolean(true)},
        FormulaCase{u"=TRUE>\"zzz\"", 0, Primitive::Boolean(true)},
        FormulaCase{u"=\"b\">\"A\"", 0, Primitive::Boolean(true)},
        FormulaCase{u"=C9<1", 0, Primitive::Boolean(true)},
        FormulaCase{u"=C9=\"\"", 0, Primitive::Boolean(true)},
        FormulaCase{u"=C9=FALSE", 0, Primitive::Boolean(true)},
        FormulaCase{u"=TRUE=1", 0, Primitive::Boolean(false)},
        FormulaCase{u"=A1*2+1", 0, Primitive::Integer(9)},
        FormulaCase{u"=\"x\"&A1", 0, Primitive::String(string_t(u"x4"))},
        // An operand that is no number, an error cell read, an error literal.
        FormulaCase{u"=B1+1", 2, Primitive::String(string_t(u"#VALUE!"))},
        FormulaCase{u"=C1+1", 4, Primitive::String(string_t(u"#DIV/0!"))},
        FormulaCase{u"=C1=1", 4, Primitive::String(string_t(u"#DIV/0!"))},
        FormulaCase{u"=#N/A", 1, Primitive::String(string_t(u"#N/A"))},
        FormulaCase{u"=#n/a", 1, Primitive::String(string_t(u"#N/A"))},
        // The runtime refuses the count: a failure without a worksheet error.
        FormulaCase{u"=SUM()", 8, Primitive::String(string_t(u"#FUNCTION!"))},
        FormulaCase{u"=A1,B1", 9, Primitive::String(string_t(u"#UNSPT!"))},
        FormulaCase{u"=nosuchname", 6, Primitive::String(string_t(u"#NAME?"))},
        // A function the Spread object has no method for fails when the formula runs, as the
        // interpreter's name-not-found.
        FormulaCase{u"=NOSUCHFUNCTION(1)+1", 6, Primitive::String(string_t(u"#NAME?"))},
        FormulaCase{u"=ROW()*10+COLUMN()", 0, Primitive::Integer(33)},
        FormulaCase{u"=1/0", 4, Primitive::String(string_t(u"#DIV/0!"))},
        FormulaCase{u"=5/2", 0, Primitive::Number(2.5)},
        // A number past what a cell can hold, from an operator or a literal, is no number.
        FormulaCase{u"=1E308", 0, Primitive::Number(1e308)},
        FormulaCase{u"=1E308*10", 5, Primitive::String(string_t(u"#NUM!"))},
        FormulaCase{u"=-1E308*10", 5, Primitive::String(string_t(u"#NUM!"))},
        FormulaCase{u"=1E308*10-1E308*10", 5, Primitive::String(string_t(u"#NUM!"))},
        FormulaCase{u"=1E309", 5, Primitive::String(string_t(u"#NUM!"))},
        FormulaCase{u"=0*1E309", 5, Primitive::String(string_t(u"#NUM!"))},
        FormulaCase{u"=ROUND(A1*1.1,2)+IF(A1>0,1,0)", 0, Primitive::Number(5.4)},
        // A choice between numbers, and one whose other result is no number.
        FormulaCase{u"=1+IF(A1>0,2,-3)", 0, Primitive::Integer(3)},
        FormulaCase{u"=1+IF(A1<0,2,-3)", 0, Primitive::Integer(-2)},
        FormulaCase{u"=1+IF(A1<0,2,B1)", 2, Primitive::String(string_t(u"#VALUE!"))},
        FormulaCase{u"=-C1%", 4, Primitive::String(string_t(u"#DIV/0!"))},
        // A cell compared with a literal: its error, its value at an absolute position.
        FormulaCase{u"=C1>0", 4, Primitive::String(string_t(u"#DIV/0!"))},
        FormulaCase{u"=$A$1>=4", 0, Primitive::Boolean(true)},
        FormulaCase{u"=B$1=\"ABC\"", 0, Primitive::Boolean(true)}));

TEST_F(SpreadRecalculation, ASubclassMethodIsAWorksheetFunction) {
    run("namespace App { class Sheet extends Spread {\n"
        "  function spread_twice(x) { return toExcelNumber(x) * 2; } } }\n"
        "App::Sheet t { maxRows = 5; maxColumns = 5; }\n");
    auto* own = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(own, nullptr);
    own->setFormulaOrValue(0, 0, Primitive::Integer(4), false, UNDOPUSH_CLEAR, true);
    own->setFormulaOrValue(0, 1, Primitive::String(string_t(u"=TWICE(A1)+1")), false, UNDOPUSH_CLEAR, true);
    sync();
    const SpreadCell& cell = *std::as_const(own->sheet()).cellRef(0, 1);
    EXPECT_EQ(cell.errorType(), 0);
    EXPECT_EQ(cell.value(), Primitive::Integer(9));
}

// A handler given to a sheet by a block after its declaration is called like a declared one;
// a sheet made by new and never linked into the tree sends no events to either kind.
TEST_F(SpreadRecalculation, AHandlerAddedByABlockIsCalledOnceTheSheetIsInTheTree) {
    run("Spread b { maxRows = 5; maxColumns = 5; }\n"
        "b { function onChange(e) { root.out.report(\"block\", e.row, e.column); } };\n"
        "var n = new Spread(); n.maxRows = 5; n.maxColumns = 5;\n"
        "n { function onChange(e) { root.out.report(\"unlinked\", e.row, e.column); } };\n"
        "b.cell(1, 2).formula = \"=1+2\"; n.cell(1, 2).formula = \"=1+2\";\n");
    EXPECT_EQ(take(), std::vector<std::string>{"\"block\" 1 2"});
}

TEST_F(SpreadRecalculation, TypedInputBecomesAValueAnErrorOrRichText) {
    put(1, 1, u"=1+1");
    take();
    EXPECT_TRUE(put(1, 1, u"TRUE")) << "2 and TRUE are alike as values, not as input";
    EXPECT_EQ(at(1, 1).value(), Primitive::Boolean(true));
    EXPECT_FALSE(at(1, 1).isFormula()) << "a value removes the formula";
    EXPECT_FALSE(put(1, 1, u"#N/A"));
    EXPECT_EQ(at(1, 1).errorType(), constants::ERROR_NA);
    put(2, 1, u"=1+2");
    take();
    lines.clear();
    EXPECT_FALSE(put(2, 1, u"<b>bold</b>"));
    EXPECT_EQ(at(2, 1).html(), string_t(u"<b>bold</b>"));
    EXPECT_TRUE(at(2, 1).isFormula()) << "rich text keeps the formula";
    EXPECT_EQ(lines, std::vector<std::string>{});
    put(3, 1, u"12.5");
    EXPECT_EQ(at(3, 1).value(), Primitive::Number(12.5));
    EXPECT_FALSE(put(-1, 0, u"1"));
    EXPECT_FALSE(put(21, 1, u"1")) << "outside the sheet";
}

TEST_F(SpreadRecalculation, WithoutUserFormulasAnEqualsSignIsText) {
    sheet->setAllowUserFormulas(false);
    put(1, 1, u"=A2");
    EXPECT_EQ(at(1, 1).value(), Primitive::String(string_t(u"=A2")));
    EXPECT_FALSE(at(1, 1).isFormula());
}

TEST_F(SpreadRecalculation, WithoutAutoCalcAFormulaIsComputedAtOnceAndNothingIsQueued) {
    sheet->setAutoCalc(false);
    take();
    EXPECT_TRUE(put(1, 1, u"=2*21"));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Entered\" 1 1", "\"Change\" 1 1"}));
    EXPECT_EQ(at(1, 1).value(), Primitive::Integer(42));
    EXPECT_TRUE(sheet->recalcQueue().empty());
    put(1, 2, u"=A1+1");
    put(1, 1, u"1");
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(43)) << "the dependant waits";
    take();
    // Switching autoCalc on recalculates the whole sheet.
    sheet->setAutoCalc(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"\"BeforeCalc\" 2", "\"Change\" 1 2", "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(2));
}

// A refused formula is kept and said, and its cell holds an error value in place of the old
// value, which the formulas that read the cell take up; a valid formula computes again.
TEST_F(SpreadRecalculation, AnUnparsableFormulaIsKeptAndReported) {
    put(1, 1, Primitive::Integer(40));
    put(1, 2, u"=A1*2");
    take();
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(80));
    put(1, 1, u"=1+");
    EXPECT_EQ(take(), (std::vector<std::string>{"\"OperationError\" 1 1 5", "\"Entered\" 1 1", "\"Change\" 1 1",
                                                "\"BeforeCalc\" 1", "\"Change\" 1 2", "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 1).formula(), string_t(u"1+"));
    EXPECT_EQ(at(1, 1).errorType(), SpreadCell::REFUSED_FORMULA_ERROR) << "the old value is gone";
    EXPECT_EQ(at(1, 2).errorType(), SpreadCell::REFUSED_FORMULA_ERROR);
    // A value a script writes beside the formula (as an undo record does) does not stand.
    sheet->sheet().cell(0, 0)->setValue(Primitive::Integer(40));
    sheet->updateDependency(0, 0, true);
    take();
    EXPECT_EQ(at(1, 2).errorType(), SpreadCell::REFUSED_FORMULA_ERROR);
    put(1, 1, u"=20+1");
    take();
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(42));
    EXPECT_THROW(sheet->setFormula(1, 1, string_t(u"=(("), false), jex_exception);
    EXPECT_EQ(at(2, 2).formula(), string_t(u"(("));
}

// A formula whose range was deleted with its rows reads the reference error, as an error of any
// other kind reaches the function that is given it: nothing is summed.
TEST_F(SpreadRecalculation, ASumOverDeletedRowsGivesTheReferenceError) {
    for (std::int64_t row = 1; row <= 3; ++row)
        put(row, 1, Primitive::Integer(row));
    put(6, 2, u"=SUM(A1:A3)");
    put(7, 2, u"=COUNT(A1:A3)");
    take();
    EXPECT_EQ(at(6, 2).value(), Primitive::Number(6));
    run("s.deleteRows(1, 3);\n");
    take();
    EXPECT_EQ(at(3, 2).formula(), string_t(u"SUM(#REF!)"));
    EXPECT_EQ(at(3, 2).errorType(), constants::ERROR_REF);
    EXPECT_EQ(at(4, 2).formula(), string_t(u"COUNT(#REF!)"));
    EXPECT_EQ(at(4, 2).value(), Primitive::Integer(0)) << "COUNT passes errors over, as Calc does";
}

// Cells that handlers queue while a run is under way get one further pass of the same run; what
// that pass queues waits for the next queuing, so a handler that always queues cannot loop.
TEST_F(SpreadRecalculation, CellsQueuedByHandlersDuringARunGetOneFurtherPass) {
    sheet->setAutoCalc(false);
    put(1, 1, Primitive::Integer(1));
    put(1, 2, u"=A1+1");
    put(1, 1, Primitive::Integer(5));
    run("s { function onChange(e) { root.out.report(\"Change\", e.row, e.column); s.reCalc(); }\n"
        "    function onAfterCalc(e) { root.out.report(\"AfterCalc\", e.cellCount); s.reCalc(); } }\n"
        "s.reCalc();\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"BeforeCalc\" 2", "\"Change\" 1 2", "\"AfterCalc\" 1",
                                               "\"BeforeCalc\" 2", "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(6));
    EXPECT_EQ(sheet->recalcQueue().size(), 2u) << "the last pass's queue is kept, not dropped";
    lines.clear();
    EXPECT_EQ(take(), std::vector<std::string>{}) << "and waits for the next queuing";
    sheet->updateDependency(0, 0, true);
    EXPECT_EQ(take(), (std::vector<std::string>{"\"BeforeCalc\" 2", "\"AfterCalc\" 1", "\"BeforeCalc\" 2",
                                                "\"AfterCalc\" 1"}));
}

TEST_F(SpreadRecalculation, AnEditCommittedInTheViewIsStoredAsTypedInput) {
    JEXSpreadModel& model = *sheet->model();
    put(1, 1, Primitive::Integer(20));
    take();
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("=A1+22"), Qt::EditRole));
    EXPECT_TRUE(at(1, 2).isFormula());
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Entered\" 1 2", "\"BeforeCalc\" 1", "\"Change\" 1 2",
                                                "\"AfterCalc\" 1"}));
    EXPECT_EQ(at(1, 2).value(), Primitive::Integer(42));
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("false"), Qt::EditRole));
    EXPECT_EQ(at(2, 2).value(), Primitive::Boolean(false));
    EXPECT_TRUE(sheet->changeMade()) << "a changed value marks the sheet changed";
}

TEST_F(SpreadRecalculation, UpdateRunsTheQueueBeforeItReturns) {
    put(1, 1, u"=6*7");
    lines.clear();
    EXPECT_EQ(run("s.update(); out.report(\"after\");\n"),
              (std::vector<std::string>{"\"BeforeCalc\" 1", "\"Change\" 1 1", "\"AfterCalc\" 1", "\"after\""}));
}

// A long chain is walked without recursion and every link is evaluated once.
TEST_F(SpreadRecalculation, AHundredThousandCellChainRuns) {
    constexpr std::int64_t n = 100000;
    sheet->setMaxRows(n);
    sheet->setAutoCalc(false);
    put(1, 1, Primitive::Integer(1));
    for (std::int64_t row = 2; row <= n; ++row)
        sheet->setFormula(row - 1, 0, string_t(u"=A" + QString::number(row - 1).toStdU16String() + u"+1"), false);
    run("s { function onChange(e) {} function onBeforeCalc(e) {}\n"
        "  function onAfterCalc(e) { root.out.report(\"AfterCalc\", e.cellCount); } }\n");
    sheet->setAutoCalc(true);
    EXPECT_EQ(take(), std::vector<std::string>{"\"AfterCalc\" 99999"});
    EXPECT_EQ(at(n, 1).value(), Primitive::Integer(n));
    EXPECT_EQ(sheet->formulaCache().count(), 1) << "relative references share one compiled text";
}

// Relative parts of a reference count from the cell being evaluated, absolute ones not, in a
// value read and in a reference a function takes; each filled column keeps one compiled text.
TEST_F(SpreadRecalculation, ReferencesReadFromTheEvaluatedCellsPositionWhereRelative) {
    put(1, 2, Primitive::Integer(100));
    for (std::int64_t row = 1; row <= 5; ++row)
        put(row, 1, Primitive::Integer(row));
    for (std::int64_t row = 2; row <= 5; ++row) {
        const std::u16string r = QString::number(row).toStdU16String(), above = QString::number(row - 1).toStdU16String();
        put(row, 3, (u"=A" + above + u"*10+$B$1").c_str());
        put(row, 4, (u"=$A" + r + u"+B$1").c_str());
        put(row, 5, (u"=SUM(A" + r + u",$B$1,D" + r + u")").c_str());
    }
    take();
    const auto expectRows = [this](std::int64_t changedRow, std::int64_t changedValue) {
        for (std::int64_t row = 2; row <= 5; ++row) {
            SCOPED_TRACE(row);
            const std::int64_t a = row == changedRow ? changedValue : row;
            const std::int64_t above = row - 1 == changedRow ? changedValue : row - 1;
            EXPECT_EQ(at(row, 3).value().toNumber(), double(above * 10 + 100));
            EXPECT_EQ(at(row, 4).value().toNumber(), double(a + 100));
            EXPECT_EQ(at(row, 5).value().toNumber(), double(a + 100 + a + 100));
        }
    };
    expectRows(0, 0);
    EXPECT_EQ(sheet->formulaCache().count(), 3) << "one compiled text a column";
    put(3, 1, Primitive::Integer(30));
    take();
    expectRows(3, 30);
}

// Formulas over the whole largest sheet read only the cells it holds and make none: the ones
// a range names and holds nothing in count as the empty cells they are, and a change anywhere
// in such a range still reaches its formulas.
// Formulas over (nearly) the whole largest sheet read only the cells it holds and make none:
// the positions a range names that hold nothing count as the empty cells they are, and a change
// anywhere in such a range still reaches its formulas. The formulas sit in the last column,
// outside their ranges.
TEST_F(SpreadRecalculation, RangesOverTheWholeLargestSheetReadOnlyTheStoredCells) {
    sheet->setMaxRows(1048576);
    sheet->setMaxColumns(16384);
    put(1, 1, u"2");
    put(5, 3, u"-3");
    put(1048576, 16383, u"4");
    const std::pair<const char16_t*, Primitive> cases[] = {
        {u"=SUM(A1:XFC1048576)", Primitive::Number(3)},
        {u"=COUNT(A1:XFC1048576)", Primitive::Integer(3)},
        {u"=COUNTIF(A1:XFC1048576,\"\")", Primitive::Integer(1048576LL * 16383 - 3)},
        {u"=MAX(A1:XFC1048576)", Primitive::Number(4)},
        {u"=MIN(B1:C6)", Primitive::Number(-3)},
        // Empty cells read as 0 where a function takes them so.
        {u"=MIN(A1:A3)", Primitive::Number(0)},
        {u"=AVERAGE(A1:B2)", Primitive::Number(0.5)},
        {u"=MEDIAN(A1:C1)", Primitive::Number(0)},
        {u"=PRODUCT(A1:B1)", Primitive::Number(0)},
        {u"=SUMIF(C1:C6,\"\",A1:A6)", Primitive::Number(2)},
    };
    std::int64_t row = 1;
    for (const auto& [formula, expected] : cases) {
        put(row, 16384, formula);
        take();
        EXPECT_EQ(at(row, 16384).value(), expected) << QString::fromUtf16(formula).toStdString();
        ++row;
    }
    EXPECT_FALSE(sheet->sheet().isMaterialised(1048574, 16382));
    EXPECT_FALSE(sheet->sheet().isMaterialised(999, 0));
    // A change in the range reaches the formulas over it.
    put(700000, 9000, u"10");
    take();
    EXPECT_EQ(at(1, 16384).value(), Primitive::Number(13));
    EXPECT_EQ(at(2, 16384).value(), Primitive::Integer(4));
    // Two hundred formulas over the same wide range link without making its cells.
    for (std::int64_t r = 1; r <= 200; ++r)
        put(r, 30, u"=SUM(A1:Z1048576)");
    take();
    EXPECT_EQ(at(200, 30).value(), Primitive::Number(-1));
    EXPECT_FALSE(sheet->sheet().isMaterialised(1048574, 0));
    // A formula inside its own range refers to itself.
    put(20, 16384, u"=SUM(A1:XFD1048576)");
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Entered\" 20 16384", "\"BeforeCalc\" 1", "\"Circular\" 20 16384",
                                                "\"Change\" 20 16384", "\"AfterCalc\" 0"}));
}

} // namespace
} // namespace jex::test
