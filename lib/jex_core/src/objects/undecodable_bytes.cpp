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

std::optional<UndecodableByte> firstUndecodableUnit(const QByteArray& bytes, int unitBytes, bool littleEndian) {
    const auto byte = [&bytes](int i) { return std::uint32_t(static_cast<unsigned char>(bytes[i])); };
    const auto unit = [&](int i) {
        std::uint32_t u = 0;
        for (int k = 0; k < unitBytes; ++k)
            u |= byte(i + k) << (8 * (littleEndian ? k : unitBytes - 1 - k));
        return u;
    };
    const auto isHigh = [](std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    const int size = bytes.size();
    UndecodableByte fault;
    bool afterCR = false; // a line feed after a carriage return ends no further line
    int at = size >= unitBytes && unit(0) == 0xFEFF ? unitBytes : 0;
    while (at + unitBytes <= size) {
        const std::uint32_t u = unit(at);
        int step = unitBytes;
        if (unitBytes == 2 && isHigh(u) && at + 4 <= size && isLow(unit(at + 2)))
            step = 4;
        else if (isHigh(u) || isLow(u) || u > 0x10FFFF)
            break;
        if (u == '\r' || (u == '\n' && !afterCR)) {
            ++fault.line;
            fault.column = 1;
        } else if (u != '\n') {
            ++fault.column;
        }
        afterCR = u == '\r';
        at += step;
    }
    if (at >= size)
        return std::nullopt;
    fault.offset = at;
    fault.value = static_cast<unsigned char>(byte(at));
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
