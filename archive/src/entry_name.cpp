#include <jex/archive/entry_name.h>

#include "zip_format.h"

#include <jex/types/codepage.h>

#include <QTextCodec>

#include <algorithm>

namespace jex::archive {
namespace {

constexpr int kUtf8Mib = 106;

QTextCodec& localeCodec() { return *QTextCodec::codecForLocale(); }

// Whether bytes form a text in a codec, which is then `text`.
bool textIn(QTextCodec& codec, const char* bytes, int size, QString& text) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    text = codec.toUnicode(bytes, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// The Windows code page in which programs on Windows name files for this locale: the one
// JEX_ANSI_CODEPAGE asks for, else the one Windows takes for the locale's language (932 for
// Japanese, 1252 for the C locales, as ansiCodePageForLocale has them).
QTextCodec& windowsCodec() {
    static QTextCodec* const codec = [] {
        const int asked = ansiCodePage();
        if (asked != kUtf8CodePage && asked != 0)
            return localCodec();
        QString locale;
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            locale = QString::fromLocal8Bit(qgetenv(variable));
            if (!locale.isEmpty())
                break;
        }
        QTextCodec* windows = codecForCodePage(ansiCodePageForLocale(locale));
        return windows ? windows : localCodec();
    }();
    return *codec;
}

} // namespace

bool storeEntryName(const QString& name, StoredEntryName& stored) {
    if (name.contains(QChar(0)))
        return false;
    QTextCodec& codec = localeCodec();
    // No byte-order mark in front of a name; a character the codec lacks counts as invalid.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec.fromUnicode(name.constData(), name.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0 || std::size_t(bytes.size()) > zip::kMaxNameBytes)
        return false;
    // A codec may still map a character to "?" unasked: the bytes must give the name back.
    if (codec.toUnicode(bytes) != name)
        return false;
    stored.bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    stored.utf8 = codec.mibEnum() == kUtf8Mib &&
                  std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return true;
}

QString readEntryName(const char* bytes, std::size_t length, bool utf8) {
    // The name ends at a NUL, as a writer ends it: the bytes after it name no file.
    const std::size_t named = std::min<std::size_t>(length, zip::kMaxNameBytes);
    const int size = int(std::find(bytes, bytes + named, '\0') - bytes);
    // A flag that another tool set on bytes that are no UTF-8 is not taken at its word.
    QString name;
    if (utf8 && textIn(*QTextCodec::codecForMib(kUtf8Mib), bytes, size, name))
        return name;
    if (textIn(localeCodec(), bytes, size, name))
        return name;
    return windowsCodec().toUnicode(bytes, size);
}

QString entryNameEncoding() { return QString::fromLatin1(localeCodec().name()); }

} // namespace jex::archive
