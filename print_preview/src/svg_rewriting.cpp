#include "svg_rewriting.h"

#include "dom_walk.h"
#include "svg_reading.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QVector>

#include <algorithm>

namespace {

struct ClippedElement
{
    QDomElement element;
    QRectF rect;
};

QString num(double v)
{
    return QString::number(v, 'g', 6);
}

void setRect(QDomElement& e, const QRectF& rect)
{
    e.setAttribute(QStringLiteral("x"), num(rect.x()));
    e.setAttribute(QStringLiteral("y"), num(rect.y()));
    e.setAttribute(QStringLiteral("width"), num(rect.width()));
    e.setAttribute(QStringLiteral("height"), num(rect.height()));
}

QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool hasInk(const QDomNode& node)
{
    const QString text = node.isElement() ? node.toElement().text() : node.nodeValue();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

// A text without a place of its own becomes one text per chunk, as the engines lay it out: a
// chunk begins at the text and at each of its spans with an x of its own, and stands at that
// x, on the y of its leading span or else the baseline of the chunk before it (the text's for
// the first). A span before anything drawn gives the text its place; a span with only a y of its
// own after something drawn goes on where that ended, its y on it. What a chunk holds (spans
// and the characters between them) keeps its look and order; a chunk that draws nothing goes.
void flattenTextElement(QDomElement text, QDomNode parent)
{
    const QString xName = QStringLiteral("x"), yName = QStringLiteral("y");
    if ((!text.attribute(xName).isEmpty() && !text.attribute(yName).isEmpty())
        || text.firstChildElement(QStringLiteral("tspan")).isNull())
        return;
    const QDomElement templ = text.cloneNode(false).toElement();
    QList<QDomElement> chunks{templ.cloneNode(false).toElement()};
    bool drawn = false;
    for (QDomNode node = text.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        QDomElement span = node.toElement();
        if (!span.isNull() && span.tagName() == QLatin1String("tspan")) {
            const QString x = span.attribute(xName), y = span.attribute(yName);
            if (!x.isEmpty() && drawn) {
                QDomElement chunk = templ.cloneNode(false).toElement();
                if (!chunks.last().attribute(yName).isEmpty())
                    chunk.setAttribute(yName, chunks.last().attribute(yName));
                chunks.append(chunk);
                drawn = false;
            }
            if (!drawn && (!x.isEmpty() || !y.isEmpty())) {
                // Blanks before a span at a place of its own draw nothing there.
                QDomElement& chunk = chunks.last();
                if (!x.isEmpty())
                    while (chunk.hasChildNodes())
                        chunk.removeChild(chunk.firstChild());
                for (const QString& name : {xName, yName})
                    if (!span.attribute(name).isEmpty()) {
                        chunk.setAttribute(name, span.attribute(name));
                        span.removeAttribute(name);
                    }
            }
        }
        drawn = drawn || hasInk(node);
        chunks.last().appendChild(node);
        node = next;
    }
    QDomNode after = text;
    for (const QDomElement& chunk : chunks)
        if (hasInk(chunk))
            after = parent.insertAfter(chunk, after);
    parent.removeChild(text);
}

QMap<QString, QRectF> collectClipRects(QDomElement root)
{
    const QString p = QStringLiteral("(\\d+\\.?|\\d*\\.\\d+)\\s+(\\d+\\.?|\\d*\\.\\d+)");
    static const QRegularExpression path = whole(QStringLiteral("M%1L%1L%1L%1L%1").arg(p));
    QList<QDomElement> clips;
    walkElements(root, [&](QDomElement& e) {
        if (e.tagName() == QLatin1String("clipPath"))
            clips.append(e);
        return true;
    });
    QMap<QString, QRectF> rects;
    for (int i = clips.size() - 1; i >= 0; --i) {
        QDomElement clip = clips.at(i);
        const QString id = clip.attribute(QStringLiteral("id"));
        const QDomElement rect = clip.firstChildElement(QStringLiteral("rect"));
        if (!rect.isNull()) {
            auto v = [&](const char* name) { return rect.attribute(QLatin1String(name), QStringLiteral("0")).toDouble(); };
            rects.insert(id, QRectF(v("x"), v("y"), v("width"), v("height")));
        }
        const QDomElement pathElement = clip.firstChildElement(QStringLiteral("path"));
        if (!pathElement.isNull()) {
            const QRegularExpressionMatch m = path.match(pathElement.attribute(QStringLiteral("d")));
            if (m.hasMatch()) {
                const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
                const double x3 = m.captured(5).toDouble(), y3 = m.captured(6).toDouble();
                rects.insert(id, QRectF(QPointF(qMin(x1, x3), qMin(y1, y3)), QPointF(qMax(x1, x3), qMax(y1, y3))));
            }
        }
        clip.parentNode().removeChild(clip);
    }
    return rects;
}

QList<ClippedElement> collectClippedElements(QDomDocument& doc, QDomElement root, const QMap<QString, QRectF>& rects)
{
    static const QRegularExpression attributeUrl = whole(QStringLiteral("url\\(#(\\S+)\\)"));
    static const QRegularExpression styleUrl(QStringLiteral("(?:^|;)\\s*clip-path:\\s*url\\(#(\\S+)\\)\\s*(?:$|;)"));
    static const QRegularExpression matrix = whole(
        QStringLiteral("matrix\\((\\d+\\.?\\d*|\\.\\d+),0,0,(\\d+\\.?\\d*|\\.\\d+),0,0\\)"));
    QList<ClippedElement> found;
    int counter = 1;
    walkElements(root, [&](QDomElement& e) {
        QString id;
        const QRegularExpressionMatch a = attributeUrl.match(e.attribute(QStringLiteral("clip-path")));
        if (a.hasMatch())
            id = a.captured(1);
        const QRegularExpressionMatch s = styleUrl.match(e.attribute(QStringLiteral("style")));
        if (s.hasMatch())
            id = s.captured(1);
        if (id.isEmpty() || !rects.contains(id))
            return true;
        QRectF rect = rects.value(id);
        QDomElement box = doc.createElement(QStringLiteral("rect"));
        setRect(box, rect);
        box.setAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        box.setAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
        e.appendChild(box);
        if (e.attribute(QStringLiteral("id")).isEmpty())
            e.setAttribute(QStringLiteral("id"), QStringLiteral("render_%1").arg(counter++));
        const QRegularExpressionMatch m = matrix.match(e.attribute(QStringLiteral("transform")));
        if (m.hasMatch()) {
            rect.setWidth(rect.width() * m.captured(1).toDouble());
            rect.setHeight(rect.height() * m.captured(2).toDouble());
        }
        found.append({e, rect});
        return false;
    });
    return found;
}

// Pictures of clipped elements stay within this many pixels a side, whatever the page says.
constexpr double maxPictureSide = 8192;

void replaceWithImage(QDomDocument& doc, QSvgRenderer& renderer, QDomElement e, const QRectF& rect,
                      double scale, double oversampling)
{
    const int w = int(qBound(0.0, rect.width() * scale * oversampling, maxPictureSide));
    const int h = int(qBound(0.0, rect.height() * scale * oversampling, maxPictureSide));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, e.attribute(QStringLiteral("id")));
    }
    if (oversampling > 1)
        image = image.scaled(int(qBound(0.0, rect.width() * scale, maxPictureSide)),
                             int(qBound(0.0, rect.height() * scale, maxPictureSide)),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QDomElement picture = doc.createElement(QStringLiteral("image"));
    setRect(picture, rect);
    picture.setAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
    picture.setAttribute(QStringLiteral("xlink:href"),
                         QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    QDomNode parent = e.parentNode();
    parent.insertAfter(picture, e);
    parent.removeChild(e);
}

void rasterizeClippedElements(QDomDocument& doc, QDomElement root, double scale, double oversampling)
{
    const QMap<QString, QRectF> rects = collectClipRects(root);
    const QList<ClippedElement> clipped = collectClippedElements(doc, root, rects);
    if (clipped.isEmpty())
        return;
    QSvgRenderer renderer(doc.toString(-1).toUtf8());
    for (const ClippedElement& c : clipped)
        replaceWithImage(doc, renderer, c.element, c.rect, scale, oversampling);
}

QDomElement svgRoot(const QDomDocument& doc)
{
    return doc.firstChildElement(QStringLiteral("svg"));
}

} // namespace

void flattenTextSpans(QDomElement node)
{
    QVector<QDomElement> groups{node};
    while (!groups.isEmpty()) {
        QDomElement g = groups.takeLast();
        QDomNode child = g.firstChild();
        while (!child.isNull()) {
            QDomNode next = child.nextSibling();
            const QDomElement e = child.toElement();
            if (e.tagName() == QLatin1String("text"))
                flattenTextElement(e, g);
            else if (e.tagName() == QLatin1String("g"))
                groups.append(e);
            child = next;
        }
    }
}

void scalePointFontSizes(QDomElement root, double dotsPerInch)
{
    const double factor = dotsPerInch / 72;
    const QString size = QStringLiteral("\\s*(\\d+\\.?|\\d*\\.\\d+)pt\\s*");
    static const QRegularExpression sizePattern = whole(QStringLiteral("\\s*(\\d+\\.?|\\d*\\.\\d+)pt\\s*"));
    static const QRegularExpression stylePattern(QStringLiteral("((?:^|;)\\s*)font-size:") + size + QStringLiteral("($|;)"));
    walkElements(root, [&](QDomElement& e) {
        const QRegularExpressionMatch a = sizePattern.match(e.attribute(QStringLiteral("font-size")));
        if (a.hasMatch())
            e.setAttribute(QStringLiteral("font-size"), QString::number(a.captured(1).toDouble() * factor, 'g', 6));
        const QString style = e.attribute(QStringLiteral("style"));
        const QRegularExpressionMatch s = stylePattern.match(style);
        if (s.hasMatch())
            e.setAttribute(QStringLiteral("style"),
                           style.left(s.capturedStart()) + s.captured(1) + QStringLiteral("font-size: ")
                               + QString::number(s.captured(2).toDouble() * factor, 'g', 6) + s.captured(3)
                               + style.mid(s.capturedEnd()));
        return true;
    });
}

QString normalizeSvgForRenderer(const QString& svg, double scale, double oversampling)
{
    QDomDocument doc;
    readSvg(doc, svg);
    QDomElement root = svgRoot(doc);
    if (!root.isNull()) {
        flattenTextSpans(root);
        scalePointFontSizes(root, 96);
        rasterizeClippedElements(doc, root, scale > 0 ? scale : 1, oversampling > 1 ? oversampling : 1);
    }
    return doc.toString(-1);
}
