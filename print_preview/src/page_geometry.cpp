#include "page_geometry.h"

#include <QDomDocument>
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
    doc.setContent(svg, false);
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
