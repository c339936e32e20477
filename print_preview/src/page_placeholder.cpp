#include "page_placeholder.h"

#include "svg_reading.h"

#include <QXmlStreamReader>

QByteArray placeholderPage(const QStringList& lines)
{
    QByteArray page("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
                    "<svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 800 1131\" "
                    "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "version=\"1.2\" baseProfile=\"tiny\"><defs/>");
    // The first line large enough to read in a thumbnail, the others as a page's text.
    int y = 60;
    for (const QString& line : lines) {
        const bool first = y == 60;
        page += "<text x=\"40\" y=\"" + QByteArray::number(y) + "\" font-family=\"sans-serif\" font-size=\"" +
                (first ? "40\" font-weight=\"bold" : "18") + "\">" + line.toHtmlEscaped().toUtf8() + "</text>";
        y += first ? 40 : 26;
    }
    return page + "</svg>";
}

QString svgPageFault(QString& svg)
{
    if (svg.trimmed().isEmpty())
        return QStringLiteral("the page is empty");
    static const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
    QXmlStreamReader reader(svg);
    QString root, rootNamespace;
    qint64 rootEnd = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && rootEnd < 0) {
            root = reader.name().toString();
            rootNamespace = reader.namespaceUri().toString();
            rootEnd = reader.characterOffset();
        }
    }
    if (reader.hasError())
        return QStringLiteral("its SVG is not well-formed (line %1, column %2: %3)")
            .arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString());
    if (nestsTooDeep(svg))
        return QStringLiteral("its elements nest deeper than %1").arg(kMaxSvgDepth);
    if (root != QLatin1String("svg"))
        return root.isEmpty() ? QStringLiteral("it holds no element")
                              : QStringLiteral("it is no SVG (its element is \"%1\")").arg(root);
    if (rootNamespace.isEmpty()) {
        // The svg element's start tag is the last one to begin before its end: no attribute
        // value holds a "<".
        const int tag = svg.lastIndexOf(QLatin1String("<svg"), int(rootEnd) - 1);
        svg.insert(tag + 4, QStringLiteral(" xmlns=\"%1\"").arg(svgNamespace));
    } else if (rootNamespace != svgNamespace) {
        return QStringLiteral("it is no SVG (its element is in the namespace \"%1\")").arg(rootNamespace);
    }
    return QString();
}
