// The receiving side of drag and drop on the sheet: text, files and foreign objects become
// "Dropped" with the cell under the cursor; a range dragged from a sheet is checked against the
// merges and locks, and a drop on its own sheet moves or copies the rows, columns or block as
// one undo step, announced by "BeforeSelfDrop" and followed by one "Change" per changed cell.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_range_drag.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/key_tables.h>

#include <jex/logging/log.h>

#include <QMimeData>
#include <QTextStream>

#include <algorithm>
#include <set>

namespace jex::objects::spread {
namespace {

using ui::constants::DROP_FILE;
using ui::constants::DROP_OBJECT;
using ui::constants::DROP_STRING;

constexpr std::int64_t kCellLocked = 1;
constexpr std::int64_t kCrossingMergedCell = 11;
constexpr std::int64_t kSelfDropColumn = 1;
constexpr std::int64_t kSelfDropRow = 2;
constexpr std::int64_t kSelfDropRange = 4;

symbol_t dropName(const char16_t* name) {
    return symbol_t(string_t(name));
}

Variant dropInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

} // namespace

void SpreadObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                    Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                    IJEXObject::EventArguments&& extra) {
    // Text, files and foreign objects land on the cell under the cursor.
    if (extra.find(dropName(u"row")) == extra.end()) {
        const QModelIndex index = mView->dropIndexAt(pos);
        const std::int64_t row = index.isValid() ? index.row() + 1 : 0;
        const std::int64_t column = index.isValid() ? index.column() + 1 : 0;
        extra[dropName(u"row")] = dropInteger(row);
        extra[dropName(u"column")] = dropInteger(column);
        extra[dropName(u"topRow")] = dropInteger(row);
        extra[dropName(u"leftColumn")] = dropInteger(column);
        extra[dropName(u"sourceObject")] = Variant();
        extra[dropName(u"isSelfDrop")] = Variant(Primitive::Boolean(false));
    }
    FocusObject::sendDroppedEvent(type, std::move(data), action, mods, buttons, pos, std::move(extra));
}

void SpreadObject::performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                    Qt::MouseButtons buttons, const QPoint& pos) {
    Log::v(LogType::ClsLib, [](QTextStream& s) { s << "SpreadObject::performOnDropped()"; });
    const auto keep = self();
    // Text and files as every display object takes them; the object part is the sheet's own.
    QMimeData plain;
    if (data->hasText())
        plain.setText(data->text());
    if (data->hasUrls())
        plain.setUrls(data->urls());
    FocusObject::performOnDropped(&plain, action, mods, buttons, pos);
    if ((acceptDrop() & DROP_OBJECT) && data->hasFormat(ui::cObjectMimeType)) {
        LocalReference object = ui::DragSourceObject::objectFromPayload(context(), *data);
        RangeDrag drag;
        if (!readRangeDrag(object, drag))
            sendDroppedEvent(DROP_OBJECT, std::move(object), action, mods, buttons, pos, {});
        else
            dropRange(drag.area, drag.source, int(drag.kind), drag.offsetX, drag.offsetY, drag.autoInsert, action,
                      mods, buttons, pos);
    }
    mView->stopDragAutoScroll();
    mView->clearDropIndicator();
}

void SpreadObject::dropRange(const Reference::Local<SpreadRangeObject>& area,
                             const Reference::Local<SpreadObject>& source, int kind, std::int64_t offsetX,
                             std::int64_t offsetY, bool autoInsert, Qt::DropAction action,
                             Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos) {
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool copy = mods.testFlag(Qt::ControlModifier);
    const bool insert = shift || autoInsert;
    const bool rows = kind == int(DragKind::Rows), columns = kind == int(DragKind::Columns);
    const DraggedArea dragged = draggedArea(*area, DragKind(kind), maxRows(), maxColumns());
    const std::int64_t r = dragged.row, c = dragged.column, nr = dragged.rows, nc = dragged.columns;
    const DropGeometry g = dropGeometry(*mView, pos, nr, nc, offsetX, offsetY, DragKind(kind), insert);

    const auto blockReason = [this](const SpreadRange& block) -> std::int64_t {
        if (protect() && mSheet.isLocked(block, true))
            return kCellLocked;
        return mSheet.isCrossingMerge(block) ? kCrossingMergedCell : 0;
    };
    // Whole lines also may not cut a merge of their header.
    const SpreadHeaderMerge& headerMerges = rows ? mSheet.rowHeader().merges() : mSheet.columnHeader().merges();
    std::int64_t reason = 0;
    if (!copy) {
        reason = blockReason(SpreadRange(r, c, r + nr - 1, c + nc - 1));
        if (!reason && ((rows && headerMerges.cross(r - 1, r + nr - 2)) ||
                        (columns && headerMerges.cross(c - 1, c + nc - 2))))
            reason = kCrossingMergedCell;
    }
    std::int64_t destinationReason = 0;
    if ((rows || columns) && shift) {
        if (g.insertion >= 0) {
            const SpreadMerge& merges = mSheet.getMerges();
            if ((rows ? merges.crossRow(g.insertion + 1) : merges.crossColumn(g.insertion + 1)) ||
                headerMerges.cross(g.insertion))
                destinationReason = kCrossingMergedCell;
        }
    } else if (g.dropRow >= 0) {
        destinationReason =
            blockReason(SpreadRange(g.destRow + 1, g.destColumn + 1, std::min(maxRows(), g.destRow + nr),
                                    std::min(maxColumns(), g.destColumn + nc)));
    }
    if (destinationReason)
        reason = destinationReason;
    if (reason) {
        jexEditError(g.dropRow, g.dropColumn, reason);
        return;
    }
    std::int64_t topRow = g.destRow, leftColumn = g.destColumn;
    if (insert && g.dropRow >= 0 && rows)
        topRow = g.insertion;
    if (insert && g.dropRow >= 0 && columns)
        leftColumn = g.insertion;
    const bool self = source.get() == this;
    const std::int64_t policyBit = rows ? kSelfDropRow : columns ? kSelfDropColumn : kSelfDropRange;
    IJEXObject::EventArguments extra{
        {dropName(u"row"), dropInteger(g.dropRow + 1)},
        {dropName(u"column"), dropInteger(g.dropColumn + 1)},
        {dropName(u"topRow"), dropInteger(topRow + 1)},
        {dropName(u"leftColumn"), dropInteger(leftColumn + 1)},
        {dropName(u"sourceObject"), Variant(LocalReference(source))},
        {dropName(u"isSelfDrop"), Variant(Primitive::Boolean(self))},
    };
    if (self && !(selfDropEventPolicy() & policyBit)) {
        IJEXObject::EventArguments arguments =
            droppedEventArguments(DROP_OBJECT, LocalReference(area), action, mods, buttons, pos, std::move(extra));
        const bool cancelled = raiseEvent(u"BeforeSelfDrop", std::move(arguments));
        if (!cancelled && g.dropRow >= 0) {
            if (rows)
                selfDropLines(true, r, nr, insert, copy, g.destRow, g.insertion);
            else if (columns)
                selfDropLines(false, c, nc, insert, copy, g.destColumn, g.insertion);
            else
                selfDropRange(SpreadRange(r, c, r + nr - 1, c + nc - 1), copy, g.destRow, g.destColumn);
        }
    } else {
        sendDroppedEvent(DROP_OBJECT, LocalReference(area), action, mods, buttons, pos, std::move(extra));
    }
}

} // namespace jex::objects::spread
