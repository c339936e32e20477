// The IDE's documents in the main window: opening and creating a project's files as the
// document of their kind, opening other files, finding, saving, backing up and closing
// documents, the project-wide settings they share, and the class declaration dump.

#include <jexrt/widgets/main_window.h>

#include "designer_message.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/command_line_options.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_class_widget.h>
#include <jexrt/widgets/ide_common_edit_widget.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/ide_image_widget.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/ide_xml_widget.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/tab_area.h>

#include <jex/archive/entry.h>
#include <jex/files/regular_file.h>
#include <jex/files/same_file.h>
#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace jex {

using designer_message::operator""_key;

namespace {

bool isCompatTarget(const QString& targetProduct) {
    return targetProduct == QLatin1String("Norvane V");
}

} // namespace

template <typename Document>
std::vector<Document*> MainWindow::documents() const {
    std::vector<Document*> found;
    for (int g = 0; g < 2; ++g) {
        const QTabWidget* group = tabGroup(g);
        for (int i = 0; group && i < group->count(); ++i)
            if (auto* document = qobject_cast<Document*>(group->widget(i)))
                found.push_back(document);
    }
    return found;
}

// The script documents, for the debugger's use.
template std::vector<IdeScriptWidget*> MainWindow::documents<IdeScriptWidget>() const;
// The edit documents, for their editors' colours and fonts.
template std::vector<IdeEditWidget*> MainWindow::documents<IdeEditWidget>() const;

IdeManagedWidget* MainWindow::findIdeManagedWidget(const symbol_t& id) const {
    for (IdeManagedWidget* document : documents<IdeManagedWidget>())
        if (document->getId() == id)
            return document;
    return nullptr;
}

symbol_t MainWindow::currentResourceId() const {
    const QTabWidget* group = activeTabGroup();
    const auto* current = group ? qobject_cast<IdeManagedWidget*>(group->currentWidget()) : nullptr;
    return current ? current->getId() : symbol_t();
}

std::vector<ActorAddress> MainWindow::findActorAddrsFromId(const symbol_t& id) const {
    const auto* script = qobject_cast<IdeScriptWidget*>(findIdeManagedWidget(id));
    if (!script)
        return {};
    return {script->actorAddress()};
}

symbol_t MainWindow::findIdFromPath(const QString& path) const {
    if (path.isEmpty())
        return symbol_t();
    for (IdeManagedWidget* document : documents<IdeManagedWidget>())
        if (files::isSameFile(document->filePath(), path))
            return document->getId();
    return symbol_t();
}

IdeWidget* MainWindow::findIdeWidget(const QString& path) const {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (IdeWidget* document : documents<IdeWidget>()) {
        if (canonical.isEmpty() ? document->filePath() == path : QFileInfo(document->filePath()) == QFileInfo(path))
            return document;
    }
    return nullptr;
}

void MainWindow::addDocumentTab(IdeWidget* document, const QString& title, const QIcon& icon) {
    document->initialize();
    addTab(document, title, icon, -1, -1);
}

void MainWindow::showCurrentDocument(IdeWidget* document, bool tabChange) {
    if (tabChange) {
        const std::pair<QTabWidget*, int> index = tabIndexOf(document);
        onTabCurrentChangedImpl(index.first, index.second);
    }
    if (auto* form = qobject_cast<IdeUiWidget*>(document))
        form->setFocusToCurrentTab();
    else
        document->setFocus(Qt::OtherFocusReason);
}

void MainWindow::makeDesignActor(BaseWidget* baseWidget, bool compatMode) {
    Actor::InitParams params;
    if (compatMode)
        params.properties[qname_t::fromString(string_t(u"enableCompatMode"))] = Primitive::True();
    mContext.actorManager().makeWindowActor(ActorAddress(), baseWidget, std::move(params));
}

IdeManagedWidget* MainWindow::addProjectDocument(int type) {
    IdeManagedWidget* document = nullptr;
    if (type == IdeScript)
        document = new IdeScriptWidget(mContext, nullptr);
    else if (type == IdeClass)
        document = new IdeClassWidget(mContext, nullptr);
    else if (type == IdeForm || type == IdeDialog || type == IdePrintForm)
        document = new IdeUiWidget(mContext, nullptr);
    else if (type == IdeResource)
        document = new IdeXmlWidget(mContext, nullptr);
    else if (type == IdeFile)
        document = new IdeEditWidget(mContext, nullptr);
    else if (type == IdeImage)
        document = new IdeImageWidget(mContext, nullptr);
    if (document)
        addDocumentTab(document, QString(), QIcon());
    return document;
}

