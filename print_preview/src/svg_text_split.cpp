#include "svg_rewriting.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

enum class Anchor { Start, Middle, End };
enum class Direction { Unset, LeftToRight, RightToLeft };

struct FontInfo
{
    QFont font;
    double pixelSize = 12;
    int weight = 400;
    Anchor anchor = Anchor::Start;
    Direction direction = Direction::Unset;
};

struct TextEntry
{
    QDomElement text;
    QFont font;
    double pixelSize;
    Anchor anchor;
    Direction direction;
};

void applyFamily(FontInfo& info, const QString& family)
{
    QStringList families;
    for (QString part : family.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.size() >= 3 && part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\'')))
            part = part.mid(1, part.size() - 2);
        if (!part.isEmpty())
            families << part;
    }
    if (!families.isEmpty())
        info.font.setFamilies(families);
}

int qtWeight(int css)
{
    return css < 250 ? 25 : css < 450 ? 50 : css < 650 ? 63 : css < 850 ? 75 : 87;
}

void applyWeight(FontInfo& info, const QString& weight)
{
    int css;
    if (weight == QLatin1String("normal")) {
        css = 400;
    } else if (weight == QLatin1String("bold")) {
        css = 700;
    } else if (weight == QLatin1String("lighter")) {
        css = qMax(100, info.weight - 100);
    } else if (weight == QLatin1String("bolder")) {
        css = qMin(900, info.weight + 100);
    } else {
        css = weight.toInt();
    }
    info.font.setWeight(qtWeight(css));
    info.weight = css;
}

// The text properties an element gives its texts: its attributes, its style over them.
FontInfo fontOf(const QDomElement& e, const FontInfo& inherited, double factor)
{
    static const QRegularExpression sizePattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s*(\\d+\\.?|\\d*\\.\\d+)(px|pt)?\\s*")));
    static const char* const names[] = {"font-family", "font-size",   "font-style",
                                        "font-weight", "text-anchor", "direction"};
    constexpr int count = int(sizeof names / sizeof names[0]);
    static const QVector<QRegularExpression> stylePatterns = [] {
        QVector<QRegularExpression> patterns;
        for (const char* name : names)
            patterns << QRegularExpression(QStringLiteral(";\\s*%1\\s*:\\s*([^;]+);").arg(QLatin1String(name)));
        return patterns;
    }();
    QString values[count];
    for (int i = 0; i < count; ++i)
        values[i] = e.attribute(QLatin1String(names[i])).trimmed();
    if (e.hasAttribute(QStringLiteral("style"))) {
        const QString style = QLatin1Char(';') + e.attribute(QStringLiteral("style")) + QLatin1Char(';');
        for (int i = 0; i < count; ++i) {
            const QRegularExpressionMatch m = stylePatterns[i].match(style);
            if (m.hasMatch())
                values[i] = m.captured(1).trimmed();
        }
    }
    FontInfo info = inherited;
    if (!values[0].isEmpty())
        applyFamily(info, values[0]);
    const QRegularExpressionMatch size = sizePattern.match(values[1]);
    if (!values[1].isEmpty() && size.hasMatch()) {
        double v = size.captured(1).toDouble();
        if (size.captured(2) == QLatin1String("pt"))
            v *= factor;
        info.pixelSize = v;
        if (qRound(v) > 0)
            info.font.setPixelSize(qRound(v));
    }
    if (values[2] == QLatin1String("normal"))
        info.font.setStyle(QFont::StyleNormal);
    else if (values[2] == QLatin1String("italic"))
        info.font.setStyle(QFont::StyleItalic);
    else if (values[2] == QLatin1String("oblique"))
        info.font.setStyle(QFont::StyleOblique);
    if (!values[3].isEmpty())
        applyWeight(info, values[3]);
    if (values[4] == QLatin1String("start"))
        info.anchor = Anchor::Start;
    else if (values[4] == QLatin1String("middle"))
        info.anchor = Anchor::Middle;
    else if (values[4] == QLatin1String("end"))
        info.anchor = Anchor::End;
    if (values[5] == QLatin1String("ltr"))
        info.direction = Direction::LeftToRight;
    else if (values[5] == QLatin1String("rtl"))
        info.direction = Direction::RightToLeft;
    return info;
}

