// The print preview control: the page view it wraps, the attachment of a
// document (the control is the document's listener while it holds it), pages added by
// number or as SVG text, and the paper conversions from print-stream values to Qt's.

#include <jex_ui_extra/objects/print_preview_object.h>
#include <jex_ui_extra/objects/print_page_view.h>

#include <jex_ui_extra/exceptions/extra_errors.h>

#include "objects/printing_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QMarginsF>

#include <array>

namespace jex::objects::printing {

using namespace constants;

namespace {

// The Windows paper numbers 0 to 117 as Qt's sizes; Custom marks a number without one.
QPageSize::PageSizeId pageSizeIdOfPaperNumber(std::int64_t code) {
    using P = QPageSize;
    static const std::array<P::PageSizeId, 118> kIds = {
        P::Custom, P::Letter, P::LetterSmall, P::Tabloid, P::Ledger, P::Legal, P::Statement, P::Executive, P::A3, P::A4,
        P::A4Small, P::A5, P::JisB4, P::JisB5, P::Folio, P::Quarto, P::Custom, P::Custom, P::Note, P::Envelope9,
        P::Comm10E, P::Envelope11, P::Envelope12, P::Envelope14, P::AnsiC, P::AnsiD, P::AnsiE, P::DLE, P::C5E,
        P::EnvelopeC3, P::EnvelopeC4, P::EnvelopeC6, P::EnvelopeC65, P::EnvelopeB4, P::EnvelopeB5, P::EnvelopeB6,
        P::Custom, P::EnvelopeMonarch, P::Custom, P::FanFoldUS, P::FanFoldGerman, P::FanFoldGermanLegal, P::B4,
        P::Postcard, P::Custom, P::Custom, P::Custom, P::EnvelopeInvite, P::Custom, P::Custom, P::LetterExtra,
        P::LegalExtra, P::TabloidExtra, P::A4Extra, P::Letter, P::A4, P::LetterExtra, P::SuperA, P::SuperB,
        P::LetterPlus, P::A4Plus, P::A5, P::JisB5, P::A3Extra, P::A5Extra, P::B5, P::A2, P::A3, P::A3Extra,
        P::DoublePostcard, P::A6, P::EnvelopeKaku2, P::EnvelopeKaku3, P::EnvelopeChou3, P::EnvelopeChou4, P::Letter,
        P::A3, P::A4, P::A5, P::JisB4, P::JisB5, P::Postcard, P::DoublePostcard, P::A6, P::EnvelopeKaku2,
        P::EnvelopeKaku3, P::EnvelopeChou3, P::EnvelopeChou4, P::JisB6, P::JisB6, P::Custom, P::EnvelopeYou4,
        P::EnvelopeYou4, P::Prc16K, P::Prc32K, P::Prc32KBig, P::EnvelopePrc1, P::EnvelopePrc2, P::EnvelopePrc3,
        P::EnvelopePrc4, P::EnvelopePrc5, P::EnvelopePrc6, P::EnvelopePrc7, P::EnvelopePrc8, P::EnvelopePrc9,
        P::EnvelopePrc10, P::Prc16K, P::Prc32K, P::Prc32KBig, P::EnvelopePrc1, P::EnvelopePrc2, P::EnvelopePrc3,
        P::EnvelopePrc4, P::EnvelopePrc5, P::EnvelopePrc6, P::EnvelopePrc7, P::EnvelopePrc8, P::EnvelopePrc9};
    return code >= 0 && code < std::int64_t(kIds.size()) ? kIds[std::size_t(code)] : P::Custom;
}

void checkPreviewArgumentCount(const std::vector<Variant>& args, std::size_t count) {
    if (args.size() != count)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
}

// The viewer page passes the texts of inter-context messages: numbers come as text too.
std::int64_t integerOfText(const Variant& value) { return value.toString().toInteger(); }

} // namespace

PrintPreviewObject::AppliedPaper PrintPreviewObject::AppliedPaper::of(const PrintableDocumentObject& document) {
    return {document.orientation(), document.paperSize(), document.width(), document.height(), document.marginLeft(),
            document.marginTop()};
}

bool PrintPreviewObject::AppliedPaper::operator==(const AppliedPaper& other) const {
    return orientation == other.orientation && paperSize == other.paperSize && width == other.width &&
           height == other.height && marginLeft == other.marginLeft && marginTop == other.marginTop;
}

PrintPreviewObject::PrintPreviewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name), mView(makePrintPageView(context)) {
    setWidget(mView);
}

PrintPreviewObject::~PrintPreviewObject() = default;

