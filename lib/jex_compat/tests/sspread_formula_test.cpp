// The control's formulas: the library's check of a formula's text and its recalculation of the
// sheet or of one cell, driven from C++ and from a script through ReCalc, ReCalcCell and
// IsFormulaValid, with AutoCalc and the circular-formula event; a date or time cell read as
// its book's number.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

std::string cellText(SS_HWND w, std::int32_t col, std::int32_t row) {
    char16_t buffer[256] = {};
    const std::int32_t n = SSGetData(w, col, row, nullptr);
    if (n <= 0 || n >= 256)
        return std::string();
    SSGetData(w, col, row, buffer);
    return QString::fromUtf16(buffer).toStdString();
}

TEST_F(SpreadScript, TheLibraryTellsWellFormedFormulasFromOthers) {
    struct Case {
        const char16_t* formula;
        bool valid;
    };
    for (const Case& c : {Case{u"1+2*3", true}, Case{u"=A1", true}, Case{u"SUM(A1:B3, 4)", true},
                          Case{u"IF(A1>=2,\"big\",\"small\")", true}, Case{u"-$B$2^2 & \"x\"", true},
                          Case{u"round(A1, 1)", true}, Case{u"1.5E+3/(2-1)", true}, Case{u"", false},
                          Case{u"=", false}, Case{u"1+", false}, Case{u"SUM(A1:", false}, Case{u"(1", false},
                          Case{u"\"open", false}, Case{u"NOSUCH(1)", false}, Case{u"A1 B2", false},
                          Case{u"v", false}, Case{u"IF(1,2)", false}, Case{u"ABS(A1:A2)", false}})
        EXPECT_EQ(SSValidateFormula(hwnd(), c.formula) != 0, c.valid) << QString::fromUtf16(c.formula).toStdString();
    EXPECT_EQ(SSValidateFormula(nullptr, u"1"), 0);
    EXPECT_EQ(SSValidateFormula(hwnd(), nullptr), 0);
    // Nested without end: refused, not a stack overflow.
    EXPECT_EQ(SSValidateFormula(hwnd(), reinterpret_cast<const char16_t*>(QString(100000, u'-').append(u'1').utf16())), 0);
}

