#include "edit_text.h"

#include <jexrt/runtime/detect_char_encode.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/message_box.h>


#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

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

QTextCodec* codecOf(const QString& encoding) {
    QTextCodec* codec = QTextCodec::codecForName(encoding.toLatin1());
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

QString decode(const QByteArray& bytes, const QString& encoding, int* invalid) {
    QTextCodec::ConverterState state;
    const QString text = codecOf(encoding)->toUnicode(bytes.constData(), bytes.size(), &state);
    *invalid = state.invalidChars;
    return text;
}

void showOpened(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& path,
                const QString& lexerFileName) {
    int invalid = 0;
    const QString encoding = DetectCharEncode::detect(bytes);
    {
        const WaitCursor wait;
        pane.setTextEncoding(encoding);
        ICodeEditor* editor = pane.editorView();
        editor->setPlainText(decode(bytes, encoding, &invalid));
        editor->setReadOnly(invalid > 0);
        editor->setModified(false);
        pane.setEditorLexerByFileName(lexerFileName);
    }
    if (invalid > 0) {
        warn(document, tr("%1 could not be read as %2 without errors; it is opened read-only.").arg(path, encoding));
    }
}

bool showReloaded(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& encoding,
                  const QString& path, const QString& lexerFileName) {
    int invalid = 0;
    {
        const WaitCursor wait;
        const QString text = decode(bytes, encoding, &invalid);
        if (invalid == 0) {
            ICodeEditor* editor = pane.editorView();
            editor->setPlainText(text);
            editor->setReadOnly(false);
            editor->setModified(false);
            pane.setEditorLexerByFileName(lexerFileName);
        }
    }
    if (invalid == 0)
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refused(file.errorString());
    {
        const WaitCursor wait;
        QTextStream out(&file);
        out.setCodec(codecOf(pane.textEncoding()));
        out.setGenerateByteOrderMark(true);
        out << pane.editorView()->plainText();
        out.flush();
    }
    return file.commit() || refused(file.errorString());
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
