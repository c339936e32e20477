// Response bodies: in memory, or streamed into the file a request names.

#include <jexrt/runtime/loader_future.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/open_failure.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

#include <algorithm>

namespace jex::loader {

namespace {

// The part of the bytes that a write asks for; a negative length runs to the end.
QByteArray slice(const QByteArray& bytes, std::int64_t offset, std::int64_t length) {
    const std::int64_t size = bytes.size();
    const std::int64_t from = std::clamp<std::int64_t>(offset, 0, size);
    const std::int64_t count = length < 0 ? size - from : std::min(length, size - from);
    return QByteArray::fromRawData(bytes.constData() + from, int(count));
}

} // namespace

void checkBodySize(std::int64_t size, std::int64_t limit) {
    if (size <= limit)
        return;
    // The setting may ask for more than memory holds in one body; the limit is then that.
    const QString limitWords =
        limit == kMostBodyInMemory
            ? QStringLiteral("the limit of %1 bytes, the most a body held in memory can hold").arg(limit)
            : QStringLiteral("the limit of %1 bytes").arg(limit);
    jex_exception failure = exceptions::SYS::ResourceLoading_RequestFailed(
        string_t(QStringLiteral("the resource is larger than ") + limitWords));
    open_failure::note(failure, QStringLiteral("it is larger than ") + limitWords);
    throw failure;
}

void BasicResponseBody::write(const QByteArray& bytes, std::int64_t offset, std::int64_t length) {
    JEX_ASSERT(!mIsFinalized);
    mData->append(slice(bytes, offset, length));
}

void BasicResponseBody::finalize() {
    JEX_ASSERT(!mIsFinalized);
    mIsFinalized = true;
    mReadPos = 0;
}

std::int64_t BasicResponseBody::pos() const {
    JEX_ASSERT(mIsFinalized);
    return std::int64_t(mReadPos);
}

void BasicResponseBody::seek(std::int64_t pos) {
    JEX_ASSERT(mIsFinalized);
    JEX_ASSERT(pos >= 0 && std::uint64_t(pos) <= mData.size());
    mReadPos = std::uint64_t(pos);
}

binary_t BasicResponseBody::read(std::int64_t maxLength) {
    JEX_ASSERT(mIsFinalized);
    const std::uint64_t count = std::min(std::uint64_t(maxLength), mData.size() - mReadPos);
    const std::uint64_t from = mReadPos;
    mReadPos += count;
    if (from == 0 && count == mData.size())
        return mData; // shares the bytes, no copy
    return binary_t(mData->mid(int(from), int(count)));
}

FileResponseBody::FileResponseBody(RequestId id, const string_t& path) : mId(id), mFile(path.q_str()) {
    Log::d(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << mId.id() << "] saving response body @" << mFile.fileName();
    });
    if (!mFile.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw exceptions::SYS::ResourceLoading_RequestFailed(
            string_t(QStringLiteral("Failed to save response body : ") + mFile.errorString()));
}

void FileResponseBody::write(const QByteArray& bytes, std::int64_t offset, std::int64_t length) {
    JEX_ASSERT(!mIsFinalized);
    const QByteArray part = slice(bytes, offset, length);
    const qint64 written = mFile.write(part);
    if (written != part.size()) {
        Log::w(LogType::Runtime, [&](QTextStream& ts) {
            ts << "TemporaryFileBody : write size is different (" << written << ", expect:" << part.size() << ")";
        });
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"Failed to write response body"));
    }
}

void FileResponseBody::finalize() {
    JEX_ASSERT(!mIsFinalized);
    mFile.flush();
    mFile.seek(0);
    mIsFinalized = true;
}

void FileResponseBody::close() {
    mIsFinalized = true;
    mFile.close();
}

std::int64_t FileResponseBody::pos() const {
    JEX_ASSERT(mIsFinalized);
    return mFile.isOpen() ? mFile.pos() : 0;
}

void FileResponseBody::seek(std::int64_t pos) {
    JEX_ASSERT(mIsFinalized);
    if (!mFile.isOpen())
        return;
    JEX_ASSERT(pos >= 0 && pos <= mFile.size());
    mFile.seek(pos);
}

binary_t FileResponseBody::read(std::int64_t maxLength) {
    JEX_ASSERT(mIsFinalized);
    if (!mFile.isOpen())
        return binary_t();
    return binary_t(maxLength < 0 ? mFile.readAll() : mFile.read(maxLength));
}

} // namespace jex::loader