void MainWindow::startDesignActor(IdeManagedWidget* document, const QStringList& references,
                                  const QString& targetProduct, bool compatMode) {
    if (auto* script = qobject_cast<IdeScriptWidget*>(document)) {
        script->setReferences(references);
        script->setTargetProduct(targetProduct);
        makeDesignActor(script->baseWidget(), compatMode);
        const bool built = script->rebuild(true);
        if (auto* form = qobject_cast<IdeUiWidget*>(script); form && built)
            form->applyDesignMode(true);
    } else if (auto* xml = qobject_cast<IdeXmlWidget*>(document)) {
        makeDesignActor(xml->baseWidget(), false);
    }
}

bool MainWindow::bringForward(const symbol_t& id) {
    IdeManagedWidget* open = findIdeManagedWidget(id);
    if (open)
        makeTabCurrent(open);
    return open != nullptr;
}

void MainWindow::makeTabCurrent(QWidget* page) {
    const std::pair<QTabWidget*, int> index = tabIndexOf(page);
    index.first->setCurrentIndex(index.second);
}

bool MainWindow::openFileIde(const symbol_t& id, int type, const QString& projectId, const QString& path,
                             const QString& projectName, const QString& name, const QStringList& references,
                             const QString& targetProduct) {
    if (bringForward(id))
        return true;
    if (!QFileInfo::exists(path)) {
        // A project's entry whose file went (moved or deleted outside the IDE): the user is
        // told, not left with a double-click that does nothing.
        showMessageBox(this, QMessageBox::Critical, QString(),
                       tr("Cannot read file %1:\n%2.").arg(path, QStringLiteral("No such file or directory")),
                       QMessageBox::Ok, QMessageBox::NoButton, LogType::Runtime);
        return false;
    }
    IdeManagedWidget* document = addProjectDocument(type);
    if (!document)
        return true;
    // A file that was not read leaves no document behind: its tab would show nothing of the
    // file, and a later look at the file's time would take it for changed outside.
    if (!document->open(id, projectId, path, projectName, name)) {
        delete document;
        return false;
    }
    document->backup();
    startDesignActor(document, references, targetProduct, isCompatTarget(targetProduct));
    showCurrentDocument(document, true);
    return true;
}

void MainWindow::newFileIde(const symbol_t& id, int type, const QString& projectId, const QString& projectName,
                            const QString& name, const QString& script, const QStringList& references,
                            const QString& targetProduct) {
    if (bringForward(id))
        return;
    // Images are made by other programs, never as new documents.
    if (type == IdeImage)
        return;
    IdeManagedWidget* document = addProjectDocument(type);
    if (!document)
        return;
    document->newFile(id, projectId, projectName, name, script);
    // A new document's first actor runs in native mode; its first build starts the next one
    // with the target's mode.
    startDesignActor(document, references, targetProduct, false);
    showCurrentDocument(document, type != IdeFile);
}

IdeWidget* MainWindow::openCommonFileIde(const QString& type, const QByteArray& data, const QString& title, int line) {
    auto* document = new IdeCommonEditWidget(mContext, type, nullptr);
    addDocumentTab(document, title, QIcon(QStringLiteral(":/internal/rt/designer/iconDesigner.png")));
    document->setData(data);
    document->setFocus(Qt::OtherFocusReason);
    document->goToSpecificLine(line);
    return document;
}

bool MainWindow::bringForward(const QString& path, int line) {
    IdeWidget* open = findIdeWidget(path);
    if (!open)
        return false;
    makeTabCurrent(open);
    if (auto* common = qobject_cast<IdeCommonEditWidget*>(open))
        common->goToSpecificLine(line);
    return true;
}

bool MainWindow::openCommonFileIde(const QString& path, int line) {
    if (bringForward(path, line))
        return true;
    QByteArray bytes;
    QString error;
    if (!files::readRegularFile(path, bytes, error)) {
        // A file refused is the runtime's news: off screen the console and the log file show it.
        showMessageBox(this, QMessageBox::Critical, QString(), tr("Cannot read file %1. %2").arg(path, error),
                       QMessageBox::Ok, QMessageBox::NoButton, LogType::Runtime);
        return false;
    }
    IdeWidget* document = openCommonFileIde(QFileInfo(path).suffix(), bytes, QString(), line);
    document->setFilePath(path);
    document->updateLastModified();
    setTabText(document, QFileInfo(path).fileName(), QDir::toNativeSeparators(path));
    return true;
}

bool MainWindow::openCommonFileIde(const QString& archiveFile, const std::shared_ptr<archive::Entry>& entry, int line) {
    const string_t entryPath = entry->entryName().toString();
    const QString path = archiveFile + entryPath.q_str();
    if (bringForward(path, line))
        return true;
    IdeWidget* document = openCommonFileIde(VirtualPath::getExtension(string_t(path)).str().q_str(),
                                            *entry->body(), QString(), line);
    document->setFilePath(path);
    document->setReadOnly(true);
    setTabText(document, QFileInfo(entryPath.q_str()).fileName(), path);
    return true;
}

