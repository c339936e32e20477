// A print run of the print form: each page drawn, the children in tab order through their own
// SvgRender, straight into its final SVG (the text markers become clip paths and scales,
// redundant group attributes and empty groups go), or, for form classes of their own, by Qt's
// SVG generator and rewritten on a DOM; stored in a print-form document, with "PrintStart",
// "PageChange" and "PrintEnd" sent on the way.

#include <jex_ui_extra/objects/print_form_object.h>

#include <jex_ui_extra/objects/image_field_object.h>
#include <jex_ui_extra/objects/print_region_object.h>
#include <jex_ui_extra/objects/text_field_object.h>

#include "objects/print_page_device.h"
#include "objects/print_page_rewrite.h"
#include "objects/printing_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>

#include <QBuffer>
#include <QDomDocument>
#include <QStringList>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace jex::objects::printing {

using namespace constants;

void PrintFormObject::sendFormEvent(const char16_t* name, IJEXObject::EventArguments&& arguments) {
    IJEXObject::sendEvent(LocalReference(self()), symbol_t(string_t(name)), std::move(arguments), nullptr);
}

Variant PrintFormObject::fncPrintDocument(std::vector<Variant>&&) {
    const Class& cls = context().classManager().get(PrintFormDocumentObject::spec());
    const Reference::Local<PrintFormDocumentObject> document =
        cls.instantiation({}, symbol_t(), symbol_t(), false).cast<PrintFormDocumentObject>();
    printToDocument(document);
    return Variant(LocalReference(document));
}

// A handler's exception stops the run: the document is marked failed, so that nobody waits
// for pages that never come, and a widget the run showed is hidden again.
void PrintFormObject::printToDocument(const Reference::Local<PrintFormDocumentObject>& document) {
    try {
        printToDocumentBegin(document);
        printToDocumentLoop(document);
        printToDocumentEnd(document);
    } catch (...) {
        document->setStatus(STATUS_FAILED);
        if (!mPrintInfo.wasVisible && widget() != nullptr)
            widget()->setVisible(false);
        throw;
    }
}

