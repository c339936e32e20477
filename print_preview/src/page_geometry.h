#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QDomElement;

// How pages map onto the paper: 3.78 pixels a millimetre in both directions.
constexpr double pixelsPerMillimetre = 3.78;

// The print size adjustment: fit every page to the paper, or add millimetres to the page's own
// width and height (negative values shrink).
struct PrintSizeAdjustment
{
    bool fitToPaper = true;
    double zoomWidth = 0;
    double zoomHeight = 0;
};

// One SVG length in pixels; paperExtent in millimetres.
double getSvgPixelSize(const QString& length, double viewBoxExtent, double paperExtent);
// The page size in pixels of an SVG text on paper of the given size in millimetres.
QSize getSvgSize(const QString& svg, const QSizeF& paperMillimetres);
// The scale from page pixels to paper pixels.
double getFitScale(const QSizeF& svgSize, const QSizeF& paperSize, const PrintSizeAdjustment& adjustment);
// The paper, `paperPixels` wide and high, in the user units of an SVG root whose size is set
// to it with preserveAspectRatio xMinYMin: the viewBox's units where the root has a viewBox
// that applies, else pixels. A clip path in the root is drawn in these units.
QRectF getPaperInSvgUnits(const QDomElement& root, const QSizeF& paperPixels);
