// The arrangements of a layout container's children: standard (each by its placement),
// horizontal and vertical (a row or a column, percentage sizes sharing what the others
// leave), flow (lines that wrap) and stack (each child filling the area), with the docking of
// children anchored "fixed" to a side that the row, column and flow arrangements run first.
// Each either places (hands frames to the children) or measures (reports its content extent).

#include <jex_ui/objects/layout_container_object.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kAlignCenter = 2; // also "middle"
constexpr std::int64_t kAlignFar = 3;    // right or bottom

bool anchoredHorizontally(const PlacementInfo& p) {
    return p.isSpecifiedHorizontal();
}

bool anchoredVertically(const PlacementInfo& p) {
    return p.isSpecifiedVertical();
}

void clampSize(QRect& frame) {
    frame.setWidth(std::max(frame.width(), 0));
    frame.setHeight(std::max(frame.height(), 0));
}

// Moves the frame across a span of the given extent by an alignment: near edge at 0, centred,
// or far edge at the end.
void alignHorizontally(QRect& frame, std::int64_t alignment, std::int64_t extent) {
    if (alignment == kAlignCenter)
        frame.moveLeft(int((extent - frame.width()) / 2));
    else if (alignment == kAlignFar)
        frame.moveRight(int(extent - 1));
    else
        frame.moveLeft(0);
}

void alignVertically(QRect& frame, std::int64_t alignment, std::int64_t extent) {
    if (alignment == kAlignCenter)
        frame.moveTop(int((extent - frame.height()) / 2));
    else if (alignment == kAlignFar)
        frame.moveBottom(int(extent - 1));
    else
        frame.moveTop(0);
}

enum class DockSide { None, Top, Bottom, Left, Right };

DockSide dockSide(const PlacementInfo& p) {
    if (p.top.isFixed())
        return DockSide::Top;
    if (p.bottom.isFixed())
        return DockSide::Bottom;
    if (p.left.isFixed())
        return DockSide::Left;
    if (p.right.isFixed())
        return DockSide::Right;
    return DockSide::None;
}

} // namespace

void LayoutContainerObject::updateLayoutStd(const Area& area) {
    Children children;
    if (!area.measuring() && !mPassFullRelayout && !(mRequests & FullRelayout)) {
        for (const auto& [widget, id] : mChangedChildren)
            children.emplace_back(id);
    } else {
        children = displayChildren();
    }
    for (const Reference::Local<DisplayObject>& child : children) {
        if (!child || !child->placement().isSpecifiedAny())
            continue;
        QRect frame = child->frame();
        calculateFrameFromPlacement(area.scale, area.width, area.height, *child, &frame, area.measuring(), true);
        area.report(frame);
        // An axis without an anchor keeps the script's position, unshifted.
        frame.translate(anchoredHorizontally(child->placement()) ? int(area.originX) : 0,
                        anchoredVertically(child->placement()) ? int(area.originY) : 0);
        if (!area.measuring())
            setChildFrame(*child, frame);
    }
}

