#include "spread_range_drag.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jex_core/objects/map_object.h>

#include <algorithm>

namespace jex::objects::spread {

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

DraggedArea draggedArea(const SpreadRangeObject& area, DragKind kind, std::int64_t maxRows, std::int64_t maxColumns) {
    const bool rows = kind == DragKind::Rows, columns = kind == DragKind::Columns;
    DraggedArea a;
    a.row = columns ? 1 : std::max<std::int64_t>(area.row(), 1);
    a.column = rows ? 1 : std::max<std::int64_t>(area.column(), 1);
    a.rows = columns ? maxRows : std::max<std::int64_t>(area.rowsCount(), 1);
    a.columns = rows ? maxColumns : std::max<std::int64_t>(area.columnsCount(), 1);
    return a;
}

DropGeometry dropGeometry(const JEXSpreadView& view, const QPoint& pos, std::int64_t rows, std::int64_t columns,
                          std::int64_t offsetX, std::int64_t offsetY, DragKind kind, bool insert) {
    DropGeometry g;
    QRect cell;
    const QModelIndex index = view.dropIndexAt(pos, &cell);
    if (!index.isValid())
        return g;
    g.dropRow = index.row();
    g.dropColumn = index.column();
    const std::int64_t offX = std::clamp<std::int64_t>(offsetX, 0, std::max<std::int64_t>(columns - 1, 0));
    const std::int64_t offY = std::clamp<std::int64_t>(offsetY, 0, std::max<std::int64_t>(rows - 1, 0));
    g.destRow = kind == DragKind::Columns ? 0 : std::max<std::int64_t>(g.dropRow - offY, 0);
    g.destColumn = kind == DragKind::Rows ? 0 : std::max<std::int64_t>(g.dropColumn - offX, 0);
    if (insert && kind != DragKind::Block) {
        // The nearer edge of the drop cell.
        if (kind == DragKind::Rows)
            g.insertion = pos.y() - cell.top() < cell.bottom() - pos.y() ? g.dropRow : g.dropRow + 1;
        else
            g.insertion = pos.x() - cell.left() < cell.right() - pos.x() ? g.dropColumn : g.dropColumn + 1;
    }
    return g;
}

} // namespace jex::objects::spread
