#include "svg_text_runs.h"

#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace {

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

// A letter or word spacing in pixels: "normal" is none, a number or a length in px, pt or em
// (of the element's own size); anything else leaves the inherited one.
double spacingOf(const QString& value, double inherited, double pixelSize, double factor)
{
    static const QRegularExpression length(
        QRegularExpression::anchoredPattern(QStringLiteral("([-+]?(?:\\d+\\.?\\d*|\\.\\d+))(px|pt|em)?")));
    if (value == QLatin1String("normal"))
        return 0;
    const QRegularExpressionMatch m = length.match(value);
    if (!m.hasMatch())
        return inherited;
    const double v = m.captured(1).toDouble();
    if (m.captured(2) == QLatin1String("pt"))
        return v * factor;
    if (m.captured(2) == QLatin1String("em"))
        return v * pixelSize;
    return v;
}

enum Property { Family, Size, Style, Weight, TextAnchor, TextDirection, LetterSpacing, WordSpacing, PropertyCount };
const char* const kPropertyNames[PropertyCount] = {"font-family", "font-size",   "font-style",     "font-weight",
                                                   "text-anchor", "direction",   "letter-spacing", "word-spacing"};

// The text properties an element gives its texts: its attributes, its style over them.
FontInfo fontOf(const QDomElement& e, const FontInfo& inherited, double factor)
{
    static const QRegularExpression sizePattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s*(\\d+\\.?|\\d*\\.\\d+)(px|pt)?\\s*")));
    static const QVector<QRegularExpression> stylePatterns = [] {
        QVector<QRegularExpression> patterns;
        for (const char* name : kPropertyNames)
            patterns << QRegularExpression(QStringLiteral(";\\s*%1\\s*:\\s*([^;]+);").arg(QLatin1String(name)));
        return patterns;
    }();
    QString values[PropertyCount];
    for (int i = 0; i < PropertyCount; ++i)
        values[i] = e.attribute(QLatin1String(kPropertyNames[i])).trimmed();
    if (e.hasAttribute(QStringLiteral("style"))) {
        const QString style = QLatin1Char(';') + e.attribute(QStringLiteral("style")) + QLatin1Char(';');
        for (int i = 0; i < PropertyCount; ++i) {
            const QRegularExpressionMatch m = stylePatterns[i].match(style);
            if (m.hasMatch())
                values[i] = m.captured(1).trimmed();
        }
    }
    FontInfo info = inherited;
    if (!values[Family].isEmpty())
        applyFamily(info, values[Family]);
    const QRegularExpressionMatch size = sizePattern.match(values[Size]);
    if (!values[Size].isEmpty() && size.hasMatch()) {
        double v = size.captured(1).toDouble();
        if (size.captured(2) == QLatin1String("pt"))
            v *= factor;
        info.pixelSize = v;
        if (qRound(v) > 0)
            info.font.setPixelSize(qRound(v));
    }
    if (values[Style] == QLatin1String("normal"))
        info.font.setStyle(QFont::StyleNormal);
    else if (values[Style] == QLatin1String("italic"))
        info.font.setStyle(QFont::StyleItalic);
    else if (values[Style] == QLatin1String("oblique"))
        info.font.setStyle(QFont::StyleOblique);
    if (!values[Weight].isEmpty())
        applyWeight(info, values[Weight]);
    if (values[TextAnchor] == QLatin1String("start"))
        info.anchor = Anchor::Start;
    else if (values[TextAnchor] == QLatin1String("middle"))
        info.anchor = Anchor::Middle;
    else if (values[TextAnchor] == QLatin1String("end"))
        info.anchor = Anchor::End;
    if (values[TextDirection] == QLatin1String("ltr"))
        info.direction = Direction::LeftToRight;
    else if (values[TextDirection] == QLatin1String("rtl"))
        info.direction = Direction::RightToLeft;
    if (!values[LetterSpacing].isEmpty())
        info.letterSpacing = spacingOf(values[LetterSpacing], info.letterSpacing, info.pixelSize, factor);
    if (!values[WordSpacing].isEmpty())
        info.wordSpacing = spacingOf(values[WordSpacing], info.wordSpacing, info.pixelSize, factor);
    const QString space = e.attribute(QStringLiteral("xml:space"));
    if (space == QLatin1String("preserve"))
        info.preserve = true;
    else if (space == QLatin1String("default"))
        info.preserve = false;
    return info;
}

// A place the element gives its first character: none, or one number. False for a list of
// places (each character placed by the producer), a length in units, or anything else the
// engine must read itself.
bool placeOf(const QDomElement& e, const char* name, std::optional<double>& place)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList values = e.attribute(QLatin1String(name)).split(separators, Qt::SkipEmptyParts);
    if (values.isEmpty())
        return true;
    bool ok = false;
    const double v = values.first().toDouble(&ok);
    if (values.size() > 1 || !ok)
        return false;
    place = v;
    return true;
}

// Where the next character goes, as the elements around it say.
struct Pending
{
    std::optional<double> x;
    std::optional<double> dx;
    std::optional<double> y;
    std::optional<double> dy;
};