// Docked children stack against their sides in the children's order: each is computed
// against the whole inner area, aligned across its side, put against the free region's edge
// on its side and the region shrinks past it. While the height is measured, the far sides
// stack like the near ones (the far edge is not known).
LayoutContainerObject::DockTotals LayoutContainerObject::updateLayoutFixed(const Area& area,
                                                                           const Children& children) {
    DockTotals totals;
    std::int64_t leftX = area.originX;
    std::int64_t topY = area.originY;
    std::int64_t rightX = area.originX + area.width - 1;
    std::int64_t bottomY = area.originY + area.height - 1;
    const std::int64_t referenceWidth = area.autoWidth ? 0 : area.width;
    const std::int64_t referenceHeight = area.autoHeight ? 0 : area.height;
    bool undocked = false;
    bool dockedAcross = false;
    bool dockedAlong = false;
    for (const Reference::Local<DisplayObject>& child : children) {
        const PlacementInfo& p = child->placement();
        const DockSide side = dockSide(p);
        if (side == DockSide::None) {
            undocked = true;
            continue;
        }
        QRect frame = child->frame();
        calculateFrameFromPlacement(area.scale, referenceWidth, referenceHeight, *child, &frame, area.measuring(),
                                    true);
        const std::int64_t freeWidth = std::max<std::int64_t>(rightX - leftX + 1, 0);
        const std::int64_t freeHeight = std::max<std::int64_t>(bottomY - topY + 1, 0);
        const bool horizontalSide = side == DockSide::Top || side == DockSide::Bottom;
        if (horizontalSide && !p.isSpecifiedHorizontal())
            alignHorizontally(frame, mHorizontalAlign, freeWidth);
        if (!horizontalSide && !p.isSpecifiedVertical())
            alignVertically(frame, mVerticalAlign, freeHeight);
        clampSize(frame);
        if (horizontalSide) {
            dockedAcross = true;
            frame.translate(int(leftX), 0);
            if (side == DockSide::Top || area.autoHeight) {
                totals.top += side == DockSide::Top ? mVerticalSpacing + frame.height() : 0;
                totals.bottom += side == DockSide::Bottom ? frame.height() + mVerticalSpacing : 0;
                frame.moveTop(int(topY));
                topY = frame.bottom() + 1 + mVerticalSpacing;
            } else {
                totals.bottom += frame.height() + mVerticalSpacing;
                frame.moveBottom(int(bottomY));
                bottomY = frame.top() - 1 - mVerticalSpacing;
            }
        } else {
            dockedAlong = true;
            frame.translate(0, int(topY));
            if (side == DockSide::Left || area.autoHeight) {
                totals.left += side == DockSide::Left ? mHorizontalSpacing + frame.width() : 0;
                totals.right += side == DockSide::Right ? frame.width() + mHorizontalSpacing : 0;
                frame.moveLeft(int(leftX));
                leftX = frame.right() + 1 + mHorizontalSpacing;
            } else {
                totals.right += frame.width() + mHorizontalSpacing;
                frame.moveRight(int(rightX));
                rightX = frame.left() - 1 - mHorizontalSpacing;
            }
        }
        if (!area.measuring())
            setChildFrame(*child, frame);
    }
    // The spacing after the last docked child separates it from nothing.
    if (dockedAlong && !undocked)
        totals.right -= mHorizontalSpacing;
    if (dockedAcross && !undocked)
        totals.bottom -= mVerticalSpacing;
    return totals;
}

