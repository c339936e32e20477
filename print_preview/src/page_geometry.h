#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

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
