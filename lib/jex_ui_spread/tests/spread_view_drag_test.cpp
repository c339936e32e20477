// Dragging the selected block out of the sheet by its frame: which kinds of drag the sheet
// allows, where the block was grabbed, the cursor over the frame, and the whole road from the
// press on the frame's edge through the drag map to a drop on the same sheet. The drag source
// runs without the platform's drag loop: a runner takes its payload instead.

#include "spread_drop_support.h"

#include <jex_core/objects/map_object.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <QMouseEvent>

#include <optional>

namespace jex::test {
namespace {

// What a started drag carried.
struct Started {
    std::string kind;
    std::int64_t offsetX = 0, offsetY = 0;
    std::int64_t modes = 0;
};

class SpreadViewDrag : public SpreadDrop {
protected:
    SpreadObject* openDraggable(std::int64_t dragEnabled) {
        SpreadObject* s = open();
        s->setDragEnabled(dragEnabled);
        s->rangeDragRunner = [this](IJEXObject& source, std::int64_t modes) {
            auto& drag = dynamic_cast<DragSourceObject&>(source);
            const IJEXObject::LocalReference map = DragSourceObject::objectFromPayload(context(), drag.payload());
            const auto& entries = dynamic_cast<const objects::core::MapObject&>(*map);
            IJEXObject* area = entries.getMapElement(string_t(u"range")).object();
            Started s;
            s.kind = dynamic_cast<SpreadRowObject*>(area)      ? "rows"
                     : dynamic_cast<SpreadColumnObject*>(area) ? "columns"
                     : dynamic_cast<SpreadCellObject*>(area)   ? "cell"
                     : dynamic_cast<SpreadRangeObject*>(area)  ? "range"
                                                               : "none";
            s.offsetX = entries.getMapElement(string_t(u"offsetIndexX")).toInteger();
            s.offsetY = entries.getMapElement(string_t(u"offsetIndexY")).toInteger();
            s.modes = modes;
            started = s;
            if (dropAt)
                dropOn(view->viewport(), drag.payload(), *dropAt);
        };
        view = s->view();
        return s;
    }
    QModelIndex at(int row, int column) const { return view->model()->index(row, column); }
    void select(int top, int left, int bottom, int right) {
        view->selectionModel()->select(QItemSelection(at(top, left), at(bottom, right)),
                                       QItemSelectionModel::ClearAndSelect);
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, pos, view->viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    // Pressed at the point, moved by one pixel and then by `dx` more, released.
    void gesture(QPoint pos, int dx) {
        mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, pos + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, pos + QPoint(1 + dx, 0), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, pos + QPoint(1 + dx, 0), Qt::LeftButton, Qt::NoButton);
    }
    QPoint leftEdge(int row, int column) const {
        return QPoint(view->columnViewportPosition(column), view->visualRect(at(row, column)).center().y());
    }
    QPoint topEdge(int row, int column) const {
        return QPoint(view->visualRect(at(row, column)).center().x(), view->rowViewportPosition(row));
    }

