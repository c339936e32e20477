#include <jex_ui/widgets/child_stacking.h>

#include <QtCore/private/qobject_p.h>
#include <QtWidgets/private/qwidget_p.h>

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace jex::objects::ui {

namespace {

// QWidget::create() is protected; Qt's raise() and stackUnder() call it for a new child of a
// created parent.
struct Creating : QWidget {
    static void make(QWidget& widget) { (widget.*(&Creating::create))(0, true, true); }
};

} // namespace

// Qt creates a new child of a created parent when it is moved, at once, and then goes on as
// after a move; a widget that stays where it was is otherwise left alone.
bool ChildStacking::madeByMove(const QWidget& widget) const {
    return !widget.testAttribute(Qt::WA_WState_Created) && mParent->testAttribute(Qt::WA_WState_Created);
}

bool ChildStacking::takes(const QWidget* widget) const {
    if (!mBatched || widget->isWindow() || !widget->parentWidget() || widget->internalWinId() ||
        widget->testAttribute(Qt::WA_NativeWindow))
        return false;
    const QWidgetPrivate* d = QWidgetPrivate::get(const_cast<QWidget*>(widget));
    return !(d->extra && d->extra->hasWindowContainer);
}

bool ChildStacking::LeaveWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildRemoved && watched == owner.mParent)
        owner.forget(static_cast<QChildEvent*>(event)->child());
    return false;
}

void ChildStacking::forget(const QObject* child) {
    const auto found = std::lower_bound(mIndex.begin(), mIndex.end(), std::make_pair(child, std::size_t(0)));
    if (found == mIndex.end() || found->first != child)
        return;
    unlink(found->second);
    mChildren[found->second] = nullptr;
    --mKept;
    mIndex.erase(found);
}

void ChildStacking::begin(QWidget* parent) {
    mParent = parent;
    parent->installEventFilter(&mWatch);
    const QObjectList& children = parent->children();
    mChildren.assign(children.begin(), children.end());
    const std::size_t n = mChildren.size();
    mIndex.clear();
    mIndex.reserve(n);
    mPrev.resize(n);
    mNext.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        mIndex.emplace_back(mChildren[i], i);
        mPrev[i] = i == 0 ? kNone : i - 1;
        mNext[i] = i + 1 == n ? kNone : i + 1;
    }
    std::sort(mIndex.begin(), mIndex.end());
    mKept = n;
    mFirst = n == 0 ? kNone : 0;
    mLast = n == 0 ? kNone : n - 1;
}

std::size_t ChildStacking::indexOf(const QObject* child) const {
    const auto found = std::lower_bound(mIndex.begin(), mIndex.end(), std::make_pair(child, std::size_t(0)));
    return found != mIndex.end() && found->first == child ? found->second : kNone;
}

void ChildStacking::unlink(std::size_t at) {
    (mPrev[at] == kNone ? mFirst : mNext[mPrev[at]]) = mNext[at];
    (mNext[at] == kNone ? mLast : mPrev[mNext[at]]) = mPrev[at];
}

void ChildStacking::linkBefore(std::size_t at, std::size_t before) {
    mNext[at] = before;
    mPrev[at] = before == kNone ? mLast : mPrev[before];
    (mPrev[at] == kNone ? mFirst : mNext[mPrev[at]]) = at;
    (before == kNone ? mLast : mPrev[before]) = at;
}

void ChildStacking::raise(QWidget* widget) {
    if (!takes(widget)) {
        apply();
        widget->raise();
        return;
    }
    const std::size_t at = indexIn(widget->parentWidget(), widget);
    if (mKept < 2)
        return;
    const bool moved = at != mLast;
    if (moved) {
        unlink(at);
        linkBefore(at, kNone);
    }
    record(widget, nullptr, moved);
}

void ChildStacking::stackUnder(QWidget* widget, QWidget* above) {
    if (!above || widget == above || widget->parentWidget() != above->parentWidget())
        return;
    if (!takes(widget)) {
        apply();
        widget->stackUnder(above);
        return;
    }
    const std::size_t at = indexIn(widget->parentWidget(), widget);
    const std::size_t over = indexOf(above);
    const bool moved = mNext[at] != over;
    if (moved) {
        unlink(at);
        linkBefore(at, over);
    }
    record(widget, above, moved);
}

std::size_t ChildStacking::indexIn(QWidget* parent, const QWidget* widget) {
    if (parent != mParent || std::size_t(parent->children().size()) != mKept) {
        apply();
        begin(parent);
    }
    return indexOf(widget);
}

void ChildStacking::record(QWidget* widget, QWidget* above, bool moved) {
    const bool made = madeByMove(*widget);
    if (made)
        Creating::make(*widget);
    if (moved || made)
        mMoves.push_back(Move{widget, above, above == nullptr});
}

void ChildStacking::apply() {
    std::vector<Move> moves;
    moves.swap(mMoves);
    QWidget* parent = mParent;
    mParent = nullptr;
    if (!parent)
        return;
    parent->removeEventFilter(&mWatch);
    // Children that joined since the copy was made stay after its ones, in their order, where
    // Qt appended them; those that left are no longer in the copy.
    QObjectList& children = QObjectPrivate::get(parent)->children;
    std::vector<QObject*> joined;
    for (QObject* child : children)
        if (indexOf(child) == kNone)
            joined.push_back(child);
    if (mKept + joined.size() != std::size_t(children.size())) {
        // A child left unseen (the list is not the copy's and the joined ones): the moves go
        // through Qt, in their order.
        for (const Move& move : moves) {
            if (move.widget && move.raise)
                move.widget->raise();
            else if (move.widget)
                move.widget->stackUnder(move.above);
        }
        return;
    }
    int i = 0;
    for (std::size_t at = mFirst; at != kNone; at = mNext[at])
        children[i++] = mChildren[at];
    for (QObject* child : joined)
        children[i++] = child;
    // What each Qt call would have done after its move: repaint, restack a native window and
    // announce the change.
    for (const Move& move : moves) {
        QWidget* widget = move.widget;
        if (!widget)
            continue;
        QWidgetPrivate* d = QWidgetPrivate::get(widget);
        if (move.raise) {
            widget->update();
            if (widget->testAttribute(Qt::WA_WState_Created))
                d->raise_sys();
        } else if (widget->testAttribute(Qt::WA_WState_Created)) {
            d->stackUnder_sys(move.above);
        }
        QEvent event(QEvent::ZOrderChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace jex::objects::ui
