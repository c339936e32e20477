// The wire form of a message between runtime processes: the total length, the number of
// entries, then each entry as key length, key (UTF-8), value length and value; every
// integer unsigned 32-bit little-endian.

#include <jexrt/runtime/inter_process_messenger.h>

#include <QtEndian>

namespace jex {

namespace {

void appendU32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Reads at `pos` and moves past; false when the bytes end first.
bool readU32(const QByteArray& in, int& pos, std::uint32_t& value) {
    if (in.size() - pos < 4)
        return false;
    value = qFromLittleEndian<std::uint32_t>(in.constData() + pos);
    pos += 4;
    return true;
}

bool readBytes(const QByteArray& in, int& pos, std::uint32_t length, QByteArray& out) {
    if (std::uint32_t(in.size() - pos) < length)
        return false;
    out = in.mid(pos, int(length));
    pos += int(length);
    return true;
}

} // namespace

binary_t InterProcessMessenger::encodeMessage(const InterProcessMessageParam& param) {
    QByteArray out;
    appendU32(out, 0);
    appendU32(out, std::uint32_t(param.size()));
    for (const auto& [key, value] : param) {
        const QByteArray keyBytes = key.str().q_str().toUtf8();
        appendU32(out, std::uint32_t(keyBytes.size()));
        out.append(keyBytes);
        appendU32(out, std::uint32_t(value.size()));
        out.append(static_cast<const QByteArray&>(value));
    }
    qToLittleEndian(std::uint32_t(out.size()), out.data());
    return binary_t(std::move(out));
}

InterProcessMessageParam InterProcessMessenger::decodeMessage(const binary_t& bytes) {
    const QByteArray& in = bytes;
    InterProcessMessageParam param;
    int pos = 0;
    std::uint32_t total = 0;
    std::uint32_t count = 0;
    if (!readU32(in, pos, total) || total != std::uint32_t(in.size()) || !readU32(in, pos, count))
        return param;
    // Lengths that run past the end drop the whole message: it did not come from a runtime.
    InterProcessMessageParam read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        QByteArray key;
        QByteArray value;
        if (!readU32(in, pos, length) || !readBytes(in, pos, length, key) || !readU32(in, pos, length) ||
            !readBytes(in, pos, length, value))
            return param;
        read.emplace(symbol_t::fromString(string_t(QString::fromUtf8(key))), binary_t(std::move(value)));
    }
    return read;
}

} // namespace jex