std::unique_ptr<Class> PrintPreviewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintPreviewObject>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"printDialogDirect"), kPrintApi, Class::StaticInvoker(&fncPrintDialogDirect));
    cls->registerStaticMethod(sym(u"previewDirect"), kPrintApi, Class::StaticInvoker(&fncPreviewDirect));
    const auto of = [](IJEXObject* o) -> PrintPreviewObject& { return *static_cast<PrintPreviewObject*>(o); };
    // Once Qt has deleted the page view, reads give the initial values and writes do nothing.
    const auto reg = [&](const char16_t* name, ApiVersion api, Property::Getter get, Property::Setter set,
                         const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), api, std::move(get), std::move(set), type, kNode);
    };
    const auto viewProperty = [&](const char16_t* name, auto read, auto write, Variant initial, const TypeInfo& type) {
        reg(
            name, kPrintApi,
            [of, read, initial](IJEXObject* o) { return of(o).mView ? read(*of(o).mView) : initial; },
            [of, write](IJEXObject* o, Variant&& v) {
                if (of(o).mView)
                    write(*of(o).mView, v);
            },
            type);
    };
    reg(
        u"document", kPrintApi,
        [of](IJEXObject* o) {
            const Reference::Local<PrintableDocumentObject> d = of(o).document();
            return d ? Variant(LocalReference(d)) : Variant(Primitive::Null());
        },
        [of](IJEXObject* o, Variant&& v) {
            of(o).setDocument(printableDocumentOf(v));
        },
        TypeInfo());
    const TypeInfo boolean = TypeInfo::Boolean(false);
    const TypeInfo integer = TypeInfo::Integer(false);
    const TypeInfo number = TypeInfo::Number(false);
    viewProperty(
        u"thumbnails", [](QSvgPageView& v) { return booleanValue(v.pageIndexVisible()); },
        [](QSvgPageView& v, const Variant& x) { v.setPageIndexVisible(x.toBoolean()); }, booleanValue(false), boolean);
    viewProperty(
        u"toolBar", [](QSvgPageView& v) { return booleanValue(v.toolBarVisible()); },
        [](QSvgPageView& v, const Variant& x) { v.setToolBarVisible(x.toBoolean()); }, booleanValue(false), boolean);
    viewProperty(
        u"value", [](QSvgPageView& v) { return integerValue(v.currentPage() + 1); },
        [](QSvgPageView& v, const Variant& x) { v.setCurrentPage(int(x.toInteger() - 1)); }, integerValue(0), integer);
    viewProperty(
        u"maxThumbnailSize", [](QSvgPageView& v) { return integerValue(v.iconSizeMax()); },
        [](QSvgPageView& v, const Variant& x) { v.setIconSizeMax(int(x.toInteger())); }, integerValue(128), integer);
    viewProperty(
        u"zoomFactor", [](QSvgPageView& v) { return Variant(Primitive::Number(v.scaleFactor())); },
        [](QSvgPageView& v, const Variant& x) { v.setScaleFactor(x.toNumber()); }, Variant(Primitive::Number(1.0)),
        number);
    viewProperty(
        u"zoomWidth", [](QSvgPageView& v) { return Variant(Primitive::Number(v.zoomWidth())); },
        [](QSvgPageView& v, const Variant& x) { v.setZoomWidth(x.toNumber()); }, Variant(Primitive::Number(0)), number);
    viewProperty(
        u"zoomHeight", [](QSvgPageView& v) { return Variant(Primitive::Number(v.zoomHeight())); },
        [](QSvgPageView& v, const Variant& x) { v.setZoomHeight(x.toNumber()); }, Variant(Primitive::Number(0)), number);
    viewProperty(
        u"zoomMatchsize", [](QSvgPageView& v) { return integerValue(v.doesFitToPaper() ? PAPER : NONE); },
        [](QSvgPageView& v, const Variant& x) { v.setDoesFitToPaper(x.toInteger() == 0); }, integerValue(PAPER), integer);
    reg(
        u"previewedPages", kPrintApi,
        [of](IJEXObject* o) {
            const std::vector<std::int64_t>& pages = of(o).mPreviewedPages;
            const Reference::Local<IJEXArrayHolder> array = o->context().makeNumberArrayObject(std::uint64_t(pages.size()));
            for (std::size_t i = 0; i < pages.size(); ++i)
                array->getArrayItemAt(i)->property(sym(u"value"), -1).set(Variant(Primitive::Number(double(pages[i]))), false);
            return Variant(LocalReference(array));
        },
        {}, TypeInfo());
    reg(
        u"autoAddPage", ApiVersion(8), [of](IJEXObject* o) { return booleanValue(of(o).mAutoAddPage); },
        [of](IJEXObject* o, Variant&& v) { of(o).mAutoAddPage = v.toBoolean(); }, boolean);
    reg(
        u"numberOfPages", ApiVersion(8),
        [of](IJEXObject* o) { return integerValue(of(o).mView ? of(o).mView->getNumSvgs() : 0); }, {}, integer);
    using Fn = Variant (PrintPreviewObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, ApiVersion api, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), api,
            [fn](IJEXObject* o, std::vector<Variant>&& args) { return (static_cast<PrintPreviewObject*>(o)->*fn)(std::move(args)); },
            kNode);
    };
    // The navigation and zoom methods are the page view's own.
    const auto viewMethod = [&](const char16_t* name, void (QSvgPageView::*call)()) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), kPrintApi,
            [of, call](IJEXObject* o, std::vector<Variant>&&) {
                if (QSvgPageView* view = of(o).mView.data())
                    (view->*call)();
                return Variant();
            },
            kNode);
    };
    bind(u"addPage", kPrintApi, &PrintPreviewObject::fncAddPage);
    cls->registerMemberMethod(
        sym(u"clearPages"), kPrintApi,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            of(o).mPreviewedPages.clear();
            if (of(o).mView)
                of(o).mView->clearSvgs();
            return Variant();
        },
        kNode);
    viewMethod(u"first", &QSvgPageView::firstPage);
    viewMethod(u"last", &QSvgPageView::lastPage);
    viewMethod(u"next", &QSvgPageView::nextPage);
    viewMethod(u"prev", &QSvgPageView::prevPage);
    viewMethod(u"whole", &QSvgPageView::fitToWindow);
    viewMethod(u"zoomDown", &QSvgPageView::zoomOut);
    viewMethod(u"zoomUp", &QSvgPageView::zoomIn);
    viewMethod(u"normalSize", &QSvgPageView::normalSize);
    bind(u"printDialog", kPrintApi, &PrintPreviewObject::fncPrintDialog);
    bind(u"_addSvg", kPrintApi, &PrintPreviewObject::fncAddSvg);
    bind(u"_setPageSize", kPrintApi, &PrintPreviewObject::fncSetPageSize);
    bind(u"_setOrientation", kPrintApi, &PrintPreviewObject::fncSetOrientation);
    bind(u"_setMargins", kPrintApi, &PrintPreviewObject::fncSetMargins);
    bind(u"_setPageRange", kPrintApi, &PrintPreviewObject::fncSetPageRange);
    bind(u"_setTitle", ApiVersion(5), &PrintPreviewObject::fncSetTitle);
    return cls;
}

