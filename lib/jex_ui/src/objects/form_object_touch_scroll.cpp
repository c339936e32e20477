// Kinetic scrolling of Forms inside Forms: the outermost Form under the finger prepares the
// scroll over its own travel and that of the nested Forms that may scroll, a control under the
// finger that scrolls itself keeps the drag, and the first move chooses the one Form that
// receives every move of the drag.

#include <jex_ui/objects/form_object.h>

#include <jex_ui/widgets/qjex_scroll_area_object.h>

#include <jexrt/runtime/class.h>

#include <QScrollBar>

#include <cmath>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kScrollGestures = 1 | 2; // flick and swipe

} // namespace

bool FormObject::performOnScrollPrepare(const QPointF& start, QPointF* contentPos, QRectF* contentRange,
                                        QSizeF* viewportSize) {
    if (!contentPos)
        return LayoutContainerObject::performOnScrollPrepare(start, nullptr, contentRange, viewportSize);
    mScrollChain.clear();
    mScrollTarget.reset();
    for (LocalReference above = getParent(); above; above = above->getParent()) {
        if (above->cls().inheritsFrom(FormObject::spec()))
            return true;
    }
    if (!mScrollArea)
        return false;
    std::vector<Reference::Weak<FormObject>> chain;
    chain.emplace_back(handleId());
    const QScrollBar* h = mScrollArea->horizontalScrollBar();
    const QScrollBar* v = mScrollArea->verticalScrollBar();
    const bool sh = isScrollBarUsable(h);
    const bool sv = isScrollBarUsable(v);
    QRectF range(sh ? h->minimum() : 0, sv ? v->minimum() : 0, sh ? h->maximum() : 0, sv ? v->maximum() : 0);
    const QPoint onScreen = mScrollArea->mapToGlobal(start.toPoint());
    bool innermostGestureForm = false;
    for (const LocalReference& below : descendantsAt(std::lround(start.x()), std::lround(start.y()))) {
        if (auto* form = dynamic_cast<FormObject*>(below.get())) {
            innermostGestureForm = (form->mUseGesture & kScrollGestures) != 0;
            if (innermostGestureForm || !form->mScrollArea)
                continue;
            const QScrollBar* fh = form->mScrollArea->horizontalScrollBar();
            const QScrollBar* fv = form->mScrollArea->verticalScrollBar();
            if (!isScrollBarUsable(fh) && !isScrollBarUsable(fv))
                continue;
            chain.emplace_back(form->handleId());
            if (isScrollBarUsable(fh)) {
                range.setLeft(range.left() + (fh->minimum() - fh->value()));
                range.setRight(range.right() + (fh->maximum() - fh->value()));
            }
            if (isScrollBarUsable(fv)) {
                range.setTop(range.top() + (fv->minimum() - fv->value()));
                range.setBottom(range.bottom() + (fv->maximum() - fv->value()));
            }
        } else if (auto* display = dynamic_cast<DisplayObject*>(below.get()); display && display->widget()) {
            if (display->performOnScrollPrepare(display->widget()->mapFromGlobal(onScreen), nullptr, nullptr, nullptr))
                return true;
        }
    }
    if (innermostGestureForm)
        return true;
    *contentPos = QPointF(sh ? h->value() : 0, sv ? v->value() : 0);
    if (contentRange)
        *contentRange = range;
    if (viewportSize)
        *viewportSize = QSizeF(mScrollArea->viewport()->size());
    if (range.right() == range.left() && range.top() == range.bottom())
        return false;
    mScrollChain = std::move(chain);
    return true;
}

bool FormObject::performOnScroll(const QPointF& contentPos, const QPointF&, QScrollEvent::ScrollState state) {
    const QScrollBar* h = mScrollArea ? mScrollArea->horizontalScrollBar() : nullptr;
    const QScrollBar* v = mScrollArea ? mScrollArea->verticalScrollBar() : nullptr;
    if (state == QScrollEvent::ScrollStarted)
        setLastScrollPosition(QPointF(isScrollBarUsable(h) ? h->value() : 0, isScrollBarUsable(v) ? v->value() : 0));
    QPointF move = contentPos - lastScrollPosition();
    if (std::abs(move.y()) > std::abs(move.x()) && std::abs(move.x()) < kAxisLockThreshold)
        move.setX(0);
    if (std::abs(move.y()) < std::abs(move.x()) && std::abs(move.y()) < kAxisLockThreshold)
        move.setY(0);
    setLastScrollPosition(contentPos);
    if (state != QScrollEvent::ScrollStarted) {
        performOnScrollDelta(move);
        if (state == QScrollEvent::ScrollFinished) {
            mScrollChain.clear();
            mScrollTarget.reset();
        }
        return true;
    }
    // The first Form, outermost first, that can still move the way the drag began; else the
    // first that had a usable bar along a moving axis.
    mScrollTarget.reset();
    bool first = true;
    for (const Reference::Weak<FormObject>& link : mScrollChain) {
        const Reference::Local<FormObject> form = link.toLocal();
        if (!form || !form->mScrollArea)
            continue;
        bool chosen = false;
        const auto consider = [&](const QScrollBar* bar, double along) {
            if (chosen || !isScrollBarUsable(bar) || along == 0)
                return;
            if ((along > 0 && bar->value() < bar->maximum()) || (along < 0 && bar->minimum() < bar->value())) {
                mScrollTarget.assign(form->handleId());
                chosen = true;
            } else if (first) {
                first = false;
                mScrollTarget.assign(form->handleId());
            }
        };
        consider(form->mScrollArea->horizontalScrollBar(), move.x());
        consider(form->mScrollArea->verticalScrollBar(), move.y());
        if (chosen)
            break;
    }
    mScrollChain.clear();
    performOnScrollDelta(move);
    return true;
}

bool FormObject::performOnScrollDelta(const QPointF& move) {
    const Reference::Local<FormObject> target = mScrollTarget.toLocal();
    if (!target || !target->mScrollArea)
        return false;
    bool usable = false;
    const auto shift = [&](QScrollBar* bar, double along) {
        if (!isScrollBarUsable(bar))
            return;
        usable = true;
        if (const int step = int(along))
            bar->setValue(bar->value() + step);
    };
    shift(target->mScrollArea->horizontalScrollBar(), move.x());
    shift(target->mScrollArea->verticalScrollBar(), move.y());
    return usable;
}

} // namespace jex::objects::ui
