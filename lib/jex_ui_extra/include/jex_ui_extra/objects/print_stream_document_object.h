#pragma once

// The script class "JEX::Common::Printing::PrintStreamDocument": the printable document whose
// pages come out of a print stream, downloaded from a server folder of numbered pieces or
// handed over in portions, and decoded by the print module's decoder. Beside it the
// downloader, which fetches the pieces one at a time through the actor's resource loader and
// repeats a failed request after a growing wait.

#include <jex_ui_extra/objects/printable_document_object.h>

#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/loader_response.h>

#include <printwell/print_stream_decoder.h>
#include <printwell/svg_page.h>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace jex::objects::printing {

class PrintStreamDownloader : public QObject {
    Q_OBJECT

public:
    explicit PrintStreamDownloader(ActorContext& context);
    ~PrintStreamDownloader() override;

    // Ready for a new download: piece 1, no retries used, the actor's source URL as base of
    // relative piece URLs. The retry settings stay.
    void reset();
    void updatePieceUrl();
    void requestPiece();

    const string_t& base() const { return mBase; }
    void setBase(const string_t& base) { mBase = base; }
    std::int64_t pieceNumber() const { return mPieceNumber; }
    void setPieceNumber(std::int64_t number) { mPieceNumber = number; }
    const QUrl& pieceUrl() const { return mPieceUrl; }
    double waitTime() const { return mWaitTime; }
    void setWaitTime(double seconds) { mWaitTime = seconds; }
    double waitScale() const { return mWaitScale; }
    void setWaitScale(double scale) { mWaitScale = scale; }
    std::int64_t retryCount() const { return mRetryCount; }
    void setRetryCount(std::int64_t count) { mRetryCount = count; }
    // 0 idle, 1 requesting, 2 waiting before a new attempt.
    std::int64_t state() const { return mState; }
    QTimer* timer() const { return mTimer.data(); }

    // The longest wait a timer takes, about 24.8 days.
    static constexpr double kMaxWaitMilliseconds = 2147483647.0;

signals:
    void downloadFailed(const QUrl& pieceUrl, const QString& message);
    void downloadSucceeded(const QByteArray& data);

private slots:
    void downloadTimer();

private:
    void retryOrFail();

    ActorContext& mContext;
    QPointer<QTimer> mTimer;
    loader::Future mPending;
    std::optional<loader::Response> mHeld;
    QUrl mSourceUrl;
    string_t mBase;
    std::int64_t mPieceNumber = 1;
    std::int64_t mState = 0;
    QUrl mPieceUrl;
    std::int64_t mAttempts = 0;
    double mCurrentWait = 0;
    double mWaitTime = 5.0;
    double mWaitScale = 1.0;
    std::int64_t mRetryCount = 3;
    string_t mErrorMessage;
};

class PrintStreamDocumentObject : public PrintableDocumentObject {
public:
    PrintStreamDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintStreamDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Starts downloading the stream of the folder URL at piece 1.
    void downloadStart(const string_t& url);
    const string_t& dataType() const { return mDataType; }
    const string_t& key() const { return mKey; }
    double version() const { return mVersion; }
    void setDataType(const string_t& type) { mDataType = type; }
    void setKey(const string_t& key) { mKey = key; }
    void setVersion(double version) { mVersion = version; }
    PrintStreamDownloader* downloader() const { return mDownloader.data(); }

protected:
    void setStoreRawPage(bool store) { mStoreRawPage = store; }
    void addSvgPage(std::int64_t n, const SvgPage& page);
    void insertSvgPage(std::int64_t n, const SvgPage& page);
    void deleteSvgPage(std::int64_t n);
    const SvgPage* svgPage(std::int64_t n) const;
    void manualStart();
    bool manualExtract(const QByteArray& bytes);

    void onCloning(IJEXObject& clone) const override;

private:
    Variant fncGet(std::vector<Variant>&& args);
    void pieceArrived(const QByteArray& data);
    void infoStored();
    // The page's flat data as the document holds it: a page that cannot be shown gives way to one
    // that says why, and the log names it with its stream.
    binary_t shownPage(std::int64_t n, const SvgPage& page) const;
    // Decodes bytes; a rejected chunk fails the document.
    bool decode(const QByteArray& bytes);

    QPointer<PrintStreamDownloader> mDownloader;
    QPointer<PrintStreamDecoder> mDecoder;
    bool mStoreRawPage = false;
    std::vector<SvgPage> mRawPages;
    double mVersion = 2.0;
    string_t mDataType = string_t(u"svg");
    string_t mKey;

    JEX_CORE_CLASS_GLUE(PrintStreamDocumentObject)
};

} // namespace jex::objects::printing
