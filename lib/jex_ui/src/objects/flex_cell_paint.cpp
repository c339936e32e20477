// Painting one cell of the flexible grid by its item's kind. Every kind shares one frame: the
// scaled cell rectangle, its background, an inner text rectangle, the formatted text with an
// optional icon before it, and the item's border; the kinds differ in colours, alignment
// defaults and what they paint inside (button face, check indicator, fold boxes, tree lines).

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/widgets/plain_text_flags.h>
#include <jex_ui/objects/flex_view_object.h>

#include <jexrt/runtime/actor_context.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>
#include <utility>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kFlexAlignLeft = 1, kFlexAlignCenter = 2, kFlexAlignRight = 3;
constexpr std::int64_t kFlexAlignTop = 1, kFlexAlignMiddle = 2, kFlexAlignBottom = 3;
constexpr std::int64_t kFlexBorderFlatSunken = 11, kFlexBorderFlatRaised = 12;

// How a kind reads the standard alignment: centred or left, middle or top.
struct FlexCellAlign {
    bool centre;
    bool middle;
};

int flexHorzFlag(std::int64_t h, bool centre) {
    return int(horizontalTextAlignment(h, centre ? Qt::AlignHCenter : Qt::AlignLeft));
}

int flexVertFlag(std::int64_t v, bool middle) {
    if (v == kFlexAlignBottom)
        return Qt::AlignBottom;
    if (middle)
        return v == kFlexAlignTop ? int(Qt::AlignTop) : int(Qt::AlignVCenter);
    return v == kFlexAlignMiddle ? int(Qt::AlignVCenter) : int(Qt::AlignTop);
}

// The cell rectangle in widget pixels; false for an empty or inverted one (nothing is painted).
bool flexScaledCell(const FlexDrawInfo& info, QRect& c) {
    c = info.cellRect;
    if (c.left() >= c.right() || c.top() >= c.bottom())
        return false;
    scaleRect(info.view->grid().scaler, c);
    return true;
}

QColor flexMixed(const QColor& back, const FlexDrawInfo& info) {
    return info.drawState != 0 ? FlexViewObject::calcOpacityColor(back, info.mixColor, info.transparency) : back;
}

QColor flexCursorText(const QColor& text, const FlexDrawInfo& info) {
    return (info.drawState & DrawCursor) && info.cursorTextColor.isValid() ? info.cursorTextColor : text;
}

// The colours of the kinds painted over the row: the cell's own background over the row's,
// mixed under the cursor; its text colour over black, the cursor's on the cursor cell.
std::pair<QColor, QColor> flexRowColours(const FlexDrawInfo& info) {
    return {flexMixed(flexCellBgColor(info.rowBgColor, info.cell), info),
            flexCursorText(flexCellFgColor(QColor(Qt::black), info.cell), info)};
}

QFont flexCellFont(const FlexDrawInfo& info) {
    return info.view->view() ? info.view->view()->font() : QFont();
}

// The shared text rectangle: 2 in at the top left, 1 at the bottom right, 2 more with a border.
QRect flexTextRect(const QRect& c, bool border) {
    const int m = border ? 2 : 0;
    return QRect(QPoint(c.left() + 2 + m, c.top() + 2 + m), QPoint(c.right() - 1 - m, c.bottom() - 1 - m));
}

QString flexFormatted(const FlexDataObject& item, const FlexDrawInfo& info, bool compat) {
    return DisplayObject::formatValue(
               item.context(), item.subType(), info.cell ? info.cell->value : Primitive(), item.format(),
               compat ? constants::FORMAT_VALUE_LINE_BREAKS_TO_ZERO_WIDTH_SPACE : constants::FORMAT_VALUE_NONE)
        .q_str();
}

