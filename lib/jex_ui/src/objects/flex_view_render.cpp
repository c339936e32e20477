// Painting the FlexView: the background, the rows from the top row down (header cells, the
// row band, data cells clipped to it, grid lines, the cursor cell and line), the title band
// with one title per item, and the drawing primitives and frame kinds every cell kind uses.

#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui/objects/flex_data_items.h>

#include <jexrt/runtime/actor_context.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace jex::objects::ui {

namespace {

// The four edge colours of a frame kind (outer top/left, inner top/left, inner bottom/right,
// outer bottom/right; none: the pair is not drawn) and its pen.
struct FlexFrameColours {
    std::optional<QColor> edges[4];
    Qt::PenStyle pen = Qt::SolidLine;
};

std::optional<FlexFrameColours> flexFrameColours(int kind) {
    const QColor black(Qt::black), white(Qt::white), dark(Qt::darkGray), gray(Qt::gray), light(Qt::lightGray);
    const std::nullopt_t none = std::nullopt;
    switch (kind) {
    case 0: return FlexFrameColours{{gray, dark, light, white}};
    case 1: return FlexFrameColours{{light, white, gray, dark}};
    case 2: return FlexFrameColours{{gray, white, gray, white}};
    case 3: return FlexFrameColours{{light, dark, light, dark}};
    case 4: return FlexFrameColours{{gray, light, light, gray}};
    case 5: return FlexFrameColours{{dark, white, white, dark}};
    case 6: return FlexFrameColours{{dark, light, gray, white}};
    case 7: return FlexFrameColours{{white, gray, light, dark}};
    case 8: return FlexFrameColours{{dark, none, none, dark}};
    case 9: return FlexFrameColours{{black, none, none, black}, Qt::DashLine};
    case 10: return FlexFrameColours{{black, none, none, black}, Qt::DotLine};
    case 11: return FlexFrameColours{{gray, none, none, white}};
    case 12: return FlexFrameColours{{white, none, none, gray}};
    case FrameGrid: return FlexFrameColours{{light, none, none, light}};
    case FrameFocus: return FlexFrameColours{{QColor(102, 153, 255), none, none, QColor(102, 153, 255)}};
    case FrameButton: return FlexFrameColours{{QColor(153, 153, 153), none, none, QColor(153, 153, 153)}};
    case FrameButtonDisabled: return FlexFrameColours{{QColor(192, 192, 192), none, none, QColor(192, 192, 192)}};
    default: return std::nullopt;
    }
}

// Colours of the view that count as unset.
bool flexColourSet(const QColor& c) {
    return c.isValid() && c.rgba() != 0;
}

// The view rectangle in unscaled units.
QRect flexUnscaledRect(const QRect& r, const FlexScaler& s) {
    return QRect(int(r.x() / s.effX()), int(r.y() / s.effY()), int(r.width() / s.effX()), int(r.height() / s.effY()));
}

} // namespace

// --- the renderer ---

void FlexViewRenderer::fillRect(const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(rect, QBrush(colour));
    painter->restore();
}

void FlexViewRenderer::drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int lineStyle) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour.rgba() == 0 ? QColor(192, 192, 192) : colour, 1.0);
    pen.setStyle(lineStyle == 1 ? Qt::DashLine : lineStyle == 2 ? Qt::DotLine : Qt::SolidLine);
    painter->setPen(pen);
    painter->drawLine(x1, y1, x2, y2);
    painter->restore();
}

void FlexViewRenderer::drawHorzLine(int x, int y, int width, const QColor& colour) {
    painter->save();
    painter->setPen(QPen(colour.rgba() == 0 ? QColor(192, 192, 192) : colour, 1.0));
    painter->drawLine(x, y, x + width, y);
    painter->restore();
}

