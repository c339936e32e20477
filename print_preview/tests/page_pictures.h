#pragma once

// Pictures of a page as a person sees it: the preview's web view grabbed from the Xvfb screen
// once it has drawn the page, and the page printed to a PDF read back by pdftoppm at 96 dots
// per inch (a pixel a screen pixel).

#include <printwell/qsvg_page_view.h>

#include "qwebengine_svg_view.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

// What the preview shows once the page's white paper stands on the view's darker ground and
// `drawn` holds of the picture with the paper's top left corner, and it stays so (a page drawn
// once may be drawn again at a new scale); a null picture when it never does.
inline QImage shownPage(QSvgPageView& view, QPoint& corner,
                        const std::function<bool(const QImage&, const QPoint&)>& drawn)
{
    auto* web = view.findChild<QWebEngineSvgView*>();
    if (web == nullptr)
        return QImage();
    QImage shown;
    const auto grabbed = [&] {
        const QPoint origin = web->mapToGlobal(QPoint());
        shown = QGuiApplication::primaryScreen()
                    ->grabWindow(0, origin.x(), origin.y(), web->width(), web->height())
                    .toImage();
        for (int d = 0; d < std::min(shown.width(), shown.height()); ++d)
            if (shown.pixel(d, d) == qRgb(255, 255, 255)) {
                corner = QPoint(d, d);
                while (corner.x() > 0 && shown.pixel(corner.x() - 1, corner.y()) == qRgb(255, 255, 255))
                    corner.rx()--;
                while (corner.y() > 0 && shown.pixel(corner.x(), corner.y() - 1) == qRgb(255, 255, 255))
                    corner.ry()--;
                return drawn(shown, corner);
            }
        return false;
    };
    if (!QTest::qWaitFor(grabbed, 20000))
        return QImage();
    QImage previous;
    const bool stays = QTest::qWaitFor(
        [&] {
            previous = shown;
            QTest::qWait(100);
            return grabbed() && shown == previous;
        },
        20000);
    return stays ? shown : QImage();
}

// The view's pages printed to a PDF in `dir` at 100 % (scale 1) or at half size (the page's
// width and height less half the paper's) and read back; a null picture when that fails.
inline QImage printedPage(QSvgPageView& view, const QTemporaryDir& dir, double scale)
{
    view.setDoesFitToPaper(false);
    view.setZoomWidth(scale == 1 ? 0 : -105);
    view.setZoomHeight(scale == 1 ? 0 : -148.5);
    const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(qRound(scale * 100)));
    view.printer()->setOutputFormat(QPrinter::PdfFormat);
    view.printer()->setOutputFileName(pdf);
    if (!view.print())
        return QImage();
    const QString png = dir.filePath(QStringLiteral("page%1").arg(qRound(scale * 100)));
    QProcess pdftoppm;
    if (jex::test::runProgram(pdftoppm, QStringLiteral("/usr/bin/pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, png})
            .code
        != 0)
        return QImage();
    return QImage(png + QStringLiteral(".png"));
}
