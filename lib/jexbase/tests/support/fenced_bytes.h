#pragma once

// A copy of some bytes that ends where readable memory ends: the page after the last byte may
// not be read, so that a reader that reads past the end (a length of -1 read up to a NUL, an
// index one too far) faults at once, with or without a sanitizer.

#include <QByteArray>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace jex::test {

class FencedBytes {
public:
    explicit FencedBytes(const QByteArray& bytes) : mSize(std::size_t(bytes.size())) {
        const auto page = std::size_t(sysconf(_SC_PAGESIZE));
        mMapped = (mSize + page - 1) / page * page + page;
        void* mapped = mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            mMapped = 0;
            return;
        }
        mBase = static_cast<char*>(mapped);
        char* fence = mBase + mMapped - page;
        if (mprotect(fence, page, PROT_NONE) != 0) {
            munmap(mBase, mMapped);
            mBase = nullptr;
            mMapped = 0;
            return;
        }
        mData = fence - mSize;
        std::memcpy(mData, bytes.constData(), mSize);
    }
    ~FencedBytes() {
        if (mBase)
            munmap(mBase, mMapped);
    }
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;

    // Null when the memory could not be fenced.
    const char* data() const noexcept { return mData; }
    qint64 size() const noexcept { return qint64(mSize); }

private:
    std::size_t mSize;
    std::size_t mMapped = 0;
    char* mBase = nullptr;
    char* mData = nullptr;
};

} // namespace jex::test
