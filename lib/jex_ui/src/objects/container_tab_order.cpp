// The order of a container's children: one sorted list that stacks their widgets (the
// first on top) and, in a top-level container, chains the focusable widgets inside it
// between two markers so that Tab and Shift+Tab cycle inside the container.

#include <jex_ui/objects/container_object.h>

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/widgets/child_stacking.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

namespace jex::objects::ui {

namespace {

// Takes part in the focus chain only to hand the focus on.
class FocusMarker final : public QWidget {
public:
    FocusMarker(QWidget* parent, std::function<void(Qt::FocusReason)> focused)
        : QWidget(parent), mFocused(std::move(focused)) {
        setFocusPolicy(Qt::TabFocus);
        setGeometry(0, 0, 0, 0);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        show();
    }

protected:
    void focusInEvent(QFocusEvent* event) override { mFocused(event->reason()); }

private:
    std::function<void(Qt::FocusReason)> mFocused;
};

void assertTopLevel(const ContainerObject& container) {
    if (!flagged(container.cls().spec().features() & ClassFeature::TopLevelWidget))
        Log::f(LogType::ClsLib, u"flagged(cls().spec().features() & ClassFeature::TopLevelWidget)");
}

} // namespace

bool ContainerObject::isTabCandidate(const QWidget* widget) {
    return widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

void ContainerObject::requestRecalcTabOrder(Handle::Id child) {
    mRecalcTabOrderIds.insert(child);
    regSync();
}

void ContainerObject::removeFromTabOrder(Handle::Id child) {
    mRecalcTabOrderIds.erase(child);
    TabOrderFactor key;
    key.handleId = child;
    const auto kept = std::remove(mTabOrder.begin(), mTabOrder.end(), key);
    if (kept == mTabOrder.end())
        return;
    mTabOrder.erase(kept, mTabOrder.end());
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

void ContainerObject::clearTabOrder() {
    mRecalcTabOrderIds.clear();
    if (mTabOrder.empty())
        return;
    mTabOrder.clear();
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

void ContainerObject::requestRebuildTabOrder() {
    assertTopLevel(*this);
    mRebuildTabOrderRequested = true;
    regSync();
}

void ContainerObject::onSyncing(bool& heavy) {
    DisplayObject::onSyncing(heavy);
    if (!mRecalcTabOrderIds.empty() && !rebuildZOrder())
        return;
    if (mRebuildTabOrderRequested) {
        mRebuildTabOrderRequested = false;
        rebuildTabOrder();
    }
}

bool ContainerObject::rebuildZOrder() {
    std::vector<TabOrderFactor> changed;
    for (const Handle::Id& id : mRecalcTabOrderIds) {
        const Reference::Local<DisplayObject> child(id);
        if (!child || flagged(child->cls().features() & ClassFeature::TopLevelWidget))
            continue;
        if (child->isBeforeFirstSync()) {
            regSync();
            child->regSync();
            return false;
        }
        changed.push_back(child->tabOrderFactor());
    }
    mRecalcTabOrderIds.clear();
    if (changed.empty())
        return true;
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
    std::sort(changed.begin(), changed.end());
    // New children have no entry yet: only the others' old entries are looked for.
    std::unordered_set<std::uint64_t> listed;
    listed.reserve(mTabOrder.size());
    for (const TabOrderFactor& entry : mTabOrder)
        listed.insert(entry.handleId.id());
    ChildStacking stacking(changed.size() > 1);
    for (TabOrderFactor& key : changed) {
        if (listed.count(key.handleId.id()))
            mTabOrder.erase(std::remove(mTabOrder.begin(), mTabOrder.end(), key), mTabOrder.end());
        auto place = mTabOrder.end();
        while (place != mTabOrder.begin() && !(*std::prev(place) < key))
            --place;
        if (key.widget) {
            if (place == mTabOrder.begin() || !std::prev(place)->widget)
                stacking.raise(key.widget);
            else
                stacking.stackUnder(key.widget, std::prev(place)->widget);
        }
        mTabOrder.insert(place, std::move(key));
    }
    return true;
}

// Depth first: an inner container stands for the focusable objects inside it, and one that
// is hidden or inactive drops all of them.
void ContainerObject::appendFocusChain(std::vector<QPointer<QWidget>>& chain) const {
    for (const TabOrderFactor& entry : mTabOrder) {
        const Reference::Local<DisplayObject> child(entry.handleId);
        if (!child || !child->isSolidNode() || !child->tabStoppable())
            continue;
        if (dynamic_cast<FocusObject*>(child.get()))
            chain.push_back(entry.widget);
        else if (auto* inner = dynamic_cast<ContainerObject*>(child.get()))
            inner->appendFocusChain(chain);
    }
}

void ContainerObject::rebuildTabOrder() {
    assertTopLevel(*this);
    QWidget* own = containerWidget();
    if (!own)
        return;
    if (!mDummyTabBeginWidget || !mDummyTabEndWidget) {
        const Handle::Id id = handleId();
        const auto focused = [id](Qt::FocusReason reason) {
            if (const Reference::Local<ContainerObject> container(id); container)
                container->focusInMarker(reason);
        };
        delete mDummyTabBeginWidget.data();
        delete mDummyTabEndWidget.data();
        mDummyTabBeginWidget = new FocusMarker(own, focused);
        mDummyTabEndWidget = new FocusMarker(own, focused);
    }
    std::vector<QPointer<QWidget>> chain{mDummyTabBeginWidget};
    appendFocusChain(chain);
    chain.push_back(mDummyTabEndWidget);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (chain[i - 1] && chain[i])
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    if (context().isIdeDesignMode())
        return;
    QPointer<QWidget> target;
    if (!mInitialFocusSet) {
        mInitialFocusSet = true;
        if (const Reference::Local<DisplayObject> initial(mInitialFocusObject); initial && initial->widget()) {
            target = initial->widget();
            target->setFocus();
        }
    }
    if (!mIgnoreSetFocus) {
        const QWidget* focused = own->focusWidget();
        if (!focused || focused == mDummyTabBeginWidget || focused == mDummyTabEndWidget)
            target = chain.size() > 2 ? chain[1] : QPointer<QWidget>();
    }
    if (target) {
        const QPointer<QWidget> container = own;
        QTimer::singleShot(0, own, [target, container] {
            if (target && container && container->focusWidget() != target)
                target->setFocus();
        });
    }
}

QWidget* ContainerObject::firstTabOrder() const {
    for (const TabOrderFactor& entry : mTabOrder) {
        const Reference::Local<DisplayObject> child(entry.handleId);
        if (child && child->isSolidNode() && child->tabStoppable() && dynamic_cast<FocusObject*>(child.get()))
            return entry.widget.data();
    }
    return nullptr;
}

void ContainerObject::focusInMarker(Qt::FocusReason reason) {
    if (context().isIdeDesignMode())
        return;
    if (reason == Qt::BacktabFocusReason) {
        for (QWidget* w = mDummyTabEndWidget ? mDummyTabEndWidget->previousInFocusChain() : nullptr;
             w && w != mDummyTabBeginWidget && w != mDummyTabEndWidget; w = w->previousInFocusChain()) {
            if (isTabCandidate(w)) {
                w->setFocus(Qt::BacktabFocusReason);
                return;
            }
        }
        return;
    }
    for (QWidget* w = mDummyTabBeginWidget ? mDummyTabBeginWidget->nextInFocusChain() : nullptr;
         w && w != mDummyTabEndWidget && w != mDummyTabBeginWidget; w = w->nextInFocusChain()) {
        if (isTabCandidate(w)) {
            w->setFocus(reason);
            return;
        }
    }
}

} // namespace jex::objects::ui
