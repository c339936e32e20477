// The print-stream document: the download it starts, and the decoder's
// paper information and pages turned into the document's paper data and pages.

#include <jex_ui_extra/objects/print_stream_document_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>

#include "objects/printing_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::objects::printing {

using namespace constants;

PrintStreamDocumentObject::PrintStreamDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : PrintableDocumentObject(context, cls, name), mDownloader(new PrintStreamDownloader(context)),
      mDecoder(new PrintStreamDecoder) {
    setDocumentType(DOCUMENT_PRINTING);
    setBinaryType(BINARY_MEMORY);
    QObject::connect(mDownloader, &PrintStreamDownloader::downloadFailed, mDownloader,
                     [this](const QUrl& url, const QString& message) { notifyExtractFailed(url, message); });
    QObject::connect(mDownloader, &PrintStreamDownloader::downloadSucceeded, mDownloader,
                     [this](const QByteArray& data) { pieceArrived(data); });
    QObject::connect(mDecoder, &PrintStreamDecoder::infoStored, mDecoder, [this] { infoStored(); });
    QObject::connect(mDecoder, &PrintStreamDecoder::pageStored, mDecoder,
                     [this](int n, const SvgPage* page) { addSvgPage(n, *page); });
    QObject::connect(mDecoder, &PrintStreamDecoder::finished, mDecoder, [this] { notifyExtractFinished(); });
}

PrintStreamDocumentObject::~PrintStreamDocumentObject() {
    delete mDecoder.data();
    delete mDownloader.data();
}

std::unique_ptr<Class> PrintStreamDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintStreamDocumentObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"get"), kPrintApi,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<PrintStreamDocumentObject*>(o)->fncGet(std::move(args));
        },
        kNode);
    return cls;
}

namespace {

// The folder of pieces that an address names: the address of a stream's first piece names the
// folder that holds it; any other address is the folder's own. A fragment names a place in a
// document and reaches no server: it is no part of the folder, whose pieces' names follow it.
QString streamFolder(QString url) {
    const int fragment = url.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        url.truncate(fragment);
    static const QString firstPiece = QStringLiteral("00000001.pss");
    if (url.endsWith(QLatin1Char('/') + firstPiece))
        url.chop(firstPiece.size());
    return url;
}

} // namespace

// Only a folder of pieces, or the name of its first piece, names a print stream.
Variant PrintableDocumentObject::fncLoad(ActorContext& context, std::vector<Variant>&& args) {
    const QString url = streamFolder(args.empty() ? QString() : args[0].toQString());
    if (!url.endsWith(QLatin1Char('/')))
        throw exceptions::Printing::PrintableDocument::General_FormatNotSupported();
    const Reference::Local<PrintStreamDocumentObject> document =
        context.classManager().get(PrintStreamDocumentObject::spec()).instantiation({}, symbol_t(), symbol_t(), false)
            .cast<PrintStreamDocumentObject>();
    JEX_ASSERT(document);
    document->downloadStart(string_t(url));
    return Variant(LocalReference(document));
}

