// The compatible print document's group box: a frame whose title is set into one of its four
// sides (or beside it), with straight or rounded corners, and the box's controls inside it.

#include <jex_compat/objects/doc_object.h>

#include "objects/doc_properties.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace jex::objects::compatible {

namespace {

// How far, in sixteenths of a degree, a corner's arc gives way to a title that reaches into
// it: all of it at the corner's start, none from the radius on.
int arcCut(int distance, int radius) {
    if (distance >= radius)
        return 0;
    if (distance <= 0)
        return 1440;
    return int(16 * std::asin(1.0 - double(distance) / radius) * 180.0 / M_PI);
}

} // namespace

void DocObject::renderGroupBox(const Reference::Local<ui::DisplayObject>& control, QPainter* painter,
                               std::int64_t page, int x, int y, int w, int h) {
    IJEXObject& box = *control;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->save();
    const std::int64_t borderStyle = controlProperty(box, u"BorderStyle").toInteger();
    const Qt::PenStyle style = borderStyle == 9 ? Qt::DashLine : borderStyle == 10 ? Qt::DotLine : Qt::SolidLine;
    const bool beside =
        borderStyle == 0 || borderStyle == 1 || borderStyle == 7 || borderStyle == 11 || borderStyle == 12;
    const QString title = controlProperty(box, u"Title").toQString();
    const std::int64_t boxStyle = controlProperty(box, u"BoxStyle").toInteger();
    const std::int64_t align = controlProperty(box, u"TitleAlign").toInteger();
    std::int64_t position = controlProperty(box, u"TitlePosition").toInteger();
    if (boxStyle == 2)
        position = 1;
    else if (boxStyle == 3)
        position = 2;
    const QRect titleBounds = QFontMetrics(control->font(), painter->device()).boundingRect(title);
    const int tw = titleBounds.width() + 4;
    const int th = titleBounds.height() + 2;
    const bool horizontal = position == 1 || position == 3;
    const bool rounded = boxStyle == 1;
    const int margin = rounded ? 12 : 6;
    const int offset = beside ? th : th / 2;
    const int free = (horizontal ? w : h) - 2 * margin - tw;
    int before = margin, after = margin;
    if (align == 1)
        after = margin + free;
    else if (align == 2)
        before = margin + free / 2, after = margin + free - free / 2;
    else if (align == 3)
        before = margin + free;
    int L = x, T = y, R = x + w, B = y + h;
    if (boxStyle == 2)
        T = (y + B) / 2;
    else if (boxStyle == 3)
        L = (x + R) / 2;
    int tx = L, ty = T, angle = 0, cx = L + 1, cy = T + 1;
    switch (position) {
    case 1:
        tx = L + before, T += offset, cy += offset;
        break;
    case 2:
        ty = B - before, angle = -90, L += offset, cx += offset;
        break;
    case 3:
        tx = L + before, ty = B - th, B -= offset;
        break;
    case 4:
        tx = R, ty = T + before, angle = 90, R -= offset;
        break;
    default:
        break;
    }
    int M = 0;
    if (rounded) {
        M = 8;
        if (R - L < (horizontal ? 40 : 16) || B - T < (horizontal ? 16 : 40))
            M = std::max(0, std::min((B - T - (horizontal ? 0 : 24)) / 2, (R - L - (horizontal ? 24 : 0)) / 2));
    }
    painter->setPen(QPen(QBrush(Qt::black), 1.0, style, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    int trStart = 0, trEnd = 1440, tlStart = 1440, tlEnd = 2880, blStart = 2880, blEnd = 4320, brStart = 4320,
        brEnd = 5760;
    const int cutBefore = !beside && M >= 1 ? arcCut(before, M) : 0;
    const int cutAfter = !beside && M >= 1 ? arcCut(after, M) : 0;
    // Each edge stops the radius short of its corners; the title's side is cut around it.
    const auto pieces = [&](bool cut, auto line) {
        if (!cut) {
            line(0, 0);
            return;
        }
        if (before > M)
            line(1, before);
        if (after > M)
            line(2, after);
    };
    pieces(position == 1 && !beside, [&](int part, int d) {
        if (part == 0)
            painter->drawLine(L + M, T, R - M, T);
        else if (part == 1)
            painter->drawLine(L + M, T, L + d, T);
        else
            painter->drawLine(R - d, T, R - M, T);
    });
    if (position == 1 && !beside)
        tlStart = 1440 + cutBefore, trEnd = 1440 - cutAfter;
    pieces(position == 2 && !beside, [&](int part, int d) {
        if (part == 0)
            painter->drawLine(L, T + M, L, B - M);
        else if (part == 1)
            painter->drawLine(L, B - d, L, B - M);
        else
            painter->drawLine(L, T + M, L, T + d);
    });
    if (position == 2 && !beside)
        blStart = 2880 + cutBefore, tlEnd = 2880 - cutAfter;
    if (boxStyle != 2) {
        pieces(position == 3 && !beside, [&](int part, int d) {
            if (part == 0)
                painter->drawLine(L + M, B, R - M, B);
            else if (part == 1)
                painter->drawLine(L + M, B, L + d, B);
            else
                painter->drawLine(R - d, B, R - M, B);
        });
        if (position == 3 && !beside)
            blEnd = 4320 - cutBefore, brStart = 4320 + cutAfter;
    }
    if (boxStyle != 3) {
        pieces(position == 4 && !beside, [&](int part, int d) {
            if (part == 0)
                painter->drawLine(R, T + M, R, B - M);
            else if (part == 1)
                painter->drawLine(R, T + M, R, T + d);
            else
                painter->drawLine(R, B - d, R, B - M);
        });
        if (position == 4 && !beside)
            trStart = cutBefore, brEnd = 5760 - cutAfter;
    }
    if (rounded) {
        const double side = 2.0 * M;
        painter->drawArc(QRectF(R - side, T, side, side), trStart, trEnd - trStart);
        painter->drawArc(QRectF(L, T, side, side), tlStart, tlEnd - tlStart);
        painter->drawArc(QRectF(L, B - side, side, side), blStart, blEnd - blStart);
        painter->drawArc(QRectF(R - side, B - side, side, side), brStart, brEnd - brStart);
    }
    painter->setPen(pen);
    renderClippedText(painter, QRect(tx, ty, tw, th), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title,
                      angle);
    painter->setBrush(brush);
    painter->restore();
    enumChildrenByZOrder(LocalReference(control), [&](Reference::Local<ui::DisplayObject>&& child) {
        renderObject(child, painter, page, cx, cy);
    });
}

} // namespace jex::objects::compatible
