// The cells of the FlexView painted by their item's kind, read back from the view's own
// pixels: button faces plain, pressed and inactive, the check box's text, the list box's
// drop-down button, the focus frame of the focused cursor cell, header numbers and the fold
// signs of the tree columns.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace jex::test {
namespace {

using objects::ui::FlexButtonCell;
using objects::ui::FlexGrid;
using objects::ui::FlexViewObject;

// Four 60-pixel columns from x 0; rows 20 high below the 20-pixel title band; texts in a
// 12-point face, whose strokes cover whole pixels.
const char* const kKinds = "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                           "  FlexView v { x = 0; y = 0; width = 300; height = 200; font = new Font(\"DejaVu Sans\", 12);\n"
                           "    FlexRecord rec {\n"
                           "      FlexButton btn { width = 60; value = \"IIII\"; }\n"
                           "      FlexCheckBox chk { width = 60; value = \"IIII\"; active = false; }\n"
                           "      FlexTextBox txt { width = 60; }\n"
                           "      FlexListBox lst { width = 60; value = \"IIII\"; }\n"
                           "    }\n"
                           "  }\n"
                           "}\n"
                           "f.v.insertRow(3);\n";

class FlexCellPaint : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    QImage grab() {
        base().show();
        return view().view()->viewport()->grab().toImage();
    }
    template <class Cell>
    Cell& cell(int row, int column) {
        return dynamic_cast<Cell&>(*grid().findActiveRow(row)->cells.at(std::size_t(column)));
    }
    // How many pixels of a colour lie in a rectangle.
    static int count(const QImage& image, const QRect& r, const QColor& colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(image.pixel(x, y)) == colour;
        return n;
    }
};

TEST_F(FlexCellPaint, ButtonsShowTheirFaceOutlinePressAndInactiveText) {
    ASSERT_EQ(run(kKinds), std::vector<std::string>{});
    cell<FlexButtonCell>(1, 0).pressed = true;
    cell<FlexButtonCell>(2, 0).active = false;
    const QImage image = grab();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    // Row 0 (the cursor cell: a button face is not mixed), row 1 pressed, row 2 inactive.
    EXPECT_EQ(at(5, 23), QColor(225, 225, 225));
    EXPECT_EQ(at(5, 43), QColor(203, 228, 248));
    EXPECT_EQ(at(5, 63), QColor(225, 225, 225));
    // The outline, one pixel inside the grid line; an inactive button's is lighter.
    EXPECT_EQ(at(1, 30), QColor(153, 153, 153));
    EXPECT_EQ(at(1, 70), QColor(192, 192, 192));
    const QRect text0(4, 24, 52, 13), text2(4, 64, 52, 13);
    EXPECT_GT(count(image, text0, Qt::black), 0);
    EXPECT_EQ(count(image, text0, QColor(85, 85, 85)), 0);
    EXPECT_GT(count(image, text2, QColor(85, 85, 85)), 0);
    EXPECT_EQ(count(image, text2, Qt::black), 0);
}

TEST_F(FlexCellPaint, APressedButtonsTextMovesOneRightAndDown) {
    ASSERT_EQ(run(kKinds), std::vector<std::string>{});
    cell<FlexButtonCell>(1, 0).pressed = true;
    const QImage image = grab();
    // The same centred text in rows 0 and 1: the pressed one is 1 pixel further right and down
    // (measured at the centre of the text's ink, as antialiasing spreads its edges).
    const auto inkCentre = [&](int top) {
        double sx = 0, sy = 0, sum = 0;
        for (int y = top + 4; y < top + 18; ++y)
            for (int x = 4; x < 56; ++x) {
                const QColor c(image.pixel(x, y));
                const double ink = 255 - std::min({c.red(), c.green(), c.blue()});
                if (c != QColor(225, 225, 225) && c != QColor(203, 228, 248)) {
                    sx += ink * x;
                    sy += ink * (y - top);
                    sum += ink;
                }
            }
        return sum > 0 ? QPointF(sx / sum, sy / sum) : QPointF(-1, -1);
    };
    const QPointF plain = inkCentre(20), pressed = inkCentre(40);
    ASSERT_NE(plain, QPointF(-1, -1));
    EXPECT_NEAR(pressed.x() - plain.x(), 1.0, 0.25);
    // Vertically the half-pixel centre of a line snaps to a whole pixel.
    EXPECT_GE(pressed.y() - plain.y(), 0.75);
    EXPECT_LE(pressed.y() - plain.y(), 2.25);
}

TEST_F(FlexCellPaint, AnInactiveCheckBoxHasGrayTextAndAListBoxItsDropDownButton) {
    ASSERT_EQ(run(kKinds), std::vector<std::string>{});
    const QImage image = grab();
    EXPECT_GT(count(image, QRect(76, 44, 40, 13), QColor(160, 160, 164)), 0);
    EXPECT_EQ(count(image, QRect(76, 44, 40, 13), Qt::black), 0);
    // The list box of row 1 (not the cursor row): white, then the button at its right edge.
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(at(182, 43), QColor(Qt::white));
    // The 16-pixel button at the cell's right end (x 224 to 239), outlined, with the arrow.
    EXPECT_EQ(at(223, 43), QColor(Qt::white));
    EXPECT_EQ(at(224, 43), QColor(153, 153, 153));
    EXPECT_EQ(at(226, 43), QColor(225, 225, 225));
    EXPECT_EQ(at(239, 43), QColor(153, 153, 153));
    EXPECT_LT(count(image, QRect(228, 46, 8, 8), QColor(225, 225, 225)), 64);
    EXPECT_GT(count(image, QRect(182, 44, 40, 13), Qt::black), 0);
}

TEST_F(FlexCellPaint, TheFocusedCursorCellShowsTheFocusFrame) {
    ASSERT_EQ(run(kKinds), std::vector<std::string>{});
    run("f.v.columnPosition = 2;\n");
    QImage image = grab();
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    // Without the keyboard focus the text box cell under the cursor stays white.
    EXPECT_EQ(at(121, 30), QColor(Qt::white));
    QApplication::setActiveWindow(&base());
    view().view()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view().view());
    image = grab();
    EXPECT_EQ(at(121, 30), QColor(102, 153, 255));
    EXPECT_EQ(at(150, 21), QColor(102, 153, 255));
    EXPECT_EQ(at(125, 30), QColor(Qt::white));
    // The cursor moved to the list box: its frame follows.
    run("f.v.columnPosition = 3;\n");
    image = grab();
    EXPECT_EQ(at(121, 30), QColor(Qt::white));
    EXPECT_EQ(at(181, 30), QColor(102, 153, 255));
}

TEST_F(FlexCellPaint, IndentLabelsDrawFoldSignsAndDottedTreeLines) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200; FlexRecord rec { FlexIndentLabel k { width = 80; } } } }\n"
                  "f.v.insertRow(4); f.v.getRow(0).k.key = \"R\"; f.v.getRow(1).k.parentKey = \"R\";"
                  " f.v.getRow(2).k.parentKey = \"R\"; f.v.getRow(3).k.key = \"S\";\n"),
              std::vector<std::string>{});
    QImage image = grab();
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    const auto black = [&image](int x, int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            n += QColor(image.pixel(x, y)) == Qt::black;
        return n;
    };
    // Row 0's fold box (x 4 to 12, y 28 to 36): a minus, its next row being a visible child.
    EXPECT_EQ(at(8, 32), QColor(Qt::lightGray));
    EXPECT_EQ(at(8, 30), QColor(Qt::white));
    // Row 3 has no child after it: an empty box.
    EXPECT_EQ(at(8, 92), QColor(Qt::white));
    EXPECT_EQ(at(4, 92), QColor(Qt::lightGray));
    // Row 1 has a later sibling: the dotted line at x 20 runs the whole row; row 2's stops
    // at the middle, where the line turns right towards the text.
    EXPECT_GT(black(20, 41, 59), 4);
    EXPECT_LT(black(20, 41, 59), 19);
    EXPECT_GT(black(20, 61, 69), 1);
    EXPECT_EQ(black(20, 72, 79), 0);
    EXPECT_GT(black(22, 70, 70) + black(23, 70, 70), 0);
    // With its child rows hidden, row 0 shows a plus.
    grid().findActiveRow(1)->set(objects::ui::RowHidden, true);
    image = grab();
    EXPECT_EQ(at(8, 30), QColor(Qt::lightGray));
    EXPECT_EQ(at(8, 32), QColor(Qt::lightGray));
}

} // namespace
} // namespace jex::test
