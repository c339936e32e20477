// The compatible print document: its members, the paper formats, the overlay and the pages
// read back, and the print run of "ShowPage" and "Delete" over the print form's rendering.

#include <jex_compat/objects/doc_object.h>

#include <jex_compat/objects/exception_object.h>

#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/root_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/xml_declared_encoding.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>

#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <optional>

namespace jex::objects::compatible {

using core::sym;
using printing::PrintFormDocumentObject;
using namespace printing::constants;

namespace {

DocObject& docOf(IJEXObject* o) { return *static_cast<DocObject*>(o); }

Variant nativeValue(const std::string& text) { return Variant(Primitive::NativeString(text)); }

const qname_t& compatXmlDocument() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Compatible::V51::XML::XmlDocument"));
    return name;
}

core::XmlDocumentObject* xmlDocumentOf(const Reference::Local<IJEXObject>& object) {
    return object ? dynamic_cast<core::XmlDocumentObject*>(object.get()) : nullptr;
}

// Depth first in document order, the next sibling taken before an element is handled, so
// that removing the element does not end the walk.
void removeOverlayMarkers(QDomElement parent, QDomElement& insertion) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement();
        if (e.tagName() == QLatin1String("text") &&
            e.attribute(QStringLiteral("x"), QStringLiteral("0")).toInt() == DocObject::kOverlayMarkerX &&
            e.text() == QLatin1String("SVG Overlay")) {
            parent.removeChild(e);
            insertion = parent;
        }
        removeOverlayMarkers(e, insertion);
        e = next;
    }
}

} // namespace

DocObject::DocObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : printing::PrintFormObject(context, cls, name) {
    compatSetFormat("A4V");
    // A document given no title goes to the print queue by the product's name, as one given
    // the empty title does.
    compatSetTitle(std::string());
    setVisible(false);
}

DocObject::~DocObject() = default;

std::unique_ptr<Class> DocObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DocObject>::make(c, k, name));
        },
        {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, TypeInfo type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 5, std::move(get), std::move(set), type,
                                    NodeType::Normal, -1);
    };
    const TypeInfo text = TypeInfo::NativeString(false);
    reg(u"Format", [](IJEXObject* o) { return nativeValue(docOf(o).mFormat); },
        [](IJEXObject* o, Variant&& v) { docOf(o).compatSetFormat(v.toPrimitive().toNativeString()); }, text);
    reg(u"OverLay", [](IJEXObject* o) { return docOf(o).compatGetOverLay(); },
        [](IJEXObject* o, Variant&& v) { docOf(o).compatSetOverLay(std::move(v)); }, TypeInfo::Any());
    reg(u"PageNumber", [](IJEXObject* o) { return Variant(Primitive::Integer(docOf(o).mPageNumber)); }, {},
        TypeInfo::Integer(false));
    reg(u"Preview", [](IJEXObject* o) { return Variant(Primitive::Integer(docOf(o).mPreview)); },
        [](IJEXObject* o, Variant&& v) { docOf(o).mPreview = PreviewType(v.toInteger()); }, TypeInfo::Integer(false));
    reg(u"Printer", [](IJEXObject* o) { return nativeValue(docOf(o).mPrinter); },
        [](IJEXObject* o, Variant&& v) { docOf(o).mPrinter = v.toPrimitive().toNativeString(); }, text);
    reg(u"Title", [](IJEXObject* o) { return nativeValue(docOf(o).mTitle); },
        [](IJEXObject* o, Variant&& v) { docOf(o).compatSetTitle(v.toPrimitive().toNativeString()); }, text);
    using Member = Variant (DocObject::*)(Args&&);
    const std::pair<const char16_t*, Member> members[] = {
        {u"Delete", &DocObject::fncCompatDelete},
        {u"GetPageFile", &DocObject::fncGetPageFile},
        {u"GetPageReader", &DocObject::fncGetPageReader},
        {u"ShowPage", &DocObject::fncShowPage},
    };
    for (const auto& [name, member] : members)
        cls->registerMemberMethod(
            symbol_t{string_t(name)}, 5,
            [member = member](IJEXObject* o, Args&& args) { return (docOf(o).*member)(std::move(args)); },
            NodeType::Normal, -1);
    return cls;
}

