#include <jexrt/widgets/ide_edit_widget.h>

#include "designer_message.h"
#include "edit_text.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/text_file_form.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/project_file_dialog.h>

#include <jex/files/regular_file.h>
#include <jex/types/parcel.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

namespace jex {

IdeEditWidget::IdeEditWidget(AppContext& context, QWidget* parent) : IdeManagedWidget(context, parent) {}

EditPane* IdeEditWidget::editPane() const {
    return mPane;
}

void IdeEditWidget::initialize() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    adoptPane(createPane());
    layout->addWidget(mPane);
    setFocusProxy(mPane);
}

void IdeEditWidget::adoptPane(EditPane* pane) {
    mPane = pane;
    connect(mPane, &EditPane::textEncodingChanged, this, &IdeEditWidget::textEncodingChanged);
    connect(mPane, &EditPane::textChanged, this, &IdeEditWidget::onTextChanged);
    connect(mPane, &EditPane::focusIn, this, &IdeEditWidget::onFocusIn);
}

EditPane* IdeEditWidget::createPane() {
    return new EditPane(this, nullptr);
}

QString IdeEditWidget::getDefaultFileExtension() const {
    return QString();
}

QString IdeEditWidget::getFileFilterString() const {
    return tr("All Files (*.*)");
}

void IdeEditWidget::setReadOnly(bool) {}

void IdeEditWidget::newFile(const symbol_t& id, const QString& projectId, const QString& projectName,
                            const QString& name, const QString& script) {
    IdeManagedWidget::newFile(id, projectId, projectName, name, script);
    if (!mPane)
        return;
    mPane->editorView()->setPlainText(script);
    mPane->setEditorLexerByFileName(name);
    // A new file is written as UTF-8 with its mark, its lines ended as typed.
    mPane->setTextFileForm(TextFileForm());
}

bool IdeEditWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                         const QString& projectName, const QString& name) {
    IdeManagedWidget::open(id, projectId, path, projectName, name);
    if (!mPane)
        return true;
    QByteArray bytes;
    QString error;
    if (!files::readRegularFile(path, bytes, error)) {
        // A file refused is the runtime's news: off screen the console and the log file show it.
        showMessageBox(this, QMessageBox::Critical, QString(), tr("Cannot read file %1:\n%2.").arg(path, error),
                       QMessageBox::Ok, QMessageBox::NoButton, LogType::Runtime);
        return false;
    }
    updateLastModified();
    edit_text::showOpened(this, *mPane, bytes, path, QFileInfo(path).fileName());
    return true;
}

QString IdeEditWidget::askSavePath(const QString& folder, const QString& proposed) {
    QProjectFileDialog dialog(this, QString(), folder, getFileFilterString());
    dialog.setFileCheck([this](const QString& file) { return refusedFile(file); });
    return edit_text::chosenSavePath(dialog, proposed);
}

// Two entries on one file would write over each other's text: the project lists each file once.
QString IdeEditWidget::refusedFile(const QString& path) const {
    const MainWindow* window = findMainWindow(this);
    const MainWindow::FileHolder holder = window ? window->fileHolder(path) : MainWindow::FileHolder();
    if (holder.id.empty() || holder.id == getId())
        return QString();
    return tr("%1 is already the file of %2: save this document under another name.")
        .arg(QFileInfo(path).fileName(), holder.name);
}

bool IdeEditWidget::save(bool force) {
    if (!mPane)
        return saved(tr("it shows no text"));
    const bool forced = filePath().isEmpty() || force;
    ICodeEditor* editor = mPane->editorView();
    if (!forced && !editor->isModified())
        return saved(QString());
    const QString oldPath = filePath();
    if (filePath().isEmpty()) {
        QString proposed = getName();
        if (QFileInfo(proposed).suffix().isEmpty())
            proposed += getDefaultFileExtension();
        const QString chosen = askSavePath(QFileInfo(getProjectId()).absolutePath(), proposed);
        // A cancelled dialog saved nothing: whoever asked (closing the tab) must not go on.
        if (chosen.isEmpty())
            return saved(tr("no file was chosen for it"));
        setFilePath(chosen);
    }
    QString why;
    if (!edit_text::write(filePath(), *mPane, &why)) {
        writeFailed(why);
        setFilePath(oldPath);
        return false;
    }
    saved(QString());
    editor->setModified(false);
    updateLastModified();
    if (forced || filePath() != oldPath) {
        std::unordered_map<symbol_t, std::any> message{
            {symbol_t(string_t(u"command")), std::any(string_t(u"changeFilePath"))},
            {symbol_t(string_t(u"id")), std::any(getId())},
            {symbol_t(string_t(u"path")), std::any(string_t(filePath()))},
        };
        designer_message::sendToCore(appContext(), std::move(message));
    }
    setFileInfo(getId(), getProjectId(), getProjectName(), getName());
    backup();
    // "Nothing to save", "must be saved first": no longer so.
    if (MainWindow* window = findMainWindow(this))
        window->showPassingMessage(QString());
    return true;
}

