// Values at their limits: the largest and the smallest doubles read back as the numbers written,
// a sheet size that is no number is refused as a negative one is, a note longer than the library
// keeps is refused with a warning instead of dropped, and a tag no cell has finds nothing.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

TEST_F(SpreadScript, TheDoublesAtTheirEndsReadBackAsWritten) {
    EXPECT_EQ(run("f.s.SetFloat(1, 1, 1.7976931348623157E308); f.s.SetFloat(2, 1, 5E-324); f.s.SetFloat(3, 1, -2.5E-308);\n"
                  "out.report(f.s.GetFloat(1, 1) == 1.7976931348623157E308, f.s.GetFloat(2, 1) == 5E-324,"
                  " f.s.GetFloat(2, 1) > 0, f.s.GetFloat(3, 1) == -2.5E-308);\n"
                  "out.report(f.s.GetText(1, 1), f.s.GetText(2, 1));\n"),
              (std::vector<std::string>{"true true true true", "\"1.7976931348623157E+308\" \"5E-324\""}));
}

TEST_F(SpreadScript, ASheetSizeThatIsNoNumberIsRefusedAsANegativeOneIs) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.MaxRows = -1; f.s.MaxRows = \"abc\"; f.s.MaxCols = \"12x\"; out.report(f.s.MaxRows, f.s.MaxCols);\n"),
              std::vector<std::string>{"500 500"});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("set s.Max")),
              (std::vector<QString>{QStringLiteral("set s.MaxRows =-1"), QStringLiteral("set s.MaxRows =abc"),
                                    QStringLiteral("set s.MaxCols =12x")}));
    EXPECT_EQ(run("f.s.MaxRows = \"20\"; out.report(f.s.MaxRows);\n"), std::vector<std::string>{"20"});
}

TEST_F(SpreadScript, ANoteLongerThanTheLibraryKeepsIsRefusedWithAWarning) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("var n = \"\"; for (var i = 0; i < 40000; i++) n = n + \"x\";\n"
                  "f.s.Col = 2; f.s.Row = 3; f.s.CellNote = \"short\"; f.s.CellNote = n;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.CellNote);\n"), std::vector<std::string>{"\"short\""});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("set s.CellNote")).size(), 1u);
    // The longest the library keeps goes whole.
    EXPECT_EQ(run("var m = \"\"; for (var i = 0; i < 32767; i++) m = m + \"y\"; f.s.CellNote = m;"
                  " out.report(f.s.CellNote.length);\n"),
              std::vector<std::string>{"32767"});
}

TEST_F(SpreadScript, ATagNoCellHasFindsNothing) {
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 3; f.s.CellTag = \"here\";\n"
                  "var r = f.s.FindCellTag(\"here\"); out.report(r.Col.value, r.Row.value);\n"
                  "out.report(f.s.FindCellTag(\"elsewhere\") == null);\n"),
              (std::vector<std::string>{"2 3", "true"}));
}

} // namespace
} // namespace jex::test
