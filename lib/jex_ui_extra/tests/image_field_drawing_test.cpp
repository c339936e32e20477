// An image field's look drawn straight onto the page painter against the field's own widget
// rendering, for a table of field kinds (alignments, backgrounds, borders, a disabled field,
// a picture larger than the field, none at all): the two images agree pixel for pixel, with
// the offscreen platform and again on an Xvfb display.

#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_extra/objects/image_field_object.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

namespace jex::test {
namespace {

using objects::printing::ImageFieldObject;

struct FieldKind {
    const char* name;
    const char* settings; // the field's declarations besides its size and picture
    int pictureWidth;
    int pictureHeight;
};

// A two-coloured picture, so that a misplaced or mirrored drawing shows.
bool writePicture(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(20, 40, 220));
    painter.end();
    return image.save(path, "PNG");
}

class ImageFieldDrawing : public UiScript, public ::testing::WithParamInterface<FieldKind> {
protected:
    ImageFieldDrawing() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    static QImage blank(const QSize& size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    }
};

TEST_P(ImageFieldDrawing, DrawsOnThePageWhatTheWidgetShows) {
    const FieldKind& kind = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    std::string picture;
    if (kind.pictureWidth > 0) {
        ASSERT_TRUE(writePicture(path, kind.pictureWidth, kind.pictureHeight));
        picture = " image = \"" + QUrl::fromLocalFile(path).toString().toStdString() + "\";";
    }
    ASSERT_EQ(run(std::string("PrintForm pf { width = 300; height = 200;\n  ImageField i { x = 10; y = 10; width = 90; "
                              "height = 60;") +
                  picture + " " + kind.settings + " } }\n"),
              std::vector<std::string>{});
    auto* field = dynamic_cast<ImageFieldObject*>(object("pf.i"));
    ASSERT_NE(field, nullptr);
    QWidget* label = field->widget();
    ASSERT_NE(label, nullptr);
    if (kind.pictureWidth > 0) {
        ASSERT_FALSE(field->shownImage().isNull());
    }
    const QSize size(90, 60);
    ASSERT_EQ(label->size(), size);
    QImage widget = blank(size);
    {
        QPainter painter(&widget);
        label->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // Drawn off the origin, as a page places its cells.
    QImage page = blank(size + QSize(50, 30));
    {
        QPainter painter(&page);
        field->SvgRender(&painter, 1, 25, 15, size.width(), size.height(), false);
    }
    const QImage drawn = page.copy(QRect(QPoint(25, 15), size));
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            differing += drawn.pixel(x, y) != widget.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // Nothing outside the cell.
    EXPECT_EQ(page.pixel(24, 14), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(25 + size.width(), 15 + size.height()), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageFieldDrawing,
    ::testing::Values(FieldKind{"TopLeft", "", 30, 20},
                      FieldKind{"Centred", "horizontalAlign = 2; verticalAlign = 2;", 30, 20},
                      FieldKind{"BottomRight", "horizontalAlign = 3; verticalAlign = 3;", 30, 20},
                      FieldKind{"OnABackground", "bgColor = \"#FF20C040\"; horizontalAlign = 2;", 30, 20},
                      FieldKind{"WithABorder", "border = new Border(Border.SOLID, 3, Color.RED); verticalAlign = 3;", 30, 20},
                      FieldKind{"LargerThanTheField", "horizontalAlign = 2; verticalAlign = 2;", 140, 100},
                      FieldKind{"Disabled", "active = false; horizontalAlign = 3;", 30, 20},
                      FieldKind{"WithoutAPicture", "bgColor = \"#FF3050A0\";", 0, 0}),
    [](const ::testing::TestParamInfo<FieldKind>& info) { return std::string(info.param.name); });

TEST(ImageFieldDrawingOnScreen, AgreesOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the run on the display itself";
    runOnXvfb(QStringLiteral("Kinds/ImageFieldDrawing.*"), 8);
}

} // namespace
} // namespace jex::test
