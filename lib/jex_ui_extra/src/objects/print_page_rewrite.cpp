// The page rewrite on a stream. A first read learns of every group (numbered in document
// order) whether it holds a text directly and whether anything stays in it; the second read
// writes the page with those answers, so that no group needs to be held back.

#include "objects/print_page_rewrite.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace jex::objects::printing {

namespace {

using M = PrintFormObject;

enum class Marker { None, BeginClip, EndClip, BeginScale, EndScale };

Marker markerOf(const QXmlStreamReader& reader) {
    if (reader.qualifiedName() != QLatin1String("rect"))
        return Marker::None;
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto number = [&](const char* name) {
        const QStringRef value = attributes.value(QLatin1String(name));
        return value.isNull() ? 0 : value.toInt();
    };
    const int x = number("x");
    const int y = number("y");
    if (x == M::magicMarkerBeginTextClipRectX && y == M::magicMarkerBeginTextClipRectY)
        return Marker::BeginClip;
    if (x == M::magicMarkerEndTextClipRectX && y == M::magicMarkerEndTextClipRectY)
        return Marker::EndClip;
    if (x == M::magicMarkerBeginTextScaleX && y == M::magicMarkerBeginTextScaleY)
        return Marker::BeginScale;
    if (x == M::magicMarkerEndTextScaleX && y == M::magicMarkerEndTextScaleY)
        return Marker::EndScale;
    return Marker::None;
}

bool isGroup(const QXmlStreamReader& reader) { return reader.qualifiedName() == QLatin1String("g"); }

// What the first read learns of each group.
enum GroupFacts : unsigned char { HoldsText = 1, Stays = 2 };

// The facts of every group in document order; false when the page cannot be read or its
// root is not an "svg" element (which the DOM conversion leaves as it is).
bool readGroupFacts(const QByteArray& svg, std::vector<unsigned char>& facts, bool& converted) {
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    // The open elements below the root: the group's number, or -1 for another element.
    std::vector<std::ptrdiff_t> open;
    int depth = 0;
    converted = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth++ == 0) {
                converted = reader.qualifiedName() == QLatin1String("svg");
                continue;
            }
            const std::ptrdiff_t parent = open.empty() ? -1 : open.back();
            if (markerOf(reader) != Marker::None) {
                reader.skipCurrentElement();
                --depth;
                continue;
            }
            if (isGroup(reader)) {
                open.push_back(std::ptrdiff_t(facts.size()));
                facts.push_back(0);
            } else {
                open.push_back(-1);
            }
            if (parent >= 0) {
                if (reader.qualifiedName() == QLatin1String("text"))
                    facts[std::size_t(parent)] |= HoldsText;
                if (!isGroup(reader))
                    facts[std::size_t(parent)] |= Stays;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (--depth == 0)
                continue;
            const std::ptrdiff_t group = open.back();
            open.pop_back();
            if (group >= 0 && (facts[std::size_t(group)] & Stays) && !open.empty() && open.back() >= 0)
                facts[std::size_t(open.back())] |= Stays;
        }
    }
    return !reader.hasError();
}

struct RewriteState {
    bool inClip = false;
    QString clipWidth;
    QString clipHeight;
    bool inScale = false;
    double scaleX = 0;
    double scaleY = 0;
};

void noteMarker(Marker marker, const QXmlStreamReader& reader, RewriteState& state) {
    const QXmlStreamAttributes attributes = reader.attributes();
    switch (marker) {
    case Marker::BeginClip:
        state.inClip = true;
        state.clipWidth = attributes.value(QLatin1String("width")).toString();
        state.clipHeight = attributes.value(QLatin1String("height")).toString();
        break;
    case Marker::EndClip:
        state.inClip = false;
        break;
    case Marker::BeginScale:
        state.inScale = true;
        state.scaleX = attributes.value(QLatin1String("width")).toDouble();
        state.scaleY = attributes.value(QLatin1String("height")).toDouble();
        break;
    case Marker::EndScale:
        state.inScale = false;
        break;
    case Marker::None:
        break;
    }
}

