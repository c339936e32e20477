// Scrolling the FlexView: vertically by scroll lines (each group title line a row shows, then
// its data line), horizontally by pixels in steps of 16 over the columns that are not locked.
// The widget's scroll bars carry proportional values; the view keeps the position itself and
// moves the bars under a guard so that their notifications do not come back as scrolls.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/display_object.h>

#include "base/ui_declaration.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kFlexScrollAuto = 0, kFlexScrollStatic = 6;
constexpr int kFlexScrollStep = 16;

// Sets a flag for a scope and gives the outer value back, so nested sets keep it.
class FlexScrollGuard {
public:
    explicit FlexScrollGuard(bool& flag) noexcept : mFlag(flag), mSaved(flag) { flag = true; }
    ~FlexScrollGuard() { mFlag = mSaved; }
    FlexScrollGuard(const FlexScrollGuard&) = delete;
    FlexScrollGuard& operator=(const FlexScrollGuard&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

// A position on top of the view: a scroll line of a mapped row.
struct FlexScrollLine {
    FlexRow* row = nullptr;
    int index = 0;
    int line = 0;
    bool operator==(const FlexScrollLine& o) const noexcept { return row == o.row && line == o.line; }
};

// Whether a row shows scroll line k: a row without group title lines has only line 0; with
// them, line k < slide levels is the title line of level k where a group starts, and the
// last one the data line. Lines a fold hides take no height and do not count.
bool flexScrollLineShown(const FlexGrid& g, const FlexRow* row, int k) {
    if (row->height <= 0)
        return false;
    if (row->groupLines == 0)
        return k == 0;
    if (k < g.slideLevelCount && !row->groupStart(k))
        return false;
    return g.calcSlideOffset(row, k) < row->height;
}

int flexScrollLastLine(const FlexGrid& g, const FlexRow* row) {
    return row->groupLines == 0 ? 0 : g.slideLevelCount;
}

bool flexScrollDown(const FlexGrid& g, FlexScrollLine& p) {
    for (int k = p.line + 1; k <= flexScrollLastLine(g, p.row); ++k)
        if (flexScrollLineShown(g, p.row, k)) {
            p.line = k;
            return true;
        }
    int index = p.index;
    for (FlexRow* r = p.row->next; r; r = r->next) {
        if (!r->has(RowMapped))
            continue;
        ++index;
        for (int k = 0; k <= flexScrollLastLine(g, r); ++k)
            if (flexScrollLineShown(g, r, k)) {
                p = {r, index, k};
                return true;
            }
    }
    return false;
}

bool flexScrollUp(const FlexGrid& g, FlexScrollLine& p) {
    for (int k = p.line - 1; k >= 0; --k)
        if (flexScrollLineShown(g, p.row, k)) {
            p.line = k;
            return true;
        }
    int index = p.index;
    for (FlexRow* r = p.row->prev; r; r = r->prev) {
        if (!r->has(RowMapped))
            continue;
        --index;
        for (int k = flexScrollLastLine(g, r); k >= 0; --k)
            if (flexScrollLineShown(g, r, k)) {
                p = {r, index, k};
                return true;
            }
    }
    return false;
}

} // namespace

int FlexViewObject::barValueOf(int y) const {
    const QScrollBar* bar = mView ? mView->verticalScrollBar() : nullptr;
    // An empty content has no proportion.
    if (!bar || mGrid.totalHeight <= 0)
        return 0;
    const std::int64_t units = std::int64_t(bar->maximum() - bar->minimum() + bar->pageStep() / 0.9);
    return int(double(y) / mGrid.totalHeight * double(units));
}

void FlexViewObject::setScrollInfo() {
    if (!mView)
        return;
    FlexGrid& g = mGrid;
    QScrollBar* vbar = mView->verticalScrollBar();
    QScrollBar* hbar = mView->horizontalScrollBar();
    const QSize most = mView->maximumViewportSize();
    QRect r(QPoint(0, 0), most);
    const int vbarW = vbar->sizeHint().width(), hbarH = hbar->sizeHint().height();
    const double ex = g.scaler.effX(), ey = g.scaler.effY();
    const double titleH = ey * g.titleArea(), h = ey * g.totalHeight;
    const double locked = ex * g.lockedWidth, slide = ex * g.slideWidth;

    bool vNeed = mVScroll == kFlexScrollAuto ? r.height() < titleH + h : mVScroll == kFlexScrollStatic;
    bool vReduced = false;
    if (vNeed && ex >= 1) {
        r.setWidth(r.width() - vbarW);
        vReduced = true;
    }
    bool hNeed = mHScroll == kFlexScrollAuto ? r.width() < slide + locked : mHScroll == kFlexScrollStatic;
    if (hNeed) {
        if (most.height() > hbarH)
            r.setHeight(r.height() - hbarH);
        else
            hNeed = false;
    }
    if (vNeed && !vReduced && hNeed) {
        r.setWidth(r.width() - vbarW);
        vReduced = true;
    }
    if (mVScroll == kFlexScrollAuto && !vNeed && hNeed && r.height() < titleH + h) {
        vNeed = true;
        r.setWidth(r.width() - vbarW);
        vReduced = true;
    }
    if (vNeed && most.width() <= vbarW) {
        vNeed = false;
        if (vReduced)
            r.setWidth(r.width() + vbarW);
    }

    {
        const FlexScrollGuard guard(mVScrolling);
        if (vNeed) {
            mView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (r.height() >= titleH + h || h <= 0) {
                g.setTopRow(g.findMappedRow(0), 0, 0);
            } else {
                vbar->setMaximum(int(titleH + h));
                const double ratio = (r.height() - titleH) / h;
                vbar->setPageStep(std::max(0, int(ratio / (1 - ratio) * 0.9 * (titleH + h))));
                const FlexRow* top = g.topRowRecord();
                const int y = top ? int(ey * (g.topRowLine * g.groupLineHeight + top->top)) : 0;
                const std::int64_t units = std::int64_t(vbar->maximum() - vbar->minimum() + vbar->pageStep() / 0.9);
                const int value = std::clamp(int(double(units) * (y / h)), 0, vbar->maximum());
                if (value != vbar->value())
                    onScrVThumbTrack(value, true, ScrollByLayout);
            }
        } else {
            mView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            vbar->setMaximum(0);
            g.setTopRow(g.findMappedRow(0), 0, 0);
        }
    }
    const FlexScrollGuard guard(mHScrolling);
    if (hNeed) {
        mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (r.width() >= slide + locked || slide <= 0) {
            g.scrollX = 0;
        } else {
            hbar->setPageStep(std::max(0, int((r.width() - locked) * 0.9)));
            const int maximum = int((slide + locked - r.width()) / ex);
            const int position = std::min(maximum, std::max(0, int(ex * g.scrollX)));
            hbar->setMaximum(maximum);
            if (hbar->value() != position || g.scrollX != position)
                setScrollPosH(position, ScrollByLayout);
        }
    } else {
        mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        hbar->setMaximum(0);
        g.scrollX = 0;
    }
}

bool FlexViewObject::setScrollPosH(int x, ScrollEventMode mode) {
    if (!mView)
        return false;
    QScrollBar* bar = mView->horizontalScrollBar();
    x = std::clamp(x, 0, std::max(0, bar->maximum()));
    {
        const FlexScrollGuard guard(mHScrolling);
        bar->setValue(x);
    }
    mGrid.scrollX = x;
    invalidate();
    postScrolledEvent(mode, true);
    return true;
}

bool FlexViewObject::setScrollPosV(FlexRow* row, int mappedIndex, int line, ScrollEventMode mode) {
    if (!mView || !row)
        return false;
    QScrollBar* bar = mView->verticalScrollBar();
    const int value = std::min(std::max(bar->minimum(), barValueOf(mGrid.calcRowOffset(row, line))), bar->maximum());
    {
        const FlexScrollGuard guard(mVScrolling);
        bar->setValue(value);
    }
    if (mappedIndex != mGrid.topRow || line != mGrid.topRowLine) {
        mGrid.setTopRow(row, mappedIndex, line);
        invalidate();
    }
    postScrolledEvent(mode, false);
    return true;
}

bool FlexViewObject::onScrVThumbTrack(int value, bool apply, ScrollEventMode mode) {
    FlexGrid& g = mGrid;
    FlexRow* top = g.topRow >= 0 ? g.topRowRecord() : nullptr;
    if (!top)
        return false;
    const FlexScrollLine start{top, g.topRow, g.topRowLine};
    FlexScrollLine p = start;
    const auto valueAt = [&](const FlexScrollLine& q) { return barValueOf(g.calcRowOffset(q.row, q.line)); };
    if (value == 0) {
        // The bar's start is the first line, whatever the rounding of the lines below it.
        while (flexScrollUp(g, p)) {
        }
    } else if (value != barValueOf(top->top)) {
        if (valueAt(p) > value) {
            for (FlexScrollLine q = p; valueAt(p) > value && flexScrollUp(g, q) && valueAt(q) >= value;)
                p = q;
        } else {
            for (FlexScrollLine q = p; valueAt(p) < value && flexScrollDown(g, q);)
                p = q;
        }
    }
    if (apply)
        return setScrollPosV(p.row, p.index, p.line, mode);
    if (p == start)
        return false;
    g.setTopRow(p.row, p.index, p.line);
    invalidate();
    postScrolledEvent(mode, false);
    return true;
}

bool FlexViewObject::onScrLineDown(ScrollEventMode mode) {
    FlexRow* top = mGrid.topRow >= 0 ? mGrid.topRowRecord() : nullptr;
    if (!top)
        return false;
    FlexScrollLine p{top, mGrid.topRow, mGrid.topRowLine};
    return flexScrollDown(mGrid, p) && setScrollPosV(p.row, p.index, p.line, mode);
}

bool FlexViewObject::onScrLineUp(ScrollEventMode mode) {
    FlexRow* top = mGrid.topRow >= 0 ? mGrid.topRowRecord() : nullptr;
    if (!top)
        return false;
    FlexScrollLine p{top, mGrid.topRow, mGrid.topRowLine};
    return flexScrollUp(mGrid, p) && setScrollPosV(p.row, p.index, p.line, mode);
}

bool FlexViewObject::onScrPageDown() {
    FlexRow* top = mGrid.topRow >= 0 ? mGrid.topRowRecord() : nullptr;
    const QScrollBar* bar = mView ? mView->verticalScrollBar() : nullptr;
    if (!top || !bar)
        return false;
    const int p = bar->sliderPosition();
    const int target = std::clamp(p, 0, bar->maximum());
    if (std::max(0, p - bar->pageStep()) >= target)
        return false;
    const FlexScrollLine start{top, mGrid.topRow, mGrid.topRowLine};
    FlexScrollLine q = start;
    const auto valueAt = [&](const FlexScrollLine& l) { return barValueOf(mGrid.calcRowOffset(l.row, l.line)); };
    while (valueAt(q) < target && flexScrollDown(mGrid, q)) {
    }
    return !(q == start) && setScrollPosV(q.row, q.index, q.line, ScrollByCommand);
}

bool FlexViewObject::onScrPageUp() {
    FlexRow* top = mGrid.topRow >= 0 ? mGrid.topRowRecord() : nullptr;
    const QScrollBar* bar = mView ? mView->verticalScrollBar() : nullptr;
    if (!top || !bar)
        return false;
    const int p = bar->sliderPosition();
    const int target = std::min(std::max(p, 0), bar->maximum() - bar->pageStep());
    const int previous = std::min(p + bar->pageStep(), bar->maximum());
    if (target >= previous && !(previous == 0 && mGrid.topRow != 0))
        return false;
    const FlexScrollLine start{top, mGrid.topRow, mGrid.topRowLine};
    FlexScrollLine q = start;
    const auto valueAt = [&](const FlexScrollLine& l) { return barValueOf(mGrid.calcRowOffset(l.row, l.line)); };
    while ((valueAt(q) > target || (valueAt(q) == 0 && q.index != 0)) && flexScrollUp(mGrid, q)) {
    }
    return !(q == start) && setScrollPosV(q.row, q.index, q.line, ScrollByCommand);
}

// --- horizontal ---

namespace {

// The client width in unscaled pixels.
int flexClientWidth(const QFlexViewWidget* view, const FlexScaler& scaler) {
    return view ? int(view->clientRect().width() / scaler.effX()) : 0;
}

} // namespace

bool FlexViewObject::onScrLineLeft(ScrollEventMode mode) {
    const int x = std::max(0, mGrid.scrollX - kFlexScrollStep);
    return x != mGrid.scrollX && setScrollPosH(x, mode);
}

bool FlexViewObject::onScrLineRight(ScrollEventMode mode) {
    const FlexGrid& g = mGrid;
    if (!mView || g.slideWidth - g.scrollX < flexClientWidth(mView, g.scaler) - g.lockedWidth)
        return false;
    const int before = g.scrollX;
    const int x = std::max(0, std::min(g.scrollX + kFlexScrollStep, mView->horizontalScrollBar()->maximum()));
    setScrollPosH(x, mode);
    return g.scrollX != before;
}

namespace {

// One horizontal page: the visible scrolling width in whole steps, at least one step.
int flexScrollPage(int visible) {
    return visible < kFlexScrollStep + 1 ? kFlexScrollStep : visible / kFlexScrollStep * kFlexScrollStep;
}

} // namespace

bool FlexViewObject::onScrPageLeft() {
    const int before = mGrid.scrollX;
    const int page = flexScrollPage(flexClientWidth(mView, mGrid.scaler) - mGrid.lockedWidth);
    const int x = std::max(0, before - page);
    if (x == before)
        return false;
    setScrollPosH(x, ScrollByCommand);
    return mGrid.scrollX != before;
}

bool FlexViewObject::onScrPageRight() {
    const int before = mGrid.scrollX;
    const int visible = flexClientWidth(mView, mGrid.scaler) - mGrid.lockedWidth;
    if (mGrid.slideWidth - before < visible)
        return false;
    setScrollPosH(before + flexScrollPage(visible), ScrollByCommand);
    return mGrid.scrollX != before;
}

bool FlexViewObject::onScrLeft() {
    bool moved = false;
    while (onScrPageLeft())
        moved = true;
    return moved;
}

bool FlexViewObject::onScrRight() {
    bool moved = false;
    while (onScrPageRight())
        moved = true;
    return moved;
}

void FlexViewObject::scrollHorzIn() {
    FlexGrid& g = mGrid;
    if (!mView)
        return;
    if (g.focusCol < 0 || g.focusCol >= std::int64_t(g.dataColumns.size())) {
        setScrollPosH(0, ScrollByCommand);
        return;
    }
    const QRect client = mView->clientRect();
    QRect band(0, 0, int(client.width() / g.scaler.effX()), int(client.height() / g.scaler.effY()));
    band.setLeft(g.lockedWidth);
    QRect c;
    g.calcColRect(int(g.focusCol), c);
    if (c.right() > band.right()) {
        setScrollPosH(g.scrollX + (c.right() - band.right()) / kFlexScrollStep * kFlexScrollStep, ScrollByCommand);
        for (g.calcColRect(int(g.focusCol), c); c.right() > band.right() && onScrLineRight(ScrollByCommand);)
            g.calcColRect(int(g.focusCol), c);
    }
    if (c.left() < band.left()) {
        setScrollPosH(g.scrollX - (band.left() - c.left()) / kFlexScrollStep * kFlexScrollStep, ScrollByCommand);
        for (g.calcColRect(int(g.focusCol), c); c.left() < band.left() && onScrLineLeft(ScrollByCommand);)
            g.calcColRect(int(g.focusCol), c);
    }
}

// --- the widget's bars, contents and wheel ---

void FlexViewObject::performOnVScrollAction(int action) {
    if (!mView)
        return;
    QScrollBar* bar = mView->verticalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: onScrLineDown(ScrollByCommand); break;
    case QAbstractSlider::SliderSingleStepSub: onScrLineUp(ScrollByCommand); break;
    case QAbstractSlider::SliderPageStepAdd: onScrPageDown(); break;
    case QAbstractSlider::SliderPageStepSub: onScrPageUp(); break;
    case QAbstractSlider::SliderToMinimum: onScrVThumbTrack(0, true, ScrollByCommand); break;
    case QAbstractSlider::SliderToMaximum: onScrVThumbTrack(bar->maximum(), true, ScrollByCommand); break;
    case QAbstractSlider::SliderMove: onScrVThumbTrack(bar->sliderPosition(), true, ScrollByThumb); break;
    default: break;
    }
    // The bar shows the line the view took, not the step the bar computed.
    const FlexScrollGuard guard(mVScrolling);
    bar->setSliderPosition(bar->value());
}

