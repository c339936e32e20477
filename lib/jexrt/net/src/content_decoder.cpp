#include "content_decoder.h"

#include <jexrt/runtime/http_fields.h>

#include <QStringList>

namespace jex::loader {

namespace {

// No server applies more codings to one body; each costs a stream's memory.
constexpr int kMostCodings = 5;

} // namespace

std::unique_ptr<ContentDecoder> ContentDecoder::forCodings(const QByteArray& contentEncoding) {
    QList<QByteArray> codings;
    for (const QByteArray& item : http_fields::items(contentEncoding))
        if (item.compare("identity", Qt::CaseInsensitive) != 0)
            codings.append(item.toLower());
    if (codings.isEmpty())
        return nullptr;
    std::unique_ptr<ContentDecoder> decoder(new ContentDecoder);
    QStringList names;
    for (const QByteArray& coding : codings)
        names.append(QString::fromLatin1(coding));
    const QString said = names.join(QStringLiteral(", "));
    if (codings.size() > kMostCodings) {
        decoder->mRefusal = QStringLiteral("the body does not decode as its Content-Encoding %1 says: it names more "
                                           "than %2 codings")
                                .arg(said)
                                .arg(kMostCodings);
        return decoder;
    }
    QStringList decoded;
    for (int i = codings.size() - 1; i >= 0; --i) {
        const QByteArray& coding = codings.at(i);
        ContentInflater::Coding kind;
        if (coding == "gzip" || coding == "x-gzip") {
            kind = ContentInflater::Coding::Gzip;
        } else if (coding == "deflate") {
            kind = ContentInflater::Coding::Deflate;
        } else {
            decoder->mStages.clear();
            decoder->mRefusal = QStringLiteral("the body does not decode as its Content-Encoding %1 says: %2 is no "
                                               "coding this runtime decodes, which are gzip and deflate")
                                    .arg(said, names.at(i));
            return decoder;
        }
        decoder->mStages.push_back(
            std::make_unique<ContentInflater>(kind, said, decoded.join(QStringLiteral(" and "))));
        decoded.append(names.at(i));
    }
    return decoder;
}

ContentDecoder::Fed ContentDecoder::feed(const QByteArray& bytes, const std::function<bool(const QByteArray&)>& take) {
    if (!mRefusal.isEmpty()) {
        if (bytes.isEmpty())
            return Fed::Taken;
        mFailure = mRefusal;
        return Fed::Broken;
    }
    return feedStage(0, bytes, take);
}

ContentDecoder::Fed ContentDecoder::feedStage(std::size_t stage, const QByteArray& bytes,
                                              const std::function<bool(const QByteArray&)>& take) {
    if (stage == mStages.size())
        return take(bytes) ? Fed::Taken : Fed::Stopped;
    // What the next stage made of a piece, when it refused to go on.
    Fed next = Fed::Taken;
    const Fed fed = mStages[stage]->feed(bytes, [&](const QByteArray& piece) {
        next = feedStage(stage + 1, piece, take);
        return next == Fed::Taken;
    });
    if (fed == Fed::Broken)
        mFailure = mStages[stage]->failure();
    return fed == Fed::Stopped ? next : fed;
}

bool ContentDecoder::isWhole() {
    for (const std::unique_ptr<ContentInflater>& stage : mStages)
        if (!stage->isWhole()) {
            mFailure = stage->failure();
            return false;
        }
    return true;
}

} // namespace jex::loader
