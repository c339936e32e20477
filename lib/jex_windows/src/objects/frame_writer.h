#pragma once

// Writes the framing of the automation host's pipes into memory: 32- and 64-bit integers and
// doubles little-endian, texts as a byte length and their UTF-16LE units (up to the first NUL),
// byte blocks as a length and the bytes. The library's requests and the host's replies are
// both made with it, each whole before its first byte goes out.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace jex::objects::windows {

class FrameWriter {
public:
    void writeInt(std::int32_t value);
    void writeInt64(std::int64_t value);
    void writeDouble(double value);
    void writeString(const QString& text);
    void writeBytes(const QByteArray& bytes);
    const QByteArray& bytes() const noexcept { return mBytes; }
    void clear() { mBytes.clear(); }

private:
    QByteArray mBytes;
};

} // namespace jex::objects::windows
