#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QPainter>

namespace jex::objects::spread {

namespace {
// The cached overflow source of a cell that has none (-1 means not looked for yet).
constexpr std::int64_t cDelegateNoOverflowSource = -2;
} // namespace

QString JEXSpreadDelegate::numberPlaceholder(const QFontMetrics& metrics, int width) {
    const int advance = metrics.horizontalAdvance(QLatin1Char('#'));
    return QString(advance > 0 ? std::max(width, 0) / advance : 0, QLatin1Char('#'));
}

QRect JEXSpreadDelegate::contentRect(const QRect& cell) const {
    const SpreadSheet& sheet = mModel.sheet();
    QRect content = cell;
    if (sheet.showVerticalGrid())
        content.setRight(content.right() - 1);
    if (sheet.showHorizontalGrid())
        content.setBottom(content.bottom() - 1);
    return content;
}

void JEXSpreadDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& clip,
                                  const QRect& target, std::int64_t row, std::int64_t column, bool selected) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadCellLook& look = mModel.look();
    const SpreadCell* cell = look.record(row, column);
    if (!cell)
        return;
    const string_t text = look.displayText(row, column);
    if (text.empty())
        return;
    const SpreadStyle& style = sheet.cellStyle(row, column);
    painter->setFont(look.font(style).resolve(option.font));
    painter->setPen(look.foreground(row, column, selected));
    int alignment = look.alignment(row, column);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    // The text keeps a margin of 2 pixels at the sides and the top.
    const QRect layout = target.adjusted(2, 2, -2, 0);
    const std::int64_t type = cell->dataType();
    const QFontMetrics metrics = painter->fontMetrics();
    painter->setClipRect(clip);
    if ((type == 1 || type == 3 || type == 4) && style.rotation == 0 &&
        metrics.horizontalAdvance(text.q_str()) > layout.width()) {
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
        painter->drawText(layout, alignment, numberPlaceholder(metrics, layout.width()));
    } else {
        painter->drawText(layout, alignment | Qt::TextDontClip, text.q_str());
    }
    painter->setClipping(false);
}

// The nearest cell to the left whose text runs on into this empty one: past empty cells only,
// a left-aligned (or general, or centred) overflowing text that is neither a number, a boolean
// nor an error, that reaches this cell, and no merged cell. The answer is cached per cell by
// the sheet.
std::int64_t JEXSpreadDelegate::overflowSource(const JEXSpreadViewBase& view, std::int64_t row,
                                               std::int64_t column) const {
    const SpreadSheet& sheet = mModel.sheet();
    const std::int64_t cached = sheet.cellPaintOverflowColumn(row, column, true);
    if (cached != -1)
        return cached;
    std::int64_t source = cDelegateNoOverflowSource;
    int passed = 0;
    for (std::int64_t c = column - 1; c >= 0 && passed < view.viewport()->width(); --c) {
        if (view.isColumnHidden(int(c)))
            continue;
        const SpreadCell* cell = mModel.look().record(row, c);
        if (!cell || cell->dataType() == 0) {
            passed += view.columnWidth(int(c));
            continue;
        }
        const SpreadStyle& style = sheet.cellStyle(row, c);
        const std::int64_t type = cell->dataType();
        const std::int64_t horizontal = style.isSpecified(styleMask(STYLE_HALIGN)) ? style.horizontalAlignment : 0;
        if (type == 2 && (style.cellType == 0 || style.cellType == 2) && style.displayStyle == 1 &&
            (horizontal == 0 || horizontal == 1 || horizontal == 2) &&
            !sheet.intersectMerge(SpreadRange(row + 1, c + 1, row + 1, c + 1)) && !sheet.isAutoMerged(row, c)) {
            // It must reach this cell: past its own cell (less the margin) and the empty ones.
            const QFontMetrics metrics(mModel.look().font(style).resolve(view.font()));
            const int reach = metrics.horizontalAdvance(mModel.look().displayText(row, c).q_str()) + 2;
            if (reach > view.columnWidth(int(c)) + passed)
                source = c;
        }
        break;
    }
    sheet.setCellPaintOverflowColumn(row, column, true, source);
    return source;
}

void JEXSpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadCellLook& look = mModel.look();
    const std::int64_t row = index.row(), column = index.column();
    const bool selected = mModel.cellSelected(index);
    const QRect& rect = option.rect;
    painter->fillRect(rect, look.background(row, column, selected));

    const auto* view = qobject_cast<const JEXSpreadViewBase*>(option.widget);
    const SpreadCell* cell = look.record(row, column);
    const bool empty = !cell || cell->dataType() == 0;
    if (empty && view && !sheet.intersectMerge(SpreadRange(row + 1, column + 1, row + 1, column + 1))) {
        const std::int64_t source = overflowSource(*view, row, column);
        if (source >= 0) {
            const QRect from(view->columnViewportPosition(int(source)), rect.top(),
                             view->columnWidth(int(source)), rect.height());
            paintText(painter, option, rect, contentRect(from), row, source, selected);
            view->markOverflowGridLine(int(row), int(column));
        }
    } else if (cell) {
        // A text that overflows into an empty right neighbour also covers this cell's grid pixel.
        const std::int64_t next = sheet.visibleRightColumn(column);
        const SpreadCell* right = next < sheet.maxColumns() ? look.record(row, next) : nullptr;
        const bool spills = cell->dataType() == 2 && (!right || right->dataType() == 0);
        paintText(painter, option, spills ? rect : contentRect(rect), contentRect(rect), row, column, selected);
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
