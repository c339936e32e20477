// The Designer's documents and windows: opening, creating, saving, closing and backing up
// the documents of a project in the main window's tabs, file information, the tab groups, the
// window layout and menu, printing and the process-wide settings the IDE's scripts change.
// Without a main window every member does nothing and answers its neutral result.

#include <jex_ide/objects/designer_object.h>

#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/widgets/main_window.h>

#include <jex/archive/archive.h>
#include <jex/files/regular_file.h>
#include <jex/logging/log.h>
#include <jex/types/virtual_path.h>

#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace jex::objects::ide {

namespace {

// The document kinds that `openFile` hands to the main window; archives are never opened
// through the designer.
bool designerOpensKind(std::int64_t type) {
    switch (type) {
    case MainWindow::IdeForm:
    case MainWindow::IdeDialog:
    case MainWindow::IdeClass:
    case MainWindow::IdeScript:
    case MainWindow::IdeImage:
    case MainWindow::IdeResource:
    case MainWindow::IdeFile:
    case MainWindow::IdePrintForm:
        return true;
    default:
        return false;
    }
}

symbol_t designerResourceId(const Variant& value) {
    return symbol_t::fromString(value.toString());
}

QString designerText(const Variant& value) {
    return value.toString().q_str();
}

QStringList designerList(std::vector<QString>&& texts) {
    return QStringList(texts.begin(), texts.end());
}

// The child's "value", read through its property accessor; void without such a child.
Variant designerChildValue(const Reference::Local<IJEXObject>& record, const char16_t* child) {
    const Reference::Local<IJEXObject> found = record->getChild(symbol_t(string_t(child)));
    if (!found)
        return Variant();
    return found->property(symbol_t(string_t(u"value")), -1).get();
}

} // namespace

Variant DesignerObject::fncOpenFile(std::vector<Variant>&& args) {
    const symbol_t id = designerResourceId(args[0]);
    const std::int64_t type = args[1].toInteger();
    const QStringList references = designerList(arrayTexts(args[6], u"openFile"));
    MainWindow* window = mainWindow();
    if (!window || !designerOpensKind(type))
        return Primitive::Boolean(false);
    return Primitive::Boolean(window->openFileIde(id, int(type), designerText(args[2]), designerText(args[3]),
                                                  designerText(args[4]), designerText(args[5]), references,
                                                  designerText(args[7])));
}

Variant DesignerObject::fncNewFile(std::vector<Variant>&& args) {
    const symbol_t id = designerResourceId(args[0]);
    const std::int64_t type = args[1].toInteger();
    const QStringList references = designerList(arrayTexts(args[6], u"newFile"));
    if (MainWindow* window = mainWindow())
        window->newFileIde(id, int(type), designerText(args[2]), designerText(args[3]), designerText(args[4]),
                           designerText(args[5]), references, designerText(args[7]));
    return Primitive::Boolean(true);
}

Variant DesignerObject::fncOpenCommonFile(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    if (!window)
        return Primitive::Boolean(false);
    if (args.size() == 2)
        return Primitive::Boolean(window->openCommonFileIde(designerText(args[0]), int(args[1].toInteger())));
    if (args.size() == 4) {
        window->openCommonFileIde(designerText(args[0]), *args[1].toBinary(), designerText(args[2]),
                                  int(args[3].toInteger()));
        return Primitive::Boolean(true);
    }
    const QString archiveFile = designerText(args[0]);
    QByteArray bytes;
    QString error;
    if (!files::readRegularFile(archiveFile, bytes, error))
        return Primitive::Boolean(false);
    // Bytes that are no archive make an empty one, which has no entry.
    const std::shared_ptr<archive::Archive> bundle = archive::Archive::loadFromBinary(binary_t(bytes));
    const archive::Archive::EntryPtr entry = bundle->findEntry(VirtualPath(args[1].toString()));
    if (!entry)
        return Primitive::Boolean(false);
    return Primitive::Boolean(window->openCommonFileIde(archiveFile, entry, int(args[2].toInteger())));
}

