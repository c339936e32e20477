#pragma once

#include "page_geometry.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class QGraphicsScene;
class QPainter;

// The thumbnail size of paper of the given size in millimetres, fitted into a square of
// iconSizeMax pixels a side: A4 portrait in 128 gives 90 x 128.
QSize getFitIconSize(const QSizeF& paperMillimetres, int iconSizeMax);

// Draws one page onto white paper with a black border (unless withoutFrame) into target.
void renderSvg(const QString& svg, QGraphicsScene* scene, QPainter* painter, const QRect& target,
               bool withoutFrame, const QSizeF& paperMillimetres, const PrintSizeAdjustment& adjustment);

// One page as the web view shows it, for displays where the web engine cannot draw: white
// paper of the paper's size in pixels times zoom, the page fitted onto it by the adjustment from
// its top left corner and cut at its edge, a black frame. Any thread: it touches no widget.
QImage renderPagePicture(const QString& pageSvg, const QSizeF& paperMillimetres, const PrintSizeAdjustment& adjustment,
                         double zoom);

// The thumbnail of one page, rendered with Qt's SVG renderer (any thread: it touches no widget).
QImage renderThumbnailImage(const QString& pageSvg, QGraphicsScene* scene, const QSizeF& paperMillimetres,
                            const PrintSizeAdjustment& adjustment, int iconSizeMax);