TEST_F(SpreadScript, RecalculationShowsEachFormulasResultAsItsCellsText) {
    SS_HWND w = hwnd();
    // AutoCalc is on in a fresh control; off here, so that only the written cell calculates.
    ASSERT_EQ(SSSetBool(w, SS_BOOL_AUTOCALC, 0), 1);
    ASSERT_TRUE(SSSetData(w, 1, 1, u"2"));
    ASSERT_TRUE(SSSetData(w, 1, 2, u"3.5"));
    ASSERT_TRUE(SSSetData(w, 1, 3, u"word"));
    struct Case {
        std::int32_t col;
        const char16_t* formula;
        const char* shown;
    } cases[] = {
        {2, u"A1+A2*2", "9"},
        {3, u"=SUM(A1:A3)", "5.5"},
        {4, u"AVERAGE(A1:A2)", "2.75"},
        {5, u"MIN(A1:A2)&\"-\"&MAX(A1:A2)", "2-3.5"},
        {6, u"COUNT(A1:A3, 7)", "3"},
        {7, u"A1/0", "#DIV/0!"},
        {8, u"A3*2", "#VALUE!"},
        {9, u"IF(A2>A1,\"up\",\"down\")", "up"},
        {10, u"ROUND(2/3, 2)", "0.67"},
        {11, u"-2^2", "4"},
        // Reads a formula cell computed later in reading order.
        {12, u"B14+1", "101"},
        {13, u"ZZZ99999", "#REF!"},
        {14, u"nosuch(", "#NAME?"},
        // A block past the sheet's end is refused, not walked.
        {15, u"SUM(A1:A2000000000)", "#REF!"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(SSSetFormula(w, c.col, 1, c.formula, 1)) << c.col;
    ASSERT_TRUE(SSSetFormula(w, 2, 14, u"10*10", 1));
    // Each formula is calculated as it is written, with the cells as they stand: the one that
    // reads a formula written after it waits for the sheet's recalculation.
    EXPECT_EQ(cellText(w, 2, 1), "9");
    EXPECT_EQ(cellText(w, 12, 1), "1");
    ASSERT_TRUE(SSReCalc(w));
    for (const Case& c : cases)
        EXPECT_EQ(cellText(w, c.col, 1), c.shown) << c.col;
    // The formula stays; only the shown text is its result.
    char16_t formula[32] = {};
    ASSERT_GT(SSGetFormula(w, 2, 1, formula, 32), 0);
    EXPECT_EQ(QString::fromUtf16(formula).toStdString(), "A1+A2*2");
    // One cell recalculated reads the others as they stand.
    ASSERT_TRUE(SSSetData(w, 1, 1, u"10"));
    ASSERT_TRUE(SSReCalcCell(w, 2, 1));
    EXPECT_EQ(cellText(w, 2, 1), "17");
    EXPECT_EQ(cellText(w, 3, 1), "5.5");
    // A chain of formulas far longer than one evaluation goes deep, each waiting for the one
    // below it, still computes; nesting beyond the bound is refused.
    for (std::int32_t row = 1; row < 120; ++row)
        ASSERT_TRUE(SSSetFormula(w, 20, row, reinterpret_cast<const char16_t*>(QStringLiteral("T%1+1").arg(row + 1).utf16()), 1));
    ASSERT_TRUE(SSSetFormula(w, 20, 120, u"1", 1));
    ASSERT_TRUE(SSSetFormula(w, 21, 1, reinterpret_cast<const char16_t*>((QString(40, u'(') + u'1' + QString(40, u')')).utf16()), 1));
    ASSERT_TRUE(SSSetFormula(w, 22, 1, reinterpret_cast<const char16_t*>((QString(60, u'(') + u'1' + QString(60, u')')).utf16()), 1));
    ASSERT_TRUE(SSReCalc(w));
    EXPECT_EQ(cellText(w, 20, 1), "120");
    EXPECT_EQ(cellText(w, 20, 60), "61");
    EXPECT_EQ(cellText(w, 21, 1), "1");
    EXPECT_EQ(cellText(w, 22, 1), "#NAME?");
    // A cell outside the sheet is refused; a cell without a formula keeps its text.
    EXPECT_EQ(SSReCalcCell(w, 0, 1), 0);
    EXPECT_EQ(SSReCalcCell(w, 1, 501), 0);
    ASSERT_TRUE(SSReCalcCell(w, 1, 1));
    EXPECT_EQ(cellText(w, 1, 1), "10");
}

TEST_F(SpreadScript, ScriptsRecalculateCheckFormulasAndHearOfACircle) {
    EXPECT_EQ(run("f.s.AutoCalc = false; f.s.SetText(1, 1, \"4\"); f.s.Col = 2; f.s.Row = 1; f.s.Formula = \"A1*3\";\n"
                  "out.report(f.s.GetText(2, 1)); f.s.ReCalc(); out.report(f.s.GetText(2, 1));\n"
                  "f.s.SetText(1, 1, \"5\"); f.s.ReCalcCell(2, 1); out.report(f.s.Text, f.s.Formula);\n"
                  "out.report(f.s.IsFormulaValid(\"SUM(A1:A4)\"), f.s.IsFormulaValid(\"SUM(A1:\"));\n"),
              (std::vector<std::string>{"\"12\"", "\"12\"", "\"15\" \"A1*3\"", "true false"}));
    const std::string log = logOf("f.s.ReCalc(); f.s.ReCalcCell(2, 1); f.s.IsFormulaValid(\"1+\");\n");
    EXPECT_EQ(log, "SSReCalc(w)\nSSReCalcCell(w,2,1)\nSSValidateFormula(w,\"1+\")\n");
    // A refused cell is the method error with its coordinates; a bad formula is only false.
    expectErrors({{"f.s.ReCalcCell(0, 3);", "call s.ReCalcCell( Col=0 Row=3)"}});
    // With AutoCalc every write recalculates.
    EXPECT_EQ(run("f.s.AutoCalc = true; f.s.SetText(1, 1, \"6\"); out.report(f.s.GetText(2, 1));\n"),
              std::vector<std::string>{"\"18\""});
    // Two cells that read each other: both show the circle, and the first is reported.
    const std::vector<std::string> raised = reportsOf([&] {
        run("f.s.AutoCalc = false; f.s.Col = 4; f.s.Row = 5; f.s.Formula = \"E5+1\"; f.s.Col = 5;"
            " f.s.Formula = \"D5+1\"; f.s.ReCalc();\n");
    });
    EXPECT_EQ(raised, std::vector<std::string>{"\"CircularFormula\" 2029 4 5"});
    EXPECT_EQ(run("out.report(f.s.GetText(4, 5), f.s.GetText(5, 5), f.s.GetText(2, 1));\n"),
              std::vector<std::string>{"\"#CIRC!\" \"#CIRC!\" \"18\""});
}

// A formula reads a date cell as the day number its book counts it by, and a time cell as the
// fraction of its day, as a book's formulas do: dates subtract to days and add days; the
// cells' own values stay their digits.
TEST_F(SpreadScript, AFormulaReadsADateCellAsItsDayNumber) {
    EXPECT_EQ(run("function dated(t) { f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD;"
                  " f.s.TypeDateCentury = true; f.s.Text = t; }\n"
                  "f.s.Row = 1; f.s.Col = 1; dated(\"2027/01/30\"); f.s.Col = 2; dated(\"2027/02/02\");\n"
                  "f.s.Row = 2; f.s.Col = 1; f.s.CellType = $CellTypeTime; f.s.Value = \"180000\";\n"
                  "f.s.Row = 3; f.s.Col = 1; f.s.SetText(1, 3, \"20270130\");\n"
                  "var cases = [\"B1-A1\", \"A1+5\", \"SUM(A1:B1)\", \"A2*24\", \"A1+A2\", \"A3+1\"];\n"
                  "for (var i = 0; i < cases.length; i++) { f.s.Col = 4 + i; f.s.Row = 1; f.s.Formula = cases[i]; }\n"
                  "out.report(f.s.GetText(4, 1), f.s.GetText(5, 1), f.s.GetText(6, 1), f.s.GetText(7, 1),"
                  " f.s.GetText(8, 1), f.s.GetText(9, 1));\n"
                  "f.s.Col = 1; f.s.Row = 1; out.report(f.s.Value, f.s.Text);\n"),
              (std::vector<std::string>{"\"3\" \"46422\" \"92837\" \"18\" \"46417.75\" \"20270131\"",
                                        "\"20270130\" \"2027/01/30\""}));
}

// A date or time cell that holds a formula shows its number as the day or time it names, as a
// book's date cell shows its formula's number, and reads back as that number; a number no
// day or time of the cell's kind names stays a number.
TEST_F(SpreadScript, ADateCellsFormulaShowsTheDayItsNumberNames) {
    EXPECT_EQ(run("function kind(k) { f.s.CellType = k; if (k == $CellTypeDate) { f.s.TypeDateFormat ="
                  " $TypeDateFormatYYMMDD; f.s.TypeDateCentury = true; } }\n"
                  "f.s.Row = 1; f.s.Col = 1; kind($CellTypeDate); f.s.Text = \"2027/01/30\";\n"
                  "f.s.Col = 2; kind($CellTypeTime); f.s.Value = \"180000\";\n"
                  "var cases = [[$CellTypeDate, \"A1+5\"], [$CellTypeDate, \"A1-46417\"], [$CellTypeTime, \"B1/2\"],"
                  " [$CellTypeDate, \"1E+300\"], [$CellTypeTime, \"0-B1\"], [$CellTypeDate, \"A1&\\\"x\\\"\"]];\n"
                  "f.s.Row = 2; for (var i = 0; i < cases.length; i++) { f.s.Col = 1 + i; kind(cases[i][0]);"
                  " f.s.Formula = cases[i][1]; }\n"
                  "f.s.Row = 3; f.s.Col = 1; f.s.Formula = \"A2-A1\"; f.s.Col = 2; f.s.Formula = \"C2*2\";\n"
                  "out.report(f.s.GetText(1, 2), f.s.GetText(2, 2), f.s.GetText(3, 2), f.s.GetText(4, 2),"
                  " f.s.GetText(5, 2), f.s.GetText(6, 2));\n"
                  "f.s.Row = 2; f.s.Col = 1; out.report(f.s.Value, f.s.GetText(1, 3), f.s.GetText(2, 3));\n"
                  "f.s.ReCalcCell(1, 3); out.report(f.s.GetText(1, 3));\n"),
              (std::vector<std::string>{"\"2027/02/04\" \"1899/12/30\" \"09:00:00\" \"1E+300\" \"-0.75\" \"46417x\"",
                                        "\"20270204\" \"5\" \"0.75\"", "\"5\""}));
}

} // namespace
} // namespace jex::test
