#include "edit_text.h"

#include <jexrt/runtime/text_file_form.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/message_box.h>


#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace jex::edit_text {

namespace {

// The wait cursor for as long as the object lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString tr(const char* text) {
    return QCoreApplication::translate("jex::IdeEditWidget", text);
}

void warn(QWidget* document, const QString& text) {
    showMessageBox(document, QMessageBox::Warning, QString(), text);
}

} // namespace

void showOpened(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& path,
                const QString& lexerFileName) {
    TextFileText read;
    {
        const WaitCursor wait;
        read = readTextFile(bytes);
        pane.setTextFileForm(read.form);
        ICodeEditor* editor = pane.editorView();
        editor->setPlainText(read.text);
        editor->setReadOnly(read.lossy);
        editor->setModified(false);
        pane.setEditorLexerByFileName(lexerFileName);
    }
    if (read.lossy) {
        warn(document,
             tr("%1 could not be read as %2 without errors; it is opened read-only.").arg(path, read.form.encoding));
    }
}

bool showReloaded(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& encoding,
                  const QString& path, const QString& lexerFileName) {
    bool lossy = false;
    {
        const WaitCursor wait;
        const TextFileText read = readTextFile(bytes, encoding);
        lossy = read.lossy;
        if (!lossy) {
            // The file as it is now: its mark and line ends may have changed outside too.
            pane.setTextFileForm(read.form);
            ICodeEditor* editor = pane.editorView();
            editor->setPlainText(read.text);
            editor->setReadOnly(false);
            editor->setModified(false);
            pane.setEditorLexerByFileName(lexerFileName);
        }
    }
    if (!lossy)
        return true;
    warn(document, tr("Could not reload file %1 with new text encoding %2.").arg(path, encoding));
    return false;
}

bool write(const QString& path, const EditPane& pane, QString* why) {
    const auto refused = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (pane.editorView()->isReadOnly())
        return refused(tr("its text is shown read-only"));
    const TextFileForm& form = pane.textFileForm();
    QString error;
    TextFileWrite written = TextFileWrite::NotWritten;
    {
        const WaitCursor wait;
        written = writeTextFile(path, pane.editorView()->plainText(), form, &error);
    }
    switch (written) {
    case TextFileWrite::Written:
        return true;
    case TextFileWrite::NotEncodable:
        return refused(tr("its text holds characters that %1 cannot hold").arg(form.encoding));
    case TextFileWrite::NotWritten:
        break;
    }
    return refused(error);
}

QString chosenSavePath(QFileDialog& dialog, const QString& proposed) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool confirmClose(QWidget* document, const QString& path, const std::function<bool()>& save) {
    const QMessageBox::StandardButton answer =
        showMessageBox(document, QMessageBox::Question, QString(),
                       tr("Would you like to save this file?\n\n%1").arg(path),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer != QMessageBox::Yes || save();
}

void changeEncoding(QWidget* document, EditPane& pane, const QString& path, const QString& encoding,
                    const std::function<bool(const QString&)>& reload) {
    if (path.isEmpty()) {
        pane.setTextEncoding(encoding);
        showMessageBox(document, QMessageBox::Information, QString(),
                       tr("New text encoding %2 will be applied on saving.").arg(encoding));
        return;
    }
    bool reloadIt = pane.editorView()->isReadOnly();
    if (!reloadIt) {
        const QMessageBox::StandardButton answer = showMessageBox(
            document, QMessageBox::Question, QString(),
            tr("Reload %1 with new text encoding %2 ?\nYes: Reload and discard unsaved changes.\nNo: Keep current "
               "content and converted with new text encoding %2 on saving.")
                .arg(path, encoding),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        reloadIt = answer == QMessageBox::Yes;
    }
    if (reloadIt && reload(encoding)) {
        pane.setTextEncoding(encoding);
        pane.updateEditorColorConfig();
        pane.updateEditorFontConfig();
    }
    pane.setTextEncoding(encoding);
}

} // namespace jex::edit_text
