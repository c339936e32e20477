#pragma once

#include <jex/types/binary.h>

#include <QIODevice>

#include <cstddef>
#include <cstdint>

namespace jex::archive {

// Where the reader takes an archive's bytes from: a byte array in memory, read in place, or a
// seekable device (a file), read piece by piece so that memory follows what one entry needs,
// not the archive's size.
class ByteSource {
public:
    explicit ByteSource(const binary_t& bytes) : mBytes(bytes), mSize(bytes.size()) {}
    explicit ByteSource(QIODevice& device)
        : mDevice(&device), mSize(device.size() > 0 ? static_cast<std::uint64_t>(device.size()) : 0) {}

    std::uint64_t size() const { return mSize; }

    // The `length` bytes at `offset` (a view without copying for bytes in memory); false when
    // they do not lie wholly inside the source or cannot be read.
    bool read(std::uint64_t offset, std::size_t length, binary_t& out) const;

private:
    binary_t mBytes;
    QIODevice* mDevice = nullptr;
    std::uint64_t mSize = 0;
};

} // namespace jex::archive
