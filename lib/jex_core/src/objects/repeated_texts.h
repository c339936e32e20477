#pragma once

#include "objects/utf8_text.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace jex::objects::core {

// Short texts met again share one QString, as a table's columns, a document's names and many
// of its values repeat: the last short text of each of a fixed number of slots, chosen by a
// hash of its units, is kept and given out again for equal units. The memory stays bounded
// however many different texts pass.
class RepeatedTexts {
public:
    // A text of UTF-16 units.
    QString make(const char16_t* units, std::size_t count) {
        if (count == 0)
            return QString();
        if (count > kMaxShared)
            return QString(reinterpret_cast<const QChar*>(units), static_cast<int>(count));
        QString& slot = mSlots[hashOf(units, count)];
        if (static_cast<std::size_t>(slot.size()) != count ||
            std::memcmp(slot.utf16(), units, count * sizeof(char16_t)) != 0)
            slot = QString(reinterpret_cast<const QChar*>(units), static_cast<int>(count));
        return slot;
    }
    // A text of well-formed UTF-8 bytes, each of its byte order marks kept.
    QString make(const char* bytes, std::size_t count) {
        if (count == 0)
            return QString();
        bool ascii = count <= kMaxShared;
        for (std::size_t i = 0; ascii && i < count; ++i)
            ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (!ascii)
            return share(decodedUtf8(bytes, count));
        QString& slot = mSlots[hashOf(bytes, count)];
        if (static_cast<std::size_t>(slot.size()) != count || slot != QLatin1String(bytes, static_cast<int>(count)))
            slot = QString::fromLatin1(bytes, static_cast<int>(count));
        return slot;
    }
    // The text, or the kept one equal to it.
    QString share(const QString& text) {
        if (text.isEmpty() || static_cast<std::size_t>(text.size()) > kMaxShared)
            return text;
        QString& slot = mSlots[hashOf(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()))];
        if (slot != text)
            slot = text;
        return slot;
    }

private:
    static constexpr std::size_t kMaxShared = 24;
    static constexpr std::size_t kSlots = 4096;

    // Over the units' values, so that an ASCII cell has the same slot in either form.
    template <typename Unit>
    static std::size_t hashOf(const Unit* units, std::size_t count) {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < count; ++i) {
            hash ^= static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(units[i]));
            hash *= 16777619u;
        }
        return (hash ^ (hash >> 15)) & (kSlots - 1);
    }

    std::array<QString, kSlots> mSlots;
};

} // namespace jex::objects::core