bool isDropped(const QStringRef& name, bool holdsText) {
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

void writeStart(QXmlStreamWriter& writer, const QXmlStreamReader& reader, int group, bool holdsText) {
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (group < 0 || !isDropped(attribute.qualifiedName(), holdsText))
            writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
}

// The clip path and the clipping (and scaling) group that the text about to be written goes in.
void writeClipGroup(QXmlStreamWriter& writer, const RewriteState& state, PrintFormObject::PrintInfo& info) {
    const QString clipId = QStringLiteral("text_clip_%1").arg(info.textClipId++);
    writer.writeStartElement(QStringLiteral("clipPath"));
    writer.writeAttribute(QStringLiteral("id"), clipId);
    writer.writeStartElement(QStringLiteral("rect"));
    writer.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("width"), state.clipWidth);
    writer.writeAttribute(QStringLiteral("height"), state.clipHeight);
    writer.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    writer.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("g"));
    writer.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clipId));
    writer.writeAttribute(QStringLiteral("id"), QStringLiteral("group_clip_%1").arg(info.groupClipId++));
    if (state.inScale)
        writer.writeAttribute(QStringLiteral("transform"), QStringLiteral("matrix(%1,0,0,%2,0,0)")
                                                               .arg(1.0 / state.scaleX, 0, 'g')
                                                               .arg(1.0 / state.scaleY, 0, 'g'));
}

// How an open element ends in the output.
enum class Close : unsigned char { One, Two, Nothing, DroppedGroup };

} // namespace

QByteArray rewritePageSvg(const QByteArray& svg, PrintFormObject::PrintInfo& info) {
    std::vector<unsigned char> facts;
    bool converted = false;
    if (!readGroupFacts(svg, facts, converted))
        return QByteArray();
    QByteArray out;
    out.reserve(svg.size());
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    RewriteState state;
    std::vector<Close> open;
    int dropped = 0; // open groups that leave the page: nothing in them is written
    std::size_t groups = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument(reader.documentVersion().toString(), reader.isStandaloneDocument());
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            if (dropped == 0)
                writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (dropped == 0)
                writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                  reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::Characters:
            if (dropped == 0 && !reader.isWhitespace()) {
                if (reader.isCDATA())
                    writer.writeCDATA(reader.text().toString());
                else
                    writer.writeCharacters(reader.text().toString());
            }
            break;
        case QXmlStreamReader::EntityReference:
            if (dropped == 0)
                writer.writeEntityReference(reader.name().toString());
            break;
        case QXmlStreamReader::StartElement: {
            if (open.empty() || !converted) {
                writeStart(writer, reader, -1, false);
                open.push_back(Close::One);
                break;
            }
            if (const Marker marker = markerOf(reader); marker != Marker::None) {
                noteMarker(marker, reader, state);
                reader.skipCurrentElement();
                break;
            }
            const bool group = isGroup(reader);
            const unsigned char fact = group ? facts[groups++] : 0;
            if (dropped > 0 || (group && !(fact & Stays))) {
                open.push_back(group ? Close::DroppedGroup : Close::Nothing);
                dropped += group ? 1 : 0;
                break;
            }
            const bool wrapped = state.inClip && reader.qualifiedName() == QLatin1String("text");
            if (wrapped)
                writeClipGroup(writer, state, info);
            writeStart(writer, reader, group ? 0 : -1, (fact & HoldsText) != 0);
            open.push_back(wrapped ? Close::Two : Close::One);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const Close close = open.back();
            open.pop_back();
            if (close == Close::DroppedGroup)
                --dropped;
            for (int n = close == Close::Two ? 2 : close == Close::One ? 1 : 0; n > 0; --n)
                writer.writeEndElement();
            break;
        }
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace jex::objects::printing
