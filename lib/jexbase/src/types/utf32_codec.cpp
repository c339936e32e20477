// The UTF-32 codecs of the process ("UTF-32", "UTF-32BE", "UTF-32LE"). Qt's own size their
// output for one code point per UTF-16 unit and hand out the whole buffer, so every character
// outside the BMP left four bytes of whatever the heap held behind the text. These take their
// place in Qt's registry: a codec made later is found first, and Qt makes its own only when a
// name finds none. So every conversion of the process (a codec, a QTextStream, a QTextEncoder,
// a byte-order mark detected) writes exactly four bytes a code point.
//
// Otherwise they keep Qt's rules: a mark is written unless the state says the header is done
// ("UTF-32" in the host's order, the other two in theirs), and a leading mark is taken off when
// read. A surrogate without its other half, a code point no character has and an unfinished
// last unit become U+FFFD and count as invalid; a high surrogate that ends one piece of a
// stateful conversion waits for the next piece (counted invalid until its low half comes).

#include "types/utf_byte_order.h"

#include <QTextCodec>
#include <QtEndian>

namespace jex {

namespace {

using namespace utf_order;

constexpr char32_t kMark = 0xFEFF;
constexpr char32_t kReplacement = 0xFFFD;

class Utf32Codec final : public QTextCodec {
public:
    explicit Utf32Codec(Order order) : mOrder(order) {}

    QByteArray name() const override {
        return mOrder == Order::Detect ? QByteArrayLiteral("UTF-32")
               : mOrder == Order::Big  ? QByteArrayLiteral("UTF-32BE")
                                       : QByteArrayLiteral("UTF-32LE");
    }
    QList<QByteArray> aliases() const override {
        return mOrder == Order::Detect ? QList<QByteArray>{QByteArrayLiteral("ISO-10646-UCS-4")} : QList<QByteArray>();
    }
    int mibEnum() const override { return mOrder == Order::Detect ? 1017 : mOrder == Order::Big ? 1018 : 1019; }

protected:
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;

private:
    Order mOrder;
};

QByteArray Utf32Codec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const {
    const bool big = mOrder == Order::Big || (mOrder == Order::Detect && hostIsBig());
    QByteArray out;
    out.reserve(4 * (length + 2));
    const auto put = [&out, big](char32_t code) {
        uchar unit[4];
        if (big)
            qToBigEndian(quint32(code), unit);
        else
            qToLittleEndian(quint32(code), unit);
        out.append(reinterpret_cast<const char*>(unit), 4);
    };
    int invalid = 0;
    const auto putInvalid = [&put, &invalid] {
        put(kReplacement);
        ++invalid;
    };

    if (!state || !(state->flags & IgnoreHeader))
        put(kMark);
    char16_t pending = 0;
    if (state && state->remainingChars) {
        pending = char16_t(state->state_data[0]);
        --state->invalidChars; // counted while it waited
    }
    for (int i = 0; i < length; ++i) {
        const char16_t unit = in[i].unicode();
        if (pending) {
            const char16_t high = pending;
            pending = 0;
            if (QChar::isLowSurrogate(unit)) {
                put(QChar::surrogateToUcs4(high, unit));
                continue;
            }
            putInvalid();
        }
        if (QChar::isHighSurrogate(unit))
            pending = unit;
        else if (QChar::isLowSurrogate(unit))
            putInvalid();
        else
            put(unit);
    }
    if (pending && !state) {
        putInvalid();
        pending = 0;
    }
    if (state) {
        state->flags |= IgnoreHeader;
        state->remainingChars = pending ? 1 : 0;
        state->state_data[0] = pending;
        state->invalidChars += invalid + (pending ? 1 : 0);
    }
    return out;
}

QString Utf32Codec::convertToUnicode(const char* in, int length, ConverterState* state) const {
    // The state keeps the order found in state_data[0] and the bytes of an unfinished unit
    // in state_data[1], remainingChars of them.
    bool headerDone = state && (state->flags & IgnoreHeader);
    uint found = state ? state->state_data[0] : uint(FoundNone);
    uchar unit[4] = {};
    int have = 0;
    if (state && state->remainingChars > 0 && state->remainingChars < 4) {
        have = state->remainingChars;
        qToLittleEndian(quint32(state->state_data[1]), unit);
    }
    if (mOrder != Order::Detect)
        found = mOrder == Order::Big ? FoundBig : FoundLittle;
    else if (found == FoundNone && headerDone)
        found = hostIsBig() ? FoundBig : FoundLittle;

    const QChar replacement = state && (state->flags & ConvertInvalidToNull) ? QChar::Null : QChar::ReplacementCharacter;
    int invalid = 0;
    QString text;
    text.reserve((have + length) / 4 * 2 + 1);
    for (int i = 0; i < length; ++i) {
        unit[have++] = uchar(in[i]);
        if (have < 4)
            continue;
        have = 0;
        if (!headerDone) {
            headerDone = true;
            if (found == FoundNone) {
                if (qFromLittleEndian<quint32>(unit) == kMark) {
                    found = FoundLittle;
                    continue;
                }
                if (qFromBigEndian<quint32>(unit) == kMark) {
                    found = FoundBig;
                    continue;
                }
                found = hostIsBig() ? FoundBig : FoundLittle;
            } else if ((found == FoundBig ? qFromBigEndian<quint32>(unit) : qFromLittleEndian<quint32>(unit)) == kMark) {
                continue;
            }
        }
        const char32_t code = found == FoundBig ? qFromBigEndian<quint32>(unit) : qFromLittleEndian<quint32>(unit);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            text.append(replacement);
            ++invalid;
        } else if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
    }
    if (!state) {
        if (have > 0) {
            text.append(replacement);
            ++invalid;
        }
        return text;
    }
    if (headerDone)
        state->flags |= IgnoreHeader;
    state->state_data[0] = found;
    state->remainingChars = have;
    state->state_data[1] = qFromLittleEndian<quint32>(unit);
    state->invalidChars += invalid;
    return text;
}

// Made when the library loads, before anything looks a UTF-32 name up; Qt's registry owns
// them and deletes them at exit.
const struct Utf32Codecs {
    Utf32Codecs() {
        new Utf32Codec(Order::Detect);
        new Utf32Codec(Order::Big);
        new Utf32Codec(Order::Little);
    }
} kUtf32Codecs;

} // namespace

} // namespace jex