void FlexViewRenderer::drawFrame(const QRect& rect, int framePart, int frameKind) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const std::optional<FlexFrameColours> colours = flexFrameColours(frameKind);
    QRect r = rect;
    if (framePart == FrameHorzGroove)
        r = QRect(rect.x(), rect.y() + rect.height() / 2 - 2, rect.width(), 3);
    else if (framePart == FrameVertGroove)
        r = QRect(rect.x() + rect.width() / 2 - 2, rect.y(), 3, rect.height());
    if (framePart == FrameNone || !colours)
        return;
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    const int w = std::max(0, rt - l), h = std::max(0, b - t);
    const QRect pairs[4][2] = {
        {QRect(l, t, w - 1, 0), QRect(l, t, 0, h - 1)},
        {QRect(l + 1, t + 1, w - 2, 0), QRect(l + 1, t + 1, 0, h - 2)},
        {QRect(l + 1, b - 1, w - 2, 0), QRect(rt - 1, t + 1, 0, h - 2)},
        {QRect(l, b, w - 1, 0), QRect(rt, t, 0, h - 1)},
    };
    for (int i = 0; i < 4; ++i) {
        if (!colours->edges[i])
            continue;
        QPen pen(*colours->edges[i], 1);
        pen.setStyle(colours->pen);
        painter->setPen(pen);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawRects(pairs[i], 2);
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (i == 3)
            painter->drawRect(QRectF(rt, b, 0.5, 0.5));
    }
}

void FlexViewRenderer::drawButtonFace(const QStyleOption& option) {
    fillRect(option.rect, option.state & QStyle::State_On ? QColor(203, 228, 248) : QColor(225, 225, 225));
    drawFrame(option.rect, FrameWhole,
              option.state & (QStyle::State_Active | QStyle::State_Enabled) ? FrameButton : FrameButtonDisabled);
}

QColor FlexViewObject::calcOpacityColor(const QColor& a, const QColor& b, int t) {
    const auto mix = [t](double x, double y) {
        return int(std::min(255.0, std::max(0.0, (x * 255 * t + y * 255 * (100 - t)) / 100)));
    };
    return QColor(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), 255);
}

// --- the view ---

void FlexViewObject::performDraw(QStylePainter* painter) {
    FlexViewRenderer renderer(painter);
    QWidget* device = mView ? mView->viewport() : nullptr;
    if (!device)
        return;
    // A view keeping the standard colours shows dark gray where no row is.
    const bool standardInactive = inactiveBgBrush() == standardInactiveBgColor();
    if ((isActive() || standardInactive) && bgBrush() == standardBgColor()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(device->rect(), QColor(128, 128, 128));
        painter->restore();
    }
    if (device->width() > 0 && device->height() > 0) {
        takeScales();
        painter->save();
        drawCell(renderer);
        if (mGrid.showTitle)
            drawTitle(renderer);
        painter->restore();
    }
}

