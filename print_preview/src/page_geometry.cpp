#include "page_geometry.h"

#include "svg_reading.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool missing(double length)
{
    return std::abs(length) <= 1e-12;
}

} // namespace

double getSvgPixelSize(const QString& length, double viewBoxExtent, double paperExtent)
{
    if (length.endsWith(QLatin1String("mm")))
        return length.chopped(2).toDouble() * pixelsPerMillimetre;
    if (length.endsWith(QLatin1Char('%')))
        return length.chopped(1).toDouble() * paperExtent * pixelsPerMillimetre / 100;
    const double v = length.toDouble();
    if (!missing(v))
        return v;
    return missing(viewBoxExtent) ? paperExtent * pixelsPerMillimetre : viewBoxExtent;
}

QSize getSvgSize(const QString& svg, const QSizeF& paperMillimetres)
{
    QDomDocument doc;
    readSvg(doc, svg);
    const QDomElement root = doc.firstChildElement(QStringLiteral("svg"));
    int vw = 0, vh = 0;
    const QString viewBox = root.attribute(QStringLiteral("viewBox"));
    if (!viewBox.isEmpty()) {
        const QStringList parts = viewBox.split(QLatin1Char(' '));
        if (parts.size() == 4) {
            vw = int(parts.at(2).toFloat());
            vh = int(parts.at(3).toFloat());
        }
    }
    const double w = getSvgPixelSize(root.attribute(QStringLiteral("width")), vw, paperMillimetres.width());
    const double h = getSvgPixelSize(root.attribute(QStringLiteral("height")), vh, paperMillimetres.height());
    return QSize(int(w), int(h));
}

double getFitScale(const QSizeF& svgSize, const QSizeF& paperSize, const PrintSizeAdjustment& adjustment)
{
    const QSizeF target = adjustment.fitToPaper
        ? paperSize
        : (svgSize / pixelsPerMillimetre + QSizeF(adjustment.zoomWidth, adjustment.zoomHeight)) * pixelsPerMillimetre;
    const double rx = target.width() / svgSize.width();
    const double ry = target.height() / svgSize.height();
    if (adjustment.fitToPaper)
        return std::min(rx, ry);
    const double m = std::max(rx, ry);
    if (std::abs(m - 1) < 2.220446049250313e-16 || m < 1)
        return std::min(rx, ry);
    return m;
}

QRectF getPaperInSvgUnits(const QDomElement& root, const QSizeF& paperPixels)
{
    const QRectF pixels(QPointF(0, 0), paperPixels);
    // As the SVG engine reads a viewBox: four numbers apart by white space or commas, a
    // width or height not above 0 leaving it out.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts =
        root.attribute(QStringLiteral("viewBox")).split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return pixels;
    double box[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        box[i] = parts.at(i).toDouble(&ok);
        if (!ok || !std::isfinite(box[i]))
            return pixels;
    }
    if (box[2] <= 0 || box[3] <= 0)
        return pixels;
    // "meet": the box's larger extent against the paper's fills it, the other side has room.
    const double k = std::min(paperPixels.width() / box[2], paperPixels.height() / box[3]);
    if (!(k > 0))
        return pixels;
    return QRectF(box[0], box[1], paperPixels.width() / k, paperPixels.height() / k);
}
