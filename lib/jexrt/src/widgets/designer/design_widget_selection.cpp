// Selecting trackers: single and all, forward and backward in stacking order, by object and by
// path name; the selection's path names, rectangle and objects; its report to the document.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/primitive.h>

#include <QGraphicsScene>
#include <QRegularExpression>

#include <algorithm>

namespace jex {

using designer::asTracker;
using designer::roundEdge;

namespace {

// A rule value as a script value: yes/no, integer or text; void for anything else.
Primitive rulePrimitive(const std::any& value) {
    if (const auto* b = std::any_cast<bool>(&value))
        return Primitive::Boolean(*b);
    if (const auto* i = std::any_cast<int>(&value))
        return Primitive::Integer(*i);
    if (const auto* l = std::any_cast<long long>(&value))
        return Primitive::Integer(*l);
    if (const auto* t = std::any_cast<string_t>(&value))
        return Primitive::String(*t);
    if (const auto* p = std::any_cast<Primitive>(&value))
        return *p;
    return Primitive();
}

// The object's page rule ("ide.select.property" set to "ide.select.value"); false without one.
bool pageRule(const Reference::Local<IJEXObject>& object, symbol_t& property, Primitive& value) {
    const Class& cls = object->cls();
    const string_t name = rulePrimitive(DesignUtils::readAnyRule(cls, u"ide.select.property")).toString();
    const Primitive wanted = rulePrimitive(DesignUtils::readAnyRule(cls, u"ide.select.value"));
    if (name.empty() || wanted.isVoid())
        return false;
    property = symbol_t(name);
    value = wanted;
    return true;
}

// The trackers from the bottom of the stack to its top.
std::vector<QGraphicsTrackerItem*> stackingOrder(const QList<QGraphicsItem*>& topmostFirst) {
    std::vector<QGraphicsTrackerItem*> order;
    for (auto it = topmostFirst.rbegin(); it != topmostFirst.rend(); ++it)
        if (QGraphicsTrackerItem* tracker = asTracker(*it))
            order.push_back(tracker);
    return order;
}

} // namespace

void DesignWidget::onItemSelectionChanged() {
    ActorContext* context = designContext();
    if (!context || context->isFinishing())
        return;
    host()->updateDesignToolBar();
    updateSelectedPathNames();
    sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"setSelectedObject")},
                           {symbol_t(string_t(u"pathNames")), mSelectedPathNames}});
}

void DesignWidget::updateSelectedPathNames() {
    // Until the surface is built (again) the selection is the one it remembers.
    if (!mFormTracker)
        return;
    const string_t single = mSelectedPathNames.size() == 1 ? mSelectedPathNames.front() : string_t();
    mSelectedPathNames.clear();
    for (const Object& object : getSelectedObjects())
        mSelectedPathNames.push_back(object->makePathName(false));
    if (mSelectedPathNames.empty() && !single.empty())
        if (ActorContext* context = designContext())
            if (const Object object = DesignUtils::findObjectByPathName(*context, single))
                mSelectedPathNames.push_back(object->makePathName(false));
    updateTrackerClipping();
    updateSelectedBoundingRect();
}

void DesignWidget::updateSelectedBoundingRect() {
    mSelectedCount = 0;
    mSelectionMovable = false;
    QRectF bounds;
    for (QGraphicsTrackerItem* tracker : getSelectedTrackerItems()) {
        const QRectF r = tracker->trackerRect().translated(tracker->scenePos());
        bounds = mSelectedCount == 0 ? r : bounds.united(r);
        ++mSelectedCount;
        mSelectionMovable = mSelectionMovable || tracker->isMovable();
    }
    mSelectedBoundingRect = bounds;
    setDragGuidePos(QPointF(0, 0));
    showDragGuide(mSelectionMovable, mSelectionMovable, mSelectionMovable, mSelectionMovable);
}

void DesignWidget::select(QGraphicsTrackerItem* item) {
    if (item)
        item->setSelected(true);
    updateSelectedPathNames();
}

void DesignWidget::select(QList<QGraphicsTrackerItem*> items) {
    for (QGraphicsTrackerItem* item : items)
        item->setSelected(true);
    updateSelectedPathNames();
}

void DesignWidget::deselectAll() {
    const bool blocked = scene()->blockSignals(true);
    for (QGraphicsItem* item : items()) {
        item->setSelected(false);
        item->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    }
    mSelectedPathNames.clear();
    updateSelectedPathNames();
    scene()->blockSignals(blocked);
}

void DesignWidget::selectAll() {
    const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
    QGraphicsItem* parent = nullptr;
    if (selected.size() == 1) {
        const Object object = getJexObjectFromTrackerItem(selected.front());
        const bool own = object && DesignUtils::readRule<bool>(object->cls(), u"ide.child.select.allow", false);
        parent = own ? selected.front() : selected.front()->parentItem();
    } else if (selected.size() > 1) {
        parent = selected.front()->parentItem();
    }
    if (!asTracker(parent))
        parent = mDefaultContainerTracker;
    if (!parent)
        return;
    QList<QGraphicsTrackerItem*> children;
    for (QGraphicsItem* child : parent->childItems())
        if (QGraphicsTrackerItem* tracker = asTracker(child))
            children.append(tracker);
    if (children.isEmpty())
        return;
    deselectAll();
    const bool blocked = scene()->blockSignals(true);
    for (QGraphicsTrackerItem* tracker : children)
        tracker->setSelected(true);
    updateSelectedPathNames();
    scene()->blockSignals(blocked);
    onItemSelectionChanged();
}