void FlexViewObject::drawCell(FlexViewRenderer& renderer) const {
    QWidget* device = mView ? mView->viewport() : nullptr;
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!device || !record)
        return;
    const FlexGrid& g = mGrid;
    const FlexScaler& scaler = g.scaler;
    const QRect view = flexUnscaledRect(device->rect(), scaler);
    const QColor cursor = flexColourSet(mCursorColor) ? mCursorColor : QColor(64, 64, 128);
    const QColor cursorLine = flexColourSet(mCursorLineColor) ? mCursorLineColor : cursor;
    const QColor cursorText = flexColourSet(mCursorTextColor) ? mCursorTextColor : QColor();
    const QColor recordBg = flexColourSet(record->bgColor()) ? record->bgColor() : QColor(Qt::white);
    const QColor stripe = calcOpacityColor(Qt::white, recordBg, int(record->stripedOpacity()));
    const bool focused = QApplication::focusWidget() == mView.data();

    FlexRow* row = g.topRowRecord();
    if (!row)
        return;
    int y = g.titleArea() - g.calcSlideOffset(row, g.topRowLine);
    FlexDrawInfo info;
    info.row = g.topRow;
    info.mixColor = cursor;
    info.cursorTextColor = cursorText;
    info.groupLineHeight = g.groupLineHeight;
    info.view = this;
    info.record = record.get();
    int fold = 0;
    for (; row; row = row->next) {
        if (!row->has(RowMapped))
            continue;
        if (row->has(RowHidden) || (fold != 0 && !row->groupStart(fold - 1))) {
            ++info.row;
            continue;
        }
        fold = 0;
        const int h = row->height;
        info.rowRect = QRect(QPoint(view.left(), y), QPoint(view.right(), y + h));
        info.rowBgColor = recordBg;
        info.column = -1;
        info.flexRow = row;
        const bool cursorRow = info.row == g.focusRow;
        const int headers = std::min(int(row->cells.size()), g.headerCount);
        const QRect rowRect = info.rowRect;

        const auto slide = [&](int i, const FlexDataObject& item) {
            if (i < g.slideLevelCount && row->groupStart(i) && item.isSlide())
                info.rowRect.setTop(info.rowRect.top() + g.groupLineHeight);
        };
        // The header backgrounds, then the header cells, stopping at a folded group line.
        for (int i = 0, stop = 0; i < headers && stop == 0; ++i) {
            FlexCell* cell = row->cells[std::size_t(i)].get();
            const FlexCellPtr column = g.findColumn(cell, std::size_t(i));
            if (column.kind == 0)
                continue;
            const auto& item = flexObjectOf<FlexDataObject>(column.item);
            info.cell = cell;
            info.cellRect = column.item->cellRect.translated(0, info.rowRect.top());
            info.transparency = 0;
            info.cursorHeader = cursorRow && g.focusLine == i + 1;
            info.drawState = 0;
            if (info.cursorHeader) {
                info.transparency = int(mCursorTransparency);
                info.drawState = focused ? std::uint32_t(DrawFocus) : 0u;
            } else if (cursorRow && g.focusLine == 0) {
                info.drawState = DrawCursorLine;
            }
            item.drawBkgnd(renderer, info);
            slide(i, item);
            if (i < g.slideLevelCount && row->folded(i))
                stop = i + 1;
        }
        info.rowRect = rowRect;
        for (int k = 1; k <= headers && fold == 0; ++k) {
            FlexCell* cell = row->cells[std::size_t(k - 1)].get();
            const FlexCellPtr column = g.findColumn(cell, std::size_t(k - 1));
            if (column.kind == 0)
                continue;
            const auto& item = flexObjectOf<FlexDataObject>(column.item);
            info.cell = cell;
            info.cellRect = column.item->cellRect.translated(0, info.rowRect.top());
            info.cursorHeader = cursorRow && g.focusLine == k;
            info.drawState = info.cursorHeader ? std::uint32_t(DrawCursor) : 0u;
            info.transparency = info.cursorHeader ? int(mCursorTransparency) : 0;
            item.drawCell(renderer, info);
            slide(k - 1, item);
            if (k - 1 < g.slideLevelCount && row->folded(k - 1))
                fold = k;
        }
        if (fold == 0) {
            QColor band = info.row % 2 == 0 ? stripe : recordBg;
            const bool cursorLineRow = cursorRow && g.focusLine == 0;
            if (cursorLineRow)
                band = calcOpacityColor(band, cursorLine, int(mCursorLineTransparency));
            info.rowBgColor = band;
            QRect bandRect = info.rowRect;
            bandRect.setTop(bandRect.bottom() - g.rowHeight);
            bandRect.setLeft(g.lockedWidth);
            scaleRect(scaler, bandRect);
            QColor opaque = band;
            opaque.setAlphaF(1.0);
            renderer.fillRect(bandRect, opaque);
            renderer.painter->save();
            renderer.painter->setClipRect(bandRect, Qt::ReplaceClip);
            for (std::size_t i = std::size_t(headers); i < row->cells.size(); ++i) {
                ++info.column;
                FlexCell* cell = row->cells[i].get();
                const FlexCellPtr column = g.findColumn(cell, i);
                if (column.kind == 0)
                    continue;
                info.cell = cell;
                info.cellRect = column.item->cellRect;
                info.drawState = 0;
                info.transparency = 0;
                if (info.cellRect.right() < g.lockedWidth + g.scrollX)
                    continue;
                info.cellRect.translate(-g.scrollX, info.rowRect.top());
                if (info.cellRect.right() < g.lockedWidth || info.cellRect.left() > view.right())
                    continue;
                const auto& item = flexObjectOf<FlexDataObject>(column.item);
                if (cursorLineRow) {
                    if (info.column == g.focusCol) {
                        info.drawState = DrawCursor | (item.isFocusedItem() && focused ? std::uint32_t(DrawFocus) : 0u);
                        info.mixColor = cursor;
                        info.transparency = int(mCursorTransparency);
                    } else {
                        info.drawState = DrawCursorLine;
                        info.mixColor = cursorLine;
                        info.transparency = int(mCursorLineTransparency);
                    }
                }
                item.drawCell(renderer, info);
                QRect grid = info.cellRect;
                scaleRect(scaler, grid);
                grid.setRight(grid.right() + 1);
                grid.setBottom(grid.bottom() + 1);
                renderer.drawFrame(grid, FrameWhole, FrameGrid);
            }
            renderer.painter->restore();
            const int x = int(g.lockedWidth * scaler.effX());
            const int width = int(info.rowRect.width() * scaler.effX());
            renderer.drawHorzLine(x, int(info.rowRect.top() * scaler.effY()), width, QColor(0, 0, 0, 0));
            renderer.drawHorzLine(x, int(info.rowRect.bottom() * scaler.effY()), width, QColor(0, 0, 0, 0));
        }
        info.mixColor = cursor;
        y += h;
        if (y > view.bottom())
            break;
        ++info.row;
    }
}

