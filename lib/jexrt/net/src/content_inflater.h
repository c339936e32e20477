#pragma once

// The body of a response sent with "Content-Encoding" gzip or deflate, decoded as it arrives
// in pieces of bounded size, so that its size limit counts the decoded bytes and stops a small
// body that inflates far before it has taken the memory. Qt's own decoding inflates whatever
// one read of the connection brings at once. A body is whole only where its stream ends: the
// members of a gzip body one after the other, a deflate body's one stream, and nothing after.

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <functional>

namespace jex::loader {

class ContentInflater {
public:
    enum class Coding { Gzip, Deflate };
    // The coding a "Content-Encoding" value names, when it is one of those decoded here.
    static bool codingOf(const QByteArray& contentEncoding, Coding& coding);

    enum class Fed {
        Taken,
        Stopped, // `take` refused a piece
        Broken,  // the bytes are no such stream: failure() says how
    };

    explicit ContentInflater(Coding coding);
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
    bool mStarted = false;
    bool mEnded = false; // the stream (a gzip body's last member so far) ended
    bool mRaw = false;   // a "deflate" body without the zlib header that the name promises
    qint64 mFed = 0;
    QString mFailure;
};

} // namespace jex::loader
