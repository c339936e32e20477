#pragma once

// Pictures of a page as a person sees it: the preview's web view grabbed from the Xvfb screen
// once it has drawn the page, and the page printed to a PDF read back by pdftoppm at 96 dots
// per inch (a pixel a screen pixel); and the tests of one page that read them.

#include <printwell/qsvg_page_view.h>

#include "qwebengine_svg_view.h"
#include "support/process.h"
#include "support/xvfb_rerun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

// The colours of a page's ink: red, ink that is not red, and either.
inline bool isRed(QRgb p)
{
    return qRed(p) > 170 && qGreen(p) < 110 && qBlue(p) < 110;
}

inline bool isDark(QRgb p)
{
    return qGray(p) < 128 && qRed(p) < qGreen(p) + 60;
}

inline bool isInk(QRgb p)
{
    return isRed(p) || isDark(p);
}

// The box of the pixels of the kind in the area of the picture; empty when none.
inline QRect boxOf(const QImage& picture, const QRect& area, const std::function<bool(QRgb)>& kind)
{
    QRect box;
    const QRect within = area.intersected(picture.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (kind(picture.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline int countOf(const QImage& picture, const QRect& area, const std::function<bool(QRgb)>& kind)
{
    int count = 0;
    const QRect within = area.intersected(picture.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += kind(picture.pixel(x, y)) ? 1 : 0;
    return count;
}

// A rectangle of the page in the picture of the page drawn at the scale, its paper's corner at
// `corner`.
inline QRect scaled(const QRect& r, double scale, const QPoint& corner)
{
    return QRect(corner + QPoint(qRound(r.x() * scale), qRound(r.y() * scale)),
                 QSize(qRound(r.width() * scale), qRound(r.height() * scale)));
}

// The ink seen stands where the ink expected does: its left and right edges and its middle
// row within the tolerance.
inline void expectInkNear(const QRect& seen, const QRect& expected, int tolerance, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(expected.isEmpty()) << "none expected";
    ASSERT_FALSE(seen.isEmpty()) << "none seen, expected at " << expected.left() << ".." << expected.right();
    EXPECT_NEAR(seen.left(), expected.left(), tolerance) << "seen " << seen.left() << ".." << seen.right();
    EXPECT_NEAR(seen.right(), expected.right(), tolerance) << "seen " << seen.left() << ".." << seen.right();
    EXPECT_NEAR(seen.center().y(), expected.center().y(), tolerance);
}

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

// A preview of one page in the run of its program on an Xvfb display (skipped in the other),
// read at 100 % and at half size.
class OnePagePreview : public ::testing::Test
{
protected:
    virtual QString page() const = 0;

    void SetUp() override
    {
        if (!jex::test::onXvfbDisplay())
            GTEST_SKIP() << "runs in the program's run on an Xvfb display";
        ASSERT_TRUE(dir.isValid());
        view.resize(1000, 900);
        view.addSvg(page());
    }

    // What the preview shows at each scale once `drawn` holds of it, given to `check` with the
    // corner of its paper.
    void checkShown(const std::function<bool(const QImage&, const QPoint&, double)>& drawn,
                    const std::function<void(const QImage&, const QPoint&, double)>& check)
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        for (const double scale : {1.0, 0.5}) {
            SCOPED_TRACE(scale);
            view.setScaleFactor(scale);
            QPoint corner;
            const QImage shown = shownPage(view, corner, [&](const QImage& picture, const QPoint& at) {
                return drawn(picture, at, scale);
            });
            ASSERT_FALSE(shown.isNull()) << "the preview never showed the page";
            check(shown, corner, scale);
        }
    }

    // The page printed at each size, given to `check`.
    void checkPrinted(const std::function<void(const QImage&, double)>& check)
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
            GTEST_SKIP() << "no poppler-utils";
        for (const double scale : {1.0, 0.5}) {
            SCOPED_TRACE(scale);
            const QImage printed = printedPage(view, dir, scale);
            ASSERT_FALSE(printed.isNull());
            check(printed, scale);
        }
    }

    QTemporaryDir dir;
    QSvgPageView view;
};
