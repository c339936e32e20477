#include "byte_source.h"

#include <climits>

namespace jex::archive {

bool ByteSource::read(std::uint64_t offset, std::size_t length, binary_t& out) const {
    if (offset > mSize || length > mSize - offset || length > static_cast<std::size_t>(INT_MAX))
        return false;
    if (!mDevice) {
        // The view shares the bytes, which outlive it.
        out = binary_t(QByteArray::fromRawData(reinterpret_cast<const char*>(mBytes.data()) + offset,
                                               static_cast<int>(length)));
        return true;
    }
    if (!mDevice->seek(static_cast<qint64>(offset)))
        return false;
    QByteArray buffer(static_cast<int>(length), Qt::Uninitialized);
    qint64 done = 0;
    while (done < buffer.size()) {
        const qint64 n = mDevice->read(buffer.data() + done, buffer.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    out = binary_t(std::move(buffer));
    return true;
}

} // namespace jex::archive
