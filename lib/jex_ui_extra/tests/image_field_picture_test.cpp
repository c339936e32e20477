// Image fields of many rows that show one picture share its decoded pixels: the count of
// distinct pixmaps is the count of decodes. The same bytes under another name share them
// too, and a file written anew under the old name is decoded again.

#include "ui_script_support.h"

#include <jex_ui_extra/objects/image_field_object.h>
#include <jex_ui_extra/objects/print_region_object.h>
#include <jex_ui_extra/objects/print_record_object.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

namespace jex::test {
namespace {

using objects::printing::ImageFieldObject;
using objects::printing::PrintRegionObject;

constexpr int kRows = 120;

bool writePicture(const QString& path, const QColor& colour) {
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

std::string urlOf(const QString& path) { return QUrl::fromLocalFile(path).toString().toStdString(); }

class ImageFieldPictures : public UiScript {
protected:
    ImageFieldPictures() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    void SetUp() override {
        ASSERT_EQ(run("PrintForm pf { width = 300; height = 400;\n  PrintRegion r { x = 0; y = 0; width = 100; height = 300;\n"
                      "    PrintRecord rows[" + std::to_string(kRows) + "] { height = 10; ImageField i { width = 20; } } } }\n"),
                  std::vector<std::string>{});
    }

    // Sets the picture of every row, `first` on the even rows and `second` on the odd ones.
    void setPictures(const std::string& first, const std::string& second) {
        ASSERT_EQ(run("for (var n = 0; n < " + std::to_string(kRows) + "; n++) pf.r.rows[n].i.image = (n % 2 == 0) ? \"" +
                      first + "\" : \"" + second + "\";\n"),
                  std::vector<std::string>{});
    }

    // The distinct pixmaps the rows show, and the colour of each row's picture.
    QSet<qint64> shownPixmaps(std::vector<QRgb>& colours) {
        auto* region = dynamic_cast<PrintRegionObject*>(object("pf.r"));
        QSet<qint64> keys;
        colours.clear();
        for (int n = 0; n < kRows; ++n) {
            auto* field = dynamic_cast<ImageFieldObject*>(region->getCellField(n, 0).get());
            if (field == nullptr || field->shownImage().isNull())
                return {};
            keys.insert(field->shownImage().cacheKey());
            colours.push_back(field->shownImage().toImage().pixel(0, 0));
        }
        return keys;
    }
};

TEST_F(ImageFieldPictures, RowsShowingOnePictureDecodeItOnce) {
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    const QString copy = dir.filePath(QStringLiteral("copy.png"));
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(writePicture(red, Qt::red));
    ASSERT_TRUE(QFile::copy(red, copy));
    ASSERT_TRUE(writePicture(blue, Qt::blue));
    std::vector<QRgb> colours;

    setPictures(urlOf(red), urlOf(red));
    EXPECT_EQ(shownPixmaps(colours).size(), 1);
    EXPECT_EQ(colours, std::vector<QRgb>(kRows, qRgb(255, 0, 0)));

    // The same bytes under another name are the same picture.
    setPictures(urlOf(red), urlOf(copy));
    EXPECT_EQ(shownPixmaps(colours).size(), 1);

    setPictures(urlOf(red), urlOf(blue));
    EXPECT_EQ(shownPixmaps(colours).size(), 2);
    for (int n = 0; n < kRows; ++n)
        EXPECT_EQ(colours[std::size_t(n)], n % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << n;

    // New bytes under the old name are decoded anew.
    ASSERT_TRUE(QFile::remove(red));
    ASSERT_TRUE(writePicture(red, Qt::green));
    setPictures(urlOf(red), urlOf(red));
    EXPECT_EQ(shownPixmaps(colours).size(), 1);
    EXPECT_EQ(colours, std::vector<QRgb>(kRows, qRgb(0, 255, 0)));
}

} // namespace
} // namespace jex::test