bool MainWindow::getFileInfo(const symbol_t& id, QHash<QString, QVariant>& info) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    if (!document)
        return false;
    info.insert(QStringLiteral("id"), id.str().q_str());
    info.insert(QStringLiteral("projectId"), document->getProjectId());
    info.insert(QStringLiteral("path"), document->filePath());
    info.insert(QStringLiteral("url"), QUrl::fromLocalFile(document->filePath()).toString());
    if (const auto* holder = dynamic_cast<const IActorHolder*>(document))
        info.insert(QStringLiteral("contextId"), holder->actorAddress().toString());
    return true;
}

bool MainWindow::getEditingData(const symbol_t& id, QPair<QByteArray, QString>& data) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    if (!document)
        return false;
    data = document->getEditingData();
    return true;
}

bool MainWindow::setEditingData(const symbol_t& id, const QByteArray& data) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    if (!document)
        return false;
    document->setEditingData(data);
    return true;
}

bool MainWindow::saveFile(const QString& path) {
    IdeWidget* document = findIdeWidget(path);
    return document && document->save(true);
}

bool MainWindow::saveFile(const symbol_t& id, bool build) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    return document && saveDocument(*document, true, build);
}

bool MainWindow::saveFileAs(const symbol_t& id, QString& path) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    return document && document->saveAs(path);
}

bool MainWindow::saveFileAs(QString& path) {
    IdeWidget* document = findIdeWidget(path);
    if (!document)
        return false;
    QString newPath;
    // The first call only asks; a cancelled dialog is no failure.
    if (!document->saveAs(newPath))
        return true;
    if (!document->saveAs(newPath))
        return false;
    setTabText(document, QFileInfo(newPath).fileName(), QDir::toNativeSeparators(newPath));
    return true;
}

bool MainWindow::saveDocument(IdeWidget& document, bool force, bool build) {
    auto* script = build ? nullptr : qobject_cast<IdeScriptWidget*>(&document);
    if (script)
        script->setBuildsDeferred(true);
    const bool saved = document.save(force);
    if (script)
        script->setBuildsDeferred(false);
    return saved;
}

// The document's file, or its tab's name while it has none.
QString MainWindow::saveFailureText(IdeWidget& document) const {
    QString named = QDir::toNativeSeparators(document.filePath());
    if (named.isEmpty()) {
        const std::pair<QTabWidget*, int> tab = tabIndexOf(&document);
        named = tab.first ? tab.first->tabText(tab.second) : QString();
    }
    return document.saveFailureText(named);
}

bool MainWindow::saveAllFile(bool build) {
    mSaveFailures.clear();
    for (IdeWidget* document : documents<IdeWidget>())
        if (!saveDocument(*document, false, build))
            mSaveFailures << saveFailureText(*document);
    return mSaveFailures.isEmpty();
}

// Queued: a run may hold the GUI thread for the design-time limit, and what the caller changed
// (the tool bar at a program's end) is painted first.
void MainWindow::buildDeferredScripts() {
    for (IdeScriptWidget* script : documents<IdeScriptWidget>())
        QTimer::singleShot(0, script, [script] { script->buildDeferred(); });
}

bool MainWindow::scriptCompiles(const QString& path, Engine& engine) {
    // The start as the program's command line reads it, and its kind as the run's start judges it.
    const QUrl url = CommandLineOptions::startUrlFromArgument(path);
    const SourceFileType type = AppContext::determinateFileType(url);
    // The previous generation's applications run in their own runtime, a project is opened.
    if (type == SourceFileType::NorvaneV || type == SourceFileType::DesignerProject)
        return true;
    try {
        engine.compileLogin(url, type == SourceFileType::JexCompat ? CompileOption::CompatMode : CompileOption::None);
        return true;
    } catch (const jex_exception& e) {
        // An open document's own build stops at the error and lists it; else it is listed here.
        auto* script = qobject_cast<IdeScriptWidget*>(findIdeWidget(path));
        if (!script || !script->listsCompileFailure())
            Log::e(LogType::Ide, AppContext::formatExceptionString(e.info()));
        return false;
    }
}

void MainWindow::backupAllFiles() {
    Log::i(LogType::App, u"Backup editing files...");
    for (IdeWidget* document : documents<IdeWidget>()) {
        if (!document->backup())
            Log::w(LogType::App, [document](QTextStream& s) { s << "Backup file falied!: " << document->filePath(); });
    }
}

bool MainWindow::closeFile(const symbol_t& id) {
    IdeManagedWidget* document = findIdeManagedWidget(id);
    if (!document)
        return false;
    const std::pair<QTabWidget*, int> index = tabIndexOf(document);
    return onTabCloseRequestedImpl(index.first, index.second, true);
}

