// Border line kinds drawn with QPainter.

#include <jex_ui_spread/extras/spread_border_line.h>

#include <QLine>
#include <QPainter>
#include <QVector>

namespace jex::objects::spread {

QPen borderPen(std::uint8_t index, const QColor& color, std::int64_t dashOffset, bool second) {
    QPen pen(color);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    pen.setDashOffset(qreal(dashOffset + 1));
    const auto dashes = [&pen](std::initializer_list<qreal> pattern) { pen.setDashPattern(QVector<qreal>(pattern)); };
    switch (std::int8_t(index)) {
    case 0:
        pen.setColor(QColor(192, 192, 192));
        break;
    case 2:
        pen.setWidth(2);
        break;
    case 3:
        dashes({3, 1});
        break;
    case 4:
        dashes({2, 2});
        break;
    case 5:
        pen.setWidth(3);
        break;
    case 6:
        if (!second)
            pen.setColor(Qt::white);
        break;
    case 7:
        dashes({1, 1});
        break;
    case 8:
        pen.setWidth(2);
        dashes({9, 3});
        break;
    case 9:
        dashes({9, 3, 3, 3});
        break;
    case 10:
        pen.setWidth(2);
        dashes({9, 3, 3, 3});
        break;
    case 11:
        dashes({9, 3, 3, 3, 3, 3});
        break;
    case 12:
        pen.setWidth(2);
        dashes({9, 3, 3, 3, 3, 3});
        break;
    case 13:
        if (second)
            dashes({4, 2, 10, 2});
        else
            dashes({5, 1, 11, 1});
        pen.setDashOffset(qreal(dashOffset + 1));
        break;
    default: // 1, and anything outside the kinds: a plain thin line
        break;
    }
    return pen;
}

void drawBorderLine(QPainter& painter, std::uint8_t index, const QColor& color, std::int64_t x1, std::int64_t y1,
                    std::int64_t x2, std::int64_t y2) {
    QColor opaque = color;
    opaque.setAlpha(255);
    const bool vertical = x1 == x2;
    const bool horizontal = y1 == y2;
    const std::int64_t offset = vertical ? y1 : x1;
    const QLine line{int(x1), int(y1), int(x2), int(y2)};
    painter.setPen(borderPen(index, opaque, offset, false));
    painter.drawLine(line);
    if (index == 6) {
        // Two coloured lines either side of the white one.
        painter.setPen(borderPen(index, opaque, offset, true));
        if (vertical) {
            painter.drawLine(line.translated(-1, 0));
            painter.drawLine(line.translated(1, 0));
        } else if (horizontal) {
            painter.drawLine(line.translated(0, -1));
            painter.drawLine(line.translated(0, 1));
        }
    } else if (index == 13) {
        painter.setPen(borderPen(index, opaque, offset, true));
        if (vertical)
            painter.drawLine(line.translated(1, 0));
        else if (horizontal)
            painter.drawLine(line.translated(0, 1));
    }
}

} // namespace jex::objects::spread
