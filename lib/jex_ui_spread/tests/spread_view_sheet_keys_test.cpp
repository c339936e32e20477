// The sheet's own keys next to the cursor moves: Control+End goes to the last filled cell, and
// the platform's Cut, Copy and Paste keys run the clipboard on the user's selection.

#include "spread_view_script.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kSheet =
    "Spread s { maxRows = 6; maxColumns = 6;\n"
    "  function onChange(e) { root.out.report(\"Change\", e.row, e.column); }\n"
    "  function onOperationError(e) { root.out.report(\"OperationError\", e.reason); }\n"
    "  function onCheckChanged(e) { root.out.report(\"CheckChanged\", e.row, e.column, e.buttonDown); }\n"
    "  function onPushed(e) { root.out.report(\"Pushed\", e.row, e.column, e.buttonDown); } }\n";

class SpreadSheetKeys : public SpreadViewScript {
protected:
    SpreadSheetKeys() : SpreadViewScript(kSheet) {}
};

// Control+End lands on the last filled row and column even where that cell is empty; a hidden
// last row does not count; End alone does not move.
TEST_F(SpreadSheetKeys, ControlEndGoesToTheLastFilledRowAndColumn) {
    ASSERT_NE(sheet, nullptr);
    put(2, 4, u"a");
    put(4, 2, u"b");
    put(5, 1, u"hidden");
    sheet->sheet().editRow(4)->setVisible(false);
    sync();
    sheet->view()->syncLineSizes();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        std::pair<int, int> landing;
    };
    const std::vector<Case> cases = {
        {"control end", Qt::ControlModifier, {4, 4}},
        {"end alone", Qt::NoModifier, {1, 1}},
    };
    for (const Case& c : cases) {
        at(1, 1);
        QTest::keyClick(sheet->view(), Qt::Key_End, c.mods);
        EXPECT_EQ(current(), c.landing) << c.name;
    }
}

// Copy puts the selection's text on the clipboard, Cut clears it with "Change" per cell, and
// Paste fills the selection from the clipboard; two ranges refuse a copy with reason 10.
TEST_F(SpreadSheetKeys, ClipboardKeysWorkOnTheUsersSelection) {
    ASSERT_NE(sheet, nullptr);
    put(1, 1, u"1");
    put(1, 2, u"x");
    sync();
    QApplication::clipboard()->clear();
    sheet->view()->setFocus();
    select(1, 1, 1, 2, QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(sheet->view(), QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1\tx\n");

    select(3, 3, 3, 3, QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(sheet->view(), QKeySequence::Paste);
    EXPECT_EQ(value(3, 3), Primitive::Integer(1));
    EXPECT_EQ(value(3, 4), Primitive::String(string_t(u"x")));

    select(1, 1, 1, 2, QItemSelectionModel::ClearAndSelect);
    take();
    QTest::keySequence(sheet->view(), QKeySequence::Cut);
    EXPECT_TRUE(value(1, 1).isVoid());
    EXPECT_TRUE(value(1, 2).isVoid());
    EXPECT_EQ(take(), (std::vector<std::string>{"\"Change\" 1 1", "\"Change\" 1 2"}));

    select(5, 5, 5, 5, QItemSelectionModel::Select);
    QTest::keySequence(sheet->view(), QKeySequence::Copy);
    EXPECT_EQ(take(), (std::vector<std::string>{"\"OperationError\" 10"}));
}

// The push that Space started: it is pending for 200 ms, then ends by its timer.
QTimer* pendingPush(QWidget* view) {
    for (QTimer* timer : view->findChildren<QTimer*>(QStringLiteral("keyPush")))
        if (timer->isActive() && timer->interval() == 200)
            return timer;
    return nullptr;
}

// Space on a three-state check box steps its value 1, 0, 2, 1; the cell looks pressed until the
// push ends, and only then "CheckChanged" comes with the new value.
TEST_F(SpreadSheetKeys, SpaceStepsAThreeStateCheckBoxAndReportsWhenThePushEnds) {
    ASSERT_NE(sheet, nullptr);
    run("var box = new SpreadStyleCheckBox(); box.threeState = true;\n"
        "s.cell(2, 2).style = box; s.cell(2, 2).value = 1;\n");
    sync();
    take();
    sheet->view()->setFocus();
    for (const std::int64_t expected : {0, 2, 1}) {
        at(2, 2);
        QTest::keyClick(sheet->view(), Qt::Key_Space);
        EXPECT_EQ(value(2, 2), Primitive::Integer(expected));
        QTimer* push = pendingPush(sheet->view());
        ASSERT_NE(push, nullptr) << expected;
        EXPECT_TRUE(sheet->view()->isPressedIndex(cell(2, 2)));
        EXPECT_EQ(take(), std::vector<std::string>{"\"Change\" 2 2"}) << "no CheckChanged before the push ends";
        QMetaObject::invokeMethod(push, "timeout");
        EXPECT_FALSE(sheet->view()->isPressedIndex(cell(2, 2)));
        EXPECT_EQ(take(), (std::vector<std::string>{"\"CheckChanged\" 2 2 " + std::to_string(expected)}));
    }
}

// A locked button or check box on a protected sheet refuses the key with reason 1 and keeps
// its value; an unlocked button without toggle reports its release; a toggle flips at once.
TEST_F(SpreadSheetKeys, SpaceOnButtonsFollowsTheirKindAndLock) {
    ASSERT_NE(sheet, nullptr);
    run("var push = new SpreadStyleButton(); var toggle = new SpreadStyleButton(); toggle.toggle = true;\n"
        "var box = new SpreadStyleCheckBox();\n"
        "s.cell(1, 1).style = push; s.cell(1, 2).style = toggle; s.cell(1, 3).style = box;\n"
        "s.cell(2, 1).style = toggle; s.cell(2, 1).lock = true; s.cell(2, 3).style = box; s.cell(2, 3).lock = true;\n"
        "s.cell(1, 1).lock = false; s.cell(1, 2).lock = false; s.cell(1, 3).lock = false; s.protect = true;\n");
    sync();
    sheet->view()->setFocus();
    struct Case {
        const char* name;
        int row, column;
        Primitive after;
        std::vector<std::string> atOnce, atEnd;
    };
    const std::vector<Case> cases = {
        {"push button", 1, 1, Primitive(), {}, {"\"Pushed\" 1 1 false"}},
        {"toggle", 1, 2, Primitive::Boolean(true), {"\"Change\" 1 2", "\"Pushed\" 1 2 true"}, {}},
        {"toggle again", 1, 2, Primitive::Boolean(false), {"\"Change\" 1 2", "\"Pushed\" 1 2 false"}, {}},
        {"check box", 1, 3, Primitive::Integer(1), {"\"Change\" 1 3"}, {"\"CheckChanged\" 1 3 1"}},
        {"locked toggle", 2, 1, Primitive(), {"\"OperationError\" 1"}, {}},
        {"locked check box", 2, 3, Primitive(), {"\"OperationError\" 1"}, {}},
    };
    for (const Case& c : cases) {
        at(c.row, c.column);
        take();
        QTest::keyClick(sheet->view(), Qt::Key_Space);
        EXPECT_EQ(value(c.row, c.column), c.after) << c.name;
        EXPECT_EQ(take(), c.atOnce) << c.name;
        QTimer* push = pendingPush(sheet->view());
        EXPECT_EQ(push != nullptr, !c.atEnd.empty()) << c.name;
        if (push)
            QMetaObject::invokeMethod(push, "timeout");
        EXPECT_EQ(take(), c.atEnd) << c.name;
    }
}

} // namespace
} // namespace jex::test
