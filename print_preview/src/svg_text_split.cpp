#include "svg_reading.h"
#include "svg_rewriting.h"
#include "svg_text_runs.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

bool continuesCharacter(const QString& t, int i)
{
    const QChar c = t.at(i);
    if (c.isLowSurrogate())
        return true;
    const QChar::Category category = c.category();
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing)
        return true;
    const ushort u = c.unicode();
    if ((u >= 0x180B && u <= 0x180D) || (u >= 0xFE00 && u <= 0xFE0F))
        return true;
    return u == 0xDB40 && i + 1 < t.size() && t.at(i + 1).unicode() >= 0xDD00 && t.at(i + 1).unicode() <= 0xDDEF;
}

// The glyphs Qt's text layout gives the text with the font, in visual order.
QVector<quint32> glyphsOf(const QList<QGlyphRun>& runs)
{
    QVector<quint32> glyphs;
    for (const QGlyphRun& run : runs)
        glyphs += run.glyphIndexes();
    return glyphs;
}

// The glyphs of a character drawn alone, by character and font.
using AloneGlyphs = QHash<QPair<QString, QString>, QVector<quint32>>;

// The text laid out on one line from the left in the given paragraph direction, right-to-left
// runs in it in their visual order.
void layOut(QTextLayout& layout, Qt::LayoutDirection direction)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// Where the runs' glyphs stand: from the leftmost glyph's origin to, when measured, the right
// edge of the rightmost; empty (infinite left) without glyphs.
struct Extent
{
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    bool rightToLeft = false;

    void take(const QList<QGlyphRun>& runs, bool measured)
    {
        for (const QGlyphRun& run : runs) {
            rightToLeft = rightToLeft || run.isRightToLeft();
            const QVector<QPointF> positions = run.positions();
            const QVector<QPointF> advances =
                measured ? run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()) : QVector<QPointF>();
            for (int i = 0; i < positions.size(); ++i) {
                left = std::min(left, positions[i].x());
                if (measured)
                    right = std::max(right, positions[i].x() + (i < advances.size() ? advances[i].x() : 0));
            }
        }
    }
    bool isEmpty() const { return std::isinf(left); }
};

// Takes a text property's declaration out of the element's own style.
void dropStyleDeclaration(QDomElement& e, const QString& name)
{
    const QString style = e.attribute(QStringLiteral("style"));
    if (!style.contains(name))
        return;
    QStringList kept;
    for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (declaration.section(QLatin1Char(':'), 0, 0).trimmed() != name)
            kept << declaration;
    if (kept.isEmpty())
        e.removeAttribute(QStringLiteral("style"));
    else
        e.setAttribute(QStringLiteral("style"), kept.join(QLatin1Char(';')));
}

// Gives the element a text property. A declaration of it in the element's own style would win
// over the attribute (as a producer that writes its properties in styles gives them), so it
// leaves the style.
void setTextProperty(QDomElement& e, const QString& name, const QString& value)
{
    e.setAttribute(name, value);
    dropStyleDeclaration(e, name);
}

// Positions are measured at H times the size, so that a position resolves to 1/H pixel; H is
// halved until every font of the text stays within what Qt's fonts take.
int measuringScale(const QVector<Run>& runs)
{
    const auto fits = [&runs](int h) {
        for (const Run& run : runs) {
            const QFontMetrics metrics(run.info.font);
            const qint64 mw = metrics.maxWidth() + 1, mh = metrics.height() + 1;
            if (qRound64(run.info.pixelSize * h) > 65000 || mw * h > 65000 || mh * h > 65000)
                return false;
        }
        return true;
    };
    int h = 1000;
    while (!fits(h) && h > 1)
        h /= 2;
    return h;
}

