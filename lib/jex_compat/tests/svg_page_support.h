#pragma once

// A page of the compatible print document as its SVG text draws it: on white, one pixel per
// unit of its view box.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <string>

namespace jex::test {

inline QImage drawnPage(const std::string& svg) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    const QRectF box = renderer.viewBoxF();
    QImage image(box.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), box.size()));
    return image;
}

} // namespace jex::test