// --- properties ---

void DocObject::compatSetFormat(const std::string& name) {
    const PaperFormat* format = paperFormat(strings::from(name));
    if (format == nullptr)
        ExceptionObject::throwRangeException(context(), this->name(), sym(u"Format"));
    // As a script assigns them, so that the display object's own handling of a resize applies.
    property(sym(u"width"), -1).set(Variant(Primitive::Integer(format->formWidth)), false);
    property(sym(u"height"), -1).set(Variant(Primitive::Integer(format->formHeight)), false);
    setOrientation(PrintOrientation(format->orientation));
    setPaperWidth(format->paperWidth);
    setPaperHeight(format->paperHeight);
    // Last: a changed dimension clears the size code.
    setPaperSize(PrintPaperSize(format->paperSize));
    mFormat = name;
}

Variant DocObject::compatGetOverLay() const {
    const Reference::Local<IJEXObject> overlay = mOverlay.toLocal();
    return overlay ? Variant(overlay) : Variant(Primitive::Null());
}

void DocObject::compatSetOverLay(Variant&& value) {
    const Reference::Local<IJEXObject> object = value.toReference(context(), TypeInfo::Any());
    const bool isNull = !object;
    Reference::Local<IJEXObject> xml;
    if (xmlDocumentOf(object) != nullptr) {
        xml = object;
    } else if (object && object->cls().inheritsFrom(compatXmlDocument())) {
        const Reference::Local<IJEXObject> native =
            object->property(sym(u"_nativeNode"), -1).get().toReference(context(), TypeInfo::Any());
        if (xmlDocumentOf(native) != nullptr)
            xml = native;
    }
    if (!xml && !isNull)
        throw exceptions::SYS::PropertyAccess_InvalidValue(spec().name(), sym(u"OverLay"));
    if (xml) {
        mOverlayXml.assign(handleId(), xml->handleId());
        mOverlaySvg = ui::ImageObject::expandSvgImage(xml);
    } else {
        mOverlayXml.reset();
        mOverlaySvg = QDomDocument();
    }
    mOverlay.assign(handleId(), object ? object->handleId() : Handle::Id());
}

void DocObject::compatSetTitle(const std::string& title) {
    mTitle = title;
    const string_t text = strings::from(title);
    setDocumentTitle(text.empty() ? string_t(u"Norvane KQ") : text);
}

// --- pages ---

Reference::Local<PrintFormDocumentObject> DocObject::document() const { return mDocument.toLocal(); }

void DocObject::convertSvg(QDomDocument& dom, PrintInfo& info) {
    printing::PrintFormObject::convertSvg(dom, info);
    if (mOverlaySvg.isNull())
        return;
    QDomElement insertion;
    removeOverlayMarkers(dom.firstChildElement(QStringLiteral("svg")), insertion);
    if (insertion.isNull())
        return;
    const QDomElement root = mOverlaySvg.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        insertion.appendChild(dom.importNode(e, true));
}

QByteArray DocObject::pageBytes(std::int64_t page) const {
    const Reference::Local<PrintFormDocumentObject> doc = document();
    if (!doc || page < 1 || page > doc->pageCount())
        ExceptionObject::throwException(context(), string_t(u"PKG"), 7, {}, {}, {}, {});
    return doc->pageData(page);
}

QDomDocument DocObject::declaredPage(std::int64_t page) const {
    QDomDocument dom;
    dom.setContent(pageBytes(page), false);
    static const QRegularExpression encoding(QStringLiteral("encoding=['\"][^'\"]+['\"]"));
    for (QDomNode node = dom.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isProcessingInstruction()) {
            QDomProcessingInstruction instruction = node.toProcessingInstruction();
            instruction.setData(instruction.data().replace(encoding, QStringLiteral("encoding='Shift_JIS'")));
        }
    return dom;
}

