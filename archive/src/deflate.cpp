#include "deflate.h"

#include <algorithm>
#include <climits>

namespace jex::archive {

namespace {
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;
// zlib counts in unsigned int, a byte array in int.
constexpr std::size_t kMaxBuffer = INT_MAX - 64;
} // namespace

Deflater::~Deflater() {
    if (mReady)
        ::deflateEnd(&mStream);
}

bool Deflater::compress(const binary_t& body, binary_t& out) {
    const std::size_t n = body.size();
    // Room for incompressible data; level 9 never needs more in one call.
    const std::size_t capacity = n + n / 20 + 256;
    if (capacity > kMaxBuffer)
        return false;
    if (!mReady) {
        if (::deflateInit2(&mStream, mLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        mReady = true;
    } else if (::deflateReset(&mStream) != Z_OK) {
        return false;
    }
    out.resize(capacity);
    mStream.next_in = const_cast<Bytef*>(body.data());
    mStream.avail_in = static_cast<uInt>(n);
    mStream.next_out = out.data();
    mStream.avail_out = static_cast<uInt>(capacity);
    if (::deflate(&mStream, Z_FINISH) != Z_STREAM_END)
        return false;
    out.resize(static_cast<std::size_t>(mStream.total_out));
    return true;
}

StreamDeflater::~StreamDeflater() {
    if (mReady)
        ::deflateEnd(&mStream);
}

bool StreamDeflater::compress(const unsigned char* data, std::size_t length, bool last, binary_t& out) {
    out.resize(0);
    if (length > kMaxBuffer)
        return false;
    if (!mReady) {
        if (::deflateInit2(&mStream, mLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        mReady = true;
    }
    mStream.next_in = const_cast<Bytef*>(data);
    mStream.avail_in = static_cast<uInt>(length);
    // Room for the piece as zlib bounds it; a stream that needs more (what it held back from
    // earlier pieces) gets more until it has taken the piece, and the last one until it ends.
    constexpr std::size_t kLeast = std::size_t(64) << 10;
    const std::size_t room = std::max<std::size_t>(::deflateBound(&mStream, uLong(length)), kLeast);
    std::size_t used = 0;
    for (;;) {
        out.resize(used + room);
        mStream.next_out = out.data() + used;
        mStream.avail_out = static_cast<uInt>(room);
        const int result = ::deflate(&mStream, last ? Z_FINISH : Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return false;
        used += room - mStream.avail_out;
        if (last ? result == Z_STREAM_END : mStream.avail_in == 0 && mStream.avail_out != 0)
            break;
        if (result == Z_BUF_ERROR && mStream.avail_out != 0)
            return false;
    }
    out.resize(used);
    return true;
}

StreamInflater::~StreamInflater() {
    if (mReady)
        ::inflateEnd(&mStream);
}

bool StreamInflater::inflate(const unsigned char* data, std::size_t length, std::size_t limit, const Take& take) {
    if (length > kMaxBuffer)
        return false;
    // What follows the stream's end is no part of the body, as the one-call inflate reads it.
    if (mEnded)
        return true;
    if (!mReady) {
        if (::inflateInit2(&mStream, kRawWindowBits) != Z_OK)
            return false;
        mReady = true;
    }
    constexpr std::size_t kPart = std::size_t(256) << 10;
    mPart.resize(kPart);
    mStream.next_in = const_cast<Bytef*>(data);
    mStream.avail_in = static_cast<uInt>(length);
    std::size_t given = 0;
    for (;;) {
        // One byte more than the limit allows shows a stream that would pass it.
        const std::size_t room = limit - given < kPart ? limit - given + 1 : kPart;
        mStream.next_out = mPart.data();
        mStream.avail_out = static_cast<uInt>(room);
        const int result = ::inflate(&mStream, Z_NO_FLUSH);
        const std::size_t produced = room - mStream.avail_out;
        given += produced;
        if (given > limit || (produced && !take(mPart.data(), produced)))
            return false;
        if (result == Z_STREAM_END) {
            mEnded = true;
            return true;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        if (mStream.avail_in == 0 && mStream.avail_out != 0)
            return true;
        if (result == Z_BUF_ERROR && mStream.avail_out != 0)
            return false;
    }
}

Inflater::~Inflater() {
    if (mReady)
        ::inflateEnd(&mStream);
}

bool Inflater::decompress(const unsigned char* data, std::size_t length, std::size_t limit, binary_t& out) {
    if (length > kMaxBuffer || limit > kMaxBuffer)
        return false;
    if (!mReady) {
        if (::inflateInit2(&mStream, kRawWindowBits) != Z_OK)
            return false;
        mReady = true;
    } else if (::inflateReset(&mStream) != Z_OK) {
        return false;
    }
    out.resize(limit);
    mStream.next_in = const_cast<Bytef*>(data);
    mStream.avail_in = static_cast<uInt>(length);
    mStream.next_out = out.data();
    mStream.avail_out = static_cast<uInt>(limit);
    // A stream that stops short or overruns the limit still returns Z_OK; the caller's length
    // check catches it.
    const int result = ::inflate(&mStream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END)
        return false;
    out.resize(static_cast<std::size_t>(mStream.total_out));
    return true;
}

} // namespace jex::archive
