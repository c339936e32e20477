// What the surface answers about its objects (objects named by messages, script positions,
// property types, which commands may run) and the commands on the selection that need no
// new objects: copy, cut, path copy, deletion, go to definition; with the free names and
// positions that adding and pasting give new objects.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/design_naming.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QRegularExpression>

#include <cmath>
#include <set>

namespace jex {

using designer::asTracker;

namespace {

const symbol_t& pathNameKey() {
    static const symbol_t key(string_t(u"pathName"));
    return key;
}

// The array holder of a simple object leaves its parent by name; any other object unlinks.
void removeFromTree(const Reference::Local<IJEXObject>& object) {
    if (auto* simple = dynamic_cast<objects::builtin::SimpleObject*>(object.get())) {
        const auto holder = object->getArrayHolder();
        const Reference::Local<IJEXObject> parent = object->getParent();
        if (holder && parent)
            parent->removeChild(holder->name());
        else
            simple->unlinkFromParent();
    } else if (const Reference::Local<IJEXObject> parent = object->getParent()) {
        parent->removeChild(object->handleId());
    }
}

} // namespace

// ---------------------------------------------------------------- objects named by messages

DesignWidget::Object DesignWidget::getObjectFromParam(const Message& message) const {
    ActorContext* context = designContext();
    const auto found = message.find(pathNameKey());
    if (!context || found == message.end())
        return Object();
    return DesignUtils::findObjectByPathName(*context, std::any_cast<const string_t&>(found->second));
}

std::vector<DesignWidget::Object> DesignWidget::getObjectsFromParam(const Message& message) const {
    std::vector<Object> objects;
    ActorContext* context = designContext();
    if (!context)
        return objects;
    const auto add = [&](const string_t& path) {
        if (Object object = DesignUtils::findObjectByPathName(*context, path))
            objects.push_back(std::move(object));
    };
    const auto vec = message.find(symbol_t(string_t(u"vecPathNames")));
    if (vec != message.end()) {
        if (const auto* paths = std::any_cast<std::vector<string_t>>(&vec->second))
            for (const string_t& path : *paths)
                add(path);
        return objects;
    }
    const auto any = message.find(symbol_t(string_t(u"pathNames")));
    if (any != message.end())
        if (const auto* paths = std::any_cast<std::vector<std::any>>(&any->second))
            for (const std::any& path : *paths)
                add(std::any_cast<const string_t&>(path));
    return objects;
}

QGraphicsTrackerItem* DesignWidget::getTrackerItemFromParam(const Message& message) const {
    const Object object = getObjectFromParam(message);
    return object ? findTrackerItemByHandleId(object->handleId()) : nullptr;
}

// ---------------------------------------------------------------- script positions and types

std::int64_t DesignWidget::getPositionFunction(const Object& object, const symbol_t& name) const {
    return mScriptManager.getPositionFunction(object, name.str());
}

std::int64_t DesignWidget::getPositionProperty(const Object& object, const symbol_t& name) const {
    return mScriptManager.getPositionProperty(object, name);
}

std::int64_t DesignWidget::getPositionReference(const Object& object) const {
    return mScriptManager.getPositionReference(object);
}

TypeInfo DesignWidget::getPropertyTypeInfo(const Object& object, const string_t& name) const {
    JEX_ASSERT(object);
    const symbol_t wanted(name);
    for (const Class* cls = &object->cls(); cls;) {
        for (const PropertySpec& spec : cls->spec().properties(false))
            if (spec.name() == wanted)
                return spec.type();
        const qname_t& super = cls->spec().super();
        cls = super.empty() ? nullptr : object->context().classManager().find(super);
    }
    return TypeInfo::Unspecified();
}

// ---------------------------------------------------------------- availability

bool DesignWidget::isCopyAvailable(const std::vector<Object>& objects) const {
    if (!isDeleteAvailable(objects))
        return false;
    return std::none_of(objects.begin(), objects.end(), [](const Object& object) {
        return dynamic_cast<const objects::builtin::FunctionObject*>(object.get()) != nullptr;
    });
}

bool DesignWidget::isDeleteAvailable(const std::vector<Object>& objects) const {
    if (objects.empty())
        return false;
    for (const Object& object : objects) {
        if (!object || !object->getParent())
            return false;
        const QGraphicsTrackerItem* tracker = findTrackerItemByHandleId(object->handleId());
        if (tracker && (tracker == mFormTracker || tracker == mDefaultContainerTracker))
            return false;
    }
    return true;
}

bool DesignWidget::isMoveAvailable(const Object& object) const {
    return DesignUtils::isMovable(object);
}

bool DesignWidget::isResizeAvailable(const Object& object) const {
    return DesignUtils::isResizable(object);
}

namespace {

std::vector<qname_t> recordClasses(const QList<DesignWidget::CopyObjectInfo>& records) {
    std::vector<qname_t> names;
    for (const DesignWidget::CopyObjectInfo& record : records)
        names.push_back(record.className);
    return names;
}

} // namespace

bool DesignWidget::isPasteAvailable(const Object& target) const {
    const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
    if (!target && selected.size() >= 2)
        return false;
    QRect rect;
    QList<CopyObjectInfo> records;
    QDomDocument document;
    if (!hasCopyBufferInClipboard() || !getCopyBufferFromClipboard(rect, records, document))
        return false;
    const std::vector<qname_t> classes = recordClasses(records);
    if (target) {
        ActorContext* context = host() && host()->isDesignAttached() ? designContext() : nullptr;
        return context && DesignUtils::isAppendable(*context, target, classes);
    }
    QGraphicsTrackerItem* start = selected.size() == 1 ? selected.front() : mDefaultContainerTracker;
    QGraphicsTrackerItem* container = findFormObjectTrackerItemFromSelectedObject(start, classes);
    return container && getJexObjectFromTrackerItem(container);
}

bool DesignWidget::isPasteMovable() const {
    ActorContext* context = host() && host()->isDesignAttached() ? designContext() : nullptr;
    const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
    if (!context || selected.size() > 1 || !hasCopyBufferInClipboard())
        return false;
    QRect rect;
    QList<CopyObjectInfo> records;
    QDomDocument document;
    if (!getCopyBufferFromClipboard(rect, records, document))
        return false;
    const std::vector<qname_t> classes = recordClasses(records);
    QGraphicsTrackerItem* start = selected.size() == 1 ? selected.front() : mDefaultContainerTracker;
    QGraphicsTrackerItem* container = findFormObjectTrackerItemFromSelectedObject(start, classes);
    return container && DesignUtils::isMovable(*context, getJexObjectFromTrackerItem(container), classes);
}

// ---------------------------------------------------------------- clipboard

void DesignWidget::copy() {
    std::vector<Object> objects;
    for (const Object& object : getSelectedObjects())
        objects.push_back(object);
    copyObject(std::move(objects));
}

void DesignWidget::copyObject(std::vector<Object> objects) {
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("copybuffer"));
    document.appendChild(root);
    QList<CopyObjectInfo> records;
    QRect bounds;
    for (const Object& object : objects) {
        JEX_ASSERT(object);
        const QGraphicsTrackerItem* tracker = findTrackerItemByHandleId(object->handleId());
        if (tracker && (tracker == mFormTracker || tracker == mDefaultContainerTracker))
            continue;
        const QDomElement element = mScriptManager.copyObjectNode(object);
        CopyObjectInfo record;
        if (!element.isNull())
            root.appendChild(document.importNode(element, true));
        record.name = symbol_t(string_t(element.attribute(QStringLiteral("name"))));
        record.propertyText = mScriptManager.getPropertyString(object).q_str();
        if (tracker) {
            record.rect = tracker->trackerRect().translated(tracker->pos()).toRect();
            if (const auto* display = dynamic_cast<const IJEXDisplayObject*>(object.get()))
                record.rect.moveTopLeft(design_naming::scaledCorner(object, display->totalGeometryScale()));
        }
        record.className = object->cls().spec().name();
        bounds = bounds.united(record.rect);
        records.append(std::move(record));
    }
    setCopyBufferToClipboard(bounds, records, document);
}