Variant DesignerObject::fncGetFileInfo(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    QHash<QString, QVariant> info;
    if (!window || !window->getFileInfo(designerResourceId(args[0]), info))
        return Variant();
    const Reference::Local<IJEXObject> made = context().makeMapObject();
    auto& map = static_cast<core::MapObject&>(*made);
    const auto set = [&map](const char16_t* key, const QString& value) {
        map.setMapElement(string_t(key), Primitive::String(string_t(value)));
    };
    for (const char16_t* key : {u"id", u"projectId", u"path", u"url"})
        set(key, info.value(QString::fromUtf16(key)).toString());
    const QString path = info.value(QStringLiteral("path")).toString();
    const QDir projectFolder = QFileInfo(info.value(QStringLiteral("projectId")).toString()).dir();
    set(u"relativePath", projectFolder.relativeFilePath(path));
    const QString contextId = info.value(QStringLiteral("contextId")).toString();
    if (!contextId.isEmpty())
        set(u"contextId", contextId);
    return made;
}

// A current tab without resource id or path has nothing to save: done. Without `build` the
// saved script's design-time run waits for buildDeferredFiles.
Variant DesignerObject::fncSaveCurrentFile(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    if (!window)
        return Primitive::Boolean(false);
    const symbol_t id = window->currentResourceId();
    if (!id.empty())
        return Primitive::Boolean(window->saveFile(id, args.empty() || args[0].toBoolean()));
    const QString path = window->currentPath();
    return Primitive::Boolean(path.isEmpty() || window->saveFile(path));
}

Variant DesignerObject::fncSaveCurrentFileAs(std::vector<Variant>&&) {
    MainWindow* window = mainWindow();
    QString path = window ? window->currentPath() : QString();
    if (path.isEmpty())
        return Variant();
    return Primitive::Boolean(window->saveFileAs(path));
}

// An empty path asks the user for one; the answer is the path the document went to.
Variant DesignerObject::fncSaveFileAs(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    QString path = args.size() > 1 ? designerText(args[1]) : QString();
    if (!window || !window->saveFileAs(designerResourceId(args[0]), path))
        return Variant();
    return Primitive::String(string_t(path));
}

// Without `build` the saved scripts' design-time runs wait for buildDeferredFiles.
Variant DesignerObject::fncSaveAllFile(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->saveAllFile(args.empty() || args[0].toBoolean()));
}

// Which documents the last saveAllFile could not save and why, a line each; empty when it saved
// them all.
Variant DesignerObject::fncSaveFailure(std::vector<Variant>&&) {
    const MainWindow* window = mainWindow();
    return Primitive::String(string_t(window ? window->saveFailures().join(QLatin1Char('\n')) : QString()));
}

Variant DesignerObject::fncBuildDeferredFiles(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->buildDeferredScripts();
    return Variant();
}

// Whether the script file compiles as the program's run would compile it; a failure is listed in
// the Errors pane as a build lists it.
Variant DesignerObject::fncCompileFile(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(!window || window->scriptCompiles(designerText(args[0]), context().engine()));
}

Variant DesignerObject::fncCloseFile(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->closeFile(designerResourceId(args[0])));
}

Variant DesignerObject::fncCloseAllFiles(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->closeAllFiles(designerText(args[0])));
}

Variant DesignerObject::fncBackupAllFiles(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->backupAllFiles();
    return Primitive::Boolean(true);
}

Variant DesignerObject::fncCreateTabGroups(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->createTabGroups(args[0].toBoolean());
    return Variant();
}

Variant DesignerObject::fncRemoveTabGroups(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->removeTabGroups();
    return Variant();
}

Variant DesignerObject::fncTabGroupsExists(std::vector<Variant>&&) {
    const MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->tabGroupsExists());
}

Variant DesignerObject::fncSaveWindowState(std::vector<Variant>&&) {
    const MainWindow* window = mainWindow();
    return Primitive::Binary(binary_t(window ? window->saveState(0) : QByteArray()));
}

