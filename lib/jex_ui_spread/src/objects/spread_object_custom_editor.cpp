// A script's own editor over the sheet: a display object whose widget the sheet places over the
// box that the active cell and the selection span, as far as that box shows. The sheet never
// shows, hides or deletes the widget; it only remembers it, so that focus passing into it does
// not count as the sheet losing focus.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui/objects/display_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <algorithm>

namespace jex::objects::spread {

Variant SpreadObject::fncSetEditor(std::vector<Variant>&& args) {
    onSyncingMain();
    if (args.size() != 1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (args[0].isNull() || args[0].isNullReference()) {
        mCustomEditor.clear();
        return Variant();
    }
    auto* editor = args[0].isReference() ? dynamic_cast<ui::DisplayObject*>(args[0].object()) : nullptr;
    QWidget* widget = editor ? editor->widget() : nullptr;
    if (!widget || !widget->parentWidget())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mCustomEditor = widget;

    const SpreadIndex active = mSheet.activeCellIndex();
    std::int64_t top = active.row(), left = active.column(), bottom = top, right = left;
    for (const SpreadRange& selected : mSheet.selectedRanges()) {
        const SpreadRange r = mSheet.loopRange(selected);
        top = std::min(top, r.row1());
        left = std::min(left, r.column1());
        bottom = std::max(bottom, r.row2());
        right = std::max(right, r.column2());
    }
    if (top < 1 || left < 1 || bottom > maxRows() || right > maxColumns())
        return Variant();
    mView->scrollToIndex(mModel->index(int(active.row() - 1), int(active.column() - 1)),
                         QAbstractItemView::EnsureVisible, false);

    // Each corner in the viewport of the pane that shows its cell, then in global coordinates.
    const auto corner = [this](std::int64_t row, std::int64_t column, bool far) {
        JEXSpreadViewBase* pane = mView->viewOf(mModel->index(int(row - 1), int(column - 1)), false);
        if (!pane)
            return std::pair<QPoint, QWidget*>(QPoint(0, 0), mView->viewport());
        int x = pane->columnViewportPosition(int(column - 1));
        int y = pane->rowViewportPosition(int(row - 1));
        if (far) {
            x += pane->columnWidth(int(column - 1)) - 1;
            y += pane->rowHeight(int(row - 1)) - 1;
        }
        return std::pair<QPoint, QWidget*>(QPoint(x, y), pane->viewport());
    };
    const auto [first, firstPane] = corner(top, left, false);
    const auto [last, lastPane] = corner(bottom, right, true);
    QWidget* viewport = mView->viewport();
    // Both corners in the sheet's viewport, cut to it.
    QPoint p0 = viewport->mapFromGlobal(firstPane->mapToGlobal(first));
    QPoint p1 = viewport->mapFromGlobal(lastPane->mapToGlobal(last));
    const int width = viewport->width(), height = viewport->height();
    p0 = QPoint(std::max(p0.x(), 0), std::max(p0.y(), 0));
    p1 = QPoint(std::min(p1.x(), width - 1), std::min(p1.y(), height - 1));
    if (p0.x() > width - 1 || p1.x() < 0 || p0.y() > height - 1 || p1.y() < 0)
        return Variant();
    QWidget* parent = widget->parentWidget();
    const QPoint a = parent->mapFromGlobal(viewport->mapToGlobal(p0));
    const QPoint b = parent->mapFromGlobal(viewport->mapToGlobal(p1));
    editor->setFrame(QRect(a, b));
    widget->raise();
    widget->update();
    return Variant();
}

} // namespace jex::objects::spread