Primitive DocObject::getSvgString(std::int64_t page) const {
    if (subType() == Primitive::Type::String)
        return Primitive::String(string_t(QString::fromUtf8(pageBytes(page))));
    // What Shift-JIS cannot hold is written as references, a character outside the BMP as one.
    return Primitive::NativeString(string_t(core::xml::declaredText(declaredPage(page))).toStdString());
}

bool DocObject::finishForReading() {
    const Reference::Local<PrintFormDocumentObject> doc = document();
    if (!doc)
        return false;
    if (doc->status() == STATUS_GENERATING)
        printToDocumentEnd(doc);
    return true;
}

Variant DocObject::fncGetPageFile(Args&& args) {
    if (!finishForReading())
        return Variant();
    return Variant(getSvgString(args.empty() ? 0 : args[0].toInteger()));
}

Variant DocObject::fncGetPageReader(Args&& args) {
    // No page yet: no file, which the declared file type takes as null.
    if (!finishForReading())
        return Variant(Primitive::Null());
    // The file holds the page in the encoding it declares, so that what reads the file reads
    // the characters the page was written with.
    const std::int64_t page = args.empty() ? 0 : args[0].toInteger();
    const std::optional<QByteArray> bytes = subType() == Primitive::Type::String
                                                ? std::optional<QByteArray>(pageBytes(page))
                                                : core::xml::declaredBytes(declaredPage(page), "Doc.GetPageReader");
    if (!bytes)
        return Variant(Primitive::Null());
    Primitive text = Primitive::Binary(bytes->constData(), std::size_t(bytes->size()));
    const Method::Accessor create = IJEXObject::staticMethod(
        context(), qname_t::fromString(string_t(u"JEX::Common::Core::FileSystem")), sym(u"createTempFile"), -1);
    std::vector<Variant> prefix;
    prefix.emplace_back(Primitive::String(string_t(u"Doc_")));
    const Reference::Local<IJEXObject> file = create.invoke(std::move(prefix), true).toReference(context(), TypeInfo::Any());
    std::vector<Variant> written;
    written.emplace_back(std::move(text));
    file->method(sym(u"write"), -1).invoke(std::move(written), true);
    std::vector<Variant> start;
    start.emplace_back(Primitive::Integer(0));
    file->method(sym(u"seek"), -1).invoke(std::move(start), true);
    const Class& compatFile =
        context().classManager().get(qname_t::fromString(string_t(u"JEX::Compatible::V51::Runtime::File")));
    std::vector<Variant> wrapped;
    wrapped.emplace_back(file);
    return Variant(compatFile.instantiation(std::move(wrapped), symbol_t(), symbol_t(), false));
}

Variant DocObject::fncShowPage(Args&&) {
    printBegin();
    printPage();
    return Variant();
}

Variant DocObject::fncCompatDelete(Args&&) {
    printEnd();
    unlinkFromParent();
    return Variant();
}

// --- the print run ---

void DocObject::printBegin() {
    if (!mDocument.empty())
        return;
    const Reference::Local<PrintFormDocumentObject> doc =
        context().classManager().get(PrintFormDocumentObject::spec()).instantiation({}, symbol_t(), symbol_t(), false)
            .cast<PrintFormDocumentObject>();
    mDocument.assign(handleId(), doc->handleId());
    mPageNumber = 1;
    // The pages carry no widget background: a clear one, since ARGB 0 would mean the standard.
    setBgColor(QBrush(QColor(255, 255, 255, 0)));
    printToDocumentBegin(doc);
    if (widget() != nullptr)
        widget()->setVisible(false);
}

void DocObject::printPage() {
    const Reference::Local<PrintFormDocumentObject> doc = document();
    if (!doc || doc->status() != STATUS_GENERATING)
        return;
    // Sent also in a compatibility actor, which queues what it sends: the handlers run before
    // the page is drawn.
    IJEXObject::issueEvent(LocalReference(self()), sym(u"PageChange"), {}, nullptr, EventModel::Send);
    const std::int64_t page = mPageNumber++;
    Log::d(LogType::DbgLog, string_t(QStringLiteral("DocObject output SVG pageNo=%1").arg(page)));
    printing::PrintFormObject::printPage(page, 0, 0, doc, printInfo());
    if (widget() != nullptr)
        widget()->setVisible(false);
}

