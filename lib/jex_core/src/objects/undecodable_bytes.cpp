#include "objects/undecodable_bytes.h"

#include "objects/utf8_text.h"

#include <jex/logging/log.h>

#include <QTextCodec>

namespace jex::objects::core {

namespace {

// Whether the text holds a C1 control (U+0080 to U+009F): Qt's Windows code pages read each
// byte they leave undefined (0x81 of windows-1252) as that control, where Python's codecs
// refuse it; none of them has a byte for one.
bool holdsControlOfNoByte(const QTextCodec& codec, const QString& text) {
    if (!codec.name().startsWith("windows-"))
        return false;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            return true;
    return false;
}

// Whether the codec's decoding of the first `count` bytes replaces any of them. Qt's codecs of
// the East Asian encodings count none they replace: a U+FFFD that the encoding has no bytes
// for is one.
bool replacesAny(const QTextCodec& codec, const QByteArray& bytes, int count) {
    QTextCodec::ConverterState state;
    const QString text = codec.toUnicode(bytes.constData(), count, &state);
    return state.invalidChars > 0 || (text.contains(QChar::ReplacementCharacter) && !codec.canEncode(QChar::ReplacementCharacter)) ||
           holdsControlOfNoByte(codec, text);
}

void placeAfter(const QString& before, UndecodableByte& fault) {
    for (int i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < before.size() && before[i + 1] == QLatin1Char('\n'))
                ++i;
            ++fault.line;
            fault.column = 1;
        } else if (!(c.isLowSurrogate() && i > 0 && before[i - 1].isHighSurrogate())) {
            ++fault.column; // a surrogate pair is one character
        }
    }
}

} // namespace

std::optional<UndecodableByte> firstUndecodableByte(const QByteArray& bytes, const QTextCodec* codec) {
    UndecodableByte fault;
    if (!codec) {
        const std::ptrdiff_t at = firstUtf8Fault(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (at < 0)
            return std::nullopt;
        fault.offset = at;
        placeAfter(QString::fromUtf8(bytes.constData(), static_cast<int>(at)), fault);
    } else {
        if (!replacesAny(*codec, bytes, bytes.size()))
            return std::nullopt;
        // The shortest start that the codec cannot decode ends with the byte.
        int low = 0;
        int high = bytes.size();
        while (high - low > 1) {
            const int middle = low + (high - low) / 2;
            (replacesAny(*codec, bytes, middle) ? high : low) = middle;
        }
        fault.offset = high - 1;
        placeAfter(codec->toUnicode(bytes.constData(), high - 1), fault);
    }
    fault.value = static_cast<unsigned char>(bytes[static_cast<int>(fault.offset)]);
    return fault;
}

std::optional<UndecodableByte> firstUndecodableUnit(const QByteArray& bytes, bool littleEndian) {
    const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
    int start = 0;
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        littleEndian = byte(0) == 0xFF;
        start = 2;
    }
    const auto unit = [&](int i) -> char16_t {
        return littleEndian ? char16_t(byte(i) | byte(i + 1) << 8) : char16_t(byte(i) << 8 | byte(i + 1));
    };
    int at = start;
    while (at + 1 < bytes.size()) {
        const char16_t u = unit(at);
        if (QChar::isHighSurrogate(u) && at + 3 < bytes.size() && QChar::isLowSurrogate(unit(at + 2)))
            at += 4;
        else if (QChar::isSurrogate(u))
            break;
        else
            at += 2;
    }
    if (at >= bytes.size())
        return std::nullopt;
    UndecodableByte fault;
    fault.offset = at;
    fault.value = byte(at);
    QString before((at - start) / 2, Qt::Uninitialized);
    for (int i = start; i < at; i += 2)
        before[(i - start) / 2] = QChar(unit(i));
    placeAfter(before, fault);
    return fault;
}

QString describedPlace(const UndecodableByte& fault) {
    return QStringLiteral("the byte 0x%1 at offset %2 (line %3, column %4)")
        .arg(QString::number(fault.value, 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(fault.offset)
        .arg(fault.line)
        .arg(fault.column);
}

void tellReplacedBytes(const char* member, const UndecodableByte& fault) {
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the bytes are not UTF-8 from " << describedPlace(fault)
          << " on: each byte that is no part of a character reads as U+FFFD";
    });
}

} // namespace jex::objects::core
