// The cell painter's cell types beside plain text: labels (a picture or mnemonic text), combo
// boxes, check boxes and buttons.

#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <cmath>

namespace jex::objects::spread {

namespace {
// Where a length `size` goes in `room` pixels by an alignment: 0 start, 1 middle, 2 end; an
// offset below 0 crops.
int spreadDelegatePlace(int room, int size, int where) {
    return where == 0 ? 0 : where == 2 ? room - size : (room - size) / 2;
}

int spreadDelegateHorizontalPlace(const SpreadStyle& style) {
    const std::int64_t h = style.isSpecified(styleMask(STYLE_HALIGN)) ? style.horizontalAlignment : 0;
    return h == 3 ? 2 : (h == 0 || h == 2 || h == 5 || h == 7) ? 1 : 0;
}

int spreadDelegateVerticalPlace(const SpreadStyle& style) {
    const std::int64_t v = style.isSpecified(styleMask(STYLE_VALIGN)) ? style.verticalAlignment : 0;
    return v == 3 ? 2 : (v == 1 || v >= 6) ? 0 : 1;
}

QRect spreadDelegateAligned(const QRect& area, const QSize& size, int alignment) {
    int x = area.left() + (area.width() - size.width()) / 2, y = area.top() + (area.height() - size.height()) / 2;
    if (alignment & Qt::AlignLeft)
        x = area.left();
    else if (alignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    if (alignment & Qt::AlignTop)
        y = area.top();
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}
} // namespace

bool JEXSpreadDelegate::paintPicture(QPainter* painter, const QRect& rect, const SpreadStyle& style,
                                     std::int64_t id) const {
    const QPixmap& pixmap = mModel.sheet().getImage(id);
    if (pixmap.isNull() || pixmap.width() <= 0 || pixmap.height() <= 0)
        return false;
    const SpreadCellLook& look = mModel.look();
    const double sx = look.horizontalScale, sy = look.verticalScale;
    QSize shown(int(pixmap.width() * sx), int(pixmap.height() * sy));
    if (style.picStretch && style.picMaintainScale) {
        // Fitted keeping the aspect ratio, the free side rounded to the nearest pixel.
        const double fit = std::min(double(rect.width()) / shown.width(), double(rect.height()) / shown.height());
        shown = QSize(int(shown.width() * fit + 0.5), int(shown.height() * fit + 0.5));
    } else if (style.picStretch) {
        shown = rect.size();
    }
    // Placed by the alignment; a picture larger than the cell keeps the aligned part.
    const int x = spreadDelegatePlace(rect.width(), shown.width(), spreadDelegateHorizontalPlace(style));
    const int y = spreadDelegatePlace(rect.height(), shown.height(), spreadDelegateVerticalPlace(style));
    const QRect target = QRect(rect.left() + x, rect.top() + y, shown.width(), shown.height()) & rect;
    if (target.isEmpty())
        return true;
    const QRect inShown = target.translated(-(rect.left() + x), -(rect.top() + y));
    const double back = double(pixmap.width()) / shown.width(), backY = double(pixmap.height()) / shown.height();
    const QRectF source(inShown.x() * back, inShown.y() * backY, inShown.width() * back, inShown.height() * backY);
    painter->drawPixmap(QRectF(target), pixmap, source);
    return true;
}

void JEXSpreadDelegate::paintLabel(QPainter* painter, const QStyleOptionViewItem& option, const QRect& content,
                                   std::int64_t row, std::int64_t column, bool selected) const {
    const SpreadStyle& style = mModel.sheet().cellStyle(row, column);
    if (style.isSpecified(styleMask(STYLE_PICTURE)) &&
        paintPicture(painter, content, style, style.picture.empty() ? -1 : style.picture.front()))
        return;
    const SpreadCellLook& look = mModel.look();
    const SpreadCell* cell = look.record(row, column);
    if (!cell)
        return;
    const string_t text = cell->hasHtml() ? cell->html() : look.displayText(row, column);
    if (text.empty())
        return;
    int alignment = look.alignment(row, column);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    const bool multiLine = !style.isSpecified(styleMask(STYLE_DISPLAYSTYLE)) || style.displayStyle == 0 ||
                           style.displayStyle == 3;
    const QFont font = look.font(style).resolve(option.font);
    QTextDocument document;
    if (!cell->hasHtml() && style.textPrefix) {
        prepareTextDocument(document, font, content.width(), QString(), true, style, alignment, multiLine);
        document.setHtml(mnemonicHtml(text.q_str()));
    } else {
        prepareTextDocument(document, font, content.width(), text.q_str(), cell->hasHtml(), style, alignment, multiLine);
    }
    drawTextDocument(painter, content, content, style, alignment, look.foreground(row, column, selected), document);
}

void JEXSpreadDelegate::paintComboBox(QPainter* painter, const QStyleOptionViewItem& option, const QRect& content,
                                      std::int64_t row, std::int64_t column, bool selected) const {
    const QRect& rect = option.rect;
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    if (rect.width() > 16) {
        const SpreadCellLook& look = mModel.look();
        const string_t text = look.displayText(row, column);
        if (!text.empty()) {
            painter->setFont(look.font(mModel.sheet().cellStyle(row, column)).resolve(option.font));
            painter->setPen(look.foreground(row, column, selected));
            const QRect layout = content.adjusted(2, 0, -16, 0);
            painter->drawText(layout, Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(text.q_str(), Qt::ElideRight, layout.width()));
        }
    }
    const int m = (rect.top() + rect.bottom()) / 2;
    const QPoint arrow[3] = {{rect.right() - 12, m - 2}, {rect.right() - 6, m - 2}, {rect.right() - 9, m + 1}};
    painter->setPen(Qt::black);
    painter->setBrush(Qt::black);
    painter->drawPolygon(arrow, 3);
    painter->restore();
}

void JEXSpreadDelegate::paintPictureAndText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                            const QPixmap& pixmap, const SpreadStyle& style, int alignment,
                                            int gap) const {
    const SpreadCellLook& look = mModel.look();
    QRect picture = pixmap.isNull() ? QRect()
                                    : QRect(0, 0, int(pixmap.width() * look.horizontalScale),
                                            int(pixmap.height() * look.verticalScale));
    const QString text = style.text.q_str();
    QRect words;
    painter->save();
    painter->setFont(option.font);
    if (!text.isEmpty()) {
        words = painter->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
        if (gap > 0)
            words.adjust(0, 0, 4, 4);
        picture.moveCenter(words.center());
        // The text stands right of, left of, above or below the picture.
        switch (style.textPosition) {
        case 0: picture.moveRight(words.left() - gap); break;
        case 1: picture.moveLeft(words.right() + gap); break;
        case 2: picture.moveTop(words.bottom() + gap); break;
        default: picture.moveBottom(words.top() - gap); break;
        }
    }
    const QRect both = picture.united(words);
    const QRect placed = spreadDelegateAligned(rect, both.size(), alignment);
    const QPoint shift = placed.topLeft() - both.topLeft();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setPen(option.palette.color(QPalette::Text));
    if (!pixmap.isNull())
        painter->drawPixmap(picture.translated(shift), pixmap);
    if (!text.isEmpty())
        painter->drawText(words.translated(shift), gap > 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

// The box of the style's pictures for the state (0 off, 1 on, 2 indeterminate), or the
// widget style's own box of 20 x 20 pixels.
void JEXSpreadDelegate::paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                      const QRect& content) const {
    const std::int64_t row = index.row(), column = index.column();
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadStyle& style = sheet.cellStyle(row, column);
    const SpreadCell* cell = mModel.look().record(row, column);
    const JEXSpreadView* whole = JEXSpreadView::of(option.widget);
    const bool pressed = whole && whole->isPressedIndex(index) && !sheet.isLocked(row, column, false);
    const std::int64_t value = cell && cell->value().type() != Primitive::Type::Void ? cell->value().toInteger() : 0;
    const int state = value == 0 ? 0 : (style.threeState && value != 1) ? 2 : 1;
    const bool listed = pressed ? style.isSpecified(styleMask(STYLE_PICTUREDOWN)) : style.isSpecified(styleMask(STYLE_PICTURE));
    const std::vector<std::int64_t>& pictures = pressed ? style.pictureDown : style.picture;
    QPixmap pixmap;
    if (listed && std::size_t(state) < pictures.size())
        pixmap = sheet.getImage(pictures[std::size_t(state)]);
    if (pixmap.isNull()) {
        pixmap = QPixmap(20, 20);
        pixmap.fill(Qt::transparent);
        QPainter box(&pixmap);
        QStyleOptionButton button;
        button.rect = pixmap.rect().adjusted(2, 2, -2, -2);
        button.direction = option.direction;
        button.fontMetrics = option.fontMetrics;
        button.state = QStyle::State_Enabled |
                       (state == 0 ? QStyle::State_Off : state == 1 ? QStyle::State_On : QStyle::State_NoChange);
        if (pressed)
            button.state |= QStyle::State_Sunken;
        QStyle* widgetStyle = option.widget ? option.widget->style() : QApplication::style();
        widgetStyle->drawControl(QStyle::CE_CheckBox, &button, &box, option.widget);
    }
    paintPictureAndText(painter, option, content, pixmap, style, mModel.look().alignment(row, column), 1);
}

// A raised face with light and dark bevels, sunken while pressed or for a toggled value.
void JEXSpreadDelegate::paintButton(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const QRect& content, bool selected) const {
    const std::int64_t row = index.row(), column = index.column();
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadStyle& style = sheet.cellStyle(row, column);
    const SpreadCell* cell = mModel.look().record(row, column);
    const JEXSpreadView* whole = JEXSpreadView::of(option.widget);
    const bool locked = sheet.isLocked(row, column, false);
    bool down = false;
    if (style.toggle && cell && cell->cellValue().type() == Primitive::Type::Boolean)
        down = cell->cellValue().toBoolean();
    if (!locked && whole && whole->isPressedIndex(index))
        down = true;
    const int shadow = style.shadowSize;
    const QRect outer = content, inner = content.adjusted(shadow, shadow, -shadow, -shadow);
    const bool showsBackground =
        (selected && sheet.selectedBgColor().alpha() > 0) ||
        (locked && style.isSpecified(styleMask(STYLE_LOCKEDBGCOLOR)) && style.lockedBgColor.alpha() > 0) ||
        (style.isSpecified(styleMask(STYLE_PATTERNTYPE)) && style.isSpecified(styleMask(STYLE_PATTERNBGCOLOR)) &&
         style.patternType != 0);
    painter->save();
    if (!showsBackground)
        painter->fillRect(inner, QColor::fromRgb(cButtonFace));
    const QPoint upper[6] = {outer.topRight(), outer.topLeft(), outer.bottomLeft(),
                             inner.bottomLeft(), inner.topLeft(), inner.topRight()};
    const QPoint lower[6] = {outer.topRight(), outer.bottomRight(), outer.bottomLeft(),
                             inner.bottomLeft(), inner.bottomRight(), inner.topRight()};
    const QColor light = down ? style.darkColor : style.lightColor, dark = down ? style.lightColor : style.darkColor;
    if (shadow > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(light);
        painter->drawPolygon(upper, 6);
        painter->setBrush(dark);
        painter->drawPolygon(lower, 6);
    }
    painter->restore();
    const bool listed = down ? style.isSpecified(styleMask(STYLE_PICTUREDOWN)) : style.isSpecified(styleMask(STYLE_PICTURE));
    const std::vector<std::int64_t>& pictures = down ? style.pictureDown : style.picture;
    const QPixmap pixmap = listed && !pictures.empty() ? sheet.getImage(pictures.front()) : QPixmap();
    paintPictureAndText(painter, option, inner, pixmap, style, Qt::AlignCenter, 0);
}

} // namespace jex::objects::spread