Reference::Local<PrintableDocumentObject> PrintPreviewObject::printableDocumentOf(const Variant& value) {
    IJEXObject* object = value.isReference() ? value.object() : nullptr;
    return object != nullptr ? Reference::Local<IJEXObject>(object->handleId()).cast<PrintableDocumentObject>()
                             : Reference::Local<PrintableDocumentObject>();
}

// --- paper ---

QPageLayout::Orientation PrintPreviewObject::convertOrientationFromPrintStreamToQt(PrintOrientation orientation) {
    return orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageSize PrintPreviewObject::convertPageSizeFromPrintStreamToQt(PrintPaperSize paperSize, double width, double height) {
    const QPageSize::PageSizeId id = pageSizeIdOfPaperNumber(paperSize);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Qt holds a page size upright and turns it by the orientation: a paper given by a width
// above its height lies across, whatever orientation comes with it, or it would print turned.
QPageLayout::Orientation PrintPreviewObject::orientationForPaper(const QPageSize& size, QPageLayout::Orientation requested) {
    if (size.id() == QPageSize::Custom) {
        const QSizeF millimetres = size.size(QPageSize::Millimeter);
        if (millimetres.width() > millimetres.height())
            return QPageLayout::Landscape;
    }
    return requested;
}

void PrintPreviewObject::applyPaper(QSvgPageView& view, const PrintableDocumentObject& document) {
    const QPageSize size = convertPageSizeFromPrintStreamToQt(document.paperSize(), double(document.width()) * 0.1,
                                                              double(document.height()) * 0.1);
    view.setOrientation(orientationForPaper(size, convertOrientationFromPrintStreamToQt(document.orientation())));
    view.setPageSize(size);
    const double left = document.marginLeft() * 0.1;
    const double top = document.marginTop() * 0.1;
    view.setMargins(QMarginsF(left, top, left, top));
}

// --- the document ---

Reference::Local<PrintableDocumentObject> PrintPreviewObject::document() const {
    return mDocument.empty() ? Reference::Local<PrintableDocumentObject>() : Reference::Local<PrintableDocumentObject>(mDocument.handleId());
}

void PrintPreviewObject::setDocument(Reference::Local<PrintableDocumentObject>&& doc) {
    const Reference::Local<PrintableDocumentObject> current = document();
    if (current && doc && current.handleId() == doc.handleId())
        return;
    if (doc && doc->isCallbackAssigned())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const Reference::Local<core::Object> me(handleId());
    if (current)
        current->clearCallback(me);
    if (!doc) {
        mDocument.reset();
        return;
    }
    mDocument.assign(handleId(), doc.handleId());
    if (mView) {
        applyPaper(*mView, *doc);
        mView->setTitle(doc->title().q_str());
    }
    auto applied = std::make_shared<AppliedPaper>(AppliedPaper::of(*doc));
    const Handle::Id self = handleId();
    const Handle::Id documentId = doc.handleId();
    doc->setCallback(
        me, [] {}, [] {},
        [self, documentId, applied](std::int64_t n) {
            const Reference::Local<PrintPreviewObject> preview(self);
            const Reference::Local<PrintableDocumentObject> source(documentId);
            if (!preview || !source)
                return;
            const AppliedPaper now = AppliedPaper::of(*source);
            if (now != *applied && preview->mView) {
                applyPaper(*preview->mView, *source);
                *applied = now;
            }
            if (preview->mAutoAddPage)
                preview->addPage(n);
        },
        [] {});
    if (mAutoAddPage && (doc->status() == STATUS_GENERATING || doc->status() == STATUS_FINISHED))
        for (std::int64_t n = 1; n <= doc->pageCount(); ++n)
            addPage(n);
}

void PrintPreviewObject::addPage(std::int64_t page) {
    const IJEXObject::EventResult result =
        IJEXObject::sendEvent(LocalReference(self()), sym(u"AddPage"), {{sym(u"page"), integerValue(page)}}, nullptr);
    if (result.first && !result.second.toBoolean())
        return;
    const Reference::Local<PrintableDocumentObject> doc = document();
    if (!doc)
        return;
    mPreviewedPages.push_back(page);
    if (mView)
        mView->addSvg(QString::fromUtf8(doc->pageData(page)));
}

Variant PrintPreviewObject::fncAddPage(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 1);
    const std::int64_t page = args[0].toInteger();
    const Reference::Local<PrintableDocumentObject> doc = document();
    if (!doc || doc->pageData(page).empty())
        throw exceptions::Printing::PrintPreview::General_SpecifiedPageNotFound();
    addPage(page);
    return Variant();
}

// --- the hidden methods the print-stream viewer page calls ---

Variant PrintPreviewObject::fncAddSvg(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 1);
    if (mView)
        mView->addSvg(args[0].toQString());
    return Variant();
}