// Paints the icon under the index at the start of `t` (placed by the alignment) and moves the
// text right of it, left-aligned. An index without a picture changes nothing.
void flexPaintIcon(QPainter* painter, const FlexIconTable& icons, std::int64_t index, QRect& t, const QString& text,
                   const QFont& font, std::int64_t h, std::int64_t v, FlexCellAlign align, int& hFlag) {
    const QIcon* icon = icons.icon(index);
    if (!icon)
        return;
    const QSize s = icons.iconSize(index);
    QPixmap p = icon->pixmap(s, QIcon::Normal, QIcon::Off);
    if (!p.isNull())
        p = p.scaled(t.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect i(t.topLeft(), QSize(std::min(s.width(), p.width()), std::min(s.height(), p.height())));
    const int l = std::min(QFontMetrics(font).horizontalAdvance(text), t.width() - i.width());
    const int free = t.width() - l - i.width();
    const int dx = h == kFlexAlignRight                       ? free
                   : align.centre ? (h == kFlexAlignLeft ? 0 : free / 2)
                                  : (h == kFlexAlignCenter ? free / 2 : 0);
    i.translate(dx, 0);
    t.setLeft(i.left() + i.width());
    hFlag = Qt::AlignLeft;
    const int room = t.height() - i.height();
    const int dy = v == kFlexAlignBottom                       ? room
                   : align.middle ? (v == kFlexAlignTop ? 0 : room / 2)
                                  : (v == kFlexAlignMiddle ? room / 2 : 0);
    i.translate(0, dy);
    if (i.width() > 0 && i.height() > 0)
        painter->drawPixmap(i, p);
}

void flexPaintText(QPainter* painter, const QRect& t, int flags, const QString& text, const QColor& colour,
                   const QFont& font) {
    if (text.isEmpty())
        return;
    painter->setPen(colour);
    painter->setFont(font);
    // The text in its own direction, as a Label shows it.
    const int alignment = flags & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    painter->drawText(t, plainTextFlags(text, Qt::Alignment(alignment)) | (flags & ~alignment), text);
}

int flexMnemonic(const FlexDrawInfo& info) {
    return info.view->isNoPrefix() ? 0 : int(Qt::TextShowMnemonic);
}

void flexSharedBorder(FlexViewRenderer& renderer, const FlexDataObject& item, const QRect& c) {
    if (item.borderSet())
        renderer.drawFrame(QRect(c.left() + 1, c.top() + 1, c.width() - 2, c.height() - 2), FrameWhole,
                           int(DisplayObject::borderInfoToBorderType(item.context(), item.border())));
}

void flexFocusFrame(FlexViewRenderer& renderer, const FlexDrawInfo& info, const QRect& c) {
    if (info.drawState & DrawFocus)
        renderer.drawFrame(QRect(c.left() + 1, c.top() + 1, c.width() - 2, c.height() - 2), FrameWhole, FrameFocus);
}

template <class Cell>
const Cell* flexCellAs(const FlexDrawInfo& info, FlexItemKind kind) {
    return info.cell && info.cell->kind() == kind ? static_cast<const Cell*>(info.cell) : nullptr;
}

// The group state byte of a grouping header's level in the painted row; a row without that
// level counts as a group of its own.
std::uint8_t flexGroupBits(const FlexDrawInfo& info, std::int64_t level) {
    const std::size_t at = std::size_t(2 * (level - 1));
    if (level < 1 || !info.flexRow || at >= info.flexRow->groupState.size())
        return GroupStart | GroupEnd;
    return info.flexRow->groupState[at];
}

bool flexGroupFolded(const FlexDrawInfo& info, std::int64_t level) {
    const std::size_t at = std::size_t(2 * (level - 1) + 1);
    return level >= 1 && info.flexRow && at < info.flexRow->groupState.size() && info.flexRow->groupState[at] != 0;
}

// A rectangle of view units scaled up.
QRect flexScaled(const FlexDrawInfo& info, QRect r) {
    scaleRect(info.view->grid().scaler, r);
    return r;
}

} // namespace

// --- labels ---

void FlexLabelObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const auto [back, text] = flexRowColours(info);
    const QFont font = flexCellFont(info);
    QStylePainter* painter = renderer.painter;
    painter->save();
    renderer.fillRect(c, back);
    QRect t = flexTextRect(c, borderSet());
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    const QString shown = flexFormatted(*this, info, context().isCompatMode() && v != 0);
    int hFlag = flexHorzFlag(h, false);
    const auto* cell = flexCellAs<FlexLabelCell>(info, FlexItemKind::Label);
    if (cell)
        flexPaintIcon(painter, mIcons, cell->icon, t, shown, font, h, v, {false, false}, hFlag);
    int flags = hFlag | flexVertFlag(v, false) | flexMnemonic(info);
    if (v != 0)
        flags |= Qt::TextSingleLine;
    else if (mWrapMode == 0)
        flags |= Qt::TextWordWrap;
    else if (mWrapMode == 1)
        flags |= Qt::TextWrapAnywhere;
    flexPaintText(painter, t, flags, shown, text, font);
    flexSharedBorder(renderer, *this, c);
    painter->restore();
}

void FlexILabelObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const auto [back, text] = flexRowColours(info);
    const QFont font = flexCellFont(info);
    const auto* cell = flexCellAs<FlexILabelCell>(info, FlexItemKind::IndentLabel);
    const int level = cell ? cell->indentLevel : 0;
    QStylePainter* painter = renderer.painter;
    painter->save();
    renderer.fillRect(c, back);
    QRect t = flexTextRect(c, borderSet());
    const QString shown = flexFormatted(*this, info, context().isCompatMode());
    const int gap = mFoldable ? 14 : 0;
    const int x0 = t.left() + 4 + gap;
    enum { NoSign, EmptySign, PlusSign, MinusSign } sign = NoSign;
    QRect box;
    if (!mFoldable || level != 0) {
        t.setLeft(t.left() + gap + 12 * level);
    } else {
        sign = EmptySign;
        FlexRow* next = info.flexRow ? info.flexRow->next : nullptr;
        while (next && !next->has(RowMapped))
            next = next->next;
        if (next) {
            const FlexCell* child = next->cellOf(node());
            if (child && child->kind() == FlexItemKind::IndentLabel &&
                static_cast<const FlexILabelCell*>(child)->indentLevel != 0)
                sign = next->has(RowHidden) ? PlusSign : MinusSign;
        }
        box = QRect(t.left() + 2, c.top() + int((c.height() - 5) * 0.5), 9, 9);
        t.setLeft(t.left() + gap);
    }
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    int hFlag = flexHorzFlag(h, false);
    if (cell)
        flexPaintIcon(painter, icons(), cell->icon, t, shown, font, h, v, {false, true}, hFlag);
    flexPaintText(painter, t, hFlag | flexVertFlag(v, true), shown, text, font);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (level >= 1) {
        const QString lines = cell->treeLines;
        const auto passes = [&lines](int i) { return i < lines.size() && lines.at(i) == QLatin1Char('1'); };
        for (int i = 0; i <= level - 2; ++i)
            if (passes(i))
                renderer.drawLine(x0 + 12 * i, c.top(), x0 + 12 * i, c.bottom(), Qt::black, 2);
        const int x = x0 + 12 * (level - 1);
        const int mid = c.top() + (c.bottom() - c.top()) / 2;
        renderer.drawLine(x, c.top(), x, passes(level - 1) ? c.bottom() : mid, Qt::black, 2);
        renderer.drawLine(x, mid, t.left() - 2, mid, Qt::black, 2);
    }
    if (sign != NoSign) {
        renderer.fillRect(box, Qt::white);
        renderer.drawFrame(box, FrameWhole, FrameGrid);
        if (sign != EmptySign)
            renderer.drawLine(box.left() + 2, box.top() + 4, box.left() + 7, box.top() + 4, Qt::lightGray, 0);
        if (sign == PlusSign)
            renderer.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.top() + 7, Qt::lightGray, 0);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->restore();
    flexSharedBorder(renderer, *this, c);
    painter->restore();
}

