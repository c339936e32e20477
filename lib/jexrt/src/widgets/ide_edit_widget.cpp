#include <jexrt/widgets/ide_edit_widget.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/detect_char_encode.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/project_file_dialog.h>

#include <jex/types/parcel.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace jex {

namespace {

// The wait cursor for as long as the object lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QTextCodec* codecOf(const QString& encoding) {
    QTextCodec* codec = QTextCodec::codecForName(encoding.toLatin1());
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// The text of the bytes and how many of them did not decode.
QString decode(const QByteArray& bytes, const QString& encoding, int* invalid) {
    QTextCodec::ConverterState state;
    const QString text = codecOf(encoding)->toUnicode(bytes.constData(), bytes.size(), &state);
    *invalid = state.invalidChars;
    return text;
}

} // namespace

IdeEditWidget::IdeEditWidget(AppContext& context, QWidget* parent) : IdeManagedWidget(context, parent) {}

void IdeEditWidget::initialize() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mPane = createPane();
    layout->addWidget(mPane);
    setFocusProxy(mPane);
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
    mPane->setTextEncoding(QStringLiteral("UTF-8"));
}

void IdeEditWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                         const QString& projectName, const QString& name) {
    IdeManagedWidget::open(id, projectId, path, projectName, name);
    if (!mPane)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QString(), tr("Cannot read file %1:\n%2.").arg(path, file.errorString()),
                              QMessageBox::Ok);
        return;
    }
    int invalid = 0;
    QString encoding;
    {
        const WaitCursor wait;
        const QByteArray bytes = file.readAll();
        file.close();
        updateLastModified();
        encoding = DetectCharEncode().detect(bytes);
        mPane->setTextEncoding(encoding);
        ICodeEditor* editor = mPane->editorView();
        editor->setPlainText(decode(bytes, encoding, &invalid));
        editor->setModified(false);
        mPane->setEditorLexerByFileName(QFileInfo(path).fileName());
    }
    // Saving the replacement characters would destroy the bytes that did not decode: such a
    // document is shown, said so, and not written back.
    if (invalid > 0) {
        mPane->editorView()->setReadOnly(true);
        QMessageBox::warning(this, QString(),
                             tr("%1 could not be read as %2 without errors; it is opened read-only.").arg(path, encoding),
                             QMessageBox::Ok);
    }
}

bool IdeEditWidget::writeText(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        const WaitCursor wait;
        QTextStream out(&file);
        out.setCodec(codecOf(mPane->textEncoding()));
        out.setGenerateByteOrderMark(true);
        out << mPane->editorView()->plainText();
        out.flush();
    }
    return file.commit();
}

