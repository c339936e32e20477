#pragma once

#include <jex/types/binary.h>
#include <jex/types/non_copy_move.h>

#include <zlib.h>

#include <cstddef>
#include <functional>

namespace jex::archive {

// Raw deflate (no zlib header), at level 9 unless told otherwise, one call per body. The stream is reset between
// bodies rather than rebuilt, which saves its window and hash allocations on many small files.
class Deflater : public non_copy_move {
public:
    explicit Deflater(int level = 9) : mLevel(level) {}
    ~Deflater();

    // False when the stream cannot be set up or does not end in the one call.
    bool compress(const binary_t& body, binary_t& out);

private:
    z_stream mStream{};
    int mLevel;
    bool mReady = false;
};

// Raw deflate of one body that comes in pieces (a file read as it is packed), so that neither
// the body nor its compressed form is held whole.
class StreamDeflater : public non_copy_move {
public:
    explicit StreamDeflater(int level) : mLevel(level) {}
    ~StreamDeflater();

    // Compresses the next piece (the body's last one when `last`); `out` is given what the
    // stream has produced since the call before. False on a stream error.
    bool compress(const unsigned char* data, std::size_t length, bool last, binary_t& out);

private:
    z_stream mStream{};
    int mLevel;
    bool mReady = false;
};

// Raw inflate of one body read in pieces, which it gives out as it inflates them, a bounded part
// at a time: a piece of a body that compresses well inflates to a thousand times its size.
class StreamInflater : public non_copy_move {
public:
    // Takes the next bytes inflated; false stops the inflation.
    using Take = std::function<bool(const unsigned char* bytes, std::size_t length)>;

    StreamInflater() = default;
    ~StreamInflater();

    // Inflates the next piece, handing what it produces to `take` in parts of at most 256 KiB,
    // at most `limit` bytes in all (what would pass them fails the call); bytes after the
    // stream's end are passed over. False on a stream error, past the limit or when `take`
    // refused a part.
    bool inflate(const unsigned char* data, std::size_t length, std::size_t limit, const Take& take);

private:
    z_stream mStream{};
    binary_t mPart;
    bool mReady = false;
    bool mEnded = false;
};

// Raw inflate, one call per body into a buffer that the caller bounds.
class Inflater : public non_copy_move {
public:
    Inflater() = default;
    ~Inflater();

    // Inflates `length` bytes into `out`, which gets at most `limit` bytes; `out` is resized to
    // what the stream produced. False on a stream error or when the stream cannot be set up.
    bool decompress(const unsigned char* data, std::size_t length, std::size_t limit, binary_t& out);

private:
    z_stream mStream{};
    bool mReady = false;
};

} // namespace jex::archive
