// The compatible print-stream document: its declaration and members, the page editing through
// page objects, the extraction of handed-over responses and the translation of the base's
// extraction events into the previous generation's numbered ones.

#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/print_stream_page_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;
using namespace printing::constants;

namespace {

constexpr ApiVersion kApi = 8;

// The previous generation's numbers of the document's events.
constexpr std::int64_t kExtractEnd = 45;
constexpr std::int64_t kExtractPage = 46;

PrintStreamDocumentObject& documentOf(IJEXObject* o) { return *static_cast<PrintStreamDocumentObject*>(o); }

Variant integer(std::int64_t value) { return Variant(Primitive::Integer(value)); }
Variant number(double value) { return Variant(Primitive::Number(value)); }

const qname_t& qualified(const char16_t* text) {
    thread_local std::unordered_map<const char16_t*, qname_t> names;
    auto it = names.find(text);
    if (it == names.end())
        it = names.emplace(text, qname_t::fromString(string_t(text))).first;
    return it->second;
}

} // namespace

PrintStreamDocumentObject::PrintStreamDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : printing::PrintStreamDocumentObject(context, cls, name) {
    setStoreRawPage(true);
    setWidth(0);
    setHeight(0);
    setMarginLeft(0);
    setMarginTop(0);
    setOrientation(ORIENTATION_PORTRAIT);
}

PrintStreamDocumentObject::~PrintStreamDocumentObject() = default;

std::unique_ptr<Class> PrintStreamDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintStreamDocumentObject>::make(c, k, name));
        },
        {});
    // The previous generation's switch between stream formats; there is only one here.
    cls->registerStaticMethod(sym(u"SetPS4Mode"), kApi, [](ActorContext&, std::vector<Variant>&&) { return Variant(); });
    using Get = Variant (*)(IJEXObject*);
    using Set = void (*)(IJEXObject*, Variant&&);
    const auto reg = [&](const char16_t* text, Get get, Set set, TypeInfo type) {
        cls->registerMemberProperty(symbol_t(string_t(text)), kApi, get, set ? Property::Setter(set) : Property::Setter(),
                                    type, NodeType::Normal, -1);
    };
    const TypeInfo I = TypeInfo::Integer(false);
    const TypeInfo F = TypeInfo::Number(false);
    reg(u"Height", [](IJEXObject* o) { return integer(documentOf(o).height()); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).setHeight(v.toInteger()); }, I);
    reg(u"ImagePrint", [](IJEXObject* o) { return integer(documentOf(o).mImagePrint); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).mImagePrint = v.toInteger(); }, I);
    reg(u"MarginLeft", [](IJEXObject* o) { return number(documentOf(o).marginLeft()); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).setMarginLeft(v.toNumber()); }, F);
    reg(u"MarginTop", [](IJEXObject* o) { return number(documentOf(o).marginTop()); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).setMarginTop(v.toNumber()); }, F);
    // The property counts 0 upright and 1 across; the stream's own numbers stay inside.
    reg(u"Orientation", [](IJEXObject* o) { return integer(documentOf(o).orientation() == ORIENTATION_PORTRAIT ? 0 : 1); },
        [](IJEXObject* o, Variant&& v) {
            documentOf(o).setOrientation(v.toInteger() == 0 ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE);
        },
        I);
    reg(u"PaperSize", [](IJEXObject* o) { return integer(documentOf(o).paperSize()); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).setPaperSize(PrintPaperSize(v.toInteger())); }, I);
    reg(u"Printer", [](IJEXObject* o) { return Variant(Primitive::NativeString(documentOf(o).mPrinter)); }, nullptr,
        TypeInfo::NativeString(false));
    reg(u"StoragePlace", [](IJEXObject* o) { return integer(documentOf(o).mStoragePlace); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).mStoragePlace = v.toInteger(); }, I);
    reg(u"Width", [](IJEXObject* o) { return integer(documentOf(o).width()); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).setWidth(v.toInteger()); }, I);
    reg(u"ZoomHeight", [](IJEXObject* o) { return number(documentOf(o).mZoomHeight); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).mZoomHeight = v.toNumber(); }, F);
    reg(u"ZoomMatchsize", [](IJEXObject* o) { return integer(documentOf(o).mZoomMatchsize); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).mZoomMatchsize = v.toInteger(); }, I);
    reg(u"ZoomWidth", [](IJEXObject* o) { return number(documentOf(o).mZoomWidth); },
        [](IJEXObject* o, Variant&& v) { documentOf(o).mZoomWidth = v.toNumber(); }, F);
    using Member = Variant (PrintStreamDocumentObject::*)(Args&&);
    const std::pair<const char16_t*, Member> members[] = {
        {u"Abort", nullptr},
        {u"AddPage", &PrintStreamDocumentObject::fncAddPage},
        {u"DeletePage", &PrintStreamDocumentObject::fncDeletePage},
        {u"Extract", &PrintStreamDocumentObject::fncExtract},
        {u"GetPage", &PrintStreamDocumentObject::fncGetPage},
        {u"GetPageCount", nullptr},
        {u"InsertPage", &PrintStreamDocumentObject::fncInsertPage},
        {u"PrintDocument", &PrintStreamDocumentObject::fncPrintDocument},
        {u"SaveDocument", &PrintStreamDocumentObject::fncSaveDocument},
        {u"Clear", &PrintStreamDocumentObject::fncClear},
        {u"onEvent", &PrintStreamDocumentObject::fncOnEvent},
    };
    for (const auto& [text, member] : members) {
        const symbol_t method{string_t(text)};
        Method::Invoker invoke;
        if (member)
            invoke = [member = member](IJEXObject* o, Args&& args) { return (documentOf(o).*member)(std::move(args)); };
        else if (method == sym(u"GetPageCount"))
            invoke = [](IJEXObject* o, Args&&) { return integer(documentOf(o).pageCount()); };
        else
            invoke = [](IJEXObject*, Args&&) { return Variant(); };
        cls->registerMemberMethod(method, kApi, std::move(invoke), NodeType::Normal, -1);
    }
    return cls;
}

