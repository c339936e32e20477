// The spreadsheet control's keys: typing edits the active cell, the grid keeps the keys it
// moves and edits with, the others become the script's key events; Delete clears the active
// cell; control characters stop in the entry modes; with ReDraw off the grid paints nothing.

#include "sspread_support.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class SpreadKeys : public SpreadScript {
protected:
    QWidget& frame() { return *sheet().spreadWidget(); }
    std::vector<std::string> keys(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return reportsOf([&] { QTest::keyClick(&frame(), key, mods); });
    }
};

TEST_F(SpreadKeys, TypingEditsTheActiveCellAndReturnKeepsTheText) {
    EXPECT_EQ(reportsOf([&] {
                  QTest::keyClicks(&frame(), "ab");
                  QTest::keyClick(&frame(), Qt::Key_Return);
              }),
              (std::vector<std::string>{"\"BeforeEditMode\" 2023 1 1 0", "\"EditModeOn\" 2038 1 1",
                                        "\"EditModeOff\" 2037 1 1 1", "\"Change\" 11 1 1"}));
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.Text);\n"), std::vector<std::string>{"\"ab\""});
    // Escape drops what was typed; an arrow keeps it and moves on.
    keys(Qt::Key_X);
    EXPECT_EQ(keys(Qt::Key_Escape), (std::vector<std::string>{"\"EditModeOff\" 2037 1 1 0"}));
    QTest::keyClicks(&frame(), "c");
    // Moved to another row, the row left and its follow-up are reported too.
    EXPECT_EQ(keys(Qt::Key_Down), (std::vector<std::string>{"\"EditModeOff\" 2037 1 1 1", "\"Change\" 11 1 1",
                                                            "\"LeaveCell\" 2040 1 1 1 2", "\"LeaveRow\" 2041 1 1 1 1 2 1",
                                                            "\"AfterLeaveCell\" 2050 1 1 1 2",
                                                            "\"AfterLeaveRow\" 2051 1 1 1 1 2 1"}));
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.Text, f.s.ActiveRow);\n"),
              std::vector<std::string>{"\"c\" 2"});
}

TEST_F(SpreadKeys, KeysTheGridDoesNotKeepBecomeKeyEvents) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> reports;
    } cases[] = {
        // The key itself only with a modifier.
        {Qt::Key_A, Qt::ControlModifier,
         {"\"KeyDown\" \"CONTROL\" false true", "\"KeyDown\" \"A\" false true", "\"KeyUp\" \"A\"",
          "\"KeyUp\" \"CONTROL\""}},
        {Qt::Key_F5, Qt::NoModifier, {"\"KeyDown\" \"F5\" false false", "\"KeyUp\" \"F5\""}},
        {Qt::Key_Insert, Qt::NoModifier, {"\"KeyDown\" \"INSERT\" false false", "\"KeyUp\" \"INSERT\""}},
        // The number pad's decimal point is left to the grid.
        {Qt::Key_Period, Qt::KeypadModifier, {"\"BeforeEditMode\" 2023 1 1 0", "\"EditModeOn\" 2038 1 1"}},
        // The focus handling takes the press of Shift+Tab; its release is a key event.
        {Qt::Key_Tab, Qt::ShiftModifier, {"\"KeyDown\" \"SHIFT\" true false", "\"KeyUp\" \"TAB\"", "\"KeyUp\" \"SHIFT\""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys(c.key, c.mods), c.reports) << c.key;
}

TEST_F(SpreadKeys, DeleteClearsTheActiveCellUnlessItIsLocked) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.Text = \"x\"; f.s.Formula = \"=1\";\n"), std::vector<std::string>{});
    // Without ProcessDelete the key is the script's.
    EXPECT_EQ(keys(Qt::Key_Delete), (std::vector<std::string>{"\"KeyDown\" \"DELETE\" false false", "\"KeyUp\" \"DELETE\""}));
    SSSetLock(hwnd(), 1, 1, 1);
    EXPECT_EQ(run("f.s.ProcessDelete = 1;\n"), std::vector<std::string>{});
    // The release is filtered as well.
    EXPECT_EQ(keys(Qt::Key_Delete), (std::vector<std::string>{"\"EditError\" 2036 1 1 1", "\"EditError\" 2036 1 1 1"}));
    // The formula written last shows its result.
    EXPECT_EQ(run("out.report(f.s.Text);\n"), std::vector<std::string>{"\"1\""});
    SSSetLock(hwnd(), 1, 1, 0);
    // The cell emptied changes, as the user's edit does; the release finds nothing left.
    EXPECT_EQ(keys(Qt::Key_Delete), std::vector<std::string>{"\"Change\" 11 1 1"});
    EXPECT_EQ(run("out.report(f.s.Text, f.s.Formula);\n"), std::vector<std::string>{"\"\" \"=1\""});
    // With ProcessDelete 2 the formula goes too.
    EXPECT_EQ(run("f.s.Text = \"y\"; f.s.ProcessDelete = 2;\n"), std::vector<std::string>{});
    SSCallLogClear();
    keys(Qt::Key_Delete);
    EXPECT_NE(spreadCallLog().find("SSClearData(w,1,1)\nSSSetFormula(w,1,1,\"\",1)"), std::string::npos);
    EXPECT_EQ(run("out.report(f.s.Text, f.s.Formula);\n"), std::vector<std::string>{"\"\" \"\""});
}