    JEXSpreadView* view = nullptr;
    std::optional<Started> started;
    std::optional<QPoint> dropAt;
};

// The kind of drag the sheet allows for the selection's shape, and the cell it was grabbed in.
TEST_F(SpreadViewDrag, TheFrameEdgeStartsOnlyTheKindsTheSheetAllows) {
    const struct {
        const char* name;
        std::int64_t dragEnabled;
        int top, left, bottom, right;
        bool byTopEdge;
        int row, column;
        const char* kind;
        std::int64_t offsetX, offsetY;
    } cases[] = {
        {"a block by its left edge", 4, 2, 1, 4, 2, false, 3, 1, "range", 0, 1},
        {"a block by its top edge", 12, 2, 1, 4, 2, true, 2, 2, "range", 1, 0},
        {"a block where only columns may go", 1, 2, 1, 4, 2, false, 3, 1, nullptr, 0, 0},
        {"a block where nothing may go", 0, 2, 1, 4, 2, false, 3, 1, nullptr, 0, 0},
        {"one cell", 4, 5, 1, 5, 1, false, 5, 1, "cell", 0, 0},
        {"whole rows", 2, 1, 0, 3, 2, true, 1, 1, "rows", 1, 0},
        {"whole rows where only blocks may go", 4, 1, 0, 3, 2, true, 1, 1, nullptr, 0, 0},
        {"whole columns", 1, 0, 1, 11, 1, false, 5, 1, "columns", 0, 5},
    };
    SpreadObject* s = openDraggable(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->setDragEnabled(c.dragEnabled);
        select(c.top, c.left, c.bottom, c.right);
        started.reset();
        const QPoint grab = c.byTopEdge ? topEdge(c.row, c.column) : leftEdge(c.row, c.column);
        // Within the start distance nothing starts.
        gesture(grab, QApplication::startDragDistance() / 2);
        EXPECT_FALSE(started);
        gesture(grab, QApplication::startDragDistance() + 5);
        // While blocks may be dragged, the press on the edge never selects or drag-selects;
        // without drags the edge is only the cell under it.
        const QItemSelection selection = view->selectionModel()->selection();
        ASSERT_EQ(selection.size(), 1);
        EXPECT_EQ(selection.first(), c.dragEnabled ? QItemSelectionRange(at(c.top, c.left), at(c.bottom, c.right))
                                                   : QItemSelectionRange(at(c.row, c.column)));
        if (!c.kind) {
            EXPECT_FALSE(started);
        } else {
            ASSERT_TRUE(started);
            EXPECT_EQ(started->kind, c.kind);
            EXPECT_EQ(started->offsetX, c.offsetX);
            EXPECT_EQ(started->offsetY, c.offsetY);
            // Copy and move, whatever the view offered.
            EXPECT_EQ(started->modes, 768);
        }
    }
}

// Rows 3-4 grabbed by their top edge and dropped on row 8 move there, as one undo step.
TEST_F(SpreadViewDrag, RowsDraggedByTheFrameMoveOnTheirSheet) {
    SpreadObject* s = openDraggable(2);
    select(2, 0, 3, 2);
    dropAt = inCell(s, 7, 1, false);
    gesture(topEdge(2, 1), QApplication::startDragDistance() + 5);
    ASSERT_TRUE(started);
    EXPECT_EQ(columnA(s), (std::vector<std::string>{"r1", "r2", "", "", "r5", "r6", "r7", "r3", "r4", "r10", "r11",
                                                    "r12"}));
    EXPECT_EQ(s->sheet().selectedRanges().front(), SpreadRange(8, -1, 9, -1));
    s->undo();
    EXPECT_EQ(columnA(s)[2], "r3");
}

// Over the frame: the fill handle, the edge when this kind may be dragged, and nothing else.
TEST_F(SpreadViewDrag, TheCursorShowsWhatThePointerCanDo) {
    SpreadObject* s = openDraggable(4);
    select(2, 1, 4, 2);
    const QRect last = view->visualRect(at(4, 2));
    const struct {
        const char* name;
        std::int64_t dragEnabled;
        QPoint pos;
        Qt::CursorShape shape;
    } cases[] = {
        {"fill handle", 4, last.bottomRight(), Qt::SizeFDiagCursor},
        {"edge", 4, leftEdge(3, 1), Qt::SizeAllCursor},
        {"edge without drags", 0, leftEdge(3, 1), Qt::ArrowCursor},
        {"edge where only rows may go", 2, leftEdge(3, 1), Qt::ArrowCursor},
        {"inside", 4, last.center(), Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->setDragEnabled(c.dragEnabled);
        mouse(QEvent::MouseMove, c.pos, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view->viewport()->cursor().shape(), c.shape);
    }
}

} // namespace
} // namespace jex::test