// The row (or, mirrored, the column) of the children that are not docked. "Main" is the axis
// the children follow each other on, "cross" the other.
void LayoutContainerObject::updateLayoutLinear(const Area& area, bool vertical) {
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget());
    const Children children = displayChildren();
    const DockTotals totals = updateLayoutFixed(area, children);
    const std::int64_t nearMain = vertical ? totals.top : totals.left;
    const std::int64_t nearCross = vertical ? totals.left : totals.top;
    const std::int64_t farMain = vertical ? totals.bottom : totals.right;
    const std::int64_t farCross = vertical ? totals.right : totals.bottom;
    const std::int64_t mainExtent = vertical ? area.height : area.width;
    const std::int64_t crossExtent = vertical ? area.width : area.height;
    const bool autoMain = vertical ? area.autoHeight : area.autoWidth;
    const bool autoCross = vertical ? area.autoWidth : area.autoHeight;
    const std::int64_t mainSpacing = vertical ? mVerticalSpacing : mHorizontalSpacing;
    const std::int64_t mainAlign = vertical ? mVerticalAlign : mHorizontalAlign;
    const std::int64_t crossAlign = vertical ? mHorizontalAlign : mVerticalAlign;
    const std::int64_t availableMain = std::max<std::int64_t>(mainExtent - nearMain - farMain, 0);
    std::int64_t availableCross = std::max<std::int64_t>(crossExtent - nearCross - farCross, 0);
    const QPoint origin(int(area.originX + totals.left), int(area.originY + totals.top));
    std::int64_t crossReference = autoCross ? 0 : availableCross;

    struct Entry {
        Reference::Local<DisplayObject> child;
        std::int64_t measured = 0;
        bool percent = false;
    };
    std::vector<Entry> row;
    std::int64_t percentSum = 0;
    for (const Reference::Local<DisplayObject>& child : children) {
        if (dockSide(child->placement()) != DockSide::None)
            continue;
        const PlacementValueWithUnit& size = vertical ? child->placement().height : child->placement().width;
        row.push_back({child, 0, size.isPercent()});
        if (size.isPercent())
            percentSum = std::int64_t(double(percentSum) + size.value());
    }
    std::int64_t tallest = 0; // the largest cross size seen, over every sweep
    bool useMeasured = false;
    const auto mainStart = [vertical](const QRect& f) { return vertical ? f.top() : f.left(); };
    const auto mainEnd = [vertical](const QRect& f) { return vertical ? f.bottom() : f.right(); };
    const auto mainSize = [vertical](const QRect& f) { return vertical ? f.height() : f.width(); };
    const auto sweep = [&](std::int64_t base, bool measureOnly, std::int64_t start) {
        std::int64_t pos = start;
        for (std::size_t i = 0; i < row.size(); ++i) {
            Entry& entry = row[i];
            DisplayObject& child = *entry.child;
            QRect frame = child.frame();
            calculateFrameFromPlacement(area.scale, vertical ? crossReference : base, vertical ? base : crossReference,
                                        child, &frame, area.measuring() || measureOnly, true);
            tallest = std::max<std::int64_t>(tallest, vertical ? frame.width() : frame.height());
            if (i > 0)
                pos += mainSpacing;
            if (vertical && !child.placement().isSpecifiedHorizontal())
                alignHorizontally(frame, crossAlign, availableCross);
            if (!vertical && !child.placement().isSpecifiedVertical())
                alignVertically(frame, crossAlign, availableCross);
            if (vertical)
                frame.moveTop(int(pos));
            else
                frame.moveLeft(int(pos));
            clampSize(frame);
            if (useMeasured && mainSize(frame) < entry.measured) {
                if (vertical)
                    frame.setHeight(int(entry.measured));
                else
                    frame.setWidth(int(entry.measured));
            }
            pos = mainEnd(frame) + 1;
            if (measureOnly) {
                entry.measured = mainSize(frame);
                if (entry.percent)
                    pos = mainStart(frame); // takes no room while the others are measured
            } else {
                area.report(frame);
                frame.translate(origin);
                if (!area.measuring())
                    setChildFrame(child, frame);
            }
        }
        if (measureOnly)
            useMeasured = true;
        return pos;
    };

    std::int64_t base = 0;
    if (percentSum < 1) {
        // The row measures its cross size only where it needs it: the column only to align.
        if (autoCross && (!vertical || crossAlign == kAlignCenter || crossAlign == kAlignFar)) {
            sweep(0, true, 0);
            availableCross = crossReference = tallest;
        } else if (autoCross) {
            availableCross = crossReference = 0;
        }
    } else {
        const std::int64_t used = sweep(0, true, 0);
        std::int64_t remaining = availableMain - used;
        // Percentage children share what the others leave; one whose share is below its
        // measured size keeps that size and leaves the sharing.
        bool again = remaining >= 1;
        while (again && percentSum >= 1 && remaining >= 1) {
            base = remaining < availableMain * percentSum / 100 ? remaining * 100 / percentSum : remaining;
            again = false;
            for (Entry& entry : row) {
                if (!entry.percent)
                    continue;
                DisplayObject& child = *entry.child;
                const double share = vertical ? child.placement().pixelHeight(double(base), child.font(), false)
                                              : child.placement().pixelWidth(double(base), child.font(), false);
                if (share < double(entry.measured)) {
                    const PlacementValueWithUnit& size = vertical ? child.placement().height : child.placement().width;
                    percentSum = std::int64_t(double(percentSum) - size.value());
                    remaining -= entry.measured;
                    entry.percent = false;
                    again = true;
                }
            }
        }
        if (autoCross)
            availableCross = crossReference = tallest;
    }
    // A scroll bar that the row will need takes its room from the cross size.
    const PlacementValueWithUnit& ownSize = vertical ? placement().height : placement().width;
    if (scrollArea && !ownSize.isAuto()) {
        const Qt::ScrollBarPolicy policy =
            vertical ? scrollArea->verticalScrollBarPolicy() : scrollArea->horizontalScrollBarPolicy();
        QScrollBar* bar = vertical ? scrollArea->verticalScrollBar() : scrollArea->horizontalScrollBar();
        if (bar && ((policy == Qt::ScrollBarAsNeeded && sweep(base, true, 0) > availableMain) ||
                    policy == Qt::ScrollBarAlwaysOn)) {
            const auto setPolicy = [&](Qt::ScrollBarPolicy p) {
                if (vertical)
                    scrollArea->setVerticalScrollBarPolicy(p);
                else
                    scrollArea->setHorizontalScrollBarPolicy(p);
            };
            setPolicy(Qt::ScrollBarAlwaysOn);
            setPolicy(Qt::ScrollBarAlwaysOff);
            setPolicy(policy);
            availableCross -= vertical ? std::int64_t(bar->width() / area.scale.horizontal)
                                       : std::int64_t(bar->height() / area.scale.vertical);
        }
    }
    std::int64_t start = 0;
    if (!autoMain && (mainAlign == kAlignCenter || mainAlign == kAlignFar)) {
        start = availableMain - sweep(base, true, 0);
        if (mainAlign == kAlignCenter)
            start /= 2;
    }
    crossReference = availableCross;
    sweep(base, false, start);
    if (area.outWidth)
        *area.outWidth += int(totals.left + totals.right);
    if (area.outHeight)
        *area.outHeight += int(totals.top + totals.bottom);
}

