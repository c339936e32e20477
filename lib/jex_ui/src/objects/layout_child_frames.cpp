// The layout pass's measuring and child frames: the area a layout container lays out, the
// frame of a child from its placement (measuring containers whose size follows their
// content), the dispatch to the arrangements and the hand-over of computed frames.
//
// Display objects keep no border or margin yet, so only the padding narrows an area and only
// the padding widens a measured content size.

#include <jex_ui/objects/layout_container_object.h>

#include <jex_ui/widgets/scalable_layout.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace jex::objects::ui {

void LayoutContainerObject::Area::report(const QRect& frame) const {
    if (outWidth && frame.right() + 1 > *outWidth)
        *outWidth = frame.right() + 1;
    if (outHeight && frame.bottom() + 1 > *outHeight)
        *outHeight = frame.bottom() + 1;
}

LayoutContainerObject::Children LayoutContainerObject::displayChildren() const {
    Children children;
    forEachDisplayChild([&](DisplayObject& child) { children.emplace_back(child.handleId()); });
    return children;
}

void LayoutContainerObject::getLayoutSize(ScaleFactor* scale, std::int64_t* width, std::int64_t* height) const {
    const QJEXScalableLayout* layout = containerLayout();
    *scale = layout ? totalGeometryScale() : ScaleFactor();
    if (parentLayoutContainer()) {
        *width = std::int64_t(frame().width()) - padding().left() - padding().right();
        *height = std::int64_t(frame().height()) - padding().top() - padding().bottom();
    } else if (const QWidget* own = widget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(own);
        const QSize size = area ? area->viewport()->size() : own->size();
        double w = size.width() / scale->horizontal;
        double h = size.height() / scale->vertical;
        if (area) {
            if (const QScrollBar* bar = area->horizontalScrollBar(); bar && bar->isVisible())
                h += bar->height() / scale->vertical;
            if (const QScrollBar* bar = area->verticalScrollBar(); bar && bar->isVisible())
                w += bar->width() / scale->horizontal;
        }
        *width = std::int64_t(w);
        *height = std::int64_t(h);
    } else {
        *width = *height = 0;
    }
    *width = std::max<std::int64_t>(*width, 0);
    *height = std::max<std::int64_t>(*height, 0);
}

void LayoutContainerObject::getUpdateWidthHeight(const DisplayObject& child, bool* autoWidth, bool* autoHeight) const {
    const auto* parent = child.parentLayoutContainer();
    const bool follows = parent && parent->childLayout() != CHILD_STACK;
    if (autoWidth)
        *autoWidth = follows && child.placement().width.isAuto();
    if (autoHeight)
        *autoHeight = follows && child.placement().height.isAuto();
}

void LayoutContainerObject::updateLayoutMain(const ScaleFactor& scale, std::int64_t width, std::int64_t height,
                                             bool autoWidth, bool autoHeight, int* outWidth, int* outHeight) {
    const bool measuring = autoWidth || autoHeight;
    const bool cached = measuring && outWidth && outHeight;
    const auto key = std::make_tuple(width, height, autoWidth, autoHeight);
    if (cached) {
        if (const auto hit = mMeasureCache.find(key); hit != mMeasureCache.end()) {
            *outWidth = hit->second.first;
            *outHeight = hit->second.second;
            return;
        }
    }
    if (outWidth)
        *outWidth = 0;
    if (outHeight)
        *outHeight = 0;
    const Area area{scale,      width,     height,   padding().left(), padding().top(), autoWidth,
                    autoHeight, outWidth, outHeight};
    switch (mChildLayout) {
    case CHILD_STD:
        updateLayoutStd(area);
        break;
    case CHILD_HORIZONTAL:
        updateLayoutLinear(area, false);
        break;
    case CHILD_VERTICAL:
        updateLayoutLinear(area, true);
        break;
    case CHILD_STACK:
        updateLayoutStack(area);
        break;
    case CHILD_FLOW:
        updateLayoutFlow(area);
        break;
    case CHILD_GRID:
        updateLayoutGrid(area);
        break;
    case CHILD_GRIDROW:
        updateLayoutGridRow();
        break;
    default:
        break;
    }
    if (cached)
        mMeasureCache[key] = {*outWidth, *outHeight};
}

