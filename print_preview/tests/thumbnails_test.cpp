#include "page_geometry.h"
#include "thumbnails.h"

#include <QDomDocument>
#include <QGraphicsScene>

#include "test_application.h"

#include <gtest/gtest.h>

namespace {

const QSizeF a4(210, 297);

TEST(ThumbnailTest, FitsThePaperIntoTheIconSquare)
{
    EXPECT_EQ(getFitIconSize(a4, 128), QSize(90, 128));
    EXPECT_EQ(getFitIconSize(a4.transposed(), 128), QSize(128, 90));
    EXPECT_EQ(getFitIconSize(a4, 64), QSize(45, 64));
    EXPECT_EQ(getFitIconSize(QSizeF(0, 0), 128), QSize(128, 128));
}

TEST(PageGeometryTest, SvgLengthsInPixels)
{
    EXPECT_DOUBLE_EQ(getSvgPixelSize("210mm", 0, 297), 210 * 3.78);
    EXPECT_DOUBLE_EQ(getSvgPixelSize("50%", 0, 200), 378);
    EXPECT_DOUBLE_EQ(getSvgPixelSize("640", 10, 200), 640);
    EXPECT_DOUBLE_EQ(getSvgPixelSize("10px", 800, 200), 800);
    EXPECT_DOUBLE_EQ(getSvgPixelSize("", 0, 200), 756);
    EXPECT_EQ(getSvgSize("<svg width=\"210mm\" height=\"297mm\"/>", a4), QSize(793, 1122));
    EXPECT_EQ(getSvgSize("<svg viewBox=\"0 0 800 1131\"/>", a4), QSize(800, 1131));
}

TEST(PageGeometryTest, FitScaleKeepsProportions)
{
    EXPECT_DOUBLE_EQ(getFitScale(QSizeF(400, 200), QSizeF(200, 200), {}), 0.5);
    // Enlarging uses the larger ratio, shrinking the smaller.
    EXPECT_DOUBLE_EQ(getFitScale(QSizeF(378, 378), QSizeF(1, 1), {false, 100, 50}), 2);
    EXPECT_DOUBLE_EQ(getFitScale(QSizeF(378, 378), QSizeF(1, 1), {false, -50, -20}), 0.5);
    EXPECT_DOUBLE_EQ(getFitScale(QSizeF(378, 378), QSizeF(1, 1), {false, 0, 0}), 1);
}

// The paper of 793 x 1122 pixels in the root's user units: the viewBox's as the SVG engine
// reads it (white space or commas between four numbers), pixels where none applies.
TEST(PageGeometryTest, PaperInTheRootsUserUnits)
{
    const QSizeF paper(793, 1122);
    const struct
    {
        const char* viewBox;
        QRectF paper;
    } cases[] = {
        {nullptr, QRectF(0, 0, 793, 1122)},
        {"0 0 2100 2970", QRectF(0, 0, 2100, 1122 * 2100 / 793.0)},
        {"  10,20 , 2100\t2970 ", QRectF(10, 20, 2100, 1122 * 2100 / 793.0)},
        // Wider than the paper: its width meets the paper's, room below.
        {"0 0 4200 2970", QRectF(0, 0, 4200, 1122 * 4200 / 793.0)},
        // Taller: its height meets the paper's, room on the right.
        {"0 0 100 2970", QRectF(0, 0, 793 * 2970 / 1122.0, 2970)},
        {"0 0 -2100 2970", QRectF(0, 0, 793, 1122)},
        {"0 0 0 2970", QRectF(0, 0, 793, 1122)},
        {"0 0 abc 2970", QRectF(0, 0, 793, 1122)},
        {"0 0 2100", QRectF(0, 0, 793, 1122)},
    };
    for (const auto& c : cases) {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("svg"));
        if (c.viewBox)
            root.setAttribute(QStringLiteral("viewBox"), QString::fromLatin1(c.viewBox));
        const QRectF got = getPaperInSvgUnits(root, paper);
        EXPECT_DOUBLE_EQ(got.x(), c.paper.x()) << (c.viewBox ? c.viewBox : "none");
        EXPECT_DOUBLE_EQ(got.y(), c.paper.y()) << (c.viewBox ? c.viewBox : "none");
        EXPECT_NEAR(got.width(), c.paper.width(), 1e-9) << (c.viewBox ? c.viewBox : "none");
        EXPECT_NEAR(got.height(), c.paper.height(), 1e-9) << (c.viewBox ? c.viewBox : "none");
    }
}

TEST(ThumbnailTest, DrawsThePageOnFramedPaper)
{
    testApplication();
    QGraphicsScene scene;
    // The right half of the upper half of the page is red.
    const QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"1131\" "
                        "viewBox=\"0 0 800 1131\"><rect x=\"400\" y=\"0\" width=\"400\" height=\"565\" "
                        "fill=\"#ff0000\"/><clipPath id=\"c\"><rect x=\"0\" y=\"900\" width=\"100\" height=\"100\"/>"
                        "</clipPath><rect clip-path=\"url(#c)\" x=\"0\" y=\"0\" width=\"800\" height=\"1131\" "
                        "fill=\"#0000ff\"/></svg>";
    const QImage image = renderThumbnailImage(svg, &scene, a4, {}, 128);
    ASSERT_EQ(image.size(), QSize(90, 128));
    EXPECT_EQ(image.pixelColor(70, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 100), QColor(Qt::white));
    // The clipped element shows only inside its clip rectangle.
    EXPECT_EQ(image.pixelColor(6, 106), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 106), QColor(Qt::white));
    for (const QPoint p : {QPoint(0, 50), QPoint(89, 50), QPoint(45, 0), QPoint(45, 127)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_TRUE(scene.items().isEmpty());
}

} // namespace
