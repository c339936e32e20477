#pragma once

// The border of a display object or of a part of one: line style, width, padding, colour and
// corner radius. A plain copyable value, used by the display objects, their style sheets, the
// containers' scroll areas and the Border script class.

#include <QColor>
#include <QSize>

#include <cstdint>

namespace jex {
class ActorContext;
}

namespace jex::objects::ui {

// The line styles; the script class Border offers them under "StyleType".
enum class BorderStyle : std::int64_t {
    NONE = 0,
    DOTTED = 1,
    DASHED = 2,
    SOLID = 3,
    DOUBLE = 4,
    DOTDASH = 5,
    DOTDOTDASH = 6,
    GROOVE = 7,
    RIDGE = 8,
    INSET = 9,
    OUTSET = 10,
};

class BorderInfo {
public:
    BorderInfo() = default;
    BorderInfo(BorderStyle style, std::int64_t width, std::int64_t padding, const QColor& color, std::int64_t radius)
        : style(style), width(width), padding(padding), color(color), radius(radius) {}

    bool operator==(const BorderInfo& other) const {
        return style == other.style && width == other.width && padding == other.padding && color == other.color &&
               radius == other.radius;
    }
    bool operator!=(const BorderInfo& other) const { return !(*this == other); }

    // How far a scroll area's content shrinks for this border: twice the border and padding
    // beyond the system's own border width in compatibility mode, nothing otherwise.
    QSize getElementAreaSizeAdjusterForScroll(const ActorContext& context) const;

    BorderStyle style = BorderStyle::SOLID;
    std::int64_t width = 1;
    std::int64_t padding = 0;
    QColor color = Qt::black;
    // 0: square corners.
    std::int64_t radius = 0;
};

} // namespace jex::objects::ui