bool MainWindow::closeAllFiles(const QString& projectId) {
    std::vector<QPointer<IdeManagedWidget>> confirmed;
    for (IdeManagedWidget* document : documents<IdeManagedWidget>()) {
        if (document->getProjectId() != projectId)
            continue;
        const std::pair<QTabWidget*, int> index = tabIndexOf(document);
        if (!onTabCloseConfirming(index.first, index.second, false))
            return false;
        confirmed.emplace_back(document);
    }
    // Each found anew: closing one moves the tabs after it.
    for (const QPointer<IdeManagedWidget>& document : confirmed) {
        if (!document)
            continue;
        const std::pair<QTabWidget*, int> index = tabIndexOf(document);
        if (index.first)
            onTabCloseRequestedImpl(index.first, index.second, false);
    }
    return true;
}

void MainWindow::setProjectName(const QString& projectId, const QString& projectName) {
    for (IdeManagedWidget* document : documents<IdeManagedWidget>())
        if (document->getProjectId() == projectId)
            document->setFileInfo(document->getId(), document->getProjectId(), projectName, document->getName());
}

void MainWindow::setDocumentName(const symbol_t& id, const QString& name) {
    if (IdeManagedWidget* document = findIdeManagedWidget(id))
        document->setFileInfo(id, document->getProjectId(), document->getProjectName(), name);
}

void MainWindow::addFileHolderLookup(QObject* owner, FileHolderLookup lookup) {
    mFileHolderLookups.emplace_back(owner, std::move(lookup));
}

void MainWindow::addErrorRowsClearer(QObject* owner, ErrorRowsClearer clear) {
    mErrorRowsClearers.emplace_back(owner, std::move(clear));
}

void MainWindow::clearErrorRows(const QString& file) const {
    for (const auto& [owner, clear] : mErrorRowsClearers)
        if (owner)
            clear(file);
}

MainWindow::FileHolder MainWindow::fileHolder(const QString& path) const {
    if (path.isEmpty())
        return {};
    for (const auto& [owner, lookup] : mFileHolderLookups) {
        if (!owner)
            continue;
        FileHolder holder = lookup(path);
        if (!holder.id.empty())
            return holder;
    }
    const symbol_t open = findIdFromPath(path);
    if (open.empty())
        return {};
    return {open, findIdeManagedWidget(open)->getName()};
}

void MainWindow::setReferences(const QString& projectId, const QStringList& references) {
    for (IdeScriptWidget* document : documents<IdeScriptWidget>())
        if (document->getProjectId() == projectId)
            document->setReferences(references);
}

void MainWindow::setObjectNaming(const QString& projectId, const QHash<QString, QVariant>& naming, int start,
                                 int digits) {
    for (IdeUiWidget* document : documents<IdeUiWidget>())
        if (document->getProjectId() == projectId)
            document->setObjectNaming(naming, start, digits);
}

void MainWindow::pasteTextToEditor(const QString& text) {
    const QTabWidget* group = activeTabGroup();
    const auto* current = group ? qobject_cast<IdeManagedWidget*>(group->currentWidget()) : nullptr;
    IdeManagedWidget* document = findIdeManagedWidget(current ? current->getId() : symbol_t());
    if (auto* script = qobject_cast<IdeScriptWidget*>(document))
        script->paste(text);
}

void MainWindow::goToLineOnScript(const symbol_t& id, int line, int index, bool focus) {
    auto* document = qobject_cast<IdeEditWidget*>(findIdeManagedWidget(id));
    if (!document)
        return;
    makeTabCurrent(document);
    document->goToSpecificLine(line, index);
    if (focus)
        document->setFocus(Qt::OtherFocusReason);
}

void MainWindow::sendDownStreamMessage(const string_t& command,
                                       const std::unordered_map<symbol_t, std::any>& params) const {
    std::unordered_map<symbol_t, std::any> message{{u"command"_key, command}};
    for (const auto& [key, value] : params)
        message.emplace(key, value);
    sendDesignerMessage(std::move(message));
}

void MainWindow::onMenuToolOutputSpecDump(bool) {
    // The user's own folder of the runtime: the program's folder is not writable for a user.
    const QDir folder(GlobalSettings::get(qname_t::fromString(string_t(u"app.path.per_user_directory")), Primitive())
                          .toString()
                          .expandEnvironmentVariable()
                          .q_str());
    folder.mkpath(QStringLiteral("."));
    Log::i(LogType::App, u"Dumping Class Spec ...");
    mContext.dumpSpecs(string_t(folder.absoluteFilePath(QStringLiteral("builtin_classes.xml"))), false);
    Log::i(LogType::App, u"Dumping Class Spec Digest ...");
    mContext.dumpSpecs(string_t(folder.absoluteFilePath(QStringLiteral("builtin_classes_digest.xml"))), true);
    Log::i(LogType::App, u"Dump OK");
}

} // namespace jex