void PrintStreamDocumentObject::fail(std::int64_t code) const {
    ExceptionObject::throwException(context(), string_t(u"PSS"), code, {}, {}, {}, {});
}

const SvgPage& PrintStreamDocumentObject::pageArgument(const Variant& value) const {
    const LocalReference object = value.toReference(context(), TypeInfo::Any());
    const auto* page = object ? dynamic_cast<const PrintStreamPageObject*>(object.get()) : nullptr;
    if (page == nullptr)
        fail(23);
    return page->page();
}

// --- page editing ---

Variant PrintStreamDocumentObject::fncAddPage(Args&& args) {
    if (args.empty())
        fail(23);
    insertSvgPage(pageCount() + 1, pageArgument(args[0]));
    return Variant();
}

Variant PrintStreamDocumentObject::fncInsertPage(Args&& args) {
    if (args.size() < 2)
        fail(23);
    const SvgPage& page = pageArgument(args[0]);
    const std::int64_t at = args[1].toInteger();
    if (at < 1 || at > pageCount() + 1)
        fail(10);
    insertSvgPage(at, page);
    return Variant();
}

Variant PrintStreamDocumentObject::fncDeletePage(Args&& args) {
    const std::int64_t at = args.empty() ? 0 : args[0].toInteger();
    if (at < 1 || at > pageCount())
        fail(10);
    deleteSvgPage(at);
    return Variant();
}

Variant PrintStreamDocumentObject::fncGetPage(Args&& args) {
    const SvgPage* raw = args.empty() ? nullptr : svgPage(args[0].toInteger());
    if (raw == nullptr)
        fail(10);
    const Reference::Local<PrintStreamPageObject> page =
        Reference::Local<PrintStreamPageObject>::make(context(), Class::getClassFromSpec(*this, PrintStreamPageObject::spec()),
                                                      symbol_t());
    page->setPage(*raw);
    return Variant(LocalReference(page));
}

void PrintStreamDocumentObject::resetOwnFields() {
    mImagePrint = 1;
    mPrinter.clear();
    mStoragePlace = 1;
    mZoomHeight = 0;
    mZoomMatchsize = 0;
    mZoomWidth = 0;
}

Variant PrintStreamDocumentObject::fncClear(Args&&) {
    setStatus(STATUS_INITIAL);
    for (std::int64_t n = pageCount(); n >= 1; --n)
        deleteSvgPage(n);
    setWidth(0);
    setHeight(0);
    setMarginLeft(0);
    setMarginTop(0);
    setOrientation(ORIENTATION_PORTRAIT);
    setVersion(2.0);
    setDataType(string_t(u"svg"));
    setKey(string_t(u"vg"));
    resetOwnFields();
    return Variant();
}

