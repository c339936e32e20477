// The drop indicator while a drag is over the sheet: the cell under the pointer, or for a range
// dragged from a sheet the block it would land on, or the line dragged lines would go before in
// insert mode; the view scrolls while the pointer rests near an edge. Nothing is decided here.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_range_drag.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/key_tables.h>

#include <jex/logging/log.h>

#include <QMimeData>
#include <QTextStream>

#include <algorithm>

namespace jex::objects::spread {

void SpreadObject::performOnDragMove(const QMimeData* data, Qt::DropAction, Qt::KeyboardModifiers mods,
                                     Qt::MouseButtons, const QPoint& pos) {
    const QModelIndex cell = mView->dropIndexAt(pos);
    if (!cell.isValid()) {
        mView->clearDropIndicator();
        regSyncUpdate();
        return;
    }
    std::int64_t top = cell.row(), left = cell.column(), bottom = top, right = left;
    std::int64_t insertion = -1;
    RangeDrag drag;
    if ((acceptDrop() & ui::constants::DROP_OBJECT) && data->hasFormat(ui::cObjectMimeType) &&
        readRangeDrag(ui::DragSourceObject::objectFromPayload(context(), *data), drag)) {
        const bool insert = mods.testFlag(Qt::ShiftModifier) || drag.autoInsert;
        const DraggedArea area = draggedArea(*drag.area, drag.kind, maxRows(), maxColumns());
        const std::int64_t rows = area.rows, columns = area.columns;
        const DropGeometry g = dropGeometry(*mView, pos, rows, columns, drag.offsetX, drag.offsetY, drag.kind, insert);
        top = g.destRow;
        left = g.destColumn;
        bottom = std::min(maxRows(), g.destRow + rows) - 1;
        right = std::min(maxColumns(), g.destColumn + columns) - 1;
        insertion = g.insertion;
    }
    const bool lines = insertion >= 0;
    mView->setDropIndicator(lines ? -1 : int(top), lines ? -1 : int(left), lines ? -1 : int(bottom),
                            lines ? -1 : int(right), lines && drag.kind == DragKind::Rows ? insertion : -1,
                            lines && drag.kind == DragKind::Columns ? insertion : -1);
    mView->followDragAt(pos);
    regSyncUpdate();
}

void SpreadObject::performOnDragLeave() {
    Log::v(LogType::ClsLib, [](QTextStream& s) { s << "SpreadObject::performOnDragLeave()"; });
    mView->clearDropIndicator();
    mView->stopDragAutoScroll();
}

} // namespace jex::objects::spread
