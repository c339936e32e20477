#pragma once

// What a print queue made of a page: the first sheet of a printed file, its size in points and
// the box of its dark pixels, read with poppler's pdfinfo and pdftoppm.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

namespace jex::test {

// The file's page count, and its first page: its size in points and the box of its dark pixels,
// drawn at 36 dpi (half a point a pixel).
struct PrintedPage {
    int pages = 0;
    QSizeF points;
    QRect ink;
    QSize pixels;
};
inline PrintedPage firstPrintedPage(const QString& file) {
    PrintedPage page;
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    if (!pdfinfo.waitForFinished(30000))
        return page;
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    page.pages = count.hasMatch() ? count.captured(1).toInt() : 0;
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (size.hasMatch())
        page.points = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    QTemporaryDir folder;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-gray"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), file, folder.filePath(QStringLiteral("p"))});
    if (!render.waitForFinished(30000))
        return page;
    const QStringList drawn = QDir(folder.path()).entryList({QStringLiteral("p*.pgm")}, QDir::Files);
    const QImage image = drawn.isEmpty() ? QImage() : QImage(folder.filePath(drawn.first()));
    page.pixels = image.size();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                page.ink |= QRect(x, y, 1, 1);
    return page;
}

} // namespace jex::test