void FlexViewObject::drawTitle(FlexViewRenderer& renderer) const {
    QWidget* device = mView ? mView->viewport() : nullptr;
    if (!device)
        return;
    const FlexGrid& g = mGrid;
    const QColor fg = flexColourSet(mTitleFgColor) ? mTitleFgColor : QColor();
    const QColor bg = flexColourSet(mTitleBgColor) ? mTitleBgColor : QColor();
    QStylePainter* painter = renderer.painter;
    painter->save();
    QRect band = flexUnscaledRect(device->rect(), g.scaler);
    band.setBottom(band.top() + g.titleHeight);
    scaleRect(g.scaler, band);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(band, QColor(240, 240, 240));
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record) {
        painter->restore();
        return;
    }
    QFont font = device->font();
    if (mTitleFont != QFont()) {
        font = mTitleFont;
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::trunc(font.pointSizeF() * g.scaler.font));
        else
            font.setPixelSize(int(font.pixelSize() * g.scaler.font));
    }
    for (const FlexTemplateItem* node : record->node().children()) {
        if (node->deleted)
            continue;
        QRect r = node->titleRect;
        r.setTop(0);
        r.setBottom(g.titleHeight);
        if (!node->isLockColumn()) {
            r.translate(-g.scrollX, 0);
            if (r.left() < g.lockedWidth)
                r.setLeft(g.lockedWidth);
            if (r.left() > r.right())
                continue;
        }
        scaleRect(g.scaler, r);
        if (r.right() < 0 || r.left() > band.right())
            continue;
        painter->save();
        painter->setClipRect(r, Qt::ReplaceClip);
        flexObjectOf<FlexItemObject>(node).drawItemTitle(node->isLockColumn() ? 0 : g.scrollX, fg, bg, font, renderer);
        painter->restore();
    }
    painter->restore();
}

// --- titles ---

