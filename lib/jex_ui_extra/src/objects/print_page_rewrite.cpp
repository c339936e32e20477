// The page rewrite on a stream, in one read. A group is written as it comes, its start tag with
// the attributes of a group without texts; at its end it is taken back when nothing in it
// stayed, or its attributes are written again for a group that holds a text.

#include "objects/print_page_rewrite.h"

#include "objects/print_page_writer.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <vector>

namespace jex::objects::printing {

namespace {

using M = PrintFormObject;

PageMarker markerOf(const QXmlStreamReader& reader) {
    if (reader.qualifiedName() != QLatin1String("rect"))
        return PageMarker::None;
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto number = [&](const char* name) {
        const QStringRef value = attributes.value(QLatin1String(name));
        return value.isNull() ? 0 : value.toInt();
    };
    return pageMarkerAt(number("x"), number("y"));
}

bool isGroup(const QXmlStreamReader& reader) { return reader.qualifiedName() == QLatin1String("g"); }

// What the rewrite learns of a group while reading it.
enum GroupFacts : unsigned char { HoldsText = 1, Stays = 2 };

// The names of the elements the SVG generator writes, made once rather than for each element.
QString elementName(const QStringRef& name) {
    static const QString kNames[] = {QStringLiteral("g"), QStringLiteral("text"), QStringLiteral("rect"),
                                     QStringLiteral("path"), QStringLiteral("polyline"), QStringLiteral("image")};
    for (const QString& known : kNames)
        if (name == known)
            return known;
    return name.toString();
}

// The attributes are written from the text the reader holds; a group's lose the font or the
// stroke attributes.
void writeAttributes(QString& out, const QXmlStreamAttributes& attributes, bool group, bool holdsText) {
    for (const QXmlStreamAttribute& attribute : attributes)
        if (!group || !isDroppedGroupAttribute(attribute.qualifiedName(), holdsText))
            PrintPageWriter::appendAttribute(out, attribute.qualifiedName(), attribute.value());
}

// An open element of the page: whether its end closes a clip group too, and for a group
// its attributes and what it holds.
struct OpenElement {
    bool wrapped = false;
    bool group = false;
    unsigned char facts = 0;
    QXmlStreamAttributes attributes;
};

} // namespace

PageMarker pageMarkerAt(int x, int y) {
    if (x == M::magicMarkerBeginTextClipRectX && y == M::magicMarkerBeginTextClipRectY)
        return PageMarker::BeginClip;
    if (x == M::magicMarkerEndTextClipRectX && y == M::magicMarkerEndTextClipRectY)
        return PageMarker::EndClip;
    if (x == M::magicMarkerBeginTextScaleX && y == M::magicMarkerBeginTextScaleY)
        return PageMarker::BeginScale;
    if (x == M::magicMarkerEndTextScaleX && y == M::magicMarkerEndTextScaleY)
        return PageMarker::EndScale;
    return PageMarker::None;
}

void PageMarkerState::note(PageMarker marker, const QString& width, const QString& height) {
    switch (marker) {
    case PageMarker::BeginClip:
        inClip = true;
        clipWidth = width;
        clipHeight = height;
        break;
    case PageMarker::EndClip:
        inClip = false;
        break;
    case PageMarker::BeginScale: {
        inScale = true;
        const double x = width.toDouble();
        const double y = height.toDouble();
        // A page's texts are mostly enlarged alike: the transform is made once for them.
        if (transform.isEmpty() || x != scaleX || y != scaleY)
            transform = QStringLiteral("matrix(%1,0,0,%2,0,0)").arg(1.0 / x, 0, 'g').arg(1.0 / y, 0, 'g');
        scaleX = x;
        scaleY = y;
        break;
    }
    case PageMarker::EndScale:
        inScale = false;
        break;
    case PageMarker::None:
        break;
    }
}


namespace {

// `head`, the number in decimal, `tail`: the attribute text of a clip's or group's number.
void appendNumbered(QString& out, const char* head, std::int64_t number, const char* tail) {
    char digits[24];
    char* const end = digits + sizeof digits;
    const char* const begin = integerDigits(number, end);
    out += QLatin1String(head);
    out += QLatin1String(begin, int(end - begin));
    out += QLatin1String(tail);
}

} // namespace

// The fixed attributes and the numbers go in as text; only the clip's size, as read or
// written, is escaped.
void writeClipGroup(PrintPageWriter& writer, const PageMarkerState& state, PrintFormObject::PrintInfo& info) {
    static const QString kClipPath = QStringLiteral("clipPath");
    static const QString kRect = QStringLiteral("rect");
    static const QString kGroup = QStringLiteral("g");
    static const QString kWidth = QStringLiteral("width");
    static const QString kHeight = QStringLiteral("height");
    static const QString kTransform = QStringLiteral("transform");
    const std::int64_t clip = info.textClipId++;
    const std::int64_t group = info.groupClipId++;
    QString& out = writer.text();
    writer.startElement(kClipPath);
    appendNumbered(out, " id=\"text_clip_", clip, "\"");
    writer.startElement(kRect);
    out += QLatin1String(" x=\"0\" y=\"0\"");
    PrintPageWriter::appendAttribute(out, QStringRef(&kWidth), QStringRef(&state.clipWidth));
    PrintPageWriter::appendAttribute(out, QStringRef(&kHeight), QStringRef(&state.clipHeight));
    out += QLatin1String(" fill=\"none\" stroke=\"none\"");
    writer.endElement();
    writer.endElement();
    writer.startElement(kGroup);
    appendNumbered(out, " clip-path=\"url(#text_clip_", clip, ")\"");
    appendNumbered(out, " id=\"group_clip_", group, "\"");
    if (state.inScale)
        PrintPageWriter::appendAttribute(out, QStringRef(&kTransform), QStringRef(&state.scaleTransform()));
}

bool isDroppedGroupAttribute(const QStringRef& name, bool holdsText) {
    static const char* const kFontAttributes[] = {"font-size", "font-weight", "font-style", "font-family"};
    static const char* const kStrokeAttributes[] = {"stroke-width", "stroke-opacity", "stroke", "stroke-linecap",
                                                    "fill",         "stroke-linejoin"};
    if (holdsText) {
        for (const char* dropped : kStrokeAttributes)
            if (name == QLatin1String(dropped))
                return true;
    } else {
        for (const char* dropped : kFontAttributes)
            if (name == QLatin1String(dropped))
                return true;
    }
    return false;
}

// The reading and the writing work on text decoded once: the stream reader's own decoding takes
// an allocation for every piece it passes on.
QByteArray rewritePageSvg(const QByteArray& bytes, PrintFormObject::PrintInfo& info) {
    const QString svg = QString::fromUtf8(bytes);
    const PrintFormObject::PrintInfo before = info;
    QString out;
    out.reserve(svg.size());
    PrintPageWriter writer(out);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    PageMarkerState state;
    std::vector<OpenElement> open;
    bool converted = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The page's bytes are UTF-8 and say so, as the DOM's serialisation did.
            out += QStringLiteral("<?xml version='%1' encoding='UTF-8' standalone='%2'?>\n")
                       .arg(reader.documentVersion().toString(),
                            reader.isStandaloneDocument() ? QStringLiteral("yes") : QStringLiteral("no"));
            break;
        case QXmlStreamReader::DTD:
            writer.markup(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.markup(QStringLiteral("<!--") + reader.text() + QStringLiteral("-->"));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.markup(QStringLiteral("<?") + reader.processingInstructionTarget() + QLatin1Char(' ') +
                          reader.processingInstructionData() + QStringLiteral("?>"));
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) {
                if (reader.isCDATA())
                    writer.cdata(reader.text());
                else
                    writer.characters(reader.text());
            }
            break;
        case QXmlStreamReader::EntityReference:
            writer.markup(QLatin1Char('&') + reader.name() + QLatin1Char(';'));
            break;
        case QXmlStreamReader::StartElement: {
            if (open.empty())
                converted = reader.qualifiedName() == QLatin1String("svg");
            const bool inside = !open.empty() && converted;
            if (const PageMarker marker = inside ? markerOf(reader) : PageMarker::None; marker != PageMarker::None) {
                const QXmlStreamAttributes attributes = reader.attributes();
                state.note(marker, attributes.value(QLatin1String("width")).toString(),
                           attributes.value(QLatin1String("height")).toString());
                reader.skipCurrentElement();
                break;
            }
            OpenElement element;
            element.group = inside && isGroup(reader);
            if (inside && open.back().group && !element.group)
                open.back().facts |= reader.qualifiedName() == QLatin1String("text") ? HoldsText | Stays : Stays;
            element.wrapped = inside && state.inClip && reader.qualifiedName() == QLatin1String("text");
            if (element.wrapped)
                writeClipGroup(writer, state, info);
            writer.startElement(elementName(reader.qualifiedName()));
            element.attributes = reader.attributes();
            writeAttributes(out, element.attributes, element.group, false);
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement: {
            const OpenElement element = std::move(open.back());
            open.pop_back();
            if (element.group && !(element.facts & Stays)) {
                writer.dropElement();
                break;
            }
            if (element.group && (element.facts & HoldsText)) {
                QString attributes;
                writeAttributes(attributes, element.attributes, true, true);
                writer.replaceAttributes(attributes);
            }
            writer.endElement();
            if (element.wrapped)
                writer.endElement();
            if (element.group && !open.empty() && open.back().group)
                open.back().facts |= Stays;
            break;
        }
        case QXmlStreamReader::EndDocument:
            writer.finish();
            break;
        default:
            break;
        }
    }
    // A page cut short numbers no clips.
    if (reader.hasError()) {
        info = before;
        return QByteArray();
    }
    return out.toUtf8();
}

} // namespace jex::objects::printing