// The run's font at H times its size, its spacings with it.
QFont measuringFont(const FontInfo& info, int h)
{
    QFont font = info.font;
    const qint64 scaled = qRound64(info.pixelSize * h);
    if (scaled > 0)
        font.setPixelSize(int(scaled));
    if (info.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, info.letterSpacing * h);
    if (info.wordSpacing != 0)
        font.setWordSpacing(info.wordSpacing * h);
    return font;
}

// Characters that go to one place: left-to-right ones in a span at their leftmost glyph's
// origin, a right-to-left run in a text of its own at its right edge.
struct Placed
{
    int run;
    QString text;
    QString x;
    bool rightToLeft;
};

// A stretch of the text laid out in one: from a run with a place of its own (the text's start,
// a span's x, or a shift from where the text before it ended) up to the next.
struct Chunk
{
    int first;
    int end;
};

QVector<Chunk> chunksOf(const QVector<Run>& runs)
{
    QVector<Chunk> chunks;
    for (int i = 0; i < runs.size(); ++i)
        if (chunks.isEmpty() || (!runs[i].text.isEmpty() && (runs[i].x || runs[i].dx)))
            chunks.append({i, i + 1});
        else
            chunks.last().end = i + 1;
    return chunks;
}

// Lays the chunk out with each run's font and places its pieces from `start`, anchored there
// unless it goes on from where the text before it ended; returns where it ends.
double placeChunk(const QVector<Run>& runs, const Chunk& chunk, int h, double start, bool anchored,
                  AloneGlyphs& alone, QVector<Placed>& placed)
{
    const Run& lead = runs[chunk.first];
    QString t;
    QVector<int> starts;
    QVector<QTextLayout::FormatRange> formats;
    for (int r = chunk.first; r < chunk.end; ++r) {
        starts.append(t.size());
        QTextCharFormat format;
        format.setFont(measuringFont(runs[r].info, h), QTextCharFormat::FontPropertiesAll);
        formats.append({t.size(), int(runs[r].text.size()), format});
        t += runs[r].text;
    }
    starts.append(t.size());
    const bool rightToLeft =
        lead.info.direction == Direction::RightToLeft || (lead.info.direction == Direction::Unset && t.isRightToLeft());
    QTextLayout layout(t, measuringFont(lead.info, h));
    layout.setFormats(formats);
    layOut(layout, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QTextLine line = layout.lineAt(0);
    struct Piece
    {
        int run;
        int start;
        int end;
        Extent extent;
        bool shaped;
    };
    std::vector<Piece> pieces;
    for (int r = chunk.first; r < chunk.end; ++r) {
        const QFont font = measuringFont(runs[r].info, h);
        const int runStart = starts[r - chunk.first], runEnd = starts[r - chunk.first + 1];
        const std::size_t firstOfRun = pieces.size();
        int from = runStart;
        for (int i = runStart + 1; i <= runEnd; ++i) {
            if (i < runEnd && continuesCharacter(t, i))
                continue;
            const QList<QGlyphRun> glyphs = layout.glyphRuns(from, i - from);
            Extent extent;
            extent.take(glyphs, false);
            bool shaped = false;
            if (!extent.rightToLeft) {
                const QString character = t.mid(from, i - from);
                QVector<quint32>& drawnAlone = alone[qMakePair(font.key(), character)];
                if (drawnAlone.isEmpty()) {
                    QTextLayout single(character, font);
                    layOut(single, Qt::LeftToRight);
                    drawnAlone = glyphsOf(single.glyphRuns());
                }
                shaped = glyphsOf(glyphs) != drawnAlone;
            }
            // A character without a glyph of its own joins the one before it in its run (or,
            // first of it, stands where the layout puts its caret), as does a right-to-left one
            // after another and a shaped one after another shaped one.
            Piece* last = pieces.size() > firstOfRun ? &pieces.back() : nullptr;
            if (last != nullptr
                && (extent.isEmpty() || (extent.rightToLeft && last->extent.rightToLeft)
                    || (!extent.rightToLeft && !last->extent.rightToLeft && shaped && last->shaped))) {
                last->end = i;
                last->extent.left = std::min(last->extent.left, extent.left);
            } else {
                if (extent.isEmpty())
                    extent.left = line.cursorToX(from);
                pieces.push_back({r, from, i, extent, shaped});
            }
            from = i;
        }
    }
    // The chunk's advance is the pen's way from its start to its end, blanks and spacing counted:
    // a negative letter-spacing may end it left of where it began, and the first character still
    // stands at the start.
    const double width = line.naturalTextWidth() / h;
    const bool told = lead.info.direction == Direction::RightToLeft;
    double left0 = start;
    if (anchored) {
        if (lead.info.anchor == Anchor::Middle)
            left0 -= width / 2;
        else if ((lead.info.anchor == Anchor::End) != told)
            left0 -= width;
    }
    const auto at = [&](double x) { return x / h + left0; };
    for (const Piece& piece : pieces) {
        double x = piece.extent.left;
        if (piece.extent.rightToLeft) {
            Extent extent;
            extent.take(layout.glyphRuns(piece.start, piece.end - piece.start), true);
            x = extent.right;
        }
        placed.append({piece.run, t.mid(piece.start, piece.end - piece.start), QString::number(at(x), 'g', 6),
                       piece.extent.rightToLeft});
    }
    return at(line.naturalTextWidth());
}

// A right-to-left run stands at its right edge, read right to left without the engine's
// reordering.
void placeRunText(QDomElement& run, const QString& x, const QString& y)
{
    run.setAttribute(QStringLiteral("x"), x);
    run.setAttribute(QStringLiteral("y"), y);
    setTextProperty(run, QStringLiteral("direction"), QStringLiteral("rtl"));
    setTextProperty(run, QStringLiteral("unicode-bidi"), QStringLiteral("bidi-override"));
    setTextProperty(run, QStringLiteral("text-anchor"), QStringLiteral("start"));
    run.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// A copy of an element that holds the look of its characters, without its name and places.
QDomElement lookOf(const QDomElement& e)
{
    QDomElement copy = e.cloneNode(false).toElement();
    for (const char* name : {"id", "x", "y", "dx", "dy"})
        copy.removeAttribute(QLatin1String(name));
    return copy;
}

// Every piece of the text goes where Qt's text layout puts it, the text read in its own
// direction (its first strong character's unless it is told) and anchored as told, so that the
// web engine draws it as Qt's SVG renderer and the screen do. Each span is laid out with its
// own font and spacing from its own place, or from where the text before it ended, and keeps
// its look: its pieces stay inside it. Left-to-right characters go one a span at their
// leftmost glyph's origin, so that the engine puts each where the page's producer did; those
// drawn with other glyphs than alone (ligatures, joined letters) keep their neighbours of the
// same kind in one span, for the engine to shape them together. A run of right-to-left
// characters is one text of its own, in copies of the spans that hold it, read right to left
// without the engine's reordering and standing at the run's right edge: the engine shapes and
// orders it as Qt does, and has no bidirectional reordering of its own to do across the pieces.
void splitEntry(QDomDocument& doc, const TextEntry& entry, double factor, AloneGlyphs& alone)
{
    // Measuring a character costs as much as the text is long: a text longer than any printed
    // line is left to the engine whole, as is one its producer placed character by character.
    constexpr int kLongestPlaced = 2000;
    const std::optional<TextRuns> read = readRuns(entry, factor, kLongestPlaced);
    if (!read || read->length < 2)
        return;
    const QVector<Run>& runs = read->runs;
    const int h = measuringScale(runs);
    QVector<Placed> placed;
    double end = 0;
    for (const Chunk& chunk : chunksOf(runs)) {
        const Run& lead = runs[chunk.first];
        const bool anchored = lead.x || chunk.first == 0;
        const double start = (lead.x ? *lead.x : chunk.first == 0 ? 0 : end) + lead.dx.value_or(0);
        end = placeChunk(runs, chunk, h, start, anchored, alone, placed);
    }
    const bool anyRightToLeft = std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return p.rightToLeft; });
    const bool anyLeftToRight = std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return !p.rightToLeft; });
    if (!anyRightToLeft && placed.size() < 2)
        return;

    QDomElement e = entry.text;
    // The places are taken: a shift left in place would move the first piece again.
    e.removeAttribute(QStringLiteral("dx"));
    e.removeAttribute(QStringLiteral("dy"));
    for (QDomElement span : read->spans)
        for (const char* name : {"x", "y", "dx", "dy"})
            span.removeAttribute(QLatin1String(name));
    if (anyLeftToRight) {
        const QString anchor = QStringLiteral("text-anchor"), direction = QStringLiteral("direction");
        if (entry.info.anchor != Anchor::Start)
            setTextProperty(e, anchor, QStringLiteral("start"));
        if (entry.info.direction == Direction::RightToLeft)
            setTextProperty(e, direction, QStringLiteral("ltr"));
        for (QDomElement span : read->spans) {
            if (hasTextProperty(span, anchor))
                setTextProperty(span, anchor, QStringLiteral("start"));
            if (hasTextProperty(span, direction))
                setTextProperty(span, direction, QStringLiteral("ltr"));
        }
    }
    QDomElement after = e;
    QVector<QPair<QDomElement, const Placed*>> runTexts;
    for (const Placed& p : placed) {
        const Run& run = runs[p.run];
        const QDomText characters = doc.createTextNode(p.text);
        if (!p.rightToLeft) {
            QDomElement span = doc.createElement(QStringLiteral("tspan"));
            span.setAttribute(QStringLiteral("x"), p.x);
            span.setAttribute(QStringLiteral("y"), run.y);
            span.appendChild(characters);
            run.node.parentNode().insertBefore(span, run.node);
            continue;
        }
        QDomElement text = lookOf(e);
        e.parentNode().insertAfter(text, after);
        after = text;
        QDomElement holder = text;
        for (const QDomElement& span : run.spans) {
            QDomElement look = lookOf(span);
            for (const char* name : {"direction", "unicode-bidi", "text-anchor"}) {
                look.removeAttribute(QLatin1String(name));
                dropStyleDeclaration(look, QLatin1String(name));
            }
            holder.appendChild(look);
            holder = look;
        }
        holder.appendChild(characters);
        placeRunText(text, p.x, run.y);
        runTexts.append({text, &p});
    }
    for (const Run& run : runs)
        run.node.parentNode().removeChild(run.node);
    // Spans whose characters all went elsewhere go too, the innermost first.
    for (auto span = read->spans.rbegin(); span != read->spans.rend(); ++span)
        if (!span->hasChildNodes())
            span->parentNode().removeChild(*span);
    // A text of right-to-left runs alone is the first of them itself.
    if (!anyLeftToRight && !runTexts.isEmpty()) {
        QDomElement first = runTexts.first().first;
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        while (first.hasChildNodes())
            e.appendChild(first.firstChild());
        placeRunText(e, runTexts.first().second->x, runs[runTexts.first().second->run].y);
        e.parentNode().removeChild(first);
    }
}

} // namespace

void splitText(QDomDocument& doc, QDomElement root, double dotsPerInch)
{
    AloneGlyphs alone;
    const double factor = dotsPerInch / 72;
    for (const TextEntry& entry : collectTexts(root, factor))
        splitEntry(doc, entry, factor, alone);
}

QString normalizeSvgForWebView(const QString& svg)
{
    QDomDocument doc;
    readSvg(doc, svg);
    QDomElement root = doc.firstChildElement(QStringLiteral("svg"));
    if (!root.isNull()) {
        flattenTextSpans(root);
        splitText(doc, root, 96);
    }
    return doc.toString(-1);
}