void LayoutContainerObject::updateLayoutFlow(const Area& area) {
    const Children children = displayChildren();
    const DockTotals totals = updateLayoutFixed(area, children);
    const std::int64_t availableWidth = std::max<std::int64_t>(area.width - totals.left - totals.right, 0);
    const std::int64_t availableHeight = std::max<std::int64_t>(area.height - totals.top - totals.bottom, 0);
    const int originX = int(area.originX + totals.left);
    const int originY = int(area.originY + totals.top);
    const double percentReference = area.autoWidth ? 0 : double(availableWidth);
    int lineX = 0;
    int lineY = 0;
    int lineHeight = 0;
    for (const Reference::Local<DisplayObject>& child : children) {
        const PlacementInfo& p = child->placement();
        if (dockSide(p) != DockSide::None)
            continue;
        QRect frame = child->frame();
        calculateFrameFromPlacement(area.scale, availableWidth, availableHeight, *child, &frame, area.measuring(),
                                    true);
        clampSize(frame);
        area.report(frame);
        frame.moveLeft((p.isSpecifiedHorizontal() ? frame.left() : 0) + originX);
        frame.moveTop((p.isSpecifiedVertical() ? frame.top() : 0) + originY);
        if (!p.isSpecifiedHorizontal() && !p.isSpecifiedVertical()) {
            if (lineX > 0 && availableWidth < lineX + frame.width()) {
                lineY += int(mVerticalSpacing) + lineHeight;
                lineX = 0;
                lineHeight = 0;
            }
            frame.moveTo(originX + lineX, originY + lineY);
            // A width "*" fills the rest of the line.
            if (p.width.isAuto()) {
                double rest = std::max<double>(double(availableWidth + originX - frame.left()), 0);
                if (p.minWidth.isSpecified())
                    rest = std::max(rest, p.minWidth.toPixelSize(percentReference, child->font(), -1.0, -1.0));
                frame.setWidth(int(rest));
            }
            lineX += frame.width() + int(mHorizontalSpacing);
            lineHeight = std::max(lineHeight, frame.height());
        }
        if (!area.measuring())
            setChildFrame(*child, frame);
    }
    if (area.outWidth)
        *area.outWidth += int(totals.left + totals.right);
    if (area.outHeight)
        *area.outHeight += int(totals.top + totals.bottom);
}

void LayoutContainerObject::updateLayoutStack(const Area& area) {
    const Children children = displayChildren();
    std::int64_t width = area.width;
    std::int64_t height = area.height;
    const std::int64_t referenceWidth = area.autoWidth ? 0 : area.width;
    const std::int64_t referenceHeight = area.autoHeight ? 0 : area.height;
    if (area.measuring()) {
        std::int64_t widest = 0;
        std::int64_t tallest = 0;
        for (const Reference::Local<DisplayObject>& child : children) {
            QRect frame = child->frame();
            calculateFrameFromPlacement(area.scale, referenceWidth, referenceHeight, *child, &frame, true, false);
            widest = std::max<std::int64_t>(widest, frame.width());
            tallest = std::max<std::int64_t>(tallest, frame.height());
        }
        if (area.autoWidth)
            width = widest;
        if (area.autoHeight)
            height = tallest;
    }
    for (const Reference::Local<DisplayObject>& child : children) {
        QRect frame = child->frame();
        calculateFrameFromPlacement(area.scale, referenceWidth, referenceHeight, *child, &frame, area.measuring(),
                                    false);
        frame.moveTo(0, 0);
        if (!area.autoWidth)
            frame.setWidth(int(width));
        if (!area.autoHeight)
            frame.setHeight(int(height));
        clampSize(frame);
        area.report(frame);
        frame.translate(int(area.originX), int(area.originY));
        if (!area.measuring())
            setChildFrame(*child, frame);
    }
}

} // namespace jex::objects::ui
