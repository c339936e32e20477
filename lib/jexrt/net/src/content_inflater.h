#pragma once

// The body of a response sent with "Content-Encoding" gzip or deflate, decoded as it arrives
// in pieces of bounded size, so that its size limit counts the decoded bytes and stops a small
// body that inflates far before it has taken the memory. Qt's own decoding inflates whatever
// one read of the connection brings at once.

#include <QByteArray>

#include <zlib.h>

#include <functional>

namespace jex::loader {

class ContentInflater {
public:
    enum class Coding { Gzip, Deflate };
    // The coding a "Content-Encoding" value names, when it is one of those decoded here.
    static bool codingOf(const QByteArray& contentEncoding, Coding& coding);

    explicit ContentInflater(Coding coding);
    ~ContentInflater();
    ContentInflater(const ContentInflater&) = delete;
    ContentInflater& operator=(const ContentInflater&) = delete;

    // Decodes the bytes and hands the result to `take` piece by piece, as long as it returns
    // true; false when the bytes are no such stream (or `take` stopped).
    bool feed(const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take);

private:
    bool start(int windowBits);

    z_stream mStream{};
    Coding mCoding;
    bool mStarted = false;
    bool mEnded = false;
    bool mRaw = false; // a "deflate" body without the zlib header that the name promises
};

} // namespace jex::loader
