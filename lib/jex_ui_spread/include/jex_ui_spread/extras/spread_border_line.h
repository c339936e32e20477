#pragma once

// The strokes of a style's border line kinds (the worksheet's fourteen line kinds, 0 to 13).

#include <QColor>
#include <QPen>

#include <cstdint>

class QPainter;

namespace jex::objects::spread {

// The pen of one stroke: `second` picks the second stroke of a double or slanted line.
QPen borderPen(std::uint8_t index, const QColor& color, std::int64_t dashOffset, bool second);
// The whole line from (x1, y1) to (x2, y2), always opaque; dashes line up along a row or column.
void drawBorderLine(QPainter& painter, std::uint8_t index, const QColor& color, std::int64_t x1, std::int64_t y1,
                    std::int64_t x2, std::int64_t y2);

} // namespace jex::objects::spread