namespace {

// A placement length against a reference, without bounds.
double converted(const PlacementValueWithUnit& value, double reference, const QFont& font) {
    return value.toPixelSize(reference, font, -1.0, -1.0);
}

// One axis of a frame and of a placement: the width with left, right and horizontal centre,
// or the height with top, bottom and vertical centre.
struct AxisRules {
    const PlacementValueWithUnit& size;
    const PlacementValueWithUnit& minimum;
    const PlacementValueWithUnit& maximum;
    const PlacementValueWithUnit& nearEdge;
    const PlacementValueWithUnit& farEdge;
    const PlacementValueWithUnit& center;
};

// The size of the axis from the placement, unless it was measured.
std::int64_t placedSize(const AxisRules& rules, std::int64_t current, double reference, bool measure,
                        bool resolveLater, const QFont& font,
                        double (PlacementInfo::*pixelSize)(double, const QFont&, bool) const,
                        const PlacementInfo& placement) {
    if ((measure || resolveLater) && rules.size.isPercent())
        return rules.minimum.isSpecified() ? std::int64_t(converted(rules.minimum, reference, font)) : 0;
    if ((rules.size.isUnspecified() && rules.minimum.isUnspecified() && rules.maximum.isUnspecified()) ||
        rules.size.isAuto())
        return current;
    return std::int64_t((placement.*pixelSize)(reference, font, true));
}

// The near edge and size of the axis from the anchors: both edges stretch the element between
// them within its bounds, about the span's middle; one edge or the centre moves it.
void placeOnAxis(const AxisRules& rules, std::int64_t& start, std::int64_t& size, std::int64_t extent,
                 double reference, const QFont& font) {
    if (rules.nearEdge.isSpecified() && rules.farEdge.isSpecified()) {
        const double l = converted(rules.nearEdge, reference, font);
        const double r = double(extent - 1) - converted(rules.farEdge, reference, font);
        const double span = r - l;
        std::int64_t excess = 0;
        if (rules.maximum.isSpecified() && span > converted(rules.maximum, reference, font))
            excess = std::int64_t(span - converted(rules.maximum, reference, font));
        else if (rules.minimum.isSpecified() && converted(rules.minimum, reference, font) > span)
            excess = std::int64_t(span - converted(rules.minimum, reference, font));
        const std::int64_t half = excess / 2;
        start = std::int64_t(l + double(half));
        size = std::int64_t(r - double(excess - half)) - start + 1;
    } else if (rules.nearEdge.isSpecified()) {
        start = std::int64_t(converted(rules.nearEdge, reference, font));
    } else if (rules.farEdge.isSpecified()) {
        start = std::int64_t(double(extent - 1) - converted(rules.farEdge, reference, font)) - size + 1;
    } else if (rules.center.isSpecified()) {
        start = std::int64_t(converted(rules.center, reference, font) + double((extent - size) / 2));
    }
}

} // namespace

void LayoutContainerObject::calculateFrameFromPlacement(const ScaleFactor&, std::int64_t width, std::int64_t height,
                                                        DisplayObject& child, QRect* frame, bool resolveLater,
                                                        bool position) const {
    auto* container = dynamic_cast<LayoutContainerObject*>(&child);
    if (mChildLayout == CHILD_GRID && container && container->childLayout() == CHILD_GRIDROW)
        return;
    bool autoWidth = false;
    bool autoHeight = false;
    getUpdateWidthHeight(child, &autoWidth, &autoHeight);
    const PlacementInfo& placement = child.placement();
    const QFont& font = child.font();
    const bool measureWidth = autoWidth || (resolveLater && placement.width.isPercent());
    const bool measureHeight = autoHeight || (resolveLater && placement.height.isPercent());
    std::int64_t x = frame->x();
    std::int64_t y = frame->y();
    std::int64_t w = frame->width();
    std::int64_t h = frame->height();
    bool widthDone = false;
    bool heightDone = false;
    // A container whose size follows its content runs its own arrangement to measure it,
    // with its requests forced for the measurement and restored afterwards.
    if ((measureWidth || measureHeight) && container) {
        const ScaleFactor childScale = container->containerLayout() ? container->totalGeometryScale() : ScaleFactor();
        const std::uint8_t saved = container->mRequests;
        container->mRequests |= LayoutPending | FullRelayout | ParentUpdate;
        int contentWidth = 0;
        int contentHeight = 0;
        container->updateLayoutMain(childScale, width, height, measureWidth, measureHeight, &contentWidth,
                                    &contentHeight);
        constexpr std::uint8_t kForced = LayoutPending | FullRelayout | ParentUpdate;
        container->mRequests = std::uint8_t((container->mRequests & ~kForced) | (saved & kForced));
        if (measureWidth) {
            w = contentWidth + container->padding().left() + container->padding().right();
            widthDone = true;
        }
        if (measureHeight) {
            h = contentHeight + container->padding().top() + container->padding().bottom();
            heightDone = true;
        }
    }
    const double referenceWidth = measureWidth ? 0 : double(width);
    const double referenceHeight = measureHeight ? 0 : double(height);
    const AxisRules horizontal{placement.width,    placement.minWidth, placement.maxWidth,
                               placement.left,     placement.right,    placement.horizontalCenter};
    const AxisRules vertical{placement.height, placement.minHeight, placement.maxHeight,
                             placement.top,    placement.bottom,    placement.verticalCenter};
    if (!widthDone)
        w = placedSize(horizontal, w, referenceWidth, measureWidth, resolveLater, font, &PlacementInfo::pixelWidth,
                       placement);
    if (position)
        placeOnAxis(horizontal, x, w, width, referenceWidth, font);
    if (!heightDone)
        h = placedSize(vertical, h, referenceHeight, measureHeight, resolveLater, font, &PlacementInfo::pixelHeight,
                       placement);
    if (position)
        placeOnAxis(vertical, y, h, height, referenceHeight, font);
    *frame = QRect(int(x), int(y), int(std::max<std::int64_t>(w, 0)), int(std::max<std::int64_t>(h, 0)));
}

void LayoutContainerObject::setChildFrame(DisplayObject& child, const QRect& frame) {
    if (!child.widget())
        return;
    const bool changed = child.frame() != frame;
    if (changed)
        child.setFrameDirect(frame);
    else if (mChangedChildren.count(child.widget()) == 0)
        return;
    if (QJEXScalableLayout* layout = containerLayout()) {
        layout->setScale(totalGeometryScale());
        layout->doLayout(child.widget());
    }
    // A nested container is laid out within the same pass as its parent.
    if (auto* container = dynamic_cast<LayoutContainerObject*>(&child); container && changed)
        container->updateLayout();
}

} // namespace jex::objects::ui
