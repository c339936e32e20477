// The wheel over a pane: the main pane scrolls, a frozen band hands the direction it does not
// hold still to the whole view, the corner holds both. A scroll by the wheel redraws the cells
// fully once the wheel pauses, when the sheet defers its redraw.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_view.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace jex::objects::spread {

void JEXSpreadViewBase::wheelEvent(QWheelEvent* event) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (!whole) {
        QTableView::wheelEvent(event);
        return;
    }
    if (!whole->wheelScrollWithNoScrollBar && !whole->verticalScrollBar()->isVisible()) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    if (frozenRowsPane || frozenColumnsPane) {
        // The top band scrolls sideways with the sheet, the left band up and down.
        const bool passes = frozenRowsPane != frozenColumnsPane && (frozenRowsPane ? sideways : !sideways);
        if (passes)
            QCoreApplication::sendEvent(whole->viewport(), event);
        else
            event->ignore();
        return;
    }
    const int h = whole->itemScrollPosition(true), v = whole->itemScrollPosition(false);
    QTableView::wheelEvent(event);
    if (this != whole || !whole->deferRedrawOnScroll)
        return;
    const bool hMoved = h != whole->itemScrollPosition(true), vMoved = v != whole->itemScrollPosition(false);
    whole->horizontalScrollPending |= hMoved;
    whole->verticalScrollPending |= vMoved;
    if (hMoved || vMoved)
        whole->startRedrawTimer(100);
}

} // namespace jex::objects::spread
