#pragma once

// A text file's own form, kept from its reading to its writing: its encoding, whether it begins
// with a byte-order mark and how its lines end. A file written back in its form changes only
// where its text did: the tools beside the IDE (a diff, a web server serving the script, another
// editor) see no mark and no line ends that it never had. Every IDE road that writes a text file
// it read (the editor's saves and backups, the search view's replacement) reads and writes
// through here.

#include <QByteArray>
#include <QString>

class QTextCodec;

namespace jex {

struct TextFileForm {
    // One of the encodings DetectCharEncode names ("UTF-8", "UTF-16LE", "Shift-JIS", ...).
    QString encoding = QStringLiteral("UTF-8");
    // Written only where the encoding has one (the UTF encodings).
    bool byteOrderMark = true;
    // How the file's lines end ("\n", "\r\n" or "\r"), the most common way where they differ;
    // empty for a text without a line end.
    QString lineEnd;
    bool mixedLineEnds = false;

    // A new file's form, as the default one is: UTF-8 with its mark, lines ended as typed.
    TextFileForm() = default;

    // The form of the bytes read as the encoding, with the line ends of their text.
    static TextFileForm of(const QByteArray& bytes, const QString& encoding, const QString& text);
    // The same file to be written in another encoding: its line ends kept, and its mark, but
    // that UTF-16 always gets one (without it the file would read back as 8-bit text).
    TextFileForm inEncoding(const QString& encoding) const;

    // The line end new lines get: the file's, a line feed for a file without one.
    QString newLineEnd() const;
    // The text with each line end made the file's where all its lines ended alike; otherwise as
    // it is, so that no line of a file of mixed line ends changes unasked.
    QString withLineEnds(const QString& text) const;
    // The bytes of the text in this form; false, and nothing in `bytes`, when the encoding
    // cannot hold one of its characters (a codec would put a substitute in its place).
    bool encode(const QString& text, QByteArray& bytes) const;

    bool operator==(const TextFileForm& other) const;
};

// A text file's bytes read: its text, its form, and whether the text lost some of the bytes
// (they did not decode), so that writing it back would destroy them.
struct TextFileText {
    QString text;
    TextFileForm form;
    bool lossy = false;
};

// The named codec; UTF-8 for a name Qt does not know.
QTextCodec* textCodecOf(const QString& encoding);

// The bytes decoded in the encoding, or in the one DetectCharEncode finds when it is empty.
TextFileText readTextFile(const QByteArray& bytes, const QString& encoding = QString());

enum class TextFileWrite { Written, NotEncodable, NotWritten };
// Writes the text in the form, replacing the file only once the whole text is written; on
// NotWritten `error` says why, as the system does.
TextFileWrite writeTextFile(const QString& path, const QString& text, const TextFileForm& form,
                            QString* error = nullptr);

} // namespace jex
