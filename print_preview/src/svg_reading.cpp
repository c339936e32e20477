#include "svg_reading.h"

#include <QDomDocument>
#include <QPair>
#include <QVector>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#include <QXmlStreamReader>

namespace {

bool nestsTooDeep(QXmlStreamReader& reader)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxSvgDepth)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

bool isBlank(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// Drops the blank text nodes that are the file's layout: those with a line break, and every
// one outside a text. Walked without recursion, as deeply nested pages may come.
void dropLayoutBlanks(const QDomDocument& doc)
{
    QVector<QDomNode> dropped;
    QVector<QPair<QDomElement, bool>> pending;
    if (!doc.documentElement().isNull())
        pending.append({doc.documentElement(), false});
    while (!pending.isEmpty()) {
        const auto [e, underText] = pending.takeLast();
        const bool inText = underText || e.tagName() == QLatin1String("text");
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (c.isElement()) {
                pending.append({c.toElement(), inText});
                continue;
            }
            if (!c.isText() || c.isCDATASection())
                continue;
            const QString text = c.nodeValue();
            if (isBlank(text) && (!inText || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
                dropped.append(c);
        }
    }
    for (QDomNode& n : dropped)
        n.parentNode().removeChild(n);
}

// Qt's DOM reads through this reader, which it tells to drop every blank text; here it reports
// them. (Qt 5's only way to a DOM with them: its stream reader's road drops them too.)
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

template <typename Text>
bool read(QDomDocument& doc, const Text& svg)
{
    doc.clear();
    if (nestsTooDeep(svg))
        return false;
    QXmlInputSource source;
    source.setData(svg);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), true);
    const bool read = doc.setContent(&source, &reader);
    dropLayoutBlanks(doc);
    return read;
}

} // namespace

bool nestsTooDeep(const QString& svg)
{
    QXmlStreamReader reader(svg);
    return nestsTooDeep(reader);
}

bool nestsTooDeep(const QByteArray& svg)
{
    QXmlStreamReader reader(svg);
    return nestsTooDeep(reader);
}

bool readSvg(QDomDocument& doc, const QString& svg)
{
    return read(doc, svg);
}

bool readSvg(QDomDocument& doc, const QByteArray& svg)
{
    return read(doc, svg);
}

QT_WARNING_POP
