// The logical and information worksheet functions: truth values, the argument limit of AND
// and OR, what IF passes through, the IS tests and the formula cell's position.

#include "worksheet_script_support.h"

namespace jex::test {
namespace {

class WorksheetLogicOfValues : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(WorksheetLogicOfValues, Report) {
    expectCall("var s = new Spread();\n", GetParam());
}

// "s" in an argument is a reference to an object that is not a range.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetLogicOfValues,
    ::testing::Values(
        WorksheetCase{"s.spread_true(), s.spread_false()", "true false", nullptr},
        WorksheetCase{"s.spread_not(\"TRUE\"), s.spread_not(\"true\"), s.spread_not(\"fAlSe\")", "false false true",
                      nullptr},
        WorksheetCase{"s.spread_not(\"yes\")", "#VALUE!", "worksheet NOT parameter invalid"},
        WorksheetCase{"s.spread_not(\"\")", "#VALUE!", "worksheet NOT parameter invalid"},
        WorksheetCase{"s.spread_not(null), s.spread_not(0.5), s.spread_not(0), s.spread_not(true)",
                      "true false true false", nullptr},
        WorksheetCase{"s.spread_and(1, \"x\"), s.spread_and(1, 0), s.spread_and(true, 2, s)", "true false true",
                      nullptr},
        WorksheetCase{"s.spread_and(\"TRUE\")", "#VALUE!", "worksheet AND parameter invalid"},
        WorksheetCase{"s.spread_and(s, null)", "#VALUE!", "worksheet AND parameter invalid"},
        WorksheetCase{"s.spread_or(0, false), s.spread_or(0, \"x\", 2)", "false true", nullptr},
        WorksheetCase{"s.spread_or(\"1\", s)", "#VALUE!", "worksheet OR parameter invalid"},
        WorksheetCase{"s.spread_if(0, \"a\"), s.spread_if(1, \"x\", \"y\"), s.spread_if(0, \"x\", \"y\")",
                      "false \"x\" \"y\"", nullptr},
        WorksheetCase{"s.spread_if(\"\", 1, 2), s.spread_if(\"0\", 1, 2)", "2 1", nullptr},
        WorksheetCase{"s.spread_if(1, s, 2) == s", "true", nullptr},
        WorksheetCase{"s.spread_isblank(null), s.spread_isblank(\"\")", "false false", nullptr},
        WorksheetCase{"s.spread_isblank(s)", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_isref(1), s.spread_isref(s)", "false false", nullptr},
        WorksheetCase{"s.spread_isnumber(5), s.spread_isnumber(\"5\"), s.spread_isnumber(true)", "true false false",
                      nullptr},
        WorksheetCase{"s.spread_isnumber(s)", "#VALUE!", "worksheet ISNUMBER get Range object error"},
        WorksheetCase{"s.spread_istext(\"a\"), s.spread_istext(\"\"), s.spread_istext(1)", "true true false", nullptr},
        WorksheetCase{"s.spread_istext(s)", "#VALUE!", "worksheet ISTEXT get Range object error"},
        WorksheetCase{"s.spread_isnontext(1), s.spread_isnontext(null), s.spread_isnontext(\"a\")", "true true false",
                      nullptr},
        WorksheetCase{"s.spread_isnontext(s)", "#VALUE!", "worksheet ISNONTEXT get Range object error"},
        WorksheetCase{"s.spread_iseven(2.9), s.spread_isodd(-3), s.spread_iseven(-4), s.spread_isodd(-2.5)",
                      "true true true false", nullptr},
        WorksheetCase{"s.spread_iseven(true), s.spread_iseven(null), s.spread_isodd(\"7\")", "false true true",
                      nullptr},
        WorksheetCase{"s.spread_isodd(\"abc\")", "#VALUE!", "worksheet ISODD parameter x invalid"},
        // Before any formula has run the position is that of no cell.
        WorksheetCase{"s.spread_row(), s.spread_column()", "-1 -1", nullptr}));

// Only the first 256 arguments count; one false among them decides, later ones do not.
TEST_F(WorksheetScript, AndAndOrLookAtTheFirst256ArgumentsOnly) {
    struct Row {
        const char* function;
        int decidingPosition; // 1-based position of the one argument that differs
        const char* reported;
    };
    for (const Row& r : {Row{"and", 280, "true"}, {"and", 256, "false"}, {"and", 257, "true"},
                         {"or", 280, "false"}, {"or", 256, "true"}}) {
        SCOPED_TRACE(std::string(r.function) + " " + std::to_string(r.decidingPosition));
        const bool isAnd = std::string(r.function) == "and";
        std::string call = std::string("s.spread_") + r.function + "(";
        for (int i = 1; i <= 300; ++i) {
            if (i > 1)
                call += ", ";
            call += (i == r.decidingPosition) == isAnd ? "false" : "true";
        }
        call += ")";
        expectCall("var s = new Spread();\n", WorksheetCase{call.c_str(), r.reported, nullptr});
    }
}

} // namespace
} // namespace jex::test
