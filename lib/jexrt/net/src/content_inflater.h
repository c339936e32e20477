#pragma once

// One compressed stream of a response's body (its gzip or deflate coding), decoded as it
// arrives in pieces of bounded size, so that its size limit counts the decoded bytes and stops
// a small body that inflates far before it has taken the memory. Qt's own decoding inflates
// whatever one read of the connection brings at once. A stream is whole only where it ends: the
// members of a gzip stream one after the other, a deflate stream's one stream, and nothing
// after. The codings of a body, in the order they are decoded: content_decoder.h.

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <functional>

namespace jex::loader {

class ContentInflater {
public:
    enum class Coding { Gzip, Deflate };

    enum class Fed {
        Taken,
        Stopped, // `take` refused a piece
        Broken,  // the bytes are no such stream: failure() says how
    };

    // `codings`: the body's Content-Encoding, as the failure's words name it; `decodedFrom`: the
    // codings decoded before this one, in that order, when the stream is not the body itself.
    ContentInflater(Coding coding, const QString& codings, const QString& decodedFrom = QString());
    ~ContentInflater();
    ContentInflater(const ContentInflater&) = delete;
    ContentInflater& operator=(const ContentInflater&) = delete;

    // Decodes the bytes and hands the result to `take` piece by piece, as long as it returns
    // true.
    Fed feed(const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take);
    // Whether the bytes fed so far end where a stream ends; failure() says why not.
    bool isWhole();
    const QString& failure() const noexcept { return mFailure; }

private:
    bool start(int windowBits);
    Fed broken(const QString& why);
    QString codingName() const;

    z_stream mStream{};
    Coding mCoding;
    QString mCodings;
    bool mInner;      // the stream is what another coding of the body decoded to
    QString mSubject; // the stream, as the failure's words name it
    bool mStarted = false;
    bool mEnded = false; // the stream (a gzip stream's last member so far) ended
    bool mRaw = false;   // a "deflate" stream without the zlib header that the name promises
    // The first bytes of a deflate stream, kept until there are enough to tell a zlib header.
    QByteArray mFirst;
    qint64 mFed = 0;
    QString mFailure;
};

} // namespace jex::loader
