// The project view's members on single entries and files: renaming and re-pointing entries,
// the current entry, opening, the file lists and the bytes of a file (or of a project handed
// out as an archive). They change only the view's entries; the disk is read, never written,
// except by saving the project's own files after a change.

#include <jex_ide/objects/project_view_object.h>

#include <jex_ide/project/project_info.h>
#include <jex_ide/widgets/project_item.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>
#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/archive/archive.h>
#include <jex/files/regular_file.h>

#include <QFileInfo>
#include <QUuid>

namespace jex::objects::ide {

using core::sym;

namespace {

QString entryArgument(const std::vector<Variant>& args, std::size_t index) {
    return index < args.size() && !args[index].isNullReference() ? args[index].toQString() : QString();
}

QString entryPathOf(const QFilterTreeWidgetItem* item) {
    return item->data(0, ItemRole::Path).toString();
}

QString entryIdText(const QFilterTreeWidgetItem* item) {
    return item->data(0, ItemRole::Id).toString();
}

} // namespace

QFilterTreeWidgetItem* ProjectViewObject::entryOf(const Variant& id) const {
    if (!mView || id.isNullReference())
        return nullptr;
    return mView->itemById(symbol_t(string_t(id.toQString())));
}

Variant ProjectViewObject::fncChangeFilePath(std::vector<Variant>&& args) {
    QFilterTreeWidgetItem* entry = entryOf(args.at(0));
    if (!entry)
        return Variant();
    entry->setData(0, ItemRole::Path, entryArgument(args, 1));
    mView->updateItemText(entry);
    mView->saveProject(projectItemOf(entry));
    return Variant();
}

Variant ProjectViewObject::fncSetDesignName(std::vector<Variant>&& args) {
    if (QFilterTreeWidgetItem* entry = entryOf(args.at(0)))
        mView->renameDesign(entry, entryArgument(args, 1));
    return Variant();
}

// The open document keeps its entry and follows the new file; the old file stays listed
// under a new entry.
Variant ProjectViewObject::fncCopyFile(std::vector<Variant>&& args) {
    QFilterTreeWidgetItem* entry = entryOf(args.at(0));
    if (!entry)
        return Variant();
    const QString name = entry->data(0, ItemRole::Name).toString();
    const int type = entry->data(0, ItemRole::Type).toInt();
    const QString oldPath = entryPathOf(entry);
    const QVariant settings = entry->data(0, ItemRole::ProjectInfo);
    QFilterTreeWidgetItem* project = projectItemOf(entry);

    entry->setData(0, ItemRole::Path, entryArgument(args, 1));
    mView->updateItemText(entry);
    mView->saveProject(project);

    QFilterTreeWidgetItem* copy = mView->addFileItem(entry->parent(), type, oldPath);
    copy->setData(0, ItemRole::Name, name);
    if (settings.isValid())
        copy->setData(0, ItemRole::ProjectInfo, settings);
    mView->updateItemText(copy);
    mView->saveProject(project);
    return Variant();
}

Variant ProjectViewObject::fncFileExists(std::vector<Variant>&& args) {
    if (!mView)
        return Primitive::Boolean(false);
    QFilterTreeWidgetItem* project = mView->findProjectItem(entryArgument(args, 0));
    const QList<QFilterTreeWidgetItem*> found =
        mView->findItemsByRole(project, ItemRole::Path, entryArgument(args, 1));
    return Primitive::Boolean(!found.isEmpty() && !entryIdText(found.front()).isEmpty());
}

Variant ProjectViewObject::fncGetCurrentItem(std::vector<Variant>&&) {
    QFilterTreeWidgetItem* current = mView ? mView->categoryTree()->currentItem() : nullptr;
    const Reference::Local<IJEXObject> record = context().makeRecordObject();
    const auto append = [&record](const symbol_t& field, Reference::Local<IJEXObject>&& value) {
        value->_setName(field);
        record->appendChild(value, field, Handle::Id());
    };
    append(sym(u"id"), context().makeStringObject(string_t(current ? entryIdText(current) : QString())));
    append(sym(u"type"), context().makeNumberObject(current ? current->data(0, ItemRole::Type).toInt() : 0));
    return Variant(record);
}

Variant ProjectViewObject::fncSetCurrentItem(std::vector<Variant>&& args) {
    if (QFilterTreeWidgetItem* entry = entryOf(args.at(0)))
        mView->categoryTree()->setCurrentItem(entry);
    return Variant();
}

// As a double click in the file tree. An entry never saved has no file to open.
Variant ProjectViewObject::fncOpenFile(std::vector<Variant>&& args) {
    QFilterTreeWidgetItem* entry = entryOf(args.at(0));
    if (entry && !entryPathOf(entry).isEmpty())
        mView->openFromFileTree(entry);
    return Variant();
}

Variant ProjectViewObject::fncGetFileList(std::vector<Variant>&& args) {
    const QString projectId = entryArgument(args, 0);
    if (!projectId.isEmpty())
        return fileListOf(projectId);
    const Reference::Local<IJEXObject> made = context().makeMapObject();
    auto& all = static_cast<core::MapObject&>(*made);
    if (mView) {
        for (int i = 0; i < mView->categoryTree()->topLevelItemCount(); ++i) {
            const QString path = entryPathOf(mView->categoryTree()->topLevelItem(i));
            if (!path.isEmpty())
                all.setMapElement(string_t(path), fileListOf(path));
        }
    }
    return Variant(made);
}

// The saved file entries of the project: from the entry after the project's own to the next
// project.
Variant ProjectViewObject::fileListOf(const QString& projectId) {
    const Reference::Local<IJEXObject> made = context().makeMapObject();
    auto& files = static_cast<core::MapObject&>(*made);
    QFilterTreeWidgetItem* project = mView ? mView->findProjectItem(projectId) : nullptr;
    if (!project)
        return Variant(made);
    QFilterTreeWidgetItemIterator it(project);
    for (++it; *it && (*it)->data(0, ItemRole::Type).toInt() != ItemType::Project; ++it) {
        const QString path = entryPathOf(*it);
        if (ItemType::isFile((*it)->data(0, ItemRole::Type).toInt()) && !path.isEmpty())
            files.setMapElement(string_t(path), Primitive::String(string_t(entryIdText(*it))));
    }
    return Variant(made);
}

Variant ProjectViewObject::fncGetFileData(std::vector<Variant>&& args) {
    if (args.size() < 2)
        return fileData(entryArgument(args, 0), QString());
    QFilterTreeWidgetItem* project = mView ? mView->findProjectItem(entryArgument(args, 0)) : nullptr;
    if (!project)
        return Variant();
    const QString path = entryArgument(args, 1);
    const QString server =
        project->data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("server")).toString();
    if (path.isEmpty() && (server.endsWith(QLatin1String(".vesk"), Qt::CaseInsensitive) ||
                           server.endsWith(QLatin1String(".vesk/"), Qt::CaseInsensitive)))
        return emulatedArchive(project);