void FlexViewObject::performOnHScrollAction(int action) {
    if (!mView)
        return;
    QScrollBar* bar = mView->horizontalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: onScrLineRight(ScrollByCommand); break;
    case QAbstractSlider::SliderSingleStepSub: onScrLineLeft(ScrollByCommand); break;
    case QAbstractSlider::SliderPageStepAdd: onScrPageRight(); break;
    case QAbstractSlider::SliderPageStepSub: onScrPageLeft(); break;
    case QAbstractSlider::SliderToMinimum: onScrLeft(); break;
    case QAbstractSlider::SliderToMaximum: onScrRight(); break;
    case QAbstractSlider::SliderMove: setScrollPosH(bar->sliderPosition(), ScrollByThumb); break;
    default: break;
    }
    const FlexScrollGuard guard(mHScrolling);
    bar->setSliderPosition(bar->value());
}

void FlexViewObject::scrolledBy(int dx, int dy) {
    if (!mView)
        return;
    if (dx != 0 && !mHScrolling)
        setScrollPosH(mView->horizontalScrollBar()->sliderPosition(), ScrollByThumb);
    if (dy != 0 && !mVScrolling)
        onScrVThumbTrack(mView->verticalScrollBar()->sliderPosition(), true, ScrollByThumb);
}

void FlexViewObject::mouseWheeled(QWheelEvent* event) {
    if (performOnMouseWheel(event->position().toPoint(), event->modifiers(), event->buttons(), event->angleDelta().y()))
        event->accept();
}

