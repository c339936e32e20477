// The page rewrite on a stream. A first read learns of every group (numbered in document
// order) whether it holds a text directly and whether anything stays in it; the second read
// writes the page with those answers, so that no group needs to be held back.

#include "objects/print_page_rewrite.h"

#include "objects/print_page_writer.h"

#include <QXmlStreamReader>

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
bool readGroupFacts(const QString& svg, std::vector<unsigned char>& facts, bool& converted) {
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

// The names of the elements the SVG generator writes, made once rather than for each element.
QString elementName(const QStringRef& name) {
    static const QString kNames[] = {QStringLiteral("g"), QStringLiteral("text"), QStringLiteral("rect"),
                                     QStringLiteral("path"), QStringLiteral("polyline"), QStringLiteral("image")};
    for (const QString& known : kNames)
        if (name == known)
            return known;
    return name.toString();
}

// The attributes are written from the text the reader holds.
void writeStart(PrintPageWriter& writer, const QXmlStreamReader& reader, int group, bool holdsText) {
    writer.startElement(elementName(reader.qualifiedName()));
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (group < 0 || !isDropped(attribute.qualifiedName(), holdsText))
            writer.attribute(attribute.qualifiedName(), attribute.value());
}

// The clip path and the clipping (and scaling) group that the text about to be written goes in.
void writeClipGroup(PrintPageWriter& writer, const RewriteState& state, PrintFormObject::PrintInfo& info) {
    static const QString kClipPath = QStringLiteral("clipPath");
    static const QString kRect = QStringLiteral("rect");
    static const QString kGroup = QStringLiteral("g");
    static const QString kId = QStringLiteral("id");
    static const QString kX = QStringLiteral("x");
    static const QString kY = QStringLiteral("y");
    static const QString kZero = QStringLiteral("0");
    static const QString kWidth = QStringLiteral("width");
    static const QString kHeight = QStringLiteral("height");
    static const QString kFill = QStringLiteral("fill");
    static const QString kStroke = QStringLiteral("stroke");
    static const QString kNone = QStringLiteral("none");
    static const QString kClip = QStringLiteral("clip-path");
    static const QString kTransform = QStringLiteral("transform");
    const QString clipId = QStringLiteral("text_clip_%1").arg(info.textClipId++);
    writer.startElement(kClipPath);
    writer.attribute(kId, clipId);
    writer.startElement(kRect);
    writer.attribute(kX, kZero);
    writer.attribute(kY, kZero);
    writer.attribute(kWidth, state.clipWidth);
    writer.attribute(kHeight, state.clipHeight);
    writer.attribute(kFill, kNone);
    writer.attribute(kStroke, kNone);
    writer.endElement();
    writer.endElement();
    writer.startElement(kGroup);
    writer.attribute(kClip, QStringLiteral("url(#%1)").arg(clipId));
    writer.attribute(kId, QStringLiteral("group_clip_%1").arg(info.groupClipId++));
    if (state.inScale)
        writer.attribute(kTransform, QStringLiteral("matrix(%1,0,0,%2,0,0)")
                                         .arg(1.0 / state.scaleX, 0, 'g')
                                         .arg(1.0 / state.scaleY, 0, 'g'));
}

// How an open element ends in the output.
enum class Close : unsigned char { One, Two, Nothing, DroppedGroup };

} // namespace

// Both reads and the writing work on text decoded once: the stream reader's own decoding takes
// an allocation for every piece it passes on.
QByteArray rewritePageSvg(const QByteArray& bytes, PrintFormObject::PrintInfo& info) {
    const QString svg = QString::fromUtf8(bytes);
    std::vector<unsigned char> facts;
    bool converted = false;
    if (!readGroupFacts(svg, facts, converted))
        return QByteArray();
    QString out;
    out.reserve(svg.size());
    PrintPageWriter writer(out);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    RewriteState state;
    std::vector<Close> open;
    int dropped = 0; // open groups that leave the page: nothing in them is written
    std::size_t groups = 0;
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
            if (dropped == 0)
                writer.markup(QStringLiteral("<!--") + reader.text() + QStringLiteral("-->"));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (dropped == 0)
                writer.markup(QStringLiteral("<?") + reader.processingInstructionTarget() + QLatin1Char(' ') +
                              reader.processingInstructionData() + QStringLiteral("?>"));
            break;
        case QXmlStreamReader::Characters:
            if (dropped == 0 && !reader.isWhitespace()) {
                if (reader.isCDATA())
                    writer.cdata(reader.text());
                else
                    writer.characters(reader.text());
            }
            break;
        case QXmlStreamReader::EntityReference:
            if (dropped == 0)
                writer.markup(QLatin1Char('&') + reader.name() + QLatin1Char(';'));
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
                writer.endElement();
            break;
        }
        case QXmlStreamReader::EndDocument:
            writer.finish();
            break;
        default:
            break;
        }
    }
    return out.toUtf8();
}

} // namespace jex::objects::printing
