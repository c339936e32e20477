#include "frame_writer.h"

#include <QtEndian>

#include <cstring>

namespace jex::objects::windows {

void FrameWriter::writeInt(std::int32_t value) {
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    mBytes.append(bytes, 4);
}

void FrameWriter::writeInt64(std::int64_t value) {
    char bytes[8];
    qToLittleEndian<qint64>(value, bytes);
    mBytes.append(bytes, 8);
}

void FrameWriter::writeDouble(double value) {
    std::int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeInt64(bits);
}

void FrameWriter::writeString(const QString& text) {
    const int end = text.indexOf(QChar(0));
    const int count = end < 0 ? text.size() : end;
    writeInt(count * 2);
    for (int i = 0; i < count; ++i) {
        char bytes[2];
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes);
        mBytes.append(bytes, 2);
    }
}

void FrameWriter::writeBytes(const QByteArray& bytes) {
    writeInt(bytes.size());
    mBytes.append(bytes);
}

} // namespace jex::objects::windows