bool IdeEditWidget::saveAs(QString& path) {
    if (filePath().isEmpty())
        return save(false);
    if (!path.isEmpty()) {
        const QString refused = refusedFile(path);
        if (!refused.isEmpty()) {
            showMessageBox(this, QMessageBox::Warning, QString(), refused);
            return false;
        }
        QFile::remove(backupFilePath());
        setFilePath(path);
        return save(true);
    }
    const QString chosen = askSavePath(QFileInfo(filePath()).absolutePath(), QFileInfo(filePath()).fileName());
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool IdeEditWidget::backup() {
    return mPane && !backupFilePath().isEmpty() && edit_text::write(backupFilePath(), *mPane);
}

void IdeEditWidget::restore() {
    if (!replaceFileByBackup())
        showMessageBox(this, QMessageBox::Critical, QString(), tr("Can not recover from backup"), QMessageBox::Ok);
}

bool IdeEditWidget::reload(const QString& encoding) {
    if (!mPane)
        return false;
    QByteArray bytes;
    QString error;
    if (!files::readRegularFile(filePath(), bytes, error)) {
        showMessageBox(this, QMessageBox::Critical, QString(), tr("Cannot read file %1:\n%2.").arg(filePath(), error),
                       QMessageBox::Ok, QMessageBox::NoButton, LogType::Runtime);
        return false;
    }
    const QString chosen = encoding.isEmpty() ? mPane->textEncoding() : encoding;
    return edit_text::showReloaded(this, *mPane, bytes, chosen, filePath(), QFileInfo(filePath()).fileName());
}

void IdeEditWidget::reloadFromFile() {
    if (reload(QString()))
        updateLastModified();
}

void IdeEditWidget::textEncodingChanged(const QString& textEncoding) {
    if (mPane)
        edit_text::changeEncoding(this, *mPane, filePath(), textEncoding,
                                  [this](const QString& encoding) { return reload(encoding); });
}

bool IdeEditWidget::onCloseConfirming() {
    // A new document is always asked about, even when nothing was typed; having no file yet,
    // it is named by its project and name.
    if (!mPane || !isUnsaved())
        return true;
    const QString named = filePath().isEmpty()
                              ? tr("%1:%2 (new, not saved yet)").arg(getProjectName(), getName())
                              : filePath();
    return edit_text::confirmClose(this, named, [this] { return save(false); });
}

bool IdeEditWidget::isUnsaved() const {
    return filePath().isEmpty() || (mPane && mPane->editorView()->isModified());
}

void IdeEditWidget::setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                                const QString& name) {
    IdeManagedWidget::setFileInfo(id, projectId, projectName, name);
    MainWindow* window = findMainWindow(this);
    if (!window || !window->containsTab(this))
        return;
    const QString file = filePath().isEmpty() ? tr("NewFile") : QFileInfo(filePath()).fileName();
    const QString text = projectName + QLatin1Char(':') + file;
    window->setTabText(this, isUnsaved() ? text + QLatin1Char('*') : text, filePath());
    window->setTabIcon(this, QIcon(QStringLiteral(":/internal/rt/designer/iconDesigner.png")));
}

void IdeEditWidget::onTextChanged() {
    QTimer::singleShot(0, this, &IdeEditWidget::updateModificationMark);
}

void IdeEditWidget::updateModificationMark() {
    MainWindow* window = findMainWindow(this);
    if (!mPane || !window || !window->containsTab(this))
        return;
    QString text = window->tabText(this);
    const bool marked = text.endsWith(QLatin1Char('*'));
    if (marked)
        text.chop(1);
    // A new document has no saved state: it is marked until saved.
    const bool modified = isUnsaved();
    if (marked == modified)
        return;
    window->setTabText(this, modified ? text + QLatin1Char('*') : text, filePath());
}

void IdeEditWidget::onFocusIn(Qt::FocusReason reason) {
    if (reason != Qt::MouseFocusReason)
        return;
    if (MainWindow* window = findMainWindow(this))
        window->activateTabGroup(this);
}

QPair<QByteArray, QString> IdeEditWidget::getEditingData() const {
    if (!mPane)
        return {};
    return {textCodecOf(mPane->textEncoding())->fromUnicode(mPane->editorView()->plainText()), mPane->textEncoding()};
}

void IdeEditWidget::setEditingData(const QByteArray& data) {
    if (mPane)
        mPane->editorView()->setPlainText(QString::fromUtf8(data));
}

QString IdeEditWidget::getHelpText() const {
    return mPane ? mPane->helpKey() : QString();
}

void IdeEditWidget::goToSpecificLine(int line, int column) {
    if (mPane)
        mPane->jumpToPosition(mPane->editorView()->getPositionFromLineIndex(line - 1, column));
}

void IdeEditWidget::paste(const QString& text) {
    if (mPane)
        mPane->editorView()->insert(text);
}

bool IdeEditWidget::print(QPrinter* printer) const {
    return mPane && mPane->print(printer);
}

bool IdeEditWidget::onGotCurrent() {
    return mPane && mPane->onGotCurrent();
}

bool IdeEditWidget::onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) {
    return mPane && mPane->setInterContextMessage(message);
}

} // namespace jex
