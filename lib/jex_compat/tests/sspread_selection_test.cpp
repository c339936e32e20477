// The spreadsheet control's selection, what its window shows, and the clipboard.

#include "sspread_support.h"

#include <QClipboard>
#include <QTest>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kSelection = "var s = f.s.GetSelection(%); out.report(s.Col.value, s.Row.value, s.Col2.value, s.Row2.value);\n";

std::string selection(const std::string& index) {
    std::string source = kSelection;
    return source.replace(source.find('%'), 1, index);
}

TEST_F(SpreadScript, SelectedBlocksAreListedInTheOrderSelected) {
    EXPECT_EQ(run("f.s.SetSelection(2, 2, 3, 4); f.s.AddSelection(5, 1, 5, 1);\n" + selection("0") + selection("1") +
                  "out.report(f.s.IsCellSelected(3, 4), f.s.IsCellSelected(4, 4), f.s.IsCellSelected(5, 1));\n"),
              (std::vector<std::string>{"2 2 3 4", "5 1 5 1", "true false true"}));
    // An index outside the list gives four -1.
    for (const char* index : {"-1", "2", "4294967296"})
        EXPECT_EQ(run(selection(index)), std::vector<std::string>{"-1 -1 -1 -1"}) << index;
    // The next selected row after a row, -1 after the last.
    EXPECT_EQ(run("out.report(f.s.GetMultiSelItem(0), f.s.GetMultiSelItem(1), f.s.GetMultiSelItem(4));\n"),
              std::vector<std::string>{"1 2 -1"});
    EXPECT_EQ(run("f.s.SetSelection(1, 1, 1, 1); out.report(f.s.IsCellSelected(2, 2)); f.s.ClearSelection();\n" +
                  selection("0")),
              (std::vector<std::string>{"false", "-1 -1 -1 -1"}));
    const std::vector<std::string> refused = run("f.s.AddSelection(1, 1, 600, 2);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.AddSelection( Col=1 Row=1 Col2=600 Row2=2)"), std::string::npos) << refused[0];
}

TEST_F(SpreadScript, DeleteClearsEverySelectedBlockUnlessOneHoldsALockedCell) {
    ASSERT_EQ(run("f.s.ProcessDelete = 1; f.s.SetText(2, 2, \"a\"); f.s.SetText(4, 4, \"b\"); f.s.SetText(6, 6, \"c\");"
                  " f.s.SetSelection(2, 2, 2, 2); f.s.AddSelection(4, 4, 4, 4);\n"),
              std::vector<std::string>{});
    SSSetLock(hwnd(), 4, 4, 1);
    QWidget& frame = *sheet().spreadWidget();
    const auto press = [&] { QTest::keyClick(&frame, Qt::Key_Delete); };
    EXPECT_EQ(reportsOf(press), (std::vector<std::string>{"\"EditError\" 2036 4 4 1", "\"EditError\" 2036 4 4 1"}));
    EXPECT_EQ(run("out.report(f.s.GetText(2, 2), f.s.GetText(4, 4));\n"), std::vector<std::string>{"\"a\" \"b\""});
    SSSetLock(hwnd(), 4, 4, 0);
    // Each cell emptied changes, once: the release finds nothing left to delete.
    EXPECT_EQ(reportsOf(press), (std::vector<std::string>{"\"Change\" 11 2 2", "\"Change\" 11 4 4"}));
    EXPECT_EQ(run("out.report(f.s.GetText(2, 2), f.s.GetText(4, 4), f.s.GetText(6, 6));\n"),
              std::vector<std::string>{"\"\" \"\" \"c\""});
}

TEST_F(SpreadScript, TheWindowShowsTheCellsItsRectanglesCover) {
    static_cast<QWidget*>(hwnd())->resize(400, 300);
    SS_RECT cell{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 6, 1, &cell));
    ASSERT_GT(cell.right, 400);
    ASSERT_LT(cell.left, 400);
    // Column 6 shows only in part: visible when partly shown counts.
    EXPECT_EQ(logOf("var p = f.s.IsVisible(6, 1, true); var w = f.s.IsVisible(6, 1, false);\n"),
              "SSGetVisible(w,6,1,0)\nSSGetVisible(w,6,1,1)\n");
    EXPECT_EQ(run("out.report(f.s.IsVisible(6, 1, true), f.s.IsVisible(6, 1, false), f.s.IsVisible(5, 1, false),"
                  " f.s.IsVisible(9, 1, true), f.s.IsHorizontalScrollBarVisible(), f.s.IsVerticalScrollBarVisible());\n"),
              std::vector<std::string>{"true false true false true true"});
    // Rows fill the window down to its horizontal scroll bar.
    SS_RECT last{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 5, 1, &last));
    const int rows = (300 - 16 - last.top) / (last.bottom - last.top);
    EXPECT_EQ(run("var a = f.s.GetFirstValidCell(); var b = f.s.GetLastValidCell(); var c = f.s.GetBottomRightCell();"
                  " out.report(a.Col.value, a.Row.value, b.Col.value, b.Row.value, c.Col.value, c.Row.value);\n"),
              std::vector<std::string>{"1 1 500 500 5 " + std::to_string(rows)});
    const std::vector<std::string> out = run("f.s.ShowCell(2, 2, 9);\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("arg s.ShowCell"), std::string::npos) << out[0];
    EXPECT_EQ(run("f.s.ShowCell(2, 2, 8);\n"), std::vector<std::string>{});
}

TEST_F(SpreadScript, TheClipboardTakesTheSelectionAndPastesAtTheActiveCell) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\");"
                  " f.s.SetSelection(1, 1, 2, 2); f.s.ClipboardCopy();\n"),
              std::vector<std::string>{});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\t\r\n"));
    EXPECT_EQ(run("f.s.ClearSelection(); f.s.SetActiveCell(3, 3); f.s.ClipboardPaste();"
                  " out.report(f.s.GetText(3, 3), f.s.GetText(4, 3), f.s.GetText(3, 4));\n"),
              std::vector<std::string>{"\"a\" \"b\" \"c\""});
    // Without a selection the active cell is cut.
    EXPECT_EQ(run("f.s.ClipboardCut(); out.report(f.s.GetText(3, 3));\n"), std::vector<std::string>{"\"\""});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\n"));
}

} // namespace
} // namespace jex::test
