#include "svg_rewriting.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

struct FontInfo
{
    QFont font;
    double pixelSize = 12;
    int weight = 400;
};

struct TextEntry
{
    QDomElement text;
    QFont font;
    double pixelSize;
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

FontInfo fontOf(const QDomElement& e, const FontInfo& inherited, double factor)
{
    static const QRegularExpression sizePattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s*(\\d+\\.?|\\d*\\.\\d+)(px|pt)?\\s*")));
    static const QRegularExpression stylePatterns[] = {
        QRegularExpression(QStringLiteral(";\\s*font-family\\s*:\\s*([^;]+);")),
        QRegularExpression(QStringLiteral(";\\s*font-size\\s*:\\s*([^;]+);")),
        QRegularExpression(QStringLiteral(";\\s*font-style\\s*:\\s*([^;]+);")),
        QRegularExpression(QStringLiteral(";\\s*font-weight\\s*:\\s*([^;]+);")),
    };
    static const char* const names[] = {"font-family", "font-size", "font-style", "font-weight"};
    QString values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = e.attribute(QLatin1String(names[i])).trimmed();
    if (e.hasAttribute(QStringLiteral("style"))) {
        const QString style = QLatin1Char(';') + e.attribute(QStringLiteral("style")) + QLatin1Char(';');
        for (int i = 0; i < 4; ++i) {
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
            entries.append({e, info.font, info.pixelSize});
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

// The text laid out on one line from the left, as a renderer lays out a text of left-to-right
// direction: right-to-left runs in it stand in their visual order.
void layOut(QTextLayout& layout)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// Each character goes at the place Qt's text layout gives it (its leftmost glyph's origin), so
// that the web engine puts it where the page's producer did, in visual order for right-to-left
// text. Characters that the layout draws with other glyphs than alone (letters joined with
// their neighbours, ligatures, reordered signs) keep their neighbours of the same kind in one
// span at its leftmost glyph, for the engine to shape them together.
void splitEntry(QDomDocument& doc, const TextEntry& entry, AloneGlyphs& alone)
{
    QDomElement e = entry.text;
    const QString t = e.text();
    if (t.size() < 2)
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
    QTextLayout layout(t, font);
    layOut(layout);
    struct Span
    {
        int start;
        int end;
        double left;
        bool shaped;
    };
    QVector<Span> spans;
    int start = 0;
    for (int i = 1; i <= t.size(); ++i) {
        if (i < t.size() && continuesCharacter(t, i))
            continue;
        const QList<QGlyphRun> runs = layout.glyphRuns(start, i - start);
        double left = std::numeric_limits<double>::infinity();
        for (const QGlyphRun& run : runs)
            for (const QPointF& p : run.positions())
                left = std::min(left, p.x());
        const QString character = t.mid(start, i - start);
        QVector<quint32>& drawnAlone = alone[qMakePair(font.key(), character)];
        if (drawnAlone.isEmpty()) {
            QTextLayout single(character, font);
            layOut(single);
            drawnAlone = glyphsOf(single.glyphRuns());
        }
        const bool shaped = glyphsOf(runs) != drawnAlone;
        // A character without a glyph of its own, or shaped like the one before it, joins it.
        if (!spans.isEmpty() && (std::isinf(left) || (shaped && spans.last().shaped))) {
            spans.last().end = i;
            spans.last().left = std::min(spans.last().left, left);
        } else {
            spans.append({start, i, std::isinf(left) ? 0 : left, shaped});
        }
        start = i;
    }
    if (spans.size() < 2)
        return;
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    for (const Span& s : spans) {
        QDomElement span = doc.createElement(QStringLiteral("tspan"));
        span.setAttribute(QStringLiteral("x"), QString::number(s.left / h + x0, 'g', 6));
        span.setAttribute(QStringLiteral("y"), y);
        span.appendChild(doc.createTextNode(t.mid(s.start, s.end - s.start)));
        e.appendChild(span);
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