void DocObject::printEnd() {
    const Reference::Local<PrintFormDocumentObject> doc = document();
    if (!doc)
        return;
    if (doc->status() == STATUS_GENERATING)
        printToDocumentEnd(doc);
    PreviewType mode = mPreview;
    if (any(context().options(), ContextOptions::IdeMode) && mode == PREVIEW_PRINT)
        mode = PREVIEW_SHOW;
    const qname_t preview = qname_t::fromString(string_t(u"JEX::Common::Printing::PrintPreview"));
    if (mode == PREVIEW_PRINT) {
        // Without a printer named the run goes to the system's default printer; a printer
        // that is not there, or no default, shows the run in the preview instead.
        QString printer = strings::from(mPrinter).q_str();
        bool found = false;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            if (info.isDefault() && printer.isEmpty())
                printer = info.printerName();
            found = found || (!printer.isEmpty() && info.printerName() == printer);
        }
        if (found) {
            std::vector<Variant> args;
            args.emplace_back(doc);
            args.emplace_back(Primitive::String(string_t(printer)));
            IJEXObject::staticMethod(context(), preview, sym(u"printDialogDirect"), -1).invoke(std::move(args), true);
            return;
        }
        mode = PREVIEW_SHOW;
    }
    if (mode == PREVIEW_SHOW) {
        std::vector<Variant> args;
        args.emplace_back(doc);
        args.emplace_back(Primitive::False());
        IJEXObject::staticMethod(context(), preview, sym(u"previewDirect"), -1).invoke(std::move(args), true);
    }
}

void DocObject::svgAfterRenderChild(QPainter* painter, std::int64_t, std::int64_t, std::int64_t) {
    if (!mOverlaySvg.isNull())
        painter->drawText(QRect(kOverlayMarkerX, kOverlayMarkerY, 10000, 10000),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("SVG Overlay"));
}

// --- linking ---

namespace {

ui::ContainerObject* nearestContainerOf(const IJEXObject& object) {
    for (Reference::Local<IJEXObject> p = object.getParent(); p; p = p->getParent())
        if (auto* container = dynamic_cast<ui::ContainerObject*>(p.get()))
            return container;
    return nullptr;
}

} // namespace

// A document joins the widget tree of the nearest container above it, wherever it sits, and
// is never shown there; it takes the UI root's font unless it was given one.
void DocObject::onLinked() {
    core::Object::onLinked();
    if (!mFontGiven) {
        const Reference::Local<IJEXObject> root = context().rootObject();
        if (const auto* uiRoot = root ? dynamic_cast<const ui::RootObject*>(root.get()) : nullptr)
            setFont(uiRoot->font());
    }
    ui::ContainerObject* container = nearestContainerOf(*this);
    if (!container || !widget())
        return;
    container->addWidget(*this);
    setFrame(QRect(frame()));
    setVisible(false);
    widget()->hide();
}

void DocObject::setFont(const QFont& font) {
    mFontGiven = true;
    printing::PrintFormObject::setFont(font);
}

void DocObject::onUnlinking() {
    if (timerId() != 0)
        fncRemoveTimer({});
    if (ui::ContainerObject* container = nearestContainerOf(*this); container && widget()) {
        container->removeWidget(*this);
        // Out of the container's widget tree, so that the container's end does not take the
        // print form's widget with it.
        widget()->setParent(nullptr);
    }
    SimpleObject::onUnlinking();
}

void DocObject::onCloning(IJEXObject& clone) const {
    printing::PrintFormObject::onCloning(clone);
    auto& target = static_cast<DocObject&>(clone);
    target.mFormat = mFormat;
    target.mPreview = mPreview;
    target.mPrinter = mPrinter;
    target.mTitle = mTitle;
    target.mPageNumber = mPageNumber;
    target.mOverlay.assign(target.handleId(), mOverlay.handleId());
    target.mOverlayXml.assign(target.handleId(), mOverlayXml.handleId());
    target.mDocument.assign(target.handleId(), mDocument.handleId());
    target.mOverlaySvg = mOverlaySvg;
}

} // namespace jex::objects::compatible