void DesignWidget::selectNext() {
    const std::vector<QGraphicsTrackerItem*> order = stackingOrder(items());
    if (order.empty())
        return;
    std::size_t target = 0;
    for (std::size_t i = order.size(); i-- > 0;)
        if (order[i]->isSelected()) {
            target = i + 1 < order.size() ? i + 1 : 0;
            break;
        }
    for (QGraphicsTrackerItem* tracker : order)
        tracker->setSelected(false);
    order[target]->setSelected(true);
    updateSelectedPathNames();
}

void DesignWidget::selectPrev() {
    const std::vector<QGraphicsTrackerItem*> order = stackingOrder(items());
    if (order.empty())
        return;
    std::size_t target = order.size() - 1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->isSelected()) {
            target = i > 0 ? i - 1 : order.size() - 1;
            break;
        }
    for (QGraphicsTrackerItem* tracker : order)
        tracker->setSelected(false);
    order[target]->setSelected(true);
    updateSelectedPathNames();
}

void DesignWidget::selectObject(Object object) {
    if (!object)
        return;
    QGraphicsTrackerItem* tracker = findTrackerItemByHandleId(object->handleId());
    if (!tracker) {
        bool changed = false;
        for (Object at = object; at && !findTrackerItemByHandleId(at->handleId()); at = at->getParent()) {
            symbol_t property;
            Primitive value;
            if (pageRule(at, property, value)) {
                at->property(property, -1).set(Variant(value), false);
                changed = true;
            }
        }
        if (changed) {
            deselectAll();
            setup(nullptr, false);
            tracker = findTrackerItemByHandleId(object->handleId());
        }
    }
    const bool blocked = scene()->blockSignals(true);
    deselectAll();
    if (tracker) {
        tracker->setSelected(true);
        updateSelectedPathNames();
    } else {
        mSelectedPathNames = {object->makePathName(false)};
    }
    scene()->blockSignals(blocked);
}

void DesignWidget::restoreSelectPropertyValue() {
    ActorContext* context = designContext();
    if (!context)
        return;
    for (const string_t& name : mSelectedPathNames)
        for (Object at = DesignUtils::findObjectByPathName(*context, name); at; at = at->getParent()) {
            symbol_t property;
            Primitive value;
            if (!pageRule(at, property, value))
                continue;
            const Property::Accessor accessor = at->property(property, -1);
            if (accessor.get().toPrimitive() != value)
                accessor.set(Variant(value), false);
        }
}

void DesignWidget::selectTrackerItemsByPathNames(const std::vector<string_t>& pathNames) {
    ActorContext* context = designContext();
    if (!context)
        return;
    const bool blocked = scene()->blockSignals(true);
    for (const string_t& name : pathNames)
        if (const Object object = DesignUtils::findObjectByPathName(*context, name))
            if (QGraphicsTrackerItem* tracker = findTrackerItemByHandleId(object->handleId()))
                tracker->setSelected(true);
    scene()->blockSignals(blocked);
    updateSelectedPathNames();
}

void DesignWidget::followRenamedForm(const Object& form) {
    ActorContext* context = designContext();
    if (!context)
        return;
    // A path names the form right after "root.", up to the next "." or subscript.
    const QString formPath = form->makePathName(false).q_str();
    static const QRegularExpression end(QStringLiteral("[.\\[]"));
    for (string_t& name : mSelectedPathNames) {
        const QString path = name.q_str();
        const int start = path.indexOf(QLatin1Char('.'));
        if (start < 0)
            continue;
        const int stop = path.indexOf(end, start + 1);
        const QString top = path.left(stop < 0 ? path.size() : stop);
        if (top != formPath && !DesignUtils::findObjectByPathName(*context, string_t(top)))
            name = string_t(formPath + path.mid(top.size()));
    }
}

std::vector<Handle::Id> DesignWidget::selectedObjectHandles() const {
    std::vector<Handle::Id> handles;
    for (QGraphicsItem* item : scene()->selectedItems())
        if (QGraphicsTrackerItem* tracker = asTracker(item))
            handles.push_back(tracker->handleId());
    return handles;
}

QList<DesignWidget::Object> DesignWidget::getSelectedObjects() const {
    QList<Object> objects;
    for (QGraphicsTrackerItem* tracker : getSelectedTrackerItems()) {
        Object object = getJexObjectFromTrackerItem(tracker);
        if (object)
            objects.append(std::move(object));
        else
            Log::w(LogType::Other, u"getSelectedObjects: Could not find object");
    }
    return objects;
}

QList<QPair<DesignWidget::Object, QRect>> DesignWidget::getSelectedObjectsWithRect() const {
    QList<QPair<Object, QRect>> objects;
    for (QGraphicsTrackerItem* tracker : getSelectedTrackerItems()) {
        Object object = getJexObjectFromTrackerItem(tracker);
        if (object)
            objects.append({std::move(object), tracker->trackerRect().translated(tracker->pos()).toRect()});
        else
            Log::w(LogType::Other, u"getSelectedObjectsWithRect: Could not find object");
    }
    return objects;
}

DesignWidget::Object DesignWidget::getSelectedObject() const {
    const QList<Object> objects = getSelectedObjects();
    return objects.isEmpty() ? Object() : objects.front();
}

} // namespace jex