// --- check boxes and buttons ---

void FlexCheckBoxObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const auto* cell = flexCellAs<FlexCheckBoxCell>(info, FlexItemKind::CheckBox);
    const bool active = !cell || cell->active;
    auto [back, text] = flexRowColours(info);
    if (!active)
        text = QColor(Qt::gray);
    const QFont font = flexCellFont(info);
    QStylePainter* painter = renderer.painter;
    painter->save();
    renderer.fillRect(c, back);
    QRect t = flexTextRect(c, borderSet());
    const QString shown = flexFormatted(*this, info, context().isCompatMode());
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    // The indicator and the first text line are centred on each other.
    QRect q(t.topLeft(), QSize(14, 14));
    const int l = std::min(QFontMetrics(font).horizontalAdvance(shown), t.width() - 14);
    if (h == kFlexAlignCenter)
        q.translate((t.width() - l - 14) / 2, 0);
    else if (h == kFlexAlignRight)
        q.translate(t.width() - l - 14, 0);
    t.setLeft(q.left() + 14);
    const int lineHeight = QFontMetrics(font).height();
    if (v == kFlexAlignTop) {
        if (14 < lineHeight)
            q.translate(0, (lineHeight - 14) / 2);
        else
            t.translate(0, (14 - lineHeight) / 2);
    } else if (v == kFlexAlignBottom) {
        q.translate(0, t.height() - 14);
        if (14 < lineHeight)
            q.translate(0, -(lineHeight - 14) / 2);
        else
            t.translate(0, -(14 - lineHeight) / 2);
    } else {
        q.translate(0, (t.height() - 14) / 2);
    }
    QStyleOptionButton option;
    option.rect = q;
    option.state = (cell && cell->selected) ? QStyle::State_On : QStyle::State_Off;
    if (active)
        option.state |= QStyle::State_Active | QStyle::State_Enabled;
    QWidget* widget = info.view->view() ? info.view->view()->viewport() : nullptr;
    painter->style()->drawControl(QStyle::CE_CheckBox, &option, painter, widget);
    flexPaintText(painter, t, int(Qt::AlignLeft) | flexVertFlag(v, true) | flexMnemonic(info), shown, text, font);
    flexSharedBorder(renderer, *this, c);
    painter->restore();
}

void FlexButtonObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const auto* cell = flexCellAs<FlexButtonCell>(info, FlexItemKind::Button);
    const bool active = !cell || cell->active;
    const bool pressed = cell && cell->pressed;
    const bool ownBack = info.cell && info.cell->bgColor.isValid() && info.cell->bgColor.rgba() != 0;
    QColor text = flexCellFgColor(QColor(Qt::black), info.cell);
    if (!active)
        text = QColor(85, 85, 85);
    text = flexCursorText(text, info);
    const QFont font = flexCellFont(info);
    QStylePainter* painter = renderer.painter;
    painter->save();
    const bool standardFace = !borderSet() && !ownBack;
    if (standardFace) {
        QStyleOptionButton option;
        option.rect = c.adjusted(1, 1, -1, -1);
        option.state = pressed ? QStyle::State_On : QStyle::State_Off;
        if (active)
            option.state |= QStyle::State_Active | QStyle::State_Enabled;
        renderer.drawButtonFace(option);
    } else {
        renderer.fillRect(c, flexCellBgColor(QColor(240, 240, 240), info.cell));
    }
    // The text shifts with the press.
    QRect t(QPoint(c.left() + 4, c.top() + 4), QPoint(c.right() - 3, c.bottom() - 3));
    if (pressed)
        t.setTopLeft(t.topLeft() + QPoint(2, 2));
    const QString shown = flexFormatted(*this, info, context().isCompatMode());
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    int hFlag = flexHorzFlag(h, true);
    if (cell)
        flexPaintIcon(painter, mIcons, cell->icon, t, shown, font, h, v, {true, true}, hFlag);
    flexPaintText(painter, t, hFlag | flexVertFlag(v, true) | flexMnemonic(info), shown, text, font);
    if (!standardFace) {
        const std::int64_t kind = pressed      ? kFlexBorderFlatSunken
                                  : borderSet() ? DisplayObject::borderInfoToBorderType(context(), border())
                                                : kFlexBorderFlatRaised;
        renderer.drawFrame(c.adjusted(2, 2, -2, -2), FrameWhole, int(kind));
    }
    flexFocusFrame(renderer, info, c);
    painter->restore();
}