// Bytes the window does not take leave the layout as it is.
Variant DesignerObject::fncRestoreWindowState(std::vector<Variant>&& args) {
    const binary_t state = args[0].toBinary();
    context().processEventIfNecessary();
    if (MainWindow* window = mainWindow())
        window->restoreState(*state, 0);
    return Variant();
}

// What the IDE's scripts tell the user in passing (a command that has nothing to act on); an
// empty text takes it away once it no longer holds, leaving a document's build failure shown.
Variant DesignerObject::fncShowStatusMessage(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->showPassingMessage(args[0].toQString());
    return Variant();
}

// Only the property and class views stay; nothing is shown.
Variant DesignerObject::fncMaximizeEditor(std::vector<Variant>&&) {
    MainWindow* window = mainWindow();
    if (!window)
        return Variant();
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
        const QString name = dock->objectName();
        if (!name.startsWith(QLatin1String("propertyViewFrame")) && !name.startsWith(QLatin1String("classViewFrame")))
            dock->hide();
    }
    return Variant();
}

Variant DesignerObject::fncShowWindowMenu(std::vector<Variant>&&) {
    MainWindow* window = mainWindow();
    QMenu* menu = window ? window->createPopupMenu() : nullptr;
    if (!menu)
        return Variant();
    if (menu->isEmpty()) {
        delete menu;
        return Variant();
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
    return Variant();
}

Variant DesignerObject::fncOpenPrintDialog(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->printDialog();
    return Variant();
}

Variant DesignerObject::fncPrintDialogAvailable(std::vector<Variant>&&) {
    const MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->printDialogAvailable());
}

Variant DesignerObject::fncUpdateEditorColorConfig(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->updateEditorColorConfig();
    return Variant();
}

Variant DesignerObject::fncUpdateEditorFontConfig(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->updateEditorFontConfig();
    return Variant();
}

Variant DesignerObject::fncUpdatePaneFontConfig(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->updatePaneFontConfig(designerText(args[0]));
    return Variant();
}

Variant DesignerObject::fncSetProjectName(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->setProjectName(designerText(args[0]), designerText(args[1]));
    return Variant();
}

// Records lacking "url", "enable" or "valid" are no usable references: skipped.
Variant DesignerObject::fncSetReferences(std::vector<Variant>&& args) {
    const QString projectId = designerText(args[0]);
    QStringList references;
    const Reference::Local<IJEXObject> records = args[1].isReference() ? args[1].getReference()
                                                                       : Reference::Local<IJEXObject>();
    if (records) {
        IJEXObject::forEach(records, [&references](Variant&&, Variant&& element) {
            const Reference::Local<IJEXObject> record =
                element.isReference() ? element.getReference() : Reference::Local<IJEXObject>();
            if (!record)
                return;
            const Variant url = designerChildValue(record, u"url");
            if (designerChildValue(record, u"enable").toBoolean() && designerChildValue(record, u"valid").toBoolean())
                references << url.toString().q_str();
        });
    }
    if (MainWindow* window = mainWindow())
        window->setReferences(projectId, references);
    return Variant();
}

// A port outside 1 to 65535 would name no server: the proxy stays as it was.
Variant DesignerObject::fncSetInternalProxyPort(std::vector<Variant>&& args) {
    const long long port = args[0].toInteger();
    if (port < 1 || port > 65535) {
        Log::w(LogType::Ide, string_t(QStringLiteral("Designer : internal proxy port %1 is out of range (1-65535); "
                                                     "the internal proxy stays %2")
                                          .arg(port)
                                          .arg(ResourceLoader::internalProxy().q_str())));
        return Variant();
    }
    ResourceLoader::SetupInternalProxySettings(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    return Variant();
}

Variant DesignerObject::fncSetMaxStackDepth(std::vector<Variant>&& args) {
    const auto depth = std::uint64_t(args[0].toInteger());
    context().appContext().setMaxStackDepth(depth);
    if (MainWindow* window = mainWindow())
        window->setMaxStackDepth(depth);
    return Variant();
}

} // namespace jex::objects::ide