// The element's places over those of the elements around it; false when they are no places
// read here. The text's own baseline is taken as it is written.
bool takePlaces(const QDomElement& e, Pending& pending, bool isText)
{
    Pending own;
    if (!placeOf(e, "x", own.x) || !placeOf(e, "dx", own.dx) || (!isText && !placeOf(e, "y", own.y))
        || !placeOf(e, "dy", own.dy))
        return false;
    if (own.x)
        pending.x = own.x;
    if (own.dx)
        pending.dx = own.dx;
    if (own.y)
        pending.y = own.y;
    if (own.dy)
        pending.dy = own.dy;
    return !e.hasAttribute(QStringLiteral("rotate")) && !e.hasAttribute(QStringLiteral("textLength"));
}

bool isSkipped(const QString& tag)
{
    return tag == QLatin1String("title") || tag == QLatin1String("desc") || tag == QLatin1String("metadata");
}

bool isContainer(const QString& tag)
{
    return tag == QLatin1String("tspan") || tag == QLatin1String("a");
}

// The engine's blanks: tabs and line breaks are blanks; unless preserved, a blank after a
// blank or at the start of the text goes.
QString readBlanks(const QString& data, bool preserve, bool& afterBlank)
{
    QString text;
    text.reserve(data.size());
    for (QChar c : data) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        const bool blank = c == QLatin1Char(' ');
        if (blank && afterBlank && !preserve)
            continue;
        text += c;
        afterBlank = blank;
    }
    return text;
}

} // namespace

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
            entries.append({e, info});
        else
            pushChildren(e, info);
    }
    return entries;
}

std::optional<TextRuns> readRuns(const TextEntry& entry, double factor, int longest)
{
    TextRuns read;
    Pending pending;
    if (!takePlaces(entry.text, pending, true))
        return std::nullopt;
    QString y = entry.text.attribute(QStringLiteral("y"));
    // A walk in document order without recursion: a node to read in the span of a frame (-1 the
    // text itself), or the end of an element whose places go if no character of it took them.
    struct Frame
    {
        QDomElement span;
        int parent;
        FontInfo info;
    };
    QVector<Frame> frames;
    struct Step
    {
        QDomNode node;
        int frame;
        bool leaving;
        Pending before;
        int runsBefore;
    };
    QVector<Step> steps;
    const auto pushChildren = [&steps](const QDomElement& parent, int frame) {
        for (QDomNode c = parent.lastChild(); !c.isNull(); c = c.previousSibling())
            steps.append({c, frame, false, Pending(), 0});
    };
    const auto infoOf = [&](int frame) -> const FontInfo& { return frame < 0 ? entry.info : frames[frame].info; };
    pushChildren(entry.text, -1);
    bool afterBlank = true;
    while (!steps.isEmpty()) {
        const Step step = steps.takeLast();
        if (step.leaving) {
            if (read.runs.size() == step.runsBefore)
                pending = step.before;
            continue;
        }
        if (step.node.isElement()) {
            const QDomElement e = step.node.toElement();
            if (isSkipped(e.tagName()))
                continue;
            if (!isContainer(e.tagName()))
                return std::nullopt;
            steps.append({e, step.frame, true, pending, int(read.runs.size())});
            if (!takePlaces(e, pending, false))
                return std::nullopt;
            read.spans.append(e);
            frames.append({e, step.frame, fontOf(e, infoOf(step.frame), factor)});
            pushChildren(e, frames.size() - 1);
            continue;
        }
        if (!step.node.isText() && !step.node.isCDATASection())
            continue;
        const QString text = readBlanks(step.node.nodeValue(), infoOf(step.frame).preserve, afterBlank);
        if (text.isEmpty())
            continue;
        read.length += text.size();
        if (read.length > longest)
            return std::nullopt;
        Run run{step.node.toText(), {}, infoOf(step.frame), text, pending.x, pending.dx, y};
        for (int f = step.frame; f >= 0; f = frames[f].parent)
            run.spans.prepend(frames[f].span);
        if (pending.y)
            run.y = QString::number(*pending.y, 'g', 6);
        if (pending.dy) {
            bool ok = false;
            const double base = run.y.isEmpty() ? 0 : run.y.toDouble(&ok);
            if (!ok && !run.y.isEmpty())
                return std::nullopt;
            run.y = QString::number(base + *pending.dy, 'g', 6);
        }
        y = run.y;
        pending = Pending();
        read.runs.append(run);
    }
    // Unless preserved, the blanks at the end of the text go too.
    for (int i = read.runs.size() - 1; i >= 0 && !read.runs[i].info.preserve; --i) {
        QString& text = read.runs[i].text;
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
            --read.length;
        }
        if (!text.isEmpty())
            break;
    }
    return read;
}

bool hasTextProperty(const QDomElement& e, const QString& name)
{
    if (e.hasAttribute(name))
        return true;
    for (const QString& declaration : e.attribute(QStringLiteral("style")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (declaration.section(QLatin1Char(':'), 0, 0).trimmed() == name)
            return true;
    return false;
}