void FlexItemObject::drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                                   FlexViewRenderer& renderer) const {
    if (!mNode.titleVisible)
        return;
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return;
    const FlexScaler& scaler = view->grid().scaler;
    QStylePainter* painter = renderer.painter;
    QRect r = mNode.titleRect.translated(-offset, 0);
    scaleRect(scaler, r);
    painter->save();
    const QRect inner(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 2, r.bottom() - 2));
    if (inner.left() < inner.right() && inner.top() < inner.bottom()) {
        const auto* data = dynamic_cast<const FlexDataObject*>(this);
        QColor back = flexColourSet(mTitleBgColor) ? mTitleBgColor : bgColor;
        if (back.isValid() && back.rgba() != 0) {
            back.setAlphaF(1.0);
            painter->fillRect(inner, back);
        } else {
            QStyleOptionHeader option;
            option.state = QStyle::State_Active | QStyle::State_Enabled;
            option.rect = r;
            painter->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, view->view()->viewport());
        }
        const QColor text = flexColourSet(mTitleFgColor) ? mTitleFgColor : (fgColor.isValid() ? fgColor : QColor(Qt::black));
        std::int64_t horz = mTitleHorzAlign, vert = mTitleVertAlign;
        if (horz == 0)
            horz = data && data->horizontalAlign() != 0 ? data->horizontalAlign() : 2;
        if (vert == 0)
            vert = data && data->verticalAlign() != 0 ? data->verticalAlign() : 2;
        const int flags = int(horizontalTextAlignment(horz, Qt::AlignHCenter)) |
                          (vert == 1 ? int(Qt::AlignTop) : vert == 3 ? int(Qt::AlignBottom) : int(Qt::AlignVCenter));
        QString title = mTitle.q_str();
        const QFontMetrics metrics(font);
        const int w = metrics.boundingRect(QRect(0, 0, inner.width(), 2 * inner.height()), Qt::TextWordWrap, title).width();
        QRect textRect = inner;
        if (mTitleMarker != 0 && (horz == 3 || w + 16 > inner.width()))
            textRect.setRight(textRect.right() - 16);
        if (!isLockWidth() && !title.contains(QLatin1Char('\n')))
            title = metrics.elidedText(title, Qt::ElideRight, textRect.width());
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(textRect, plainTextFlags(title, Qt::Alignment(flags)), title);
        if (mTitleMarker == 1 || mTitleMarker == 2) {
            const int hgt = inner.height();
            int x = horz == 1 ? inner.left() + w + 4 : horz == 3 ? textRect.right() + 4 : inner.right() - 12;
            if (x + 12 > inner.right())
                x = inner.right() - 12;
            const int o = vert == 2 ? int((hgt - 8) * 0.5)
                                    : hgt >= 12 ? (vert == 3 ? hgt - 12 : 4) : hgt >= 8 ? hgt - 8 : 0;
            const QRect m(QPoint(x, inner.top() + o), QPoint(x + 8, inner.top() + o + 7));
            const int mid = m.left() + (m.right() - m.left()) / 2;
            const bool clip = !inner.contains(m);
            if (clip) {
                painter->save();
                painter->setClipRect(inner);
            }
            if (mTitleMarker == 1) {
                renderer.drawLine(m.left(), m.bottom(), m.right(), m.bottom(), Qt::white, 0);
                renderer.drawLine(m.right(), m.bottom(), mid, m.top(), Qt::white, 0);
                renderer.drawLine(mid, m.top(), m.left(), m.bottom(), Qt::gray, 0);
            } else {
                renderer.drawLine(m.left(), m.top(), m.right(), m.top(), Qt::gray, 0);
                renderer.drawLine(m.right(), m.top(), mid, m.bottom(), Qt::white, 0);
                renderer.drawLine(mid, m.bottom(), m.left(), m.top(), Qt::gray, 0);
            }
            if (clip)
                painter->restore();
        }
    }
    r.setRight(r.right() - 1);
    renderer.drawFrame(r, FrameWhole, 12);
    painter->restore();
}

namespace {

// A set's own title, then its children's, in template order.
void flexDrawSetTitles(const FlexItemObject& set, int offset, const QColor& fg, const QColor& bg, const QFont& font,
                       FlexViewRenderer& renderer) {
    for (const FlexTemplateItem* child : set.node().children())
        if (!child->deleted)
            flexObjectOf<FlexItemObject>(child).drawItemTitle(offset, fg, bg, font, renderer);
}

} // namespace

void FlexRowSetObject::drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                                     FlexViewRenderer& renderer) const {
    FlexItemObject::drawItemTitle(offset, fgColor, bgColor, font, renderer);
    flexDrawSetTitles(*this, offset, fgColor, bgColor, font, renderer);
}

void FlexColSetObject::drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                                     FlexViewRenderer& renderer) const {
    FlexItemObject::drawItemTitle(offset, fgColor, bgColor, font, renderer);
    flexDrawSetTitles(*this, offset, fgColor, bgColor, font, renderer);
}

} // namespace jex::objects::ui