void DesignWidget::cut() {
    copy();
    deleteSelected();
}

void DesignWidget::cutObject(std::vector<Object> objects) {
    copyObject(objects);
    deleteObject(std::move(objects));
}

void DesignWidget::copyObjectPathSelected() {
    QStringList paths;
    for (const Object& object : getSelectedObjects()) {
        QString path = object->makePathName(false).q_str();
        if (path.startsWith(QLatin1String("root.")))
            path = path.mid(5);
        paths.append(path);
    }
    QApplication::clipboard()->setText(paths.join(QLatin1Char(',')), QClipboard::Clipboard);
}

void DesignWidget::browseOnScriptSelected() {
    for (const Object& object : getSelectedObjects()) {
        const std::int64_t position = getPositionReference(object);
        if (position > 0) {
            emit browseOnScript(position, true);
            return;
        }
    }
}

// ---------------------------------------------------------------- deletion

void DesignWidget::deleteObject(std::vector<Object> objects) {
    mScriptManager.deleteElements(QList<Object>(objects.begin(), objects.end()));
    for (const Object& object : objects) {
        JEX_ASSERT(object);
        QGraphicsTrackerItem* tracker = findTrackerItemByHandleId(object->handleId());
        if (tracker && (tracker == mFormTracker || tracker == mDefaultContainerTracker))
            continue;
        delete tracker;
        removeFromTree(object);
    }
    syncFromScriptManager(false);
}

void DesignWidget::deleteSelected() {
    if (!mFormTracker || mFormTracker->isSelected())
        return;
    mScriptManager.deleteElements(getSelectedObjects());
    bool rebuild = false;
    for (QGraphicsItem* item : items()) {
        QGraphicsTrackerItem* tracker = item->isSelected() ? asTracker(item) : nullptr;
        if (!tracker)
            continue;
        const Object object = getJexObjectFromTrackerItem(tracker);
        if (!object || !dynamic_cast<const objects::builtin::SimpleObject*>(object.get())) {
            Log::w(LogType::Other, u"deleteSelected: Could not find object");
            continue;
        }
        for (Object at = object->getParent(); at && !rebuild; at = at->getParent())
            rebuild = bool(at->getArrayHolder());
        removeFromTree(object);
        delete tracker;
    }
    syncFromScriptManager(rebuild);
}

// ---------------------------------------------------------------- free names and positions

symbol_t DesignWidget::getObjectNameNotUsed(const Object& parent, const symbol_t& name, symbol_t base,
                                            const std::unordered_set<symbol_t>& usedNames) const {
    return design_naming::freeObjectName(parent, name, std::move(base), usedNames, mNamingStartNumber, mNamingDigits);
}

QPoint DesignWidget::getObjectPositionNotOccupied(const Object& parent, int dx, int dy,
                                                  const std::vector<QPoint>& topLefts) const {
    return design_naming::freePastePosition(parent, dx, dy, topLefts);
}

} // namespace jex