// --- header columns ---

QString FlexHeaderObject::cellText(const FlexDrawInfo& info) const {
    return mNumbered ? QString::number(info.row + 1) : flexFormatted(*this, info, context().isCompatMode());
}

namespace {

// The shared part of the plain and the grouping header: background, icon and text (when
// `withText`); the caller draws the border.
void flexPaintHeaderFace(FlexViewRenderer& renderer, const FlexDataObject& item, const FlexIconTable& icons,
                         const FlexDrawInfo& info, const QRect& c, const QString& shown, bool withText) {
    QColor back = info.cell && info.cell->bgColor.isValid() && info.cell->bgColor.rgba() != 0 ? info.cell->bgColor
                                                                                            : QColor(240, 240, 240);
    back.setAlphaF(1.0);
    renderer.fillRect(c, flexMixed(back, info));
    if (!withText)
        return;
    const QColor text = flexCursorText(flexCellFgColor(QColor(Qt::black), info.cell), info);
    const QFont font = flexCellFont(info);
    QRect t = flexTextRect(c, item.borderSet());
    const std::int64_t h = item.horizontalAlign(), v = item.verticalAlign();
    int hFlag = flexHorzFlag(h, true);
    if (info.cell && (info.cell->kind() == FlexItemKind::Header || info.cell->kind() == FlexItemKind::GroupHeader))
        flexPaintIcon(renderer.painter, icons, static_cast<const FlexHeaderCell*>(info.cell)->icon, t, shown, font, h,
                      v, {true, true}, hFlag);
    flexPaintText(renderer.painter, t, hFlag | flexVertFlag(v, true) | flexMnemonic(info), shown, text, font);
}

int flexBorderKind(const FlexDataObject& item) {
    return int(DisplayObject::borderInfoToBorderType(item.context(), item.border()));
}

} // namespace

void FlexHeaderObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    renderer.painter->save();
    flexPaintHeaderFace(renderer, *this, mIcons, info, c, cellText(info), true);
    if (borderSet())
        renderer.drawFrame(QRect(c.left(), c.top() + 1, c.width() - 1, c.height() - 1), FrameWhole,
                           flexBorderKind(*this));
    renderer.painter->restore();
}

void FlexGHeaderObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const std::uint8_t g = flexGroupBits(info, mGroupLevel);
    QStylePainter* painter = renderer.painter;
    painter->save();
    flexPaintHeaderFace(renderer, *this, icons(), info, c, cellText(info), (g & GroupStart) != 0);
    if (borderSet()) {
        // One frame around the whole group: open between its rows.
        QRect r(c.left(), c.top() + 1, c.width() - 1, c.height() - 1);
        if (!(g & GroupStart) || !(g & GroupEnd)) {
            painter->save();
            painter->setClipRect(r.adjusted(0, -1, 0, 0), Qt::ReplaceClip);
            if (!(g & GroupStart))
                r.setTop(r.top() - 10);
            if (!(g & GroupEnd))
                r.setBottom(r.bottom() + 10);
            renderer.drawFrame(r, FrameWhole, flexBorderKind(*this));
            painter->restore();
        } else {
            renderer.drawFrame(r, FrameWhole, flexBorderKind(*this));
        }
    }
    painter->restore();
}

void FlexTHeaderObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const FlexScaler& scaler = info.view->grid().scaler;
    const double ex = scaler.effX(), ey = scaler.effY();
    const std::uint8_t g = flexGroupBits(info, groupLevel());
    const QFont font = flexCellFont(info);
    QStylePainter* painter = renderer.painter;
    painter->save();
    const int kx = c.left() + 5, ky = c.top() + int((info.groupLineHeight - 9) * 0.5);
    const QRect box(QPoint(kx, ky), QPoint(kx + 9, ky + 9));
    const int rowTop = int(info.rowRect.top() * ey), rowBottom = int(info.rowRect.bottom() * ey);
    if (g & TreeLine)
        renderer.drawLine(box.left() + 4, rowTop, box.left() + 4, rowBottom, Qt::gray, 0);
    else if (g & GroupStart)
        renderer.drawLine(box.left() + 4, rowTop, box.left() + 4, box.top() + 4, Qt::gray, 0);
    if (g & GroupStart) {
        int gap = font.pointSize();
        if (gap <= 0) {
            const QWidget* widget = info.view->view();
            const double dpi = widget && widget->screen() ? widget->screen()->logicalDotsPerInchY() : 96.0;
            gap = int(font.pixelSize() / dpi * 72);
        }
        QRect d(QPoint(box.right() + gap, c.top() + 2),
                QPoint(int(info.rowRect.right() * ex) - 2, int(c.top() + info.groupLineHeight * ey) - 2));
        const QColor text = flexCursorText(flexCellFgColor(QColor(0, 0, 0, 255), info.cell), info);
        const QString shown = cellText(info);
        const std::int64_t h = horizontalAlign(), v = verticalAlign();
        int hFlag = flexHorzFlag(h, false);
        if (const auto* cell = flexCellAs<FlexTHeaderCell>(info, FlexItemKind::TreeHeader))
            flexPaintIcon(painter, icons(), cell->icon, d, shown, font, h, v, {false, true}, hFlag);
        flexPaintText(painter, d, hFlag | flexVertFlag(v, true) | flexMnemonic(info), shown, text, font);
        if (mFoldable) {
            renderer.fillRect(box, Qt::white);
            renderer.drawFrame(box, FrameWhole, FrameGrid);
            renderer.drawLine(box.left() + 2, box.top() + 4, box.left() + 7, box.top() + 4, Qt::gray, 0);
            if (flexGroupFolded(info, groupLevel()))
                renderer.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.top() + 7, Qt::gray, 0);
        } else {
            renderer.drawLine(box.left() + 4, box.top() + 4, box.left() + 10, box.top() + 4, Qt::gray, 0);
        }
    }
    painter->restore();
}

void FlexTHeaderObject::drawBkgnd(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    enum { Indent = 0, None = 1, Line = 2, Panel = 3, Fill = 4 };
    const std::uint8_t g = flexGroupBits(info, groupLevel());
    const bool start = (g & GroupStart) != 0, folded = flexGroupFolded(info, groupLevel());
    if (mBgStyle == None || (!start && (mBgStyle == Indent || mBgStyle == Line)))
        return;
    const FlexScaler& scaler = info.view->grid().scaler;
    const double ex = scaler.effX(), ey = scaler.effY();
    QStylePainter* painter = renderer.painter;
    painter->save();
    QRect r = info.cellRect;
    if (start) {
        r.setRight(info.rowRect.right());
        r.setBottom(r.top() + info.groupLineHeight);
    } else {
        r.setBottom(info.rowRect.bottom());
    }
    if (mBgStyle == Line || mBgStyle == Fill)
        r.setLeft(info.rowRect.left());
    r = flexScaled(info, r);
    QColor b = info.cell && info.cell->bgColor.isValid() && info.cell->bgColor.rgba() != 0 ? info.cell->bgColor
                                                                                         : QColor(240, 240, 240);
    b.setAlphaF(1.0);
    renderer.fillRect(r, info.cursorHeader ? FlexViewObject::calcOpacityColor(b, info.mixColor, info.transparency) : b);
    if (start && (mBgStyle == Panel || mBgStyle == Fill))
        renderer.fillRect(QRect(QPoint(r.left(), r.bottom()),
                                QPoint(int(info.cellRect.right() * ex), int(info.rowRect.bottom() * ey))),
                          b);
    if (borderSet()) {
        QRect frame = flexScaled(info, info.rowRect);
        if (mBgStyle == Panel || mBgStyle == Indent)
            frame.setLeft(int(info.cellRect.left() * ex));
        if (folded || mBgStyle == Indent || mBgStyle == Line)
            frame.setBottom(int(frame.top() + info.groupLineHeight * ey));
        const bool clip = mBgStyle == Panel || mBgStyle == Fill;
        if (clip) {
            // The frame runs round the header's column and the group line, not the cells.
            const QRect right(QPoint(int(info.cellRect.right() * ex) + 1,
                                     start ? int(frame.top() + ey * info.groupLineHeight) + 1
                                           : int(info.rowRect.top() * ey)),
                              QPoint(int(info.rowRect.right() * ex), int(info.rowRect.bottom() * ey)));
            painter->save();
            painter->setClipRegion(QRegion(frame).subtracted(QRegion(right)), Qt::ReplaceClip);
        }
        if (!start)
            frame.setTop(frame.top() - 10);
        if (!folded && !(g & GroupEnd) && mBgStyle == Panel)
            frame.setBottom(frame.bottom() + 10);
        renderer.drawFrame(frame, FrameWhole, flexBorderKind(*this));
        if (clip)
            painter->restore();
    }
    painter->restore();
}