bool FlexViewObject::performOnMouseWheel(const QPoint&, Qt::KeyboardModifiers, Qt::MouseButtons, int delta) {
    for (int i = 0; i < 3 && delta != 0; ++i)
        delta < 0 ? onScrLineDown(ScrollByWheel) : onScrLineUp(ScrollByWheel);
    return true;
}

void FlexViewObject::postScrolledEvent(ScrollEventMode, bool horizontal) {
    IJEXObject::EventArguments arguments;
    arguments.emplace(sym(u"horizontal"), Variant(Primitive::Boolean(horizontal)));
    arguments.emplace(sym(u"row"), Variant(Primitive::Integer(mGrid.topRow)));
    arguments.emplace(sym(u"xpos"), Variant(Primitive::Integer(mGrid.scrollX)));
    IJEXObject::sendEvent(LocalReference(self()), sym(u"Scrolled"), std::move(arguments), nullptr);
}

void FlexViewObject::presetScroll() {
    if (mPresetTopRow >= 0) {
        if (FlexRow* row = mGrid.findMappedRow(int(mPresetTopRow)))
            setScrollPosV(row, int(mPresetTopRow), 0, ScrollByCommand);
    }
    mPresetTopRow = -1;
    if (mPresetScrollX >= 0)
        setScrollPosH(int(std::min<std::int64_t>(mPresetScrollX, INT32_MAX)), ScrollByCommand);
    mPresetScrollX = -1;
}

// --- script methods ---

Variant FlexViewObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const std::int64_t position = args.at(0).toInteger();
    if (position < 0)
        throw exceptions::Core::General_InvalidValue();
    const std::int64_t direction = scrollDirection(args, 1);
    if (direction == constants::SCROLL_HORIZONTAL) {
        if (!mSynced) {
            mPresetScrollX = position;
            regRelayout();
        } else {
            setScrollPosH(int(std::min<std::int64_t>(position, INT32_MAX)), ScrollByCommand);
        }
        return Variant();
    }
    if (position > std::int64_t(mGrid.rowCount) - 1)
        throw exceptions::Core::General_InvalidValue();
    if (!mSynced) {
        mPresetTopRow = position;
        regRelayout();
        return Variant();
    }
    FlexRow* row = mGrid.findMappedRow(int(position));
    if (!row)
        throw exceptions::UI::FlexView::General_RowNotFound();
    setScrollPosV(row, int(position), 0, ScrollByCommand);
    return Variant();
}

Variant FlexViewObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    return Variant(Primitive::Integer(scrollDirection(args, 0) == constants::SCROLL_VERTICAL ? mGrid.topRow : mGrid.scrollX));
}

} // namespace jex::objects::ui
