#pragma once

// The body of a response as its "Content-Encoding" names it: a list of codings, applied in
// that order, decoded in the other, each one's stream whole only where it ends
// (content_inflater.h). A body that no coding here decodes (one this runtime does not know, or
// more of them than any server applies) is refused as one that does not decode; "identity"
// changes nothing.

#include "content_inflater.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace jex::loader {

class ContentDecoder {
public:
    using Fed = ContentInflater::Fed;

    // The decoder for the value of the body's Content-Encoding fields (several joined by ", ");
    // none when it names no coding but "identity".
    static std::unique_ptr<ContentDecoder> forCodings(const QByteArray& contentEncoding);

    // Decodes the bytes and hands the result to `take` piece by piece, as long as it returns
    // true.
    Fed feed(const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take);
    // Whether every coding's stream ends where the bytes fed so far end; failure() says why not.
    bool isWhole();
    const QString& failure() const noexcept { return mFailure; }

private:
    ContentDecoder() = default;
    Fed feedStage(std::size_t stage, const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take);

    // In the order they are decoded: the last coding applied first.
    std::vector<std::unique_ptr<ContentInflater>> mStages;
    QString mRefusal; // why no coding here decodes the body
    QString mFailure;
};

} // namespace jex::loader
