#include "content_inflater.h"

namespace jex::loader {

namespace {

constexpr int kPiece = 64 * 1024;

} // namespace

bool ContentInflater::codingOf(const QByteArray& contentEncoding, Coding& coding) {
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name == "gzip" || name == "x-gzip")
        coding = Coding::Gzip;
    else if (name == "deflate")
        coding = Coding::Deflate;
    else
        return false;
    return true;
}

ContentInflater::ContentInflater(Coding coding) : mCoding(coding) {}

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

bool ContentInflater::feed(const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take) {
    if (!mStarted && !start(mCoding == Coding::Gzip ? 16 + MAX_WBITS : MAX_WBITS))
        return false;
    if (mEnded || bytes.isEmpty())
        return true;
    QByteArray out(kPiece, Qt::Uninitialized);
    mStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    mStream.avail_in = uInt(bytes.size());
    while (mStream.avail_in > 0) {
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
                return false;
            mStream.next_in = const_cast<Bytef*>(from);
            mStream.avail_in = left;
            continue;
        }
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            return false;
        const int made = kPiece - int(mStream.avail_out);
        if (made > 0 && !take(QByteArray::fromRawData(out.constData(), made)))
            return false;
        if (rc == Z_STREAM_END) {
            mEnded = true;
            return true;
        }
        if (rc == Z_BUF_ERROR && made == 0)
            break;
    }
    return true;
}

} // namespace jex::loader
