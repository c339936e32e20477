#pragma once

// Helpers shared by the archive tests: building archives, reading their fields, patching bytes.

#include <jex/archive/archive.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace jex::archive::testing {

inline VirtualPath vp(const char16_t* path) { return VirtualPath(string_t(path)); }

inline binary_t bytesOf(const char* text) { return binary_t(QByteArray(text)); }

// A fixed local date-time, so DOS fields are predictable.
inline date_t localDate(int y, int mo, int d, int h, int mi, int s) {
    return date_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime));
}

inline std::shared_ptr<Entry> makeEntry(const string_t& path, const QByteArray& body,
                                        const date_t& date = localDate(2020, 5, 17, 10, 20, 30)) {
    auto entry = Entry::create(VirtualPath(path), binary_t(body));
    entry->setLastModified(date);
    return entry;
}

inline binary_t save(const string_t& password,
                     std::initializer_list<std::pair<string_t, QByteArray>> files) {
    auto archive = Archive::create(password);
    for (const auto& file : files)
        archive->addEntry(makeEntry(file.first, file.second));
    return archive->saveToBinary();
}

inline std::uint16_t le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
inline std::uint32_t le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
template <typename T>
void putLittleEndian(QByteArray& b, int at, T v) {
    char bytes[sizeof(T)];
    qToLittleEndian<T>(v, bytes);
    b.replace(at, static_cast<int>(sizeof bytes), bytes, static_cast<int>(sizeof bytes));
}
inline void put16(QByteArray& b, int at, std::uint16_t v) { putLittleEndian<quint16>(b, at, v); }
inline void put32(QByteArray& b, int at, std::uint32_t v) { putLittleEndian<quint32>(b, at, v); }

// Field offsets of the one-entry layout: local header at 0, central record after the data.
inline int endRecordAt(const QByteArray& b) { return b.size() - 22; }
inline int centralDirAt(const QByteArray& b) { return static_cast<int>(le32(b, endRecordAt(b) + 16)); }

// Replaces every occurrence of a name by another of the same length (local header and
// central directory both carry it).
inline QByteArray renamed(QByteArray b, const QByteArray& from, const QByteArray& to) {
    return b.replace(from, to);
}

} // namespace jex::archive::testing