QList<TextEntry> collectTexts(const QDomElement& root, double factor)
{
    QList<TextEntry> entries;
    QVector<std::pair<QDomElement, FontInfo>> pending;
    auto pushChildren = [&pending](const QDomElement& parent, const FontInfo& info) {
        for (QDomElement c = parent.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
            pending.append({c, info});
    };
    pushChildren(root, FontInfo());
    while (!pending.isEmpty()) {
        const auto [e, inherited] = pending.takeLast();
        const FontInfo info = fontOf(e, inherited, factor);
        if (e.tagName() == QLatin1String("text"))
            entries.append({e, info.font, info.pixelSize, info.anchor, info.direction});
        pushChildren(e, info);
    }
    return entries;
}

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

// Gives the element a text property. A declaration of it in the element's own style would win
// over the attribute (as a producer that writes its properties in styles gives them), so it
// leaves the style.
void setTextProperty(QDomElement& e, const QString& name, const QString& value)
{
    e.setAttribute(name, value);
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

// Every piece of the text goes where Qt's text layout puts it, the text read in its own
// direction (its first strong character's unless it is told) and anchored as told, so that the
// web engine draws it as Qt's SVG renderer and the screen do. Left-to-right characters go one
// a span at their leftmost glyph's origin, so that the engine puts each where the page's
// producer did; those drawn with other glyphs than alone (ligatures, joined letters) keep their
// neighbours of the same kind in one span, for the engine to shape them together. A run of
// right-to-left characters is one text of its own, read right to left without the engine's
// reordering and standing at the run's right edge: the engine shapes and orders it as Qt does,
// and has no bidirectional reordering of its own to do across the pieces.
void splitEntry(QDomDocument& doc, const TextEntry& entry, AloneGlyphs& alone)
{
    QDomElement e = entry.text;
    const QString t = e.text();
    // Measuring a character costs as much as the text is long: a text longer than any printed
    // line is left to the engine whole.
    constexpr int kLongestPlaced = 2000;
    if (t.size() < 2 || t.size() > kLongestPlaced)
        return;
    // A producer that placed every character itself is followed as it is.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    if (e.attribute(QStringLiteral("x")).trimmed().split(separators, Qt::SkipEmptyParts).size() > 1)
        return;
    const double x0 = e.attribute(QStringLiteral("x")).toDouble();
    const QString y = e.attribute(QStringLiteral("y"));
    QFont font = entry.font;
    const QFontMetrics metrics(font);
    const qint64 mw = metrics.maxWidth() + 1, mh = metrics.height() + 1;
    // Positions are measured at H times the size, so that a position resolves to 1/H pixel.
    int h = 1000;
    qint64 scaled = qRound64(entry.pixelSize * h);
    while ((scaled > 65000 || mw * h > 65000 || mh * h > 65000) && h > 1) {
        h /= 2;
        scaled = qRound64(entry.pixelSize * h);
    }
    if (scaled > 0)
        font.setPixelSize(int(scaled));
    const bool rightToLeft =
        entry.direction == Direction::RightToLeft || (entry.direction == Direction::Unset && t.isRightToLeft());
    QTextLayout layout(t, font);
    layOut(layout, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    struct Span
    {
        int start;
        int end;
        Extent extent;
        bool shaped;
    };
    std::vector<Span> spans;
    int start = 0;
    for (int i = 1; i <= t.size(); ++i) {
        if (i < t.size() && continuesCharacter(t, i))
            continue;
        const QList<QGlyphRun> runs = layout.glyphRuns(start, i - start);
        Extent extent;
        extent.take(runs, false);
        bool shaped = false;
        if (!extent.rightToLeft) {
            const QString character = t.mid(start, i - start);
            QVector<quint32>& drawnAlone = alone[qMakePair(font.key(), character)];
            if (drawnAlone.isEmpty()) {
                QTextLayout single(character, font);
                layOut(single, Qt::LeftToRight);
                drawnAlone = glyphsOf(single.glyphRuns());
            }
            shaped = glyphsOf(runs) != drawnAlone;
        }
        // A character without a glyph of its own joins the one before it, as does a
        // right-to-left one after another and a shaped one after another shaped one.
        Span* last = spans.empty() ? nullptr : &spans.back();
        if (last != nullptr
            && (extent.isEmpty() || (extent.rightToLeft && last->extent.rightToLeft)
                || (!extent.rightToLeft && !last->extent.rightToLeft && shaped && last->shaped))) {
            last->end = i;
            last->extent.left = std::min(last->extent.left, extent.left);
        } else {
            spans.push_back({start, i, extent, shaped});
        }
        start = i;
    }
    const bool anyRightToLeft =
        std::any_of(spans.begin(), spans.end(), [](const Span& s) { return s.extent.rightToLeft; });
    if (!anyRightToLeft && spans.size() < 2)
        return;
    Extent whole;
    whole.take(layout.glyphRuns(), true);
    if (whole.isEmpty())
        return;
    // The left edge of the text, from where it is anchored: start is the right end of a text
    // told to read right to left.
    const double width = (whole.right - whole.left) / h;
    const bool told = entry.direction == Direction::RightToLeft;
    double left0 = x0;
    if (entry.anchor == Anchor::Middle)
        left0 -= width / 2;
    else if ((entry.anchor == Anchor::End) != told)
        left0 -= width;
    const auto at = [&](double x) { return QString::number((x - whole.left) / h + left0, 'g', 6); };
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    const bool anyLeftToRight =
        std::any_of(spans.begin(), spans.end(), [](const Span& s) { return !s.extent.rightToLeft; });
    if (anyLeftToRight) {
        if (entry.anchor != Anchor::Start)
            setTextProperty(e, QStringLiteral("text-anchor"), QStringLiteral("start"));
        if (told)
            setTextProperty(e, QStringLiteral("direction"), QStringLiteral("ltr"));
    }
    QDomElement after = e;
    for (const Span& s : spans) {
        const QDomText characters = doc.createTextNode(t.mid(s.start, s.end - s.start));
        if (!s.extent.rightToLeft) {
            QDomElement span = doc.createElement(QStringLiteral("tspan"));
            span.setAttribute(QStringLiteral("x"), at(s.extent.left));
            span.setAttribute(QStringLiteral("y"), y);
            span.appendChild(characters);
            e.appendChild(span);
            continue;
        }
        Extent extent;
        extent.take(layout.glyphRuns(s.start, s.end - s.start), true);
        QDomElement run = e;
        if (anyLeftToRight || after != e) {
            run = e.cloneNode(false).toElement();
            run.removeAttribute(QStringLiteral("id"));
            e.parentNode().insertAfter(run, after);
            after = run;
        }
        run.setAttribute(QStringLiteral("x"), at(extent.right));
        run.setAttribute(QStringLiteral("y"), y);
        setTextProperty(run, QStringLiteral("direction"), QStringLiteral("rtl"));
        setTextProperty(run, QStringLiteral("unicode-bidi"), QStringLiteral("bidi-override"));
        setTextProperty(run, QStringLiteral("text-anchor"), QStringLiteral("start"));
        run.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        run.appendChild(characters);
    }
}

} // namespace

void splitText(QDomDocument& doc, QDomElement root, double dotsPerInch)
{
    AloneGlyphs alone;
    for (const TextEntry& entry : collectTexts(root, dotsPerInch / 72))
        splitEntry(doc, entry, alone);
}

QString normalizeSvgForWebView(const QString& svg)
{
    QDomDocument doc;
    doc.setContent(svg, false);
    QDomElement root = doc.firstChildElement(QStringLiteral("svg"));
    if (!root.isNull()) {
        flattenTextSpans(root);
        splitText(doc, root, 96);
    }
    return doc.toString(1);
}
