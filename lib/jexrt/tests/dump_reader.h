#pragma once

// Reading core dumps back in tests: the stream after the header inflated, and its chunks
// with the escaping undone.

#include <jexrt/runtime/core_dump.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace jex::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes inflateAll(const QByteArray& compressed) {
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    Bytes out;
    std::uint8_t chunk[4096];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    EXPECT_EQ(result, Z_STREAM_END) << "the stream is finished";
    inflateEnd(&stream);
    return out;
}

// The stream after the 16-byte header, decompressed.
inline Bytes streamOf(const QByteArray& file) { return inflateAll(file.mid(16)); }

struct Field {
    std::uint8_t size;
    Bytes value;
    QString text() const { return QString::fromUtf8(reinterpret_cast<const char*>(value.data()), int(value.size())); }
};
struct Chunk {
    std::int32_t id;
    std::uint8_t kind;
    std::multimap<std::uint8_t, Field> fields;
    std::vector<std::uint8_t> tagOrder;
    const Field& field(std::uint8_t tag) const {
        const auto it = fields.find(tag);
        if (it == fields.end())
            throw std::out_of_range("no such field");
        return it->second;
    }
};

// Reads chunks back, undoing the escaping; stops at bytes that are no chunk.
class ChunkReader {
public:
    explicit ChunkReader(const Bytes& bytes) : mBytes(bytes) {}
    std::vector<Chunk> chunks() {
        std::vector<Chunk> out;
        while (rawMarker(0xCC)) {
            Chunk chunk;
            chunk.id = std::int32_t(number(4));
            chunk.kind = byte();
            for (std::uint8_t tag = byte(); tag != 0; tag = byte()) {
                Field f;
                f.size = byte();
                const std::size_t length = f.size == 0 ? std::size_t(number(4)) : f.size;
                for (std::size_t i = 0; i < length; ++i)
                    f.value.push_back(byte());
                chunk.tagOrder.push_back(tag);
                chunk.fields.emplace(tag, f);
            }
            EXPECT_TRUE(rawMarker(0xAA));
            out.push_back(chunk);
        }
        return out;
    }
    Bytes rest() const { return Bytes(mBytes.begin() + long(mPos), mBytes.end()); }

private:
    bool rawMarker(std::uint8_t b) {
        if (mPos + 4 > mBytes.size())
            return false;
        for (int i = 0; i < 4; ++i)
            if (mBytes[mPos + i] != b)
                return false;
        mPos += 4;
        mWindow = 0;
        return true;
    }
    std::uint8_t byte() {
        if (mPos >= mBytes.size())
            throw std::out_of_range("stream ends inside a chunk");
        for (auto [fence, b] : {std::pair<std::uint8_t, std::uint32_t>{0x33, 0xCC}, {0x55, 0xAA}}) {
            const std::uint32_t all = b * 0x01010101u;
            if (((mWindow << 8) | b) == all && mBytes[mPos] == fence) {
                mPos += 3;
                mWindow = 0;
                return std::uint8_t(b);
            }
        }
        const std::uint8_t value = mBytes[mPos++];
        mWindow = (mWindow << 8) | value;
        return value;
    }
    std::uint64_t number(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t(byte()) << (8 * i);
        return value;
    }
    const Bytes& mBytes;
    std::size_t mPos = 0;
    std::uint32_t mWindow = 0;
};

// The chunks of a dump into memory whose body the function writes.
inline std::vector<Chunk> dumpChunks(const ActorContext& context, const std::function<void(Dump&)>& body) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        Dump dump(context, buffer);
        body(dump);
        dump.close();
    }
    const Bytes stream = streamOf(buffer.data());
    ChunkReader reader(stream);
    std::vector<Chunk> chunks = reader.chunks();
    EXPECT_TRUE(reader.rest().empty()) << "nothing but chunks";
    return chunks;
}

// A field's value as a little-endian integer.
inline std::int64_t fieldNumber(const Field& field) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < field.value.size(); ++i)
        value |= std::uint64_t(field.value[i]) << (8 * i);
    if (field.value.size() == 4)
        return std::int32_t(std::uint32_t(value));
    return std::int64_t(value);
}

} // namespace jex::test
