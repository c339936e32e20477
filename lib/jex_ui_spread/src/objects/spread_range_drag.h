#pragma once

// A range dragged from a sheet as its drag map describes it, and where it would land on the
// sheet under the pointer: read alike while the drag moves and when it drops.

#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <QPoint>

#include <cstdint>

namespace jex::objects::spread {

class JEXSpreadView;

enum class DragKind { Rows, Columns, Block };

// Anything that is not a map of a sheet's range object and a sheet is a foreign object.
struct RangeDrag {
    Reference::Local<SpreadRangeObject> area;
    Reference::Local<SpreadObject> source;
    DragKind kind = DragKind::Block;
    std::int64_t offsetX = 0;
    std::int64_t offsetY = 0;
    bool autoInsert = false;
};

bool readRangeDrag(const IJEXObject::LocalReference& object, RangeDrag& drag);

// The dragged area, 1-based first row and column and their counts; whole lines span the whole
// sheet the other way.
struct DraggedArea {
    std::int64_t row = 1;
    std::int64_t column = 1;
    std::int64_t rows = 1;
    std::int64_t columns = 1;
};

DraggedArea draggedArea(const SpreadRangeObject& area, DragKind kind, std::int64_t maxRows, std::int64_t maxColumns);

// Where a range drag would land (0-based; -1 for none): the cell under the pointer in the pane
// that shows it, the area's top-left cell once the grab offsets are taken off, and for lines
// dropped in insert mode the line they would go before.
struct DropGeometry {
    std::int64_t dropRow = -1;
    std::int64_t dropColumn = -1;
    std::int64_t destRow = 0;
    std::int64_t destColumn = 0;
    std::int64_t insertion = -1;
};

DropGeometry dropGeometry(const JEXSpreadView& view, const QPoint& pos, std::int64_t rows, std::int64_t columns,
                          std::int64_t offsetX, std::int64_t offsetY, DragKind kind, bool insert);

} // namespace jex::objects::spread
