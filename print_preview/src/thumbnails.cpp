#include "thumbnails.h"

#include "svg_rewriting.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <cmath>

QSize getFitIconSize(const QSizeF& paperMillimetres, int iconSizeMax)
{
    const int m = iconSizeMax;
    int w = int(paperMillimetres.width() * pixelsPerMillimetre);
    int h = int(paperMillimetres.height() * pixelsPerMillimetre);
    if (w == 0)
        w = m;
    if (h == 0)
        h = m;
    return w < h ? QSize(w * m / h, m) : QSize(m, h * m / w);
}

void renderSvg(const QString& svg, QGraphicsScene* scene, QPainter* painter, const QRect& target,
               bool withoutFrame, const QSizeF& paperMillimetres, const PrintSizeAdjustment& adjustment)
{
    auto* renderer = new QSvgRenderer(svg.toUtf8());
    auto* item = new QGraphicsSvgItem();
    item->setSharedRenderer(renderer);
    item->setFlags(QGraphicsItem::ItemClipsChildrenToShape);
    item->setCacheMode(QGraphicsItem::NoCache);
    item->setZValue(0);
    const QSize page = getSvgSize(svg, paperMillimetres);
    const QSizeF paper = paperMillimetres * pixelsPerMillimetre;
    const double s = getFitScale(QSizeF(page), paper, adjustment);
    const QRectF paperRect(0, 0, paper.width() / s, paper.height() / s);
    scene->addItem(item);
    QRectF source = paperRect;
    if (!withoutFrame) {
        QGraphicsRectItem* sheet = scene->addRect(paperRect, QPen(Qt::black), QBrush(Qt::white));
        sheet->setZValue(-1);
        source.adjust(-2, -2, 2, 2);
    }
    scene->render(painter, QRectF(target), source, Qt::KeepAspectRatio);
    scene->clear();
    delete renderer;
}

QImage renderThumbnailImage(const QString& pageSvg, QGraphicsScene* scene, const QSizeF& paperMillimetres,
                            const PrintSizeAdjustment& adjustment, int iconSizeMax)
{
    const QString svg = normalizeSvgForRenderer(pageSvg, 1, 1);
    QImage image(getFitIconSize(paperMillimetres, iconSizeMax), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderSvg(svg, scene, &painter, image.rect(), false, paperMillimetres, adjustment);
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage renderPagePicture(const QString& pageSvg, const QSizeF& paperMillimetres, const PrintSizeAdjustment& adjustment,
                         double zoom)
{
    // The web view's paper: whole pixels, as getSvgWithFittingPageSize gives it.
    const QSizeF paper(std::floor(paperMillimetres.width() * pixelsPerMillimetre),
                       std::floor(paperMillimetres.height() * pixelsPerMillimetre));
    const QSize page = getSvgSize(pageSvg, paperMillimetres);
    const double s = getFitScale(QSizeF(page), paper, adjustment);
    QImage image((paper * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(image.rect());
    QSvgRenderer renderer(normalizeSvgForRenderer(pageSvg, s * zoom, 1).toUtf8());
    renderer.render(&painter, QRectF(0, 0, page.width() * s * zoom, page.height() * s * zoom));
    painter.setClipping(false);
    painter.setPen(Qt::black);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}