QString IdeEditWidget::askSavePath(const QString& folder, const QString& proposed) {
    QProjectFileDialog dialog(this, QString(), folder, getFileFilterString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool IdeEditWidget::save(bool force) {
    if (!mPane)
        return false;
    const bool forced = filePath().isEmpty() || force;
    ICodeEditor* editor = mPane->editorView();
    if (!forced && !editor->isModified())
        return true;
    // Text that did not decode is not written back in its replaced form.
    if (editor->isReadOnly())
        return false;
    const QString oldPath = filePath();
    if (filePath().isEmpty()) {
        QString proposed = getName();
        if (QFileInfo(proposed).suffix().isEmpty())
            proposed += getDefaultFileExtension();
        const QString chosen = askSavePath(QFileInfo(getProjectId()).absolutePath(), proposed);
        // A cancelled dialog saved nothing: whoever asked (closing the tab) must not go on.
        if (chosen.isEmpty())
            return false;
        setFilePath(chosen);
    }
    if (!writeText(filePath())) {
        setFilePath(oldPath);
        return false;
    }
    editor->setModified(false);
    updateLastModified();
    if (forced || filePath() != oldPath) {
        std::unordered_map<symbol_t, std::any> message{
            {symbol_t(string_t(u"command")), std::any(string_t(u"changeFilePath"))},
            {symbol_t(string_t(u"id")), std::any(getId())},
            {symbol_t(string_t(u"path")), std::any(string_t(filePath()))},
        };
        ActorManager& actors = appContext().actorManager();
        const std::vector<ActorAddress> core = actors.findActorsFromServiceId(symbol_t(string_t(u"Quillon.core")),
                                                                              symbol_t(string_t(u"message")));
        if (!core.empty()) {
            Parcel parcel(Actor::PH_RT_OnDesignerDownStreamMessage);
            parcel.writeAny(std::any(std::move(message)));
            actors.multicast(ActorAddress(), core, parcel);
        }
    }
    setFileInfo(getId(), getProjectId(), getProjectName(), getName());
    backup();
    return true;
}

bool IdeEditWidget::saveAs(QString& path) {
    if (filePath().isEmpty())
        return save(false);
    if (!path.isEmpty()) {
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
    return mPane && !backupFilePath().isEmpty() && writeText(backupFilePath());
}

void IdeEditWidget::restore() {
    if (!replaceFileByBackup())
        QMessageBox::critical(this, QString(), tr("Can not recover from backup"), QMessageBox::Ok);
}

bool IdeEditWidget::reload(const QString& encoding) {
    if (!mPane)
        return false;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QString(), tr("Cannot read file %1:\n%2.").arg(filePath(), file.errorString()),
                              QMessageBox::Ok);
        return false;
    }
    const QString chosen = encoding.isEmpty() ? mPane->textEncoding() : encoding;
    int invalid = 0;
    QString text;
    {
        const WaitCursor wait;
        text = decode(file.readAll(), chosen, &invalid);
        if (invalid == 0) {
            ICodeEditor* editor = mPane->editorView();
            editor->setPlainText(text);
            editor->setReadOnly(false);
            editor->setModified(false);
            mPane->setEditorLexerByFileName(QFileInfo(filePath()).fileName());
        }
    }
    if (invalid == 0)
        return true;
    QMessageBox::warning(this, QString(),
                         tr("Could not reload file %1 with new text encoding %2.").arg(filePath(), chosen),
                         QMessageBox::Ok);
    return false;
}

void IdeEditWidget::reloadFromFile() {
    if (reload(QString()))
        updateLastModified();
}

void IdeEditWidget::textEncodingChanged(const QString& textEncoding) {
    if (!mPane)
        return;
    if (filePath().isEmpty()) {
        mPane->setTextEncoding(textEncoding);
        QMessageBox::information(this, QString(), tr("New text encoding %2 will be applied on saving.").arg(textEncoding),
                                 QMessageBox::Ok);
        return;
    }
    bool reloadIt = mPane->editorView()->isReadOnly();
    if (!reloadIt) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, QString(),
            tr("Reload %1 with new text encoding %2 ?\nYes: Reload and discard unsaved changes.\nNo: Keep current "
               "content and converted with new text encoding %2 on saving.")
                .arg(filePath(), textEncoding),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        reloadIt = answer == QMessageBox::Yes;
    }
    if (reloadIt && reload(textEncoding)) {
        mPane->setTextEncoding(textEncoding);
        mPane->updateEditorColorConfig();
        mPane->updateEditorFontConfig();
    }
    mPane->setTextEncoding(textEncoding);
}

bool IdeEditWidget::onCloseConfirming() {
    if (!mPane)
        return true;
    if (!mPane->editorView()->isModified() && !filePath().isEmpty())
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QString(), tr("Would you like to save this file?\n\n%1").arg(filePath()),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer != QMessageBox::Yes || save(false);
}

void IdeEditWidget::setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                                const QString& name) {
    IdeManagedWidget::setFileInfo(id, projectId, projectName, name);
    MainWindow* window = findMainWindow(this);
    if (!window || !window->containsTab(this))
        return;
    const QString file = filePath().isEmpty() ? tr("NewFile") : QFileInfo(filePath()).fileName();
    window->setTabText(this, projectName + QLatin1Char(':') + file, filePath());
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
    const bool modified = mPane->editorView()->isModified();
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
    return {codecOf(mPane->textEncoding())->fromUnicode(mPane->editorView()->plainText()), mPane->textEncoding()};
}

void IdeEditWidget::setEditingData(const QByteArray& data) {
    if (mPane)
        mPane->editorView()->setPlainText(QString::fromUtf8(data));
}

QString IdeEditWidget::getHelpText() const {
    return mPane ? mPane->currentWord() : QString();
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