// --- editable cells ---

void FlexListBoxObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    const auto* cell = flexCellAs<FlexListCell>(info, FlexItemKind::ListBox);
    QColor text = flexCellFgColor(QColor(Qt::black), info.cell);
    if (cell && !cell->active)
        text = mInactiveFgColor.isValid() ? mInactiveFgColor : QColor(Qt::gray);
    const QFont font = flexCellFont(info);
    QStylePainter* painter = renderer.painter;
    painter->save();
    renderer.fillRect(c, flexCellBgColor(QColor(Qt::white), info.cell));
    QRect t = flexTextRect(c, borderSet());
    t.setRight(t.right() - 15);
    // The drop-down button shows whether or not the cell is active.
    const QRect u = QRect(QPoint(t.right() + 1, c.top()), QPoint(t.right() + 16, c.bottom())).translated(-1, 0);
    QStyleOptionComboBox face;
    face.rect = u;
    face.state = QStyle::State_Active | QStyle::State_Enabled;
    renderer.drawButtonFace(face);
    QStyleOption arrow;
    arrow.rect = u.adjusted(3, 3, -3, -3);
    arrow.state = QStyle::State_Active | QStyle::State_Enabled;
    QWidget* widget = info.view->view() ? info.view->view()->viewport() : nullptr;
    painter->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    flexPaintText(painter, t, flexHorzFlag(h, false) | flexVertFlag(v, false),
                  flexFormatted(*this, info, context().isCompatMode()), text, font);
    flexSharedBorder(renderer, *this, c);
    flexFocusFrame(renderer, info, c);
    painter->restore();
}

void FlexTextBoxObject::drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const {
    QRect c;
    if (!flexScaledCell(info, c))
        return;
    // Under the cursor a text box changes only by its focus frame.
    const QColor text = flexCellFgColor(QColor(Qt::black), info.cell);
    QStylePainter* painter = renderer.painter;
    painter->save();
    renderer.fillRect(c, flexCellBgColor(QColor(Qt::white), info.cell));
    const std::int64_t h = horizontalAlign(), v = verticalAlign();
    flexPaintText(painter, flexTextRect(c, borderSet()), flexHorzFlag(h, false) | flexVertFlag(v, false),
                  getFormatValue(string_t(flexFormatted(*this, info, context().isCompatMode()))).q_str(), text,
                  flexCellFont(info));
    flexSharedBorder(renderer, *this, c);
    flexFocusFrame(renderer, info, c);
    painter->restore();
}

} // namespace jex::objects::ui
