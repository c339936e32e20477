#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <QAbstractItemView>
#include <QPainter>

namespace jex::objects::spread {

QString JEXSpreadDelegate::numberPlaceholder(const QFontMetrics& metrics, int width) {
    const int advance = metrics.horizontalAdvance(QLatin1Char('#'));
    return QString(advance > 0 ? std::max(width, 0) / advance : 0, QLatin1Char('#'));
}

void JEXSpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadCellLook& look = mModel.look();
    const std::int64_t row = index.row(), column = index.column();
    const bool selected = mModel.cellSelected(index);
    const QRect& rect = option.rect;
    painter->fillRect(rect, look.background(row, column, selected));

    const SpreadCell* cell = look.record(row, column);
    if (cell) {
        const SpreadStyle& style = sheet.cellStyle(row, column);
        const string_t text = look.displayText(row, column);
        if (!text.empty()) {
            // The pane hands over the cell without its grid pixels; the text keeps a margin.
            const QRect content = rect.adjusted(2, 2, -2, 0);
            const QFont font = look.font(style).resolve(option.font);
            painter->setFont(font);
            painter->setPen(look.foreground(row, column, selected));
            int alignment = look.alignment(row, column);
            if (!(alignment & Qt::AlignVertical_Mask))
                alignment |= Qt::AlignVCenter;
            const std::int64_t type = cell->dataType();
            const QFontMetrics metrics = painter->fontMetrics();
            if ((type == 1 || type == 3 || type == 4) && style.rotation == 0 &&
                metrics.horizontalAdvance(text.q_str()) > content.width()) {
                alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
                painter->drawText(content, alignment, numberPlaceholder(metrics, content.width()));
            } else {
                painter->drawText(content, alignment, text.q_str());
            }
        }
        if (!cell->comment().empty()) {
            static const QPoint marker[3] = {{-6, 0}, {0, 6}, {0, 0}};
            const QPoint corner = rect.topRight();
            const QPoint points[3] = {corner + marker[0], corner + marker[1], corner + marker[2]};
            painter->setPen(QColor(255, 0, 0));
            painter->setBrush(QColor(255, 0, 0));
            painter->drawPolygon(points, 3);
            painter->setBrush(Qt::NoBrush);
        }
    }

    const SpreadIndex& active = sheet.activeCellIndex();
    const bool isActive = active.row() == row + 1 && active.column() == column + 1;
    const std::int64_t mode = sheet.operationMode();
    const bool highlighted = isActive && (mode == 0 || mode == 6) && sheet.activeCellHighlightStyle() == 1;
    if (selected && !highlighted && sheet.selectedBgColor().alpha() == 0)
        painter->fillRect(rect, QColor::fromRgba(cSelectionOverlay));
    if (highlighted) {
        painter->setPen(QColor(0, 0, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.x() + 1, rect.y() + 1, rect.width() - 3, rect.height() - 3);
    }
}

} // namespace jex::objects::spread
