// The receiving side of drag and drop on the sheet: text, files and foreign objects become
// "Dropped" with the cell under the cursor; a range dragged from a sheet is checked against the
// merges and locks, and a drop on its own sheet moves or copies the rows, columns or block as
// one undo step, announced by "BeforeSelfDrop" and followed by one "Change" per changed cell.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jex_core/objects/map_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/key_tables.h>

#include <jex/logging/log.h>

#include <QAbstractItemView>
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

enum class DragKind { Rows, Columns, Block };

// A range dragged from a sheet, as its drag map describes it. Anything that is not a map of a
// sheet's range and a sheet is a foreign object.
struct RangeDrag {
    Reference::Local<SpreadRangeObject> area;
    Reference::Local<SpreadObject> source;
    DragKind kind = DragKind::Block;
    std::int64_t offsetX = 0;
    std::int64_t offsetY = 0;
    bool autoInsert = false;
};

bool readRangeDrag(const IJEXObject::LocalReference& object, RangeDrag& drag) {
    const auto* map = dynamic_cast<const core::MapObject*>(object.get());
    if (!map || !map->hasMapElement(string_t(u"range")) || !map->hasMapElement(string_t(u"sourceObject")))
        return false;
    const Variant range = map->getMapElement(string_t(u"range"));
    const Variant source = map->getMapElement(string_t(u"sourceObject"));
    if (!range.isReference() || !source.isReference())
        return false;
    drag.area = range.getReference().cast<SpreadRangeObject>();
    drag.source = source.getReference().cast<SpreadObject>();
    if (!drag.area || !drag.source)
        return false;
    drag.kind = dynamic_cast<SpreadRowObject*>(drag.area.get())      ? DragKind::Rows
                : dynamic_cast<SpreadColumnObject*>(drag.area.get()) ? DragKind::Columns
                                                                     : DragKind::Block;
    const auto integer = [map](const char16_t* key) {
        const Variant v = map->getMapElement(string_t(key));
        return v.isInteger() ? v.toInteger() : std::int64_t(0);
    };
    drag.offsetX = integer(u"offsetIndexX");
    drag.offsetY = integer(u"offsetIndexY");
    const Variant insert = map->getMapElement(string_t(u"autoInsertMode"));
    drag.autoInsert = insert.isBoolean() && insert.toBoolean();
    return true;
}

// Where a range drag would land (0-based; -1 for none).
struct DropGeometry {
    std::int64_t dropRow = -1;
    std::int64_t dropColumn = -1;
    std::int64_t destRow = 0;
    std::int64_t destColumn = 0;
    std::int64_t insertion = -1;
};

DropGeometry dropGeometry(const QAbstractItemView& view, const QPoint& pos, std::int64_t rows, std::int64_t columns,
                          std::int64_t offsetX, std::int64_t offsetY, int kind, bool insert) {
    DropGeometry g;
    const QModelIndex index = view.indexAt(pos);
    if (!index.isValid())
        return g;
    g.dropRow = index.row();
    g.dropColumn = index.column();
    const std::int64_t offX = std::clamp<std::int64_t>(offsetX, 0, std::max<std::int64_t>(columns - 1, 0));
    const std::int64_t offY = std::clamp<std::int64_t>(offsetY, 0, std::max<std::int64_t>(rows - 1, 0));
    g.destRow = kind == int(DragKind::Columns) ? 0 : std::max<std::int64_t>(g.dropRow - offY, 0);
    g.destColumn = kind == int(DragKind::Rows) ? 0 : std::max<std::int64_t>(g.dropColumn - offX, 0);
    if (insert && kind != int(DragKind::Block)) {
        // The nearer edge of the drop cell.
        const QRect cell = view.visualRect(index);
        if (kind == int(DragKind::Rows))
            g.insertion = pos.y() - cell.top() < cell.bottom() - pos.y() ? g.dropRow : g.dropRow + 1;
        else
            g.insertion = pos.x() - cell.left() < cell.right() - pos.x() ? g.dropColumn : g.dropColumn + 1;
    }
    return g;
}

} // namespace

void SpreadObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                    Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                    IJEXObject::EventArguments&& extra) {
    // Text, files and foreign objects land on the cell under the cursor.
    if (extra.find(dropName(u"row")) == extra.end()) {
        const QModelIndex index = mView->indexAt(pos);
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
    if (!(acceptDrop() & DROP_OBJECT) || !data->hasFormat(ui::cObjectMimeType))
        return;
    LocalReference object = ui::DragSourceObject::objectFromPayload(context(), *data);
    RangeDrag drag;
    if (!readRangeDrag(object, drag)) {
        sendDroppedEvent(DROP_OBJECT, std::move(object), action, mods, buttons, pos, {});
        return;
    }
    dropRange(drag.area, drag.source, int(drag.kind), drag.offsetX, drag.offsetY, drag.autoInsert, action, mods,
              buttons, pos);
}

void SpreadObject::dropRange(const Reference::Local<SpreadRangeObject>& area,
                             const Reference::Local<SpreadObject>& source, int kind, std::int64_t offsetX,
                             std::int64_t offsetY, bool autoInsert, Qt::DropAction action,
                             Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos) {
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool copy = mods.testFlag(Qt::ControlModifier);
    const bool insert = shift || autoInsert;
    const bool rows = kind == int(DragKind::Rows), columns = kind == int(DragKind::Columns);
    // The dragged area, 1-based; whole lines span the whole sheet the other way.
    const std::int64_t r = rows || !columns ? std::max<std::int64_t>(area->row(), 1) : 1;
    const std::int64_t c = columns || !rows ? std::max<std::int64_t>(area->column(), 1) : 1;
    const std::int64_t nr = columns ? maxRows() : std::max<std::int64_t>(area->rowsCount(), 1);
    const std::int64_t nc = rows ? maxColumns() : std::max<std::int64_t>(area->columnsCount(), 1);
    const DropGeometry g = dropGeometry(*mView, pos, nr, nc, offsetX, offsetY, kind, insert);

    const auto blockReason = [this](const SpreadRange& block) -> std::int64_t {
        if (protect() && mSheet.isLocked(block, true))
            return kCellLocked;
        return mSheet.isCrossingMerge(block) ? kCrossingMergedCell : 0;
    };
    std::int64_t reason = 0;
    if (!copy)
        reason = blockReason(SpreadRange(r, c, r + nr - 1, c + nc - 1));
    std::int64_t destinationReason = 0;
    if ((rows || columns) && shift) {
        if (g.insertion >= 0) {
            const SpreadMerge& merges = mSheet.getMerges();
            if (rows ? merges.crossRow(g.insertion + 1) : merges.crossColumn(g.insertion + 1))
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
