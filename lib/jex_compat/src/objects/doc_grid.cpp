// The compatible print document's sheet grid: the header row of column titles, as many data
// rows as the sheet's rectangle holds with the remainder spread evenly over them, repeated
// values suppressed where a column asks, and grid lines when the sheet has a border.

#include <jex_compat/objects/doc_object.h>

#include <jex_compat/objects/spread_column_object.h>
#include <jex_compat/objects/spread_object.h>
#include <jex_compat/objects/spread_row_object.h>

#include "objects/doc_properties.h"

#include <jexrt/interfaces/array_interface.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace jex::objects::compatible {

void DocObject::renderSpread(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                             int w, int h) {
    const Reference::Local<SpreadObject> sheet = control.cast<SpreadObject>();
    if (!sheet)
        return;
    renderBorderBg(*sheet, painter, x, y, w, h, BORDER_BACKGROUND, 0);
    const bool bordered = controlProperty(*sheet, u"Border").toBoolean();
    const int X = bordered ? x + 1 : x, Y = bordered ? y + 1 : y;
    const int W = bordered ? w - 2 : w, H = bordered ? h - 2 : h;
    const int R = X + W, B = Y + H;
    // The last row array whose elements are sheet rows.
    Reference::Local<IJEXArrayHolder> rows;
    Reference::Local<SpreadRowObject> row;
    sheet->enumChildren(
        [&](IJEXObject::LocalReference&& child) {
            if (!child->isArrayHolder())
                return;
            const Reference::Local<IJEXArrayHolder> holder = child.cast<IJEXArrayHolder>();
            const Reference::Local<SpreadRowObject> prototype =
                holder ? holder->getArrayPrototype().cast<SpreadRowObject>() : Reference::Local<SpreadRowObject>();
            if (prototype)
                rows = holder, row = prototype;
        },
        IJEXObject::EnumChildrenMode::None);
    if (!row)
        return;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    const QFontMetrics metrics(sheet->font(), painter->device());
    int header = std::max(0, metrics.size(0, QStringLiteral("I")).height());
    struct Column {
        int left;
        int width;
        QString title;
        bool suppress;
        QString last;
    };
    std::vector<Column> columns;
    int next = 1;
    for (const Reference::Local<SpreadColumnObject>& column : row->columnObjects()) {
        const int width = int(column->Width());
        columns.push_back({next, width, column->Title().q_str(), column->Suppress(), QString()});
        if (width > 0) {
            next += width + (bordered ? 1 : 0);
            header = std::max(header, metrics.boundingRect(QRect(0, 0, width, 9999), Qt::TextWrapAnywhere,
                                                           columns.back().title)
                                          .height());
        }
    }
    header += 2;
    std::size_t count = 0;
    while (count < columns.size() && columns[count].left + columns[count].width < W)
        ++count;
    if (count >= 1)
        columns[count - 1].width = W - columns[count - 1].left - 1;
    int top = Y;
    painter->setPen(QPen(QColor(Qt::black), 1));
    painter->setBrush(Qt::NoBrush);
    const auto across = [&](double at) { painter->drawLine(QLineF(X, at, R, at)); };
    if (bordered) {
        across(Y - 1.5);
        across(Y - 0.5);
    }
    if (sheet->compatShowLabel()) {
        painter->fillRect(QRect(X, top, W, header), Qt::lightGray);
        for (std::size_t i = 0; i < count; ++i)
            if (columns[i].width > 0)
                renderClippedText(painter, QRect(X + columns[i].left, top, columns[i].width, header),
                                  Qt::AlignHCenter | Qt::AlignVCenter, columns[i].title, 0);
        top += header;
        if (bordered) {
            across(top + 0.5);
            top += 1;
        }
    }
    const int rowHeight = int(std::max<std::int64_t>(1, row->Height()));
    const std::uint64_t n = rows->getArraySize();
    if (n > 0) {
        const int available = B - top;
        int fit = available / rowHeight;
        if (fit <= 0)
            fit = 1;
        // The remainder of the division spread evenly over the rows.
        const double even = double(available) / fit;
        const int base = int(even);
        const int share = bordered ? base - 1 : base;
        const double fraction = even - base;
        double carry = 0.5;
        for (std::uint64_t i = 0; i < std::uint64_t(fit) && i < n; ++i) {
            const Reference::Local<SpreadRowObject> element = rows->getArrayItemAt(i).cast<SpreadRowObject>();
            if (!element)
                continue;
            int rowH = share;
            carry -= fraction;
            if (carry < 0) {
                carry += 1;
                rowH = share + 1;
            }
            std::size_t index = 0;
            for (const Reference::Local<SpreadColumnObject>& cell : element->columnObjects()) {
                if (index >= count)
                    break;
                Column& column = columns[index++];
                if (column.width <= 0)
                    continue;
                QString value = cell->formattedValue().q_str();
                if (column.suppress) {
                    if (value == column.last)
                        value.clear();
                    else
                        column.last = value;
                }
                renderText(*cell, painter, X + column.left, top, column.width, rowH, value, 0, 2, BORDER_BACKGROUND,
                           false, false);
            }
            top += rowH;
            if (top >= B)
                break;
            if (bordered) {
                painter->setPen(QPen(QColor(Qt::black), 1));
                painter->setBrush(Qt::NoBrush);
                across(top + 0.5);
                top += 1;
                if (top >= B)
                    break;
            }
        }
    }
    if (bordered) {
        painter->setPen(QPen(QColor(Qt::black), 1));
        painter->setBrush(Qt::NoBrush);
        if (top < B) {
            top = B - 1;
            across(top + 0.5);
            top += 1;
        }
        across(top + 0.5);
        top += 1;
        const auto down = [&](double at) { painter->drawLine(QLineF(at, Y - 1.5, at, top - 0.5)); };
        down(X - 1.5);
        down(X - 0.5);
        for (std::size_t i = 1; i < count; ++i)
            down(X + columns[i].left - 0.5);
        down(R + 0.5);
        down(R + 1.5);
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}

} // namespace jex::objects::compatible
