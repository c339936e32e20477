// The ObjectView's selection in both directions, renaming, expanding and collapsing by path
// name, and the events that report what the user did in the tree. A handler may rebuild the
// tree, so no item is used after an event is raised.

#include <jex_ide/objects/object_view_object.h>

#include <jex_ide/widgets/qjex_object_view.h>

#include <jex_core/declaration_text.h>

#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/design_utils.h>

#include <QStringList>

#include <utility>

namespace jex::objects::ide {

using core::sym;

namespace {

Variant objectViewText(const QString& text) {
    return Variant(Primitive::String(string_t(text)));
}

Variant objectViewHandle(const Reference::Local<IJEXObject>& object) {
    return Variant(Primitive::Integer(std::int64_t(object->handleId().id())));
}

// The line and column of a position path name "line,column"; a part that is no number is 0.
bool objectViewPosition(const QString& pathName, std::int64_t& line, std::int64_t& column) {
    const QStringList parts = pathName.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return false;
    line = parts[0].toLongLong();
    column = parts[1].toLongLong();
    return true;
}

} // namespace

Reference::Local<IJEXObject> ObjectViewObject::designObject(const QString& pathName) const {
    const std::shared_ptr<Actor> actor = sameThreadActor();
    if (!actor)
        return {};
    return DesignUtils::findObjectByPathName(actor->context(), string_t(pathName));
}

// --- what scripts do with the items ---

void ObjectViewObject::selectObject(const string_t& contextId, const QString& pathName) {
    if (!mView || contextId != mContextId)
        return;
    mView->tree().clearSelection();
    if (QFilterTreeWidgetItem* item = mView->findItem(pathName))
        mView->setCurrentItemQuietly(item);
}

void ObjectViewObject::deselectObject() {
    if (mView)
        mView->setCurrentItemQuietly(nullptr);
}

// The item is found by its new name from now on; what it shows stays until the next build.
void ObjectViewObject::renameObject(const QString& oldPathName, const QString& newPathName) {
    if (!mView)
        return;
    if (QFilterTreeWidgetItem* item = mView->findItem(oldPathName))
        item->setData(0, QJEXObjectView::PathNameRole, newPathName);
}

void ObjectViewObject::expandAll(const QString& pathName) {
    if (!mView)
        return;
    if (QFilterTreeWidgetItem* item = mView->findItem(pathName))
        mView->tree().expandItem(item);
}

void ObjectViewObject::collapseAll(const QString& pathName) {
    if (!mView)
        return;
    if (QFilterTreeWidgetItem* item = mView->findItem(pathName))
        mView->tree().collapseItem(item);
}

Variant ObjectViewObject::fncSelectObject(std::vector<Variant>&& args) {
    if (args.size() >= 2)
        selectObject(args[0].toString(), args[1].toQString());
    return Variant();
}

Variant ObjectViewObject::fncDeselectObject(std::vector<Variant>&&) {
    deselectObject();
    return Variant();
}

Variant ObjectViewObject::fncRenameObject(std::vector<Variant>&& args) {
    if (args.size() >= 2)
        renameObject(args[0].toQString(), args[1].toQString());
    return Variant();
}

Variant ObjectViewObject::fncExpandAll(std::vector<Variant>&& args) {
    if (!args.empty())
        expandAll(args[0].toQString());
    return Variant();
}

Variant ObjectViewObject::fncCollapseAll(std::vector<Variant>&& args) {
    if (!args.empty())
        collapseAll(args[0].toQString());
    return Variant();
}

// --- what the user did ---

void ObjectViewObject::performOnSelectObject(const QString& pathName) {
    const Reference::Local<IJEXObject> object = designObject(pathName);
    if (!object)
        return;
    raiseEvent(u"SelectObject", {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                                 {sym(u"object"), objectViewHandle(object)},
                                 {sym(u"pathName"), objectViewText(pathName)}});
}

void ObjectViewObject::performOnDoubleClickObject(const QString& pathName) {
    switch (type()) {
    case QJEXObjectView::ResourceDocument: {
        std::int64_t line = 0;
        std::int64_t column = 0;
        if (objectViewPosition(pathName, line, column))
            raiseEvent(u"DoubleClickResource", {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                                                {sym(u"pathName"), objectViewText(pathName)},
                                                {sym(u"line"), Variant(Primitive::Integer(line))},
                                                {sym(u"column"), Variant(Primitive::Integer(column))}});
        return;
    }
    case QJEXObjectView::ArchiveDocument:
        // An archive needs no actor: the entry is read from the file.
        if (!pathName.isEmpty())
            raiseEvent(u"DoubleClickArchive", {{sym(u"archiveName"), Variant(Primitive::String(mArchiveFile))},
                                               {sym(u"pathName"), objectViewText(pathName)},
                                               {sym(u"archiveHasPassword"), Variant(Primitive::Boolean(mArchiveHasPassword))}});
        return;
    case QJEXObjectView::ClassDocument:
        if (!pathName.isEmpty())
            raiseEvent(u"DoubleClickClass", {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                                             {sym(u"pathName"), objectViewText(pathName)}});
        return;
    default:
        break;
    }
    const Reference::Local<IJEXObject> object = designObject(pathName);
    if (!object)
        return;
    if (dynamic_cast<const builtin::FunctionObject*>(object.get())) {
        const Reference::Local<IJEXObject> owner = object->getParent();
        if (!owner)
            return;
        raiseEvent(u"DoubleClickFunction", {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                                            {sym(u"object"), objectViewHandle(owner)},
                                            {sym(u"name"), Variant(Primitive::String(object->name().str()))}});
        return;
    }
    raiseEvent(u"DoubleClickObject",
               {{sym(u"contextId"), Variant(Primitive::String(mContextId))}, {sym(u"object"), objectViewHandle(object)}});
}

void ObjectViewObject::performOnContextMenuRequestedObject(const QString& pathName, const QString& className,
                                                           const QString& dragText) {
    std::int64_t line = -1;
    std::int64_t column = -1;
    if (!objectViewPosition(pathName, line, column))
        line = column = -1;
    raiseEvent(u"contextMenuRequestedObject",
               {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                {sym(u"pathName"), objectViewText(pathName)},
                {sym(u"className"), objectViewText(className)},
                {sym(u"dragText"), objectViewText(dragText)},
                {sym(u"line"), Variant(Primitive::Integer(line))},
                {sym(u"column"), Variant(Primitive::Integer(column))},
                {sym(u"archiveName"), Variant(Primitive::String(mArchiveFile))},
                {sym(u"archiveHasPassword"), Variant(Primitive::Boolean(mArchiveHasPassword))}});
}

// Nothing is deleted here: the scripts decide, usually through the designer.
void ObjectViewObject::performOnDeleteObject(const QString& pathName, const QString& className) {
    raiseEvent(u"deleteObject", {{sym(u"contextId"), Variant(Primitive::String(mContextId))},
                                 {sym(u"pathName"), objectViewText(pathName)},
                                 {sym(u"className"), objectViewText(className)}});
}

} // namespace jex::objects::ide