// --- extraction ---

Variant PrintStreamDocumentObject::fncExtract(Args&& args) {
    if (args.empty())
        fail(19);
    LocalReference response = args[0].toReference(context(), TypeInfo::Any());
    // The compatibility scripts' response wraps the core one as its child.
    if (response && response->cls().inheritsFrom(qualified(u"JEX::Compatible::V51::http::HttpResponse"))) {
        const LocalReference inner = response->getChild(sym(u"<httpResponse>"));
        response = inner ? inner->property(sym(u"value"), -1).get().toReference(context(), TypeInfo::Any())
                         : LocalReference();
    }
    if (!response || !response->cls().inheritsFrom(qualified(u"JEX::Common::Net::HttpResponse")))
        fail(19);
    bool started = false;
    if (status() == STATUS_INITIAL) {
        manualStart();
        setStatus(STATUS_GENERATING);
        started = true;
    }
    if (status() != STATUS_GENERATING)
        fail(19);
    const std::int64_t before = pageCount();
    // The decoder bounds every chunk and the stream as a whole, whatever a server sends.
    const binary_t body = response->property(sym(u"body"), -1).get().toBinary();
    if (!manualExtract(QByteArray(body))) {
        setStatus(STATUS_FAILED);
        fail(19);
    }
    const bool finished = status() == STATUS_FINISHED;
    const std::int64_t from = finished ? -1 : started ? 0 : before + 1;
    const std::int64_t to = finished ? -1 : std::max(pageCount(), before + 1);
    const LocalReference result = context().makeNativeStringObject(std::string());
    result->appendChild(context().makeNumberObject(finished ? 0 : 1), sym(u"status"), Handle::Id());
    result->appendChild(context().makeNumberObject(double(from)), sym(u"from"), Handle::Id());
    result->appendChild(context().makeNumberObject(double(to)), sym(u"to"), Handle::Id());
    return Variant(result);
}

Variant PrintStreamDocumentObject::fncOnEvent(Args&& args) {
    const LocalReference object = args.empty() ? LocalReference() : args[0].toReference(context(), TypeInfo::Any());
    auto* event = object ? dynamic_cast<IJEXEventObject*>(object.get()) : nullptr;
    if (event != nullptr && object->cls().inheritsFrom(qualified(u"JEX::Common::Core::Event")) &&
        !event->getAllSpecialEventProperty().count(sym(u"reason"))) {
        const symbol_t& kind = event->eventName();
        if (kind == sym(u"ExtractInfo") || kind == sym(u"ExtractFailed"))
            return Variant(Primitive::True());
        if (kind == sym(u"ExtractPage")) {
            const std::int64_t page = object->property(sym(u"page"), -1).get().toInteger();
            IJEXObject::postEvent(LocalReference(self()), sym(u"ExtractPage"),
                                  {{sym(u"reason"), integer(kExtractPage)}, {sym(u"type"), integer(4)},
                                   {sym(u"page"), integer(page)}});
            return Variant(Primitive::True());
        }
        if (kind == sym(u"ExtractFinished")) {
            IJEXObject::postEvent(LocalReference(self()), sym(u"ExtractEnd"), {{sym(u"reason"), integer(kExtractEnd)}});
            return Variant(Primitive::True());
        }
    }
    // The handlers above this class: the mixin's, below the class's own depth.
    const Method::Accessor inherited =
        method(sym(u"onEvent"), Class::getClassFromSpec(*this, spec()).depth());
    return inherited ? inherited.invoke(std::move(args), true) : Variant(Primitive::False());
}

void PrintStreamDocumentObject::onCloning(IJEXObject& clone) const {
    printing::PrintStreamDocumentObject::onCloning(clone);
    auto& target = static_cast<PrintStreamDocumentObject&>(clone);
    target.mImagePrint = mImagePrint;
    target.mPrinter = mPrinter;
    target.mStoragePlace = mStoragePlace;
    target.mZoomHeight = mZoomHeight;
    target.mZoomMatchsize = mZoomMatchsize;
    target.mZoomWidth = mZoomWidth;
}

} // namespace jex::objects::compatible
