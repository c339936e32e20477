// An image of a project as a person sees it in the main window, on an X server of the test's
// own: the document's tab shows the picture at its own size, pixel for pixel.

#include "actor_support.h"
#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "xvfb_app_support.h"

#include <jexrt/widgets/ide_image_widget.h>
#include <jexrt/widgets/imageviewer.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// The stand-in core keeps an actor for the whole suite, so the application stays.
class ImageDocumentOnScreen : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
        ASSERT_TRUE(shownAt(*window, QRect(0, 0, 800, 600)));
    }
    void TearDown() override { delete window; }

    QTemporaryDir dir;
    MainWindow* window = nullptr;
};

TEST_F(ImageDocumentOnScreen, TheTabShowsThePicturePixelForPixel) {
    // Four coloured quarters and a white diagonal: any shift, scaling or turn shows.
    QImage picture(QSize(160, 120), QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 80, 60, Qt::red);
        painter.fillRect(80, 0, 80, 60, Qt::green);
        painter.fillRect(0, 60, 80, 60, Qt::blue);
        painter.fillRect(80, 60, 80, 60, Qt::yellow);
        painter.setPen(Qt::white);
        painter.drawLine(0, 0, 159, 119);
    }
    const QString path = dir.filePath(QStringLiteral("quarters.png"));
    ASSERT_TRUE(picture.save(path));
    ASSERT_TRUE(window->openFileIde(symbol_t(string_t(u"img")), MainWindow::IdeImage, dir.filePath(QStringLiteral("p.qdp")),
                                    path, QStringLiteral("project"), QStringLiteral("quarters.png"), {}, QString()));
    auto* document = qobject_cast<IdeImageWidget*>(tabGroup(*window, 0)->currentWidget());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(tabGroup(*window, 0)->tabText(0), QStringLiteral("project:quarters.png"));

    const QImage shown = shownAsPainted(*window);
    ASSERT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
    QLabel* label = nullptr;
    for (QLabel* candidate : document->imageViewer()->findChildren<QLabel*>())
        if (!candidate->pixmap(Qt::ReturnByValue).isNull())
            label = candidate;
    ASSERT_NE(label, nullptr) << "no label shows the picture";
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    EXPECT_EQ(area.size(), picture.size());
    ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(area));
    EXPECT_TRUE(document->rect().contains(QRect(label->mapTo(document, QPoint(0, 0)), label->size())));
    EXPECT_EQ(shown.copy(area), picture);
    if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
        shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("image_document.png")));
}

} // namespace
} // namespace jex::test
