// The UTF-16 codecs of the process ("UTF-16", "UTF-16BE", "UTF-16LE"). Qt's own pass a
// surrogate without its other half into the text and drop an unfinished last unit, and the
// UTF-8 written from such a text loses a high surrogate at its end without a trace: a text
// that ends in half a pair lost that half. These take their place in Qt's registry as the
// UTF-32 ones do (utf32_codec.cpp), so every decoding of the process (a codec, a QTextStream,
// a QTextDecoder, a byte-order mark detected) follows one rule.
//
// Otherwise they keep Qt's rules. Writing: a mark in the codec's order (the host's for
// "UTF-16") unless the state says the header is done, then every unit as it is. Reading: a
// leading mark is taken off ("UTF-16" takes its order from it, else the host's; the other two
// take off only a mark of their own order). A surrogate without its other half and an
// unfinished last unit (a byte alone, half a pair, or both) become one U+FFFD each and count
// as invalid, as Python's "replace" reads them;
// a high surrogate or a byte that ends one piece of a stateful conversion waits for the next.

#include "types/utf_byte_order.h"

#include <QTextCodec>
#include <QtEndian>

namespace jex {

namespace {

using namespace utf_order;

constexpr char16_t kUnitMark = 0xFEFF;
constexpr char16_t kSwappedUnitMark = 0xFFFE;

class Utf16Codec final : public QTextCodec {
public:
    explicit Utf16Codec(Order order) : mOrder(order) {}

    QByteArray name() const override {
        return mOrder == Order::Detect ? QByteArrayLiteral("UTF-16")
               : mOrder == Order::Big  ? QByteArrayLiteral("UTF-16BE")
                                       : QByteArrayLiteral("UTF-16LE");
    }
    int mibEnum() const override { return mOrder == Order::Detect ? 1015 : mOrder == Order::Big ? 1013 : 1014; }

protected:
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;

private:
    Order mOrder;
};

QByteArray Utf16Codec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const {
    const bool big = mOrder == Order::Big || (mOrder == Order::Detect && hostIsBig());
    QByteArray out;
    out.reserve(2 * (length + 1));
    const auto put = [&out, big](char16_t code) {
        uchar unit[2];
        if (big)
            qToBigEndian(quint16(code), unit);
        else
            qToLittleEndian(quint16(code), unit);
        out.append(reinterpret_cast<const char*>(unit), 2);
    };
    if (!state || !(state->flags & IgnoreHeader))
        put(kUnitMark);
    for (int i = 0; i < length; ++i)
        put(in[i].unicode());
    if (state)
        state->flags |= IgnoreHeader;
    return out;
}

QString Utf16Codec::convertToUnicode(const char* in, int length, ConverterState* state) const {
    // The state keeps the order found in state_data[0], an unfinished unit's byte in the low
    // bits of state_data[1] (with its count above them) and a waiting high surrogate in
    // state_data[2]; remainingChars counts both.
    bool headerDone = state && (state->flags & IgnoreHeader);
    uint found = state ? state->state_data[0] : uint(FoundNone);
    if (mOrder != Order::Detect)
        found = mOrder == Order::Big ? FoundBig : FoundLittle;
    else if (found == FoundNone && headerDone)
        found = hostIsBig() ? FoundBig : FoundLittle;
    uchar unit[2] = {};
    int have = 0;
    if (state && (state->state_data[1] >> 8) == 1) {
        unit[0] = uchar(state->state_data[1]);
        have = 1;
    }
    char16_t high = state ? char16_t(state->state_data[2]) : 0;

    const QChar replacement = state && (state->flags & ConvertInvalidToNull) ? QChar::Null : QChar::ReplacementCharacter;
    int invalid = 0;
    QString text;
    text.reserve((have + length) / 2 + 2);
    const auto putInvalid = [&] {
        text.append(replacement);
        ++invalid;
    };
    for (int i = 0; i < length; ++i) {
        unit[have++] = uchar(in[i]);
        if (have < 2)
            continue;
        have = 0;
        if (!headerDone) {
            headerDone = true;
            const char16_t asBig = qFromBigEndian<quint16>(unit);
            if (found == FoundNone) {
                if (asBig == kUnitMark || asBig == kSwappedUnitMark) {
                    found = asBig == kUnitMark ? FoundBig : FoundLittle;
                    continue;
                }
                found = hostIsBig() ? FoundBig : FoundLittle;
            } else if ((found == FoundBig ? asBig : qFromLittleEndian<quint16>(unit)) == kUnitMark) {
                continue;
            }
        }
        const char16_t code = found == FoundBig ? qFromBigEndian<quint16>(unit) : qFromLittleEndian<quint16>(unit);
        if (high) {
            if (QChar::isLowSurrogate(code)) {
                text.append(QChar(high));
                text.append(QChar(code));
                high = 0;
                continue;
            }
            high = 0;
            putInvalid();
        }
        if (QChar::isHighSurrogate(code))
            high = code;
        else if (QChar::isLowSurrogate(code))
            putInvalid();
        else
            text.append(QChar(code));
    }
    if (!state) {
        // Half a pair and a byte after it are one unfinished character, as Python reads it.
        if (high || have > 0)
            putInvalid();
        return text;
    }
    if (headerDone)
        state->flags |= IgnoreHeader;
    state->state_data[0] = found;
    state->state_data[1] = have > 0 ? (1u << 8) | unit[0] : 0;
    state->state_data[2] = high;
    state->remainingChars = have + (high ? 1 : 0);
    state->invalidChars += invalid;
    return text;
}

// Made when the library loads, before anything looks a UTF-16 name up; Qt's registry owns
// them and deletes them at exit.
const struct Utf16Codecs {
    Utf16Codecs() {
        new Utf16Codec(Order::Detect);
        new Utf16Codec(Order::Big);
        new Utf16Codec(Order::Little);
    }
} kUtf16Codecs;

} // namespace

} // namespace jex
