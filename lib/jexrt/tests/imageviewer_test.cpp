// The image viewer's zoom steps, typed scales, fit, rotation, wheel zoom, printing, the load of
// an image file and a failed load.

#include "message_box_hook.h"
#include "support/fifo.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/imageviewer.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

class ImageViewerTest : public ::testing::Test {
protected:
    ImageViewerTest() : box(viewer.findChild<QComboBox*>()), area(viewer.findChild<QScrollArea*>()) {
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(Qt::red);
        viewer.showImage(image);
    }
    void typed(const char* text) {
        box->lineEdit()->setText(QString::fromLatin1(text));
        emit box->lineEdit()->editingFinished();
    }
    QString shown() const { return box->currentText(); }

    ImageViewer viewer;
    QComboBox* box;
    QScrollArea* area;
};

TEST_F(ImageViewerTest, ZoomSteps) {
    struct Case {
        double from;
        bool in;
        double to;
        const char* text;
    };
    const Case cases[] = {
        {1.0, true, 2.0, "200"},    {16, true, 16, "1600"},       {1.0, false, 2.0 / 3, "66.67"},
        {0.01, false, 0.01, "1"},   {1.1, true, 2.0, "200"},      {1.1, false, 1.0, "100"},
        {0.0625, true, 1.0 / 12, "8.33"}, {0.015, false, 0.01, "1"},
    };
    for (const Case& c : cases) {
        typed(QString::number(c.from * 100).toLatin1().constData());
        EXPECT_DOUBLE_EQ(viewer.scaleFactor(), c.from);
        c.in ? viewer.zoomIn() : viewer.zoomOut();
        EXPECT_DOUBLE_EQ(viewer.scaleFactor(), c.to) << c.from << (c.in ? " in" : " out");
        EXPECT_EQ(shown().toStdString(), c.text);
    }
}

TEST_F(ImageViewerTest, TypedScales) {
    typed("110");
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 1.1);
    EXPECT_EQ(box->currentIndex(), 14); // the preset 100 %
    EXPECT_EQ(shown(), QStringLiteral("110"));
    typed("abc");
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 1.1);
    EXPECT_EQ(shown(), QStringLiteral("110"));
    typed("2000");
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 16);
    EXPECT_EQ(shown(), QStringLiteral("1600"));
    EXPECT_EQ(area->widget()->size(), QSize(16000, 8000));
    // The presets' texts.
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    EXPECT_EQ(texts.join(u' '), QStringLiteral("1 1.5 2 3 4 5 6.25 8.33 12.5 16.67 25 33.33 50 66.67 100 200 300 "
                                               "400 500 600 700 800 1200 1600"));
}

TEST_F(ImageViewerTest, FitAndRotation) {
    area->resize(403, 403);
    viewer.fitToWindow();
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 0.4);
    viewer.normalSize();
    viewer.rotateLeft();
    EXPECT_EQ(viewer.rotation(), 270);
    EXPECT_EQ(area->widget()->size(), QSize(500, 1000));
    for (int i = 0; i < 3; ++i)
        viewer.rotateLeft();
    EXPECT_EQ(viewer.rotation(), 0);
    viewer.rotateRight();
    EXPECT_EQ(viewer.rotation(), 90);
}

TEST_F(ImageViewerTest, CtrlWheelZoomsOnTheViewport) {
    const auto wheel = [&](int dy, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        return QApplication::sendEvent(area->viewport(), &event) && event.isAccepted();
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 2.0);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 1.0);
    wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
    wheel(0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 1.0);
}

TEST_F(ImageViewerTest, PrintsScaledIntoTheDevice) {
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    EXPECT_TRUE(viewer.printImage(&page));
    EXPECT_EQ(page.pixelColor(100, 50), QColor(Qt::red));    // 200 x 100, aspect kept
    EXPECT_EQ(page.pixelColor(100, 150), QColor(Qt::white));
    EXPECT_TRUE(viewer.printImage(nullptr));
}

// A path that names no image file is refused at once with a box, and the image shown stays:
// a FIFO is refused without waiting for a writer at its other end.
TEST_F(ImageViewerTest, APathOfNoImageFileShowsABoxAndKeepsTheImage) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    const Fifo pipe(fifo);
    ASSERT_TRUE(pipe.made);
    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.png")), "File not found"},
        {"FIFO", fifo, "Not a regular file"},
    };
    for (const Case& c : cases) {
        QString text;
        const MessageBoxHook boxes([&text](QMessageBox& box) {
            text = box.text();
            return int(QMessageBox::Ok);
        });
        EXPECT_FALSE(viewer.openImageFile(c.path)) << c.name;
        EXPECT_EQ(text, QStringLiteral("Cannot load ") + c.path + QStringLiteral(": ") + QLatin1String(c.reason))
            << c.name;
        EXPECT_DOUBLE_EQ(viewer.scaleFactor(), 1.0) << c.name;
        EXPECT_EQ(area->widget()->size(), QSize(1000, 500)) << c.name;
    }
}

TEST_F(ImageViewerTest, AnImageFileIsShown) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    ASSERT_TRUE(viewer.openImageFile(path));
    EXPECT_EQ(area->widget()->size(), QSize(30, 20));
    EXPECT_EQ(viewer.windowFilePath(), path);
}

} // namespace
} // namespace jex::test
