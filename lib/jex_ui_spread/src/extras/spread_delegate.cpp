#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_number_placeholder.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

namespace jex::objects::spread {

namespace {
// The cached overflow source of a cell that has none (-1 means not looked for yet).
constexpr std::int64_t cDelegateNoOverflowSource = -2;

bool spreadDelegateInMerge(const SpreadSheet& sheet, std::int64_t row, std::int64_t column) {
    return sheet.intersectMerge(SpreadRange(row + 1, column + 1, row + 1, column + 1));
}

std::int64_t spreadDelegateHorizontal(const SpreadStyle& style) {
    return style.isSpecified(styleMask(STYLE_HALIGN)) ? style.horizontalAlignment : 0;
}

// The drawing angle of a rotation in degrees; 255 stands for vertical text.
int spreadDelegateAngle(const SpreadStyle& style) { return style.rotation == 255 ? 90 : -style.rotation; }
} // namespace

QString JEXSpreadDelegate::mnemonicHtml(const QString& text) {
    static const QRegularExpression marked(QStringLiteral("&amp;([^&]|&[^;]+;)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doubled(QStringLiteral("<u>&amp;</u>"), QRegularExpression::CaseInsensitiveOption);
    QString html = text.toHtmlEscaped();
    html.replace(marked, QStringLiteral("<u>\\1</u>"));
    html.replace(doubled, QStringLiteral("&amp;"));
    return html;
}

bool JEXSpreadDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const SpreadCell* cell = mModel.look().record(index.row(), index.column());
        QString tip;
        if (cell && cell->refusedFormula())
            tip = QStringLiteral("The formula was refused: %1.")
                      .arg(SpreadFormula::refusal(cell->formula().q_str(), !cell->isFormulaR1C1()));
        if (cell && !cell->comment().empty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + cell->comment().q_str();
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view, QRect(), view->toolTipDuration());
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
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

void JEXSpreadDelegate::prepareTextDocument(QTextDocument& document, const QFont& font, int width, const QString& text,
                                            bool html, const SpreadStyle& style, int alignment, bool multiLine) const {
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(
        QStringLiteral("margin-left:2px; margin-right:2px; margin-top:2px; margin-bottom:0;"));
    document.setDefaultFont(font);
    QTextOption textOption{Qt::Alignment(alignment)};
    textOption.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::WrapAnywhere);
    document.setDefaultTextOption(textOption);
    if (multiLine)
        document.setTextWidth(width);
    static const QRegularExpression vertical(QStringLiteral("\\v"));
    if (html) {
        QString body = text;
        body.replace(vertical, multiLine ? QStringLiteral("<br />") : QString());
        document.setHtml(body);
        return;
    }
    QString plain = text;
    if (!multiLine && style.displayStyle != 5)
        plain.remove(vertical);
    if (style.displayStyle == 2 && (alignment & Qt::AlignLeft))
        plain = QFontMetrics(font).elidedText(plain, Qt::ElideRight, width - 2 * int(document.documentMargin()));
    document.setPlainText(plain);
}

// The laid-out document turned by the style's rotation, placed in the rect by the alignment;
// a rotated text taller than the rect keeps to the side its alignment starts from.
void JEXSpreadDelegate::drawTextDocument(QPainter* painter, const QRect& clip, const QRect& rect,
                                         const SpreadStyle& style, int alignment, const QColor& colour,
                                         QTextDocument& document) const {
    const QFontMetrics metrics(document.defaultFont());
    const QSizeF size(document.size().width(), document.size().height() - metrics.leading());
    const int angle = spreadDelegateAngle(style);
    QTransform turn;
    turn.rotate(angle);
    const QSizeF turned = turn.mapRect(QRectF(QPointF(0, 0), size)).size();
    int vertical = alignment & Qt::AlignVertical_Mask;
    const int horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (turned.height() > rect.height()) {
        if (angle == 0)
            vertical = Qt::AlignTop;
        else if (angle > 0)
            vertical = horizontal & Qt::AlignLeft ? Qt::AlignBottom : horizontal & Qt::AlignRight ? Qt::AlignTop : vertical;
        else
            vertical = horizontal & Qt::AlignRight ? Qt::AlignBottom : horizontal & Qt::AlignLeft ? Qt::AlignTop : vertical;
    }
    QPointF centre = QRectF(rect).center();
    if (horizontal & Qt::AlignLeft)
        centre.setX(rect.left() + turned.width() / 2);
    else if (horizontal & Qt::AlignRight)
        centre.setX(rect.right() + 1 - turned.width() / 2);
    if (vertical & Qt::AlignTop)
        centre.setY(rect.top() + turned.height() / 2);
    else if (vertical & Qt::AlignBottom)
        centre.setY(rect.bottom() + 1 - turned.height() / 2);
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    painter->translate(centre);
    painter->rotate(angle);
    painter->translate(-size.width() / 2, -size.height() / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, colour);
    context.clip = QRectF(QPointF(0, 0), size);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

void JEXSpreadDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& clip,
                                  const QRect& target, std::int64_t row, std::int64_t column, bool selected) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadCellLook& look = mModel.look();
    const SpreadCell* cell = look.record(row, column);
    if (!cell)
        return;
    const bool html = cell->hasHtml();
    const string_t text = html ? cell->html() : look.displayText(row, column);
    if (text.empty())
        return;
    const SpreadStyle& style = sheet.cellStyle(row, column);
    const QFont font = look.font(style).resolve(option.font);
    const QColor colour = look.foreground(row, column, selected);
    int alignment = look.alignment(row, column);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    const bool multiLine = style.displayStyle == 3 || (style.cellType == 1 && (!style.isSpecified(styleMask(STYLE_DISPLAYSTYLE)) || style.displayStyle == 0));
    const std::int64_t type = cell->dataType();
    if (html || multiLine || style.rotation != 0) {
        // Rich, multi-line and turned text are laid out by a text document.
        int width = target.width();
        if (style.rotation != 0) {
            const int line = QFontMetrics(font).lineSpacing();
            const bool tall = target.height() > target.width();
            const double y = target.height() - (tall ? 0 : line), x = target.width() - (tall ? line : 0);
            const double reference = std::atan2(y, x) * 57.29577951308232;
            const int angle = spreadDelegateAngle(style);
            if (y > 0 && !(-reference < angle && angle < reference))
                width = target.height();
        }
        QTextDocument document;
        prepareTextDocument(document, font, width, text.q_str(), html, style, alignment, multiLine || style.rotation != 0);
        drawTextDocument(painter, clip, target, style, alignment, colour, document);
        return;
    }
    painter->setFont(font);
    painter->setPen(colour);
    // The text keeps a margin of 2 pixels at the sides and the top.
    const QRect layout = target.adjusted(2, 2, -2, 0);
    const QFontMetrics metrics = painter->fontMetrics();
    // Within a clip already set (a slice of an automatically merged area) the text stays in
    // both; a plain cell needs no saved painter state.
    const bool clipped = painter->hasClipping();
    if (clipped)
        painter->save();
    painter->setClipRect(clip, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    if ((type == 1 || type == 3 || type == 4) && metrics.horizontalAdvance(text.q_str()) > layout.width()) {
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
        painter->drawText(layout, alignment, spreadNumberPlaceholder(metrics, layout.width()));
    } else if (style.displayStyle == 2 && (alignment & Qt::AlignLeft)) {
        painter->drawText(layout, alignment, metrics.elidedText(text.q_str(), Qt::ElideRight, layout.width()));
    } else {
        painter->drawText(layout, alignment | Qt::TextDontClip, text.q_str());
    }
    if (clipped)
        painter->restore();
    else
        painter->setClipping(false);
}

void JEXSpreadDelegate::paintRefusedFormula(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QRect& content, std::int64_t row, std::int64_t column,
                                            const SpreadCell& cell) const {
    const SpreadStyle& style = mModel.sheet().cellStyle(row, column);
    painter->save();
    painter->setClipRect(content, Qt::IntersectClip);
    painter->setFont(mModel.look().font(style).resolve(option.font));
    painter->setPen(QColor::fromRgb(cRefusedColour));
    const QRect layout = content.adjusted(2, 2, -2, 0);
    const QString text = u'=' + cell.formula().q_str();
    painter->drawText(layout, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, layout.width()));
    // The mark of the refusal in the top left corner, where the comment's is on the right.
    const QPoint corner = content.topLeft();
    const QPoint points[3] = {corner, corner + QPoint(6, 0), corner + QPoint(0, 6)};
    painter->setPen(QColor::fromRgb(cRefusedColour));
    painter->setBrush(QColor::fromRgb(cRefusedColour));
    painter->drawPolygon(points, 3);
    painter->restore();
}

// The nearest cell beside this empty one whose text runs on into it: past empty cells only, an
// overflowing text aligned towards this cell (or centred) that is neither a number, a boolean
// nor an error, that reaches this cell, and no merged cell. The answer is cached per cell and
// side by the sheet.
std::int64_t JEXSpreadDelegate::overflowSource(const JEXSpreadViewBase& view, std::int64_t row, std::int64_t column,
                                               bool fromLeft) const {
    const SpreadSheet& sheet = mModel.sheet();
    const std::int64_t cached = sheet.cellPaintOverflowColumn(row, column, fromLeft);
    if (cached != -1)
        return cached;
    std::int64_t source = cDelegateNoOverflowSource;
    int passed = 0;
    const std::int64_t step = fromLeft ? -1 : 1;
    for (std::int64_t c = column + step; c >= 0 && c < sheet.maxColumns() && passed < view.viewport()->width();
         c += step) {
        if (view.isColumnHidden(int(c)))
            continue;
        const SpreadCell* cell = mModel.look().record(row, c);
        if (cell && cell->refusedFormula())
            break;
        if (!cell || cell->dataType() == 0) {
            passed += view.columnWidth(int(c));
            continue;
        }
        const SpreadStyle& style = sheet.cellStyle(row, c);
        const std::int64_t type = cell->dataType();
        if (type == 1)
            break;
        const string_t text = mModel.look().displayText(row, c);
        if ((style.cellType == 0 || style.cellType == 2) && text.empty()) {
            passed += view.columnWidth(int(c));
            continue;
        }
        const std::int64_t horizontal = spreadDelegateHorizontal(style);
        const bool towards = fromLeft ? (horizontal == 0 || horizontal == 1) : horizontal == 3;
        const bool textCell = style.cellType == 0 || (style.cellType == 2 && !sheet.drawComboBox(row, c));
        if (type == 2 && textCell && style.displayStyle == 1 && (towards || horizontal == 2) &&
            !spreadDelegateInMerge(sheet, row, c) && !sheet.isAutoMerged(row, c)) {
            // It must reach this cell: past its own cell (less the margin) and the empty ones;
            // a centred text runs over both sides by half its excess.
            const QFontMetrics metrics(mModel.look().font(style).resolve(view.font()));
            const int width = metrics.horizontalAdvance(text.q_str()) + 4, own = view.columnWidth(int(c));
            const int reach = horizontal == 2 ? (width - own) / 2 : width - own;
            if (reach > passed)
                source = c;
        }
        break;
    }
    sheet.setCellPaintOverflowColumn(row, column, fromLeft, source);
    return source;
}

void JEXSpreadDelegate::paintOverflow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const JEXSpreadViewBase& view, std::int64_t row, std::int64_t column,
                                      bool fromLeft, bool selected) const {
    const std::int64_t source = overflowSource(view, row, column, fromLeft);
    if (source < 0 || (mEditingIndex.isValid() && mEditingIndex.row() == row && mEditingIndex.column() == source))
        return;
    const QRect& rect = option.rect;
    QRect from(view.columnViewportPosition(int(source)), rect.top(), view.columnWidth(int(source)), rect.height());
    from = contentRect(from);
    if (source < column)
        from.setRight(from.right() + 1);
    paintText(painter, option, rect, from, row, source, selected);
    const std::int64_t covered = fromLeft ? column : column + 1;
    if (!spreadDelegateInMerge(mModel.sheet(), row, covered))
        view.markOverflowGridLine(int(row), int(covered));
}

void JEXSpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadCellLook& look = mModel.look();
    const std::int64_t row = index.row(), column = index.column();
    const QRect& rect = option.rect;
    const JEXSpreadView* whole = JEXSpreadView::of(option.widget);
    if (whole && whole->isCellRedrawDeferred(index)) {
        painter->fillRect(rect, Qt::white);
        const QPen pen = painter->pen();
        painter->setPen(QColor::fromRgb(JEXSpreadViewBase::cGridColour));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(pen);
        return;
    }
    if (whole && whole->isAutoMergeCovered(index))
        return;
    const bool selected = mModel.cellSelected(index);
    painter->fillRect(rect, look.background(row, column, selected));
    if (mEditingIndex.isValid() && index == mEditingIndex)
        return;

    const auto* view = qobject_cast<const JEXSpreadViewBase*>(option.widget);
    const SpreadCell* cell = look.record(row, column);
    const SpreadStyle& style = sheet.cellStyle(row, column);
    const QRect content = contentRect(rect);
    QRect wide = content;
    if (sheet.showVerticalGrid())
        wide.setRight(wide.right() + 1);
    switch (style.cellType) {
    case 1:
        paintLabel(painter, option, content, row, column, selected);
        break;
    case 2:
        if (sheet.drawComboBox(row, column))
            paintComboBox(painter, option, content, row, column, selected);
        else
            paintText(painter, option, wide, content, row, column, selected);
        break;
    case 3:
        paintCheckBox(painter, option, index, content);
        break;
    case 4:
        if (sheet.drawButton(row, column))
            paintButton(painter, option, index, content, selected);
        else
            paintText(painter, option, content, content, row, column, selected);
        break;
    case 0:
    case 255: {
        if (cell && cell->refusedFormula()) {
            paintRefusedFormula(painter, option, content, row, column, *cell);
            break;
        }
        const bool empty = !cell || cell->dataType() == 0;
        if (empty) {
            if (view && !spreadDelegateInMerge(sheet, row, column)) {
                paintOverflow(painter, option, *view, row, column, true, selected);
                paintOverflow(painter, option, *view, row, column, false, selected);
            }
            break;
        }
        // A text that overflows into an empty right neighbour also covers this cell's grid pixel.
        const std::int64_t next = sheet.visibleRightColumn(column);
        const SpreadCell* right = next < sheet.maxColumns() ? look.record(row, next) : nullptr;
        const bool spills = cell->dataType() == 2 && style.displayStyle == 1 &&
                            (!right || (right->dataType() == 0 && !right->refusedFormula())) &&
                            !(look.alignment(row, column) & Qt::AlignRight);
        paintText(painter, option, spills ? wide : content, content, row, column, selected);
        break;
    }
    default:
        break;
    }

    const SpreadIndex& active = sheet.activeCellIndex();
    const bool isActive = active.row() == row + 1 && active.column() == column + 1;
    const bool singleCells = whole ? whole->operationModeAllowEdit && !whole->operationModeRowSelection &&
                                         !whole->operationModeColumnSelection
                                   : (sheet.operationMode() == 0 || sheet.operationMode() == 6);
    const std::int64_t highlight = sheet.activeCellHighlightStyle();
    const bool highlighted = isActive && singleCells &&
                             (highlight == 1 || (highlight == 2 && whole && (whole->hasFocus() || whole->isEditing())));
    if (selected && !highlighted && sheet.selectedBgColor().alpha() == 0)
        painter->fillRect(rect, QColor::fromRgba(cSelectionOverlay));
    if (highlighted && (!whole || whole->showActiveFrame())) {
        painter->setPen(QColor(0, 0, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.x() + 1, rect.y() + 1, rect.width() - 3, rect.height() - 3);
    }
    if (cell && !cell->comment().empty()) {
        static const QPoint marker[3] = {{-6, 0}, {0, 6}, {0, 0}};
        const QPoint corner = rect.topRight();
        const QPoint points[3] = {corner + marker[0], corner + marker[1], corner + marker[2]};
        painter->setPen(QColor(255, 0, 0));
        painter->setBrush(QColor(255, 0, 0));
        painter->drawPolygon(points, 3);
        painter->setBrush(Qt::NoBrush);
    }
}

} // namespace jex::objects::spread
