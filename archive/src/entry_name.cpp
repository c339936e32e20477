#include <jex/archive/entry_name.h>

#include "zip_format.h"

#include <jex/types/codepage.h>

#include <QTextCodec>

#include <algorithm>

namespace jex::archive {
namespace {

constexpr int kUtf8Mib = 106;

QTextCodec& localeCodec() { return *QTextCodec::codecForLocale(); }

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
    const int size = int(std::min<std::size_t>(length, zip::kMaxNameBytes));
    if (utf8)
        return QString::fromUtf8(bytes, size);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString name = localeCodec().toUnicode(bytes, size, &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return name;
    return fromLocal8(bytes, std::size_t(size));
}

QString entryNameEncoding() { return QString::fromLatin1(localeCodec().name()); }

} // namespace jex::archive