TEST_F(SpreadKeys, TheInputMethodOpensForWideInputCellsAndClosesWhenOneIsLeft) {
    ASSERT_EQ(run("f.s.Col = 2; f.s.Row = 2; f.s.CellType = 1; f.s.TypeEditCharSet = 5;"
                  " f.s.Col = 3; f.s.TypeEditCharSet = 0;\n"),
              std::vector<std::string>{});
    base().show();
    QApplication::setActiveWindow(&base());
    frame().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    ASSERT_TRUE(frame().hasFocus());
    frame().setAttribute(Qt::WA_InputMethodEnabled, false);
    const struct {
        const char* move;
        bool open;
    } moves[] = {{"f.s.SetActiveCell(2, 2)", true}, {"f.s.SetActiveCell(3, 2)", false},
                 {"f.s.SetActiveCell(2, 2)", true}, {"f.s.SetActiveCell(4, 4)", false}};
    for (const auto& m : moves) {
        ASSERT_EQ(run(std::string(m.move) + ";\n"), std::vector<std::string>{});
        EXPECT_EQ(frame().testAttribute(Qt::WA_InputMethodEnabled), m.open) << m.move;
    }
    // The grid's losing the focus leaves the input method closed; its getting it opens it again.
    ASSERT_EQ(run("f.s.SetActiveCell(2, 2);\n"), std::vector<std::string>{});
    SSSendMessage(hwnd(), SS_WM_COMMAND, std::uint64_t(52) << 16, 0);
    EXPECT_FALSE(frame().testAttribute(Qt::WA_InputMethodEnabled));
    SSSendMessage(hwnd(), SS_WM_COMMAND, std::uint64_t(51) << 16, 0);
    EXPECT_TRUE(frame().testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(SpreadKeys, ControlCharactersStopInTheEntryModes) {
    for (std::int16_t mode = 0; mode <= 5; ++mode) {
        ASSERT_TRUE(SSSetOperationMode(hwnd(), mode));
        std::int64_t result = 0;
        const bool entry = mode == 0 || mode == 2;
        for (std::uint64_t ch : {0x01u, 0x1Bu, 0x7Fu})
            EXPECT_EQ(emit sheet().spreadWidget()->onMessage(SS_WM_CHAR, ch, 0, result), entry) << mode << " " << ch;
        EXPECT_FALSE(emit sheet().spreadWidget()->onMessage(SS_WM_CHAR, u'a', 0, result)) << mode;
    }
}

TEST_F(SpreadKeys, WithReDrawOffEveryPaintIsValidatedFirst) {
    auto& grid = *static_cast<QWidget*>(hwnd());
    QImage shown(200, 100, QImage::Format_RGB32);
    SSCallLogClear();
    grid.render(&shown);
    EXPECT_EQ(spreadCallLog().find("SSDefWindowProc"), std::string::npos);
    ASSERT_EQ(run("f.s.ReDraw = false; out.report(f.s.ReDraw);\n"), std::vector<std::string>{"false"});
    SSCallLogClear();
    grid.render(&shown);
    EXPECT_NE(spreadCallLog().find("SSDefWindowProc(w,15)"), std::string::npos);
}

} // namespace
} // namespace jex::test
