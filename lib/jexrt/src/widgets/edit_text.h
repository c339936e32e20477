#pragma once

// What the IDE's text documents share, with or without a project: decoding the file's bytes,
// writing the pane's text in the document's form, and the questions about unsaved changes
// and about another encoding. Each asks with the document widget as parent.

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace jex {

class EditPane;

namespace edit_text {

// Shows the bytes in the pane with their detected encoding and their file's form, unmodified.
// Bytes that do not decode are reported and the editor is made read-only: saving the
// replacement characters would destroy them.
void showOpened(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& path,
                const QString& lexerFileName);
// Shows the bytes decoded in the encoding, the form taken from them anew; a warning and false,
// the text and form kept, when they do not decode cleanly.
bool showReloaded(QWidget* document, EditPane& pane, const QByteArray& bytes, const QString& encoding,
                  const QString& path, const QString& lexerFileName);

// Writes the pane's text in the document's form (its encoding, its mark or none, its line
// ends), replacing the file only when the whole text is written. False when nothing was
// replaced, also for a read-only editor (text that did not decode) and for a text the encoding
// cannot hold; `why` then says why, as the system does.
bool write(const QString& path, const EditPane& pane, QString* why = nullptr);

// Runs the save dialog with the file name proposed; the chosen path, empty when cancelled.
QString chosenSavePath(QFileDialog& dialog, const QString& proposed);

// The question before a document with unsaved changes closes: Cancel keeps it, Yes saves it
// first (and keeps it when the save fails or is cancelled), No lets it go.
bool confirmClose(QWidget* document, const QString& path, const std::function<bool()>& save);

// The user picked another encoding: applied on the next save of a document without a file;
// otherwise, after asking (not for a read-only editor), the file is read again in it.
void changeEncoding(QWidget* document, EditPane& pane, const QString& path, const QString& encoding,
                    const std::function<bool(const QString&)>& reload);

} // namespace edit_text
} // namespace jex
