// Drags over a merged area on a sheet pane: the selection made by a drag, and the block of a
// fill-handle drag, never end inside the area.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// Six rows and four columns; B3:C4 (rows 2-3, columns 1-2 counted from 0) is merged.
class SpreadMergeDrag : public UiScript {
protected:
    SpreadMergeDrag() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(6);
        sheet.setMaxColumns(4);
        sheet.merge(SpreadRange(3, 2, 4, 3));
        view.setModel(&model);
        sheet.getMerges().assign(view);
        view.resize(400, 300);
        view.show();
    }

    QPoint centre(int row, int column) const { return view.visualRect(model.index(row, column)).center(); }
    void moveHeld(const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    // The cells shown selected, as one block.
    QItemSelectionRange shown() const {
        const QModelIndexList cells = view.selectionModel()->selectedIndexes();
        if (cells.isEmpty())
            return {};
        int top = cells[0].row(), left = cells[0].column(), bottom = top, right = left;
        for (const QModelIndex& i : cells) {
            top = std::min(top, i.row());
            left = std::min(left, i.column());
            bottom = std::max(bottom, i.row());
            right = std::max(right, i.column());
        }
        if ((bottom - top + 1) * (right - left + 1) != cells.size())
            return {};
        return QItemSelectionRange(model.index(top, left), model.index(bottom, right));
    }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadViewBase view;
};

// The handle of B1 dragged into B3 fills down over the whole merged area: B1:C4.
TEST_F(SpreadMergeDrag, AFillDragTakesInTheWholeMerge) {
    view.selectionModel()->setCurrentIndex(model.index(0, 1), QItemSelectionModel::ClearAndSelect);
    std::vector<QItemSelectionRange> targets;
    QObject::connect(&view, &JEXSpreadViewBase::startAutoFill,
                     [&targets](const QItemSelectionRange&, const QItemSelectionRange& target) { targets.push_back(target); });
    const QRect first = view.visualRect(model.index(0, 1));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, first.bottomRight());
    // The lower right quarter of the merged area.
    const QPoint into = view.visualRect(model.index(2, 1)).bottomRight() - QPoint(3, 3);
    moveHeld(into);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, into);
    const QItemSelectionRange whole(model.index(0, 1), model.index(3, 2));
    EXPECT_EQ(shown(), whole);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], whole);
}

// A drag from A1 into the merged area selects to the area's far corner: A1:C4.
TEST_F(SpreadMergeDrag, ADragSelectionTakesInTheWholeMerge) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centre(0, 0));
    moveHeld(centre(1, 0));
    moveHeld(view.visualRect(model.index(2, 1)).topLeft() + QPoint(3, 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2, 1)).topLeft() + QPoint(3, 3));
    EXPECT_EQ(shown(), QItemSelectionRange(model.index(0, 0), model.index(3, 2)));
}

} // namespace
} // namespace jex::test
