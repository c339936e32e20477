// The spreadsheet control's combo-box items: the list as one text, one item at the stored index,
// the selection, and the warnings of cells of another kind.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

TEST_F(SpreadScript, ComboItemsReadAsOneTextAndOneItemAtTheIndex) {
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 2; f.s.CellType = 8; out.report(f.s.TypeComboBoxList == \"\");\n"
                  "f.s.TypeComboBoxList = \"A\\tB\\tC\"; out.report(f.s.TypeComboBoxList == \"A\\tB\\tC\");\n"
                  "f.s.TypeComboBoxIndex = 1; out.report(f.s.TypeComboBoxString);\n"
                  "f.s.TypeComboBoxIndex = 3; out.report(f.s.TypeComboBoxString == null, f.s.TypeComboBoxIndex);\n"
                  "f.s.TypeComboBoxIndex = -4; out.report(f.s.TypeComboBoxIndex); f.s.Reset();"
                  " out.report(f.s.TypeComboBoxIndex);\n"),
              (std::vector<std::string>{"true", "true", "\"B\"", "true 3", "-4", "0"}));
}

TEST_F(SpreadScript, ComboWritesGoToEveryComboCellOfTheBlockAndWarnForOthers) {
    ASSERT_EQ(run("f.s.BlockMode = true; f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 3; f.s.Row2 = 1; f.s.CellType = 8;"
                  " f.s.TypeComboBoxList = \"x\\ty\";\n"
                  "f.s.BlockMode = false; f.s.Col = 2; f.s.CellType = 1;\n"),
              std::vector<std::string>{});
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    // Index 0 inserts before the first item; the edit cell in the middle warns once per write.
    EXPECT_EQ(run("f.s.BlockMode = true; f.s.Col = 1; f.s.Col2 = 3; f.s.TypeComboBoxIndex = 0;"
                  " f.s.TypeComboBoxString = \"w\"; f.s.TypeComboBoxCurSel = 2;\n"
                  "f.s.BlockMode = false; f.s.Col = 3;"
                  " out.report(f.s.TypeComboBoxList == \"w\\tx\\ty\", f.s.TypeComboBoxCurSel);\n"
                  "f.s.Col = 1; out.report(f.s.TypeComboBoxCurSel); f.s.TypeComboBoxCurSel = -1;"
                  " out.report(f.s.TypeComboBoxCurSel);\n"
                  "f.s.Col = 2; out.report(f.s.TypeComboBoxList == null, f.s.TypeComboBoxCurSel == null);\n"),
              (std::vector<std::string>{"true 2", "2", "-1", "true true"}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QString()),
              (std::vector<QString>{QStringLiteral("set s.TypeComboBoxString ( Col=2 Row=1)=w"),
                                    QStringLiteral("set s.TypeComboBoxCurSel ( Col=2 Row=1)=2"),
                                    QStringLiteral("set s.TypeComboBoxCurSel ( Col=1 Row=1)=-1"),
                                    QStringLiteral("get s.TypeComboBoxList ( Col=2 Row=1)"),
                                    QStringLiteral("get s.TypeComboBoxCurSel ( Col=2 Row=1)")}));
}

} // namespace
} // namespace jex::test