void PrintFormObject::printToDocumentBegin(const Reference::Local<PrintFormDocumentObject>& document) {
    syncAll();
    const bool visible = widget() != nullptr && widget()->isVisible();
    mPrintInfo = PrintInfo{1, 1, visible};
    if (!visible && widget() != nullptr)
        widget()->setVisible(true);
    const std::int64_t n = calculatePageCount();
    enumChildren(
        [](LocalReference&& child) {
            if (const auto* region = dynamic_cast<PrintRegionObject*>(child.get()))
                region->warnColumnsLeftOut();
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    PrintFormDocumentObject& doc = *document;
    doc.setWidth(mPaperWidth);
    doc.setHeight(mPaperHeight);
    doc.setMarginLeft(double(mMarginLeft));
    doc.setMarginTop(double(mMarginTop));
    doc.setOrientation(mOrientation);
    doc.setPaperSize(mPaperSize);
    doc.setTitle(mDocumentTitle);
    doc.setPageCount(n);
    doc.setStatus(STATUS_GENERATING);
    sendFormEvent(u"PrintStart", {});
}

void PrintFormObject::printToDocumentLoop(const Reference::Local<PrintFormDocumentObject>& document) {
    const std::int64_t count = document->pageCount();
    const std::int64_t h = calculateHorizontalSplitCount();
    for (std::int64_t pageNo = 1; pageNo <= count; ++pageNo) {
        mCurrentPageNo = pageNo;
        const std::int64_t hIndex = (pageNo - 1) % h;
        const std::int64_t vIndex = (pageNo - 1) / h;
        sendFormEvent(u"PageChange", {{sym(u"page"), integerValue(pageNo)}});
        printPage(pageNo, hIndex, vIndex, document, mPrintInfo);
    }
}

void PrintFormObject::printToDocumentEnd(const Reference::Local<PrintFormDocumentObject>& document) {
    document->setStatus(STATUS_FINISHED);
    sendFormEvent(u"PrintEnd", {});
    if (!mPrintInfo.wasVisible && widget() != nullptr)
        widget()->setVisible(false);
}

namespace {

void syncPrintTree(const Reference::Local<IJEXObject>& object) {
    if (object->isArrayHolder()) {
        auto* holder = dynamic_cast<IJEXArrayHolder*>(object.get());
        if (holder == nullptr)
            return;
        if (const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype())
            syncPrintTree(prototype);
        // A row kept as values has no objects to bring up to date.
        for (std::uint64_t i = 0; i < holder->getArraySize(); ++i)
            if (const Reference::Local<IJEXObject> element = holder->existingArrayItemAt(i))
                syncPrintTree(element);
        return;
    }
    object->sync(false);
    if (object->cls().inheritsFrom(className(u"JEX::Common::UI::ContainerObject"))) {
        object->enumChildren([](IJEXObject::LocalReference&& child) { syncPrintTree(child); },
                             IJEXObject::EnumChildrenMode::None);
        object->sync(false);
    }
}

} // namespace

void PrintFormObject::syncAll() {
    sync(false);
    enumChildren([](LocalReference&& child) { syncPrintTree(child); }, EnumChildrenMode::None);
    sync(false);
}

void PrintFormObject::initializeSvgGenerator(QSvgGenerator& generator) {
    double w = frame().width();
    double h = frame().height();
    if (mPaperWidth > 0 && mPaperHeight > 0) {
        generator.setSize(QSize(int(std::round(double(mPaperWidth) / 254.0 * 96)),
                                int(std::round(double(mPaperHeight) / 254.0 * 96))));
        const double e = double(mPaperWidth) * h / double(mPaperHeight);
        if (w > e)
            h = double(mPaperHeight) * w / double(mPaperWidth);
        else
            w = e;
    }
    generator.setViewBox(QRectF(0, 0, w, h));
    generator.setResolution(96);
    generator.setTitle(mDocumentTitle.q_str());
    generator.setDescription(mDocumentTitle.q_str());
}

// The page's drawing, the same on every device.
void PrintFormObject::paintPage(QPainter* painter, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex) {
    if (!bgColorStyle().isEmpty() && widget() != nullptr) {
        QStyleOption option(1, 0);
        option.initFrom(widget());
        widget()->style()->drawPrimitive(QStyle::PE_Widget, &option, painter, widget());
    }
    svgBeforeRenderChild(painter, pageNo, hIndex, vIndex);
    enumChildrenByZOrder(LocalReference(self()), [&](Reference::Local<ui::DisplayObject>&& child) {
        svgRenderChild(std::move(child), painter, pageNo, hIndex, vIndex);
    });
    svgAfterRenderChild(painter, pageNo, hIndex, vIndex);
}

QByteArray PrintFormObject::drawOnGenerator(std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex) {
    QSvgGenerator generator;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    generator.setOutputDevice(&buffer);
    initializeSvgGenerator(generator);
    QPainter painter;
    painter.begin(&generator);
    paintPage(&painter, pageNo, hIndex, vIndex);
    painter.end();
    return bytes;
}

void PrintFormObject::printPage(std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex,
                                const Reference::Local<PrintFormDocumentObject>& document, PrintInfo& info) {
    // A form class of its own may replace the conversion of the page's DOM.
    if (typeid(*this) != typeid(PrintFormObject)) {
        QDomDocument dom;
        dom.setContent(drawOnGenerator(pageNo, hIndex, vIndex), false);
        convertSvg(dom, info);
        document->addPageData(pageNo, binary_t(dom.toByteArray(1)));
        return;
    }
    // The form's own pages are written once, in their final form; a page holding what only the
    // generator writes is drawn there and rewritten on a stream, to the same bytes.
    QSvgGenerator settings;
    initializeSvgGenerator(settings);
    PrintPageDevice page(settings, info);
    QPainter painter;
    painter.begin(&page);
    paintPage(&painter, pageNo, hIndex, vIndex);
    painter.end();
    document->addPageData(pageNo, binary_t(page.isWritten() ? page.bytes()
                                                            : rewritePageSvg(drawOnGenerator(pageNo, hIndex, vIndex), info)));
}

void PrintFormObject::svgBeforeRenderChild(QPainter*, std::int64_t, std::int64_t, std::int64_t) {}

void PrintFormObject::svgAfterRenderChild(QPainter*, std::int64_t, std::int64_t, std::int64_t) {}

void PrintFormObject::svgRenderChild(Reference::Local<ui::DisplayObject> child, QPainter* painter, std::int64_t pageNo,
                                     std::int64_t hIndex, std::int64_t vIndex) {
    const QRect& f = child->frame();
    const std::int64_t x = f.x(), y = f.y(), width = f.width(), height = f.height();
    if (auto* text = dynamic_cast<TextFieldObject*>(child.get()))
        text->SvgRender(painter, pageNo, x, y, width, height, false);
    else if (auto* image = dynamic_cast<ImageFieldObject*>(child.get()))
        image->SvgRender(painter, pageNo, x, y, width, height, false);
    else if (auto* region = dynamic_cast<PrintRegionObject*>(child.get()))
        region->SvgRender(painter, pageNo, hIndex, vIndex, x, y, width, height);
}

void PrintFormObject::enumChildrenByZOrder(Reference::Local<IJEXObject> parent,
                                           const std::function<void(Reference::Local<ui::DisplayObject>&&)>& function) const {
    std::vector<std::pair<ui::TabOrderFactor, Reference::Local<ui::DisplayObject>>> records;
    parent->enumChildren(
        [&](LocalReference&& child) {
            if (Reference::Local<ui::DisplayObject> display = child.cast<ui::DisplayObject>()) {
                ui::TabOrderFactor key = display->tabOrderFactor();
                records.emplace_back(std::move(key), std::move(display));
            }
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& record : records)
        function(std::move(record.second));
}

// --- the SVG conversion ---

namespace {

bool hasDirectChild(const QDomElement& element, const QString& tag) {
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.tagName() == tag)
            return true;
    return false;
}

// Removes the group's attributes that a group with (or without) texts does not keep.
void dropGroupAttributes(QDomElement& group, bool holdsText) {
    const QDomNamedNodeMap attributes = group.attributes();
    QStringList dropped;
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (isDroppedGroupAttribute(QStringRef(&name), holdsText))
            dropped << name;
    }
    for (const QString& name : dropped)
        group.removeAttribute(name);
}

void convertSvgElement(QDomDocument& dom, QDomElement& parent, PageMarkerState& state, PrintFormObject::PrintInfo& info) {
    for (QDomElement c = parent.firstChildElement(); !c.isNull();) {
        QDomElement next = c.nextSiblingElement();
        if (c.tagName() == QLatin1String("rect")) {
            const PageMarker marker = pageMarkerAt(c.attribute(QStringLiteral("x"), QStringLiteral("0")).toInt(),
                                                   c.attribute(QStringLiteral("y"), QStringLiteral("0")).toInt());
            if (marker != PageMarker::None) {
                state.note(marker, c.attribute(QStringLiteral("width")), c.attribute(QStringLiteral("height")));
                parent.removeChild(c);
                c = next;
                continue;
            }
        }
        if (state.inClip && c.tagName() == QLatin1String("text")) {
            const QString clipId = QStringLiteral("text_clip_%1").arg(info.textClipId++);
            QDomElement clip = dom.createElement(QStringLiteral("clipPath"));
            clip.setAttribute(QStringLiteral("id"), clipId);
            QDomElement rect = dom.createElement(QStringLiteral("rect"));
            rect.setAttribute(QStringLiteral("x"), QStringLiteral("0"));
            rect.setAttribute(QStringLiteral("y"), QStringLiteral("0"));
            rect.setAttribute(QStringLiteral("width"), state.clipWidth);
            rect.setAttribute(QStringLiteral("height"), state.clipHeight);
            rect.setAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            rect.setAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
            clip.appendChild(rect);
            parent.insertBefore(clip, c);
            QDomElement group = dom.createElement(QStringLiteral("g"));
            group.setAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clipId));
            group.setAttribute(QStringLiteral("id"), QStringLiteral("group_clip_%1").arg(info.groupClipId++));
            if (state.inScale)
                group.setAttribute(QStringLiteral("transform"), state.scaleTransform());
            parent.insertBefore(group, c);
            group.appendChild(c);
        }
        if (c.tagName() == QLatin1String("g"))
            dropGroupAttributes(c, hasDirectChild(c, QStringLiteral("text")));
        convertSvgElement(dom, c, state, info);
        if (c.tagName() == QLatin1String("g") && c.firstChildElement().isNull())
            parent.removeChild(c);
        c = next;
    }
}

} // namespace

void PrintFormObject::convertSvg(QDomDocument& dom, PrintInfo& info) {
    QDomElement svg = dom.firstChildElement(QStringLiteral("svg"));
    if (svg.isNull())
        return;
    PageMarkerState state;
    convertSvgElement(dom, svg, state, info);
}

} // namespace jex::objects::printing
