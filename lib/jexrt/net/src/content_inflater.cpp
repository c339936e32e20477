#include "content_inflater.h"

namespace jex::loader {

namespace {

constexpr int kPiece = 64 * 1024;
// A zlib header's two bytes: fewer cannot be told from a bare deflate stream's first bytes.
constexpr int kZlibHeader = 2;

} // namespace

ContentInflater::ContentInflater(Coding coding, const QString& codings, const QString& decodedFrom)
    : mCoding(coding), mCodings(codings), mInner(!decodedFrom.isEmpty()),
      mSubject(mInner ? QStringLiteral("the body decoded from its ") + decodedFrom : QStringLiteral("the body")) {}

ContentInflater::~ContentInflater() {
    if (mStarted)
        inflateEnd(&mStream);
}

bool ContentInflater::start(int windowBits) {
    if (mStarted)
        inflateEnd(&mStream);
    mStream = z_stream{};
    mStarted = inflateInit2(&mStream, windowBits) == Z_OK;
    return mStarted;
}

QString ContentInflater::codingName() const {
    return mCoding == Coding::Gzip ? QStringLiteral("gzip") : QStringLiteral("deflate");
}

ContentInflater::Fed ContentInflater::broken(const QString& why) {
    mFailure = why;
    return Fed::Broken;
}

ContentInflater::Fed ContentInflater::feed(const QByteArray& bytes,
                                           const std::function<bool(const QByteArray&)>& take) {
    if (!mStarted && !start(mCoding == Coding::Gzip ? 16 + MAX_WBITS : MAX_WBITS))
        return broken(QStringLiteral("the %1 body cannot be decoded").arg(codingName()));
    if (bytes.isEmpty())
        return Fed::Taken;
    mFed += bytes.size();
    // Whether a deflate stream has the zlib header its name promises is told by its first two
    // bytes: one alone would be read as half a header and fail at the second.
    const bool judging = mCoding == Coding::Deflate && !mRaw && mStream.total_in == 0;
    if (judging && mFirst.size() + bytes.size() < kZlibHeader) {
        mFirst += bytes;
        return Fed::Taken;
    }
    const QByteArray input = judging && !mFirst.isEmpty() ? mFirst + bytes : bytes;
    mFirst.clear();
    QByteArray out(kPiece, Qt::Uninitialized);
    mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    mStream.avail_in = uInt(input.size());
    for (;;) {
        if (mEnded) {
            if (mStream.avail_in == 0)
                return Fed::Taken;
            // Bytes after the stream: the next member of a gzip stream, which must be one; a
            // deflate stream has one stream only.
            if (mCoding == Coding::Deflate)
                return broken(
                    mInner ? QStringLiteral("%1 runs on for %2 bytes past the end of its deflate stream")
                                 .arg(mSubject)
                                 .arg(mStream.avail_in)
                           : QStringLiteral("the deflate body runs on for %1 bytes past the end of its stream")
                                 .arg(mStream.avail_in));
            if (inflateReset(&mStream) != Z_OK)
                return broken(QStringLiteral("the gzip body cannot be decoded past its first member"));
            mEnded = false;
        }
        mStream.next_out = reinterpret_cast<Bytef*>(out.data());
        mStream.avail_out = kPiece;
        const bool atStart = mStream.total_in == 0;
        const int rc = inflate(&mStream, Z_NO_FLUSH);
        if (rc == Z_DATA_ERROR && atStart && mCoding == Coding::Deflate && !mRaw) {
            // Some servers send "deflate" as the bare stream; read it so from the start.
            const Bytef* from = mStream.next_in - mStream.total_in;
            const uInt left = mStream.avail_in + uInt(mStream.total_in);
            mRaw = true;
            if (!start(-MAX_WBITS))
                return broken(QStringLiteral("the deflate body cannot be decoded"));
            mStream.next_in = const_cast<Bytef*>(from);
            mStream.avail_in = left;
            continue;
        }
        // With room for output, no progress means that every byte is taken.
        if (rc == Z_BUF_ERROR)
            return Fed::Taken;
        if (rc != Z_OK && rc != Z_STREAM_END)
            return broken(QStringLiteral("%1 does not decode as its Content-Encoding %2 says, at byte %3 of it: %4")
                              .arg(mSubject, mCodings)
                              .arg(mFed - mStream.avail_in)
                              .arg(QString::fromLatin1(mStream.msg ? mStream.msg : zError(rc))));
        const int made = kPiece - int(mStream.avail_out);
        if (made > 0 && !take(QByteArray::fromRawData(out.constData(), made)))
            return Fed::Stopped;
        if (rc == Z_STREAM_END)
            mEnded = true;
        else if (mStream.avail_in == 0 && mStream.avail_out > 0)
            // Every byte taken and nothing left to give: a full piece may have more behind it.
            return Fed::Taken;
    }
}

bool ContentInflater::isWhole() {
    if (mEnded || mFed == 0)
        return true;
    mFailure =
        QStringLiteral("%1 ends inside its %2 stream, after %3 bytes of it").arg(mSubject, codingName()).arg(mFed);
    return false;
}

} // namespace jex::loader
