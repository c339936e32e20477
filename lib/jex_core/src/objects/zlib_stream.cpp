// One-piece zlib compression and a bounded expansion.

#include <jex_core/zlib_stream.h>

#include <zlib.h>

#include <QByteArray>

#include <algorithm>
#include <limits>

namespace jex::objects::core {

namespace {

// Passes the whole input through one inflate stream. With `out` null, the output goes to a
// scratch window and is only counted; the count stops once it passes `limit`. Returns the
// output size, or -1 when the input is not one complete zlib stream or expands past `limit`.
std::int64_t runInflate(const QByteArray& input, std::uint64_t limit, char* out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return -1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    unsigned char window[64 * 1024];
    std::uint64_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // Past the end of an exact buffer one byte of the window stays open, so that the
        // trailer can still be read and any further output shows as too much.
        const bool exact = out != nullptr && produced < limit;
        stream.next_out = exact ? reinterpret_cast<Bytef*>(out + produced) : window;
        stream.avail_out = exact ? static_cast<uInt>(std::min<std::uint64_t>(limit - produced,
                                                                             std::numeric_limits<uInt>::max()))
                                 : (out != nullptr ? 1u : static_cast<uInt>(sizeof window));
        const uInt before = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
        if (produced > limit)
            break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // truncated input
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced > limit)
        return -1;
    return static_cast<std::int64_t>(produced);
}

} // namespace

binary_t deflateZlib(const binary_t& data, int level) {
    if (data.size() == 0)
        return binary_t();
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<int>(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data->constData()),
                  static_cast<uLong>(data.size()), level) != Z_OK)
        return binary_t();
    out.resize(static_cast<int>(length));
    return binary_t(std::move(out));
}

binary_t inflateZlib(const binary_t& data, std::uint64_t limit) {
    if (data.size() == 0)
        return binary_t();
    const std::int64_t size = runInflate(*data, limit, nullptr);
    if (size <= 0)
        return binary_t();
    QByteArray out(static_cast<int>(size), Qt::Uninitialized);
    if (runInflate(*data, static_cast<std::uint64_t>(size), out.data()) != size)
        return binary_t();
    return binary_t(std::move(out));
}

} // namespace jex::objects::core