    // Only a file that the project lists under exactly this name and that lies inside the
    // project's folder is served: a listed path outside it, or one that matches only when
    // letter case is ignored, would hand out a file the project does not own.
    const QDir folder = mView->projectFolder(project);
    const QString absolute = QDir::cleanPath(folder.absoluteFilePath(path));
    const bool inside = isInsideProjectFolder(folder, absolute);
    QString id;
    QString filePath;
    if (!path.isEmpty() && inside) {
        for (QFilterTreeWidgetItem* entry : mView->findItemsByRole(project, ItemRole::Path, absolute)) {
            if (QDir::cleanPath(entryPathOf(entry)) == absolute && !entryIdText(entry).isEmpty()) {
                id = entryIdText(entry);
                filePath = absolute;
                break;
            }
        }
    }
    return fileData(id, filePath);
}

Variant ProjectViewObject::fileData(const QString& id, const QString& filePath) {
    if (!id.isEmpty()) {
        IJEXObject::EventResult answer = raise(u"RequestFileData", {{sym(u"id"), Variant(Primitive::String(string_t(id)))}});
        if (answer.first && !answer.second.isNullReference())
            return std::move(answer.second);
    }
    if (filePath.isEmpty())
        return Variant();
    QByteArray bytes;
    if (QString error; !files::readRegularFile(filePath, bytes, error))
        return Variant();
    const Reference::Local<IJEXObject> made = context().makeMapObject();
    auto& data = static_cast<core::MapObject&>(*made);
    data.setMapElement(string_t(u"id"), Primitive::String(string_t(id)));
    data.setMapElement(string_t(u"data"), Primitive::Binary(binary_t(bytes)));
    return Variant(made);
}

// The project as the process under debug loads an archive: its "project.xml", the project's
// own when it lists one, else the one made from its information.
Variant ProjectViewObject::emulatedArchive(QFilterTreeWidgetItem* project) {
    const std::shared_ptr<archive::Archive> made = archive::Archive::create(string_t());
    const QString local = mView->projectFolder(project).absoluteFilePath(QStringLiteral("project.xml"));
    std::shared_ptr<archive::Entry> entry;
    QByteArray bytes;
    QString error;
    if (!mView->findItemsByRole(project, ItemRole::Path, local).isEmpty() &&
        files::readRegularFile(local, bytes, error)) {
        entry = archive::Entry::create(VirtualPath(string_t(u"/project.xml")), binary_t(bytes));
        entry->setLastModified(date_t(QFileInfo(local).lastModified()));
    } else {
        entry = archive::Entry::create(VirtualPath(string_t(u"/project.xml")), binary_t(generateProjectXml(project)));
    }
    made->addEntry(entry);
    const Reference::Local<IJEXObject> result = context().makeMapObject();
    auto& map = static_cast<core::MapObject&>(*result);
    map.setMapElement(string_t(u"id"), Primitive::String(string_t(QUuid::createUuid().toString())));
    map.setMapElement(string_t(u"data"), Primitive::Binary(made->saveToBinary()));
    return Variant(result);
}

} // namespace jex::objects::ide
