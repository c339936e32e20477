// The mouse on check box and button cells: a toggle button takes its new value when pressed, a
// check box when the click ends on it; the click then reports the value. Locked ones refuse
// the click; a press that ends elsewhere changes nothing.

#include "spread_view_script.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QTest>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kSheet =
    "Spread s { width = 400; height = 300; maxRows = 6; maxColumns = 4;\n"
    "  function onChange(e) { root.out.report(\"Change\", e.row, e.column); }\n"
    "  function onOperationError(e) { root.out.report(\"OperationError\", e.row, e.column, e.reason); }\n"
    "  function onCheckChanged(e) { root.out.report(\"CheckChanged\", e.row, e.column, e.buttonDown); }\n"
    "  function onPushed(e) { root.out.report(\"Pushed\", e.row, e.column, e.buttonDown); } }\n"
    "var box = new SpreadStyleCheckBox(); var three = new SpreadStyleCheckBox(); three.threeState = true;\n"
    "var toggle = new SpreadStyleButton(); toggle.toggle = true; var push = new SpreadStyleButton();\n"
    "s.cell(1, 1).style = box; s.cell(2, 1).style = three; s.cell(2, 1).value = 1;\n"
    "s.cell(3, 1).style = toggle; s.cell(3, 1).value = true; s.cell(4, 1).style = push;\n"
    "s.cell(5, 1).style = box; s.cell(6, 1).style = toggle;\n"
    "s.cell(1, 1).lock = false; s.cell(2, 1).lock = false; s.cell(3, 1).lock = false; s.cell(4, 1).lock = false;\n"
    "s.cell(5, 1).lock = true; s.cell(6, 1).lock = true; s.protect = true;\n";

class SpreadCellPush : public SpreadViewScript {
protected:
    SpreadCellPush() : SpreadViewScript(kSheet) {
        base().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base()));
        sync();
        QCoreApplication::processEvents();
        lines.clear();
    }

    // The pointer goes through the window, as the window system delivers it.
    QWindow* window() const { return sheet->view()->window()->windowHandle(); }
    QPoint centre(int row, int column) const {
        QWidget* viewport = sheet->view()->viewport();
        return viewport->mapTo(viewport->window(), sheet->view()->visualRect(cell(row, column)).center());
    }
};

// Each case presses a cell, checks what changed at once, then releases on the same cell.
TEST_F(SpreadCellPush, ClicksStepTheValueWhenTheKindSaysAndReportIt) {
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* name;
        int row;
        Primitive onPress, onRelease;
        std::vector<std::string> pressed, released;
    };
    const std::vector<Case> cases = {
        {"check box", 1, Primitive(), Primitive::Integer(1), {}, {"\"Change\" 1 1", "\"CheckChanged\" 1 1 1"}},
        {"check box again", 1, Primitive::Integer(1), Primitive::Integer(0), {},
         {"\"Change\" 1 1", "\"CheckChanged\" 1 1 0"}},
        {"three states from 1", 2, Primitive::Integer(1), Primitive::Integer(0), {},
         {"\"Change\" 2 1", "\"CheckChanged\" 2 1 0"}},
        {"three states from 0", 2, Primitive::Integer(0), Primitive::Integer(2), {},
         {"\"Change\" 2 1", "\"CheckChanged\" 2 1 2"}},
        {"toggle", 3, Primitive::Boolean(false), Primitive::Boolean(false), {"\"Change\" 3 1"},
         {"\"Pushed\" 3 1 false"}},
        {"toggle again", 3, Primitive::Boolean(true), Primitive::Boolean(true), {"\"Change\" 3 1"},
         {"\"Pushed\" 3 1 true"}},
        {"push button", 4, Primitive(), Primitive(), {}, {"\"Pushed\" 4 1 false"}},
        {"locked check box", 5, Primitive(), Primitive(), {}, {"\"OperationError\" 5 1 1"}},
        {"locked toggle", 6, Primitive(), Primitive(), {}, {"\"OperationError\" 6 1 1"}},
    };
    for (const Case& c : cases) {
        take();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre(c.row, 1));
        EXPECT_EQ(value(c.row, 1), c.onPress) << c.name;
        EXPECT_TRUE(sheet->view()->isPressedIndex(cell(c.row, 1))) << c.name << ": the cell looks pressed";
        EXPECT_EQ(take(), c.pressed) << c.name;
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre(c.row, 1));
        EXPECT_EQ(value(c.row, 1), c.onRelease) << c.name;
        EXPECT_FALSE(sheet->view()->isPressedIndex(cell(c.row, 1))) << c.name;
        EXPECT_EQ(take(), c.released) << c.name;
    }
}

// A press on a check box that ends on another cell changes nothing and reports nothing; the
// pressed look goes.
TEST_F(SpreadCellPush, APressThatEndsElsewhereChangesNothing) {
    ASSERT_NE(sheet, nullptr);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre(1, 1));
    QTest::mouseMove(window(), centre(1, 3));
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre(1, 3));
    EXPECT_EQ(value(1, 1), Primitive());
    EXPECT_FALSE(sheet->view()->isPressedIndex(cell(1, 1)));
    EXPECT_EQ(take(), std::vector<std::string>{});
}

} // namespace
} // namespace jex::test