Variant PrintPreviewObject::fncSetPageSize(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 3);
    const auto code = PrintPaperSize(args[0].toInteger());
    const double width = double(integerOfText(args[1])) * 0.1;
    const double height = double(integerOfText(args[2])) * 0.1;
    if (mView) {
        const QPageSize size = convertPageSizeFromPrintStreamToQt(code, width, height);
        mView->setPageSize(size);
        mView->setOrientation(orientationForPaper(size, mView->orientation()));
    }
    return Variant();
}

Variant PrintPreviewObject::fncSetOrientation(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 1);
    if (mView)
        mView->setOrientation(orientationForPaper(
            mView->pageSize(), convertOrientationFromPrintStreamToQt(PrintOrientation(integerOfText(args[0])))));
    return Variant();
}

Variant PrintPreviewObject::fncSetMargins(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 2);
    const double left = double(integerOfText(args[0])) * 0.1;
    const double top = double(integerOfText(args[1])) * 0.1;
    if (mView)
        mView->setMargins(QMarginsF(left, top, left, top));
    return Variant();
}

Variant PrintPreviewObject::fncSetPageRange(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 2);
    if (mView)
        mView->setPageRange(int(integerOfText(args[0])), int(integerOfText(args[1])));
    return Variant();
}

Variant PrintPreviewObject::fncSetTitle(std::vector<Variant>&& args) {
    checkPreviewArgumentCount(args, 1);
    if (mView)
        mView->setTitle(args[0].toQString());
    return Variant();
}

// --- life ---

void PrintPreviewObject::onDestroying() {
    if (const Reference::Local<PrintableDocumentObject> doc = document())
        doc->clearCallback(Reference::Local<core::Object>(handleId()));
    FocusObject::onDestroying();
}

void PrintPreviewObject::onCloning(IJEXObject& clone) const {
    Log::v(LogType::ClsLib, u"PrintPreviewObject::onCloning()");
    FocusObject::onCloning(clone);
    auto* target = dynamic_cast<PrintPreviewObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    if (mView && target->mView) {
        for (int i = 0; i < mView->getNumSvgs(); ++i)
            target->mView->addSvg(mView->getSvg(i));
        target->mView->setCurrentPage(mView->currentPage());
        target->mView->setPageIndexVisible(mView->pageIndexVisible());
        target->mView->setToolBarVisible(mView->toolBarVisible());
        target->mView->setIconSizeMax(mView->iconSizeMax());
        target->mView->setScaleFactor(mView->scaleFactor());
    }
    target->mAutoAddPage = mAutoAddPage;
}

} // namespace jex::objects::printing