Variant PrintStreamDocumentObject::fncGet(std::vector<Variant>&& args) {
    const string_t url = args.empty() ? string_t() : args[0].toString();
    if (url.empty())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const std::int64_t retries = args.size() > 1 ? args[1].toInteger() : 3;
    if (std::uint64_t(retries) > 100)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const double wait = args.size() > 2 ? args[2].toNumber() : 5;
    if (!(wait >= 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const double scale = args.size() > 3 ? args[3].toNumber() : 1;
    if (!(scale > 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mDownloader->setRetryCount(retries);
    mDownloader->setWaitTime(wait);
    mDownloader->setWaitScale(scale);
    downloadStart(url);
    return Variant();
}

// The downloader's own retries bound a download's waits, so the decoder does not time it out.
void PrintStreamDocumentObject::downloadStart(const string_t& url) {
    if (url.empty())
        return;
    setStatus(STATUS_GENERATING);
    mDecoder->init();
    mDecoder->setStallTimeout(0);
    mDownloader->reset();
    QString base = streamFolder(url.q_str());
    if (!base.endsWith(QLatin1Char('/')) && !base.contains(QLatin1Char('?')))
        base += QLatin1Char('/');
    mDownloader->setBase(string_t(base));
    mDownloader->updatePieceUrl();
    mDownloader->requestPiece();
}

// A chunk the decoder rejects fails the document with "ExtractFailed" and the decoder's reason,
// so that a waiting consumer learns of it.
bool PrintStreamDocumentObject::decode(const QByteArray& bytes) {
    if (mDecoder->load(bytes))
        return true;
    const QUrl url = mDownloader ? mDownloader->pieceUrl() : QUrl();
    notifyExtractFailed(url, QStringLiteral("the print stream is not valid: ") + mDecoder->errorString());
    return false;
}

void PrintStreamDocumentObject::pieceArrived(const QByteArray& data) {
    if (!decode(data) || mDecoder->isFinished() || mDownloader->base().empty())
        return;
    mDownloader->setPieceNumber(mDownloader->pieceNumber() + 1);
    mDownloader->updatePieceUrl();
    mDownloader->requestPiece();
}

void PrintStreamDocumentObject::infoStored() {
    const PrintStreamDecoder::PaperInfo info = mDecoder->paperInfo();
    setWidth(info.paperWidth);
    setHeight(info.paperHeight);
    setMarginLeft(info.originX);
    setMarginTop(info.originY);
    setOrientation(PrintOrientation(info.orientation));
    setPaperSize(PrintPaperSize(info.paperSize));
    setTitle(string_t(info.title));
    mVersion = info.version;
    mDataType = string_t(info.dataType);
    mKey = string_t(info.key);
    notifyExtractInfo();
}

// A page that cannot be shown (nested deeper than its readers walk, say) is named once, with
// the stream it came in, and the document holds the page that says why in its place: each road
// that reads the document's pages (its preview, its printing, a preview in another tab) then
// meets a page it shows, and says nothing more of it.
binary_t PrintStreamDocumentObject::shownPage(std::int64_t n, const SvgPage& page) const {
    const QByteArray flat = page.flatData();
    const QString why = page.type() == SvgPage::Svg ? SvgPage::faultOf(flat) : QString();
    if (why.isEmpty())
        return binary_t(flat);
    const QString stream = mDownloader && !mDownloader->pieceUrl().isEmpty()
                               ? mDownloader->pieceUrl().toString(QUrl::RemoveUserInfo)
                               : name().str().q_str();
    Log::w(LogType::ClsLib,
           [&](QTextStream& s) { s << "print stream " << stream << ": page " << n << " cannot be shown: " << why; });
    return binary_t(SvgPage::notShownPage(int(n), why));
}

void PrintStreamDocumentObject::addSvgPage(std::int64_t n, const SvgPage& page) {
    if (mStoreRawPage) {
        if (std::int64_t(mRawPages.size()) < n)
            mRawPages.resize(std::size_t(n));
        mRawPages[std::size_t(n - 1)] = page;
    }
    addPageData(n, shownPage(n, page));
}

void PrintStreamDocumentObject::insertSvgPage(std::int64_t n, const SvgPage& page) {
    if (mStoreRawPage && n > 0 && n <= std::int64_t(mRawPages.size()) + 1)
        mRawPages.insert(mRawPages.begin() + (n - 1), page);
    insertPageData(n, shownPage(n, page));
}

void PrintStreamDocumentObject::deleteSvgPage(std::int64_t n) {
    if (mStoreRawPage && n > 0 && n <= std::int64_t(mRawPages.size()))
        mRawPages.erase(mRawPages.begin() + (n - 1));
    deletePageData(n);
}

const SvgPage* PrintStreamDocumentObject::svgPage(std::int64_t n) const {
    return n <= 0 || n > std::int64_t(mRawPages.size()) ? nullptr : &mRawPages[std::size_t(n - 1)];
}

void PrintStreamDocumentObject::manualStart() {
    mDecoder->init();
    mDecoder->setStallTimeout(PrintStreamDecoder::defaultStallTimeout);
}

bool PrintStreamDocumentObject::manualExtract(const QByteArray& bytes) { return decode(bytes); }

void PrintStreamDocumentObject::onCloning(IJEXObject& clone) const {
    PrintableDocumentObject::onCloning(clone);
    auto* target = dynamic_cast<PrintStreamDocumentObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mStoreRawPage = mStoreRawPage;
    target->mRawPages = mRawPages;
    target->mVersion = mVersion;
    target->mDataType = mDataType;
    target->mKey = mKey;
}

} // namespace jex::objects::printing
