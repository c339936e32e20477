// A project's images and XML resources as documents of the main window: an image shows
// read-only, with nothing to save, confirm or back up, and its file is never written; an XML
// resource is edited as text and written back byte for byte, each save parsed and told to the
// IDE's core on behalf of the document's design-time actor.

#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_image_widget.h>
#include <jexrt/widgets/ide_xml_widget.h>
#include <jexrt/widgets/imageviewer.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/xml_pane.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using designer_message::operator""_key;

// A picture whose left half is red and right half blue, as PNG bytes.
QByteArray twoColourPng(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageAndXmlDocuments : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
        project = dir.filePath(QStringLiteral("p.qdp"));
    }
    void TearDown() override {
        closeWindow(window);
    }
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(write(path, bytes));
        return path;
    }
    bool open(const char16_t* which, int type, const QString& path) {
        return window->openFileIde(symbol_t(string_t(which)), type, project, path, QStringLiteral("project"),
                                   QFileInfo(path).fileName(), {}, QString());
    }
    template <typename Document>
    Document* page(int index) const {
        return qobject_cast<Document*>(tabGroup(*window, 0)->widget(index));
    }

    QTemporaryDir dir;
    QString project;
    MainWindow* window = nullptr;
};

TEST_F(ImageAndXmlDocuments, AnImageShowsReadOnlyAndItsFileIsNeverWritten) {
    const QByteArray png = twoColourPng(QSize(40, 20));
    const QString path = file("pic.png", png);
    ASSERT_TRUE(open(u"i1", MainWindow::IdeImage, path));
    auto* image = page<IdeImageWidget>(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(window->tabText(image), QStringLiteral("project:pic.png"));
    EXPECT_EQ(tabGroup(*window, 0)->tabToolTip(0), path);
    EXPECT_EQ(image->getId(), symbol_t(string_t(u"i1")));
    EXPECT_EQ(image->getFileFilterString(), QStringLiteral("Imege File (*.jpg *.png *.gif *.bmp)"));
    EXPECT_EQ(image->lastModified(), QFileInfo(path).lastModified()) << "an unchanged file raises no question";

    // The viewer holds the picture: printed onto a page of its shape it is the picture.
    QImage printed(QSize(40, 20), QImage::Format_RGB32);
    printed.fill(Qt::white);
    ASSERT_NE(image->imageViewer(), nullptr);
    EXPECT_TRUE(image->imageViewer()->printImage(&printed));
    EXPECT_EQ(printed.pixel(5, 10), QColor(Qt::red).rgb());
    EXPECT_EQ(printed.pixel(35, 10), QColor(Qt::blue).rgb());
    EXPECT_TRUE(image->print(nullptr)) << "printing is always offered";

    const QPair<QByteArray, QString> data = image->getEditingData();
    EXPECT_EQ(data.first, png);
    EXPECT_TRUE(data.second.isEmpty());
    image->setEditingData(QByteArray("other"));
    image->setReadOnly(false);
    QString elsewhere = dir.filePath(QStringLiteral("copy.png"));
    EXPECT_TRUE(image->save(true));
    EXPECT_TRUE(image->save(false));
    EXPECT_TRUE(image->saveAs(elsewhere));
    EXPECT_TRUE(image->backup());
    EXPECT_TRUE(image->onCloseConfirming());
    EXPECT_EQ(read(path), png) << "saved byte for byte as it was: nothing written";
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_FALSE(QFileInfo::exists(image->backupFilePath()));
    EXPECT_EQ(image->filePath(), path);

    QHash<QString, QVariant> info;
    ASSERT_TRUE(window->getFileInfo(symbol_t(string_t(u"i1")), info));
    EXPECT_FALSE(info.contains(QStringLiteral("contextId"))) << "an image has no design-time actor";
    EXPECT_TRUE(open(u"i1", MainWindow::IdeImage, path));
    EXPECT_EQ(window->tabCount(), 1) << "an open image is only brought forward";
}

// An image that was not read opens no document: its tab would show nothing of the file.
TEST_F(ImageAndXmlDocuments, AnUnreadableImageSaysSoAndOpensNothing) {
    const QString path = file("broken.png", "not a picture");
    QStringList asked;
    asked = answering(QMessageBox::Ok, [&] { EXPECT_FALSE(open(u"i2", MainWindow::IdeImage, path)); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("Cannot load "))) << asked.front().toStdString();
    EXPECT_EQ(window->tabCount(), 0);
}

TEST_F(ImageAndXmlDocuments, AnImageWhoseFileWentAwayGivesNoBytes) {
    const QString path = file("gone.png", "");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_TRUE(open(u"i3", MainWindow::IdeImage, path));
    auto* image = page<IdeImageWidget>(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getEditingData().first, read(path));
    QFile::remove(path);
    EXPECT_EQ(image->getEditingData(), (QPair<QByteArray, QString>())) << "a file that cannot be read: nothing";
}

TEST_F(ImageAndXmlDocuments, AnXmlResourceIsWrittenBackByteForByteAndEachSaveIsToldOnce) {
    // Text documents are written with a byte-order mark: one that has it comes back unchanged.
    const QByteArray original =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<res>\r\n  <item a=\"1\">\xC3\xA4</item>\r\n</res>\r\n";
    const QString path = file("res.xml", original);
    ASSERT_TRUE(open(u"x1", MainWindow::IdeResource, path));
    auto* xml = page<IdeXmlWidget>(0);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(window->tabText(xml), QStringLiteral("project:res.xml"));
    ASSERT_NE(xml->xmlPane(), nullptr);
    EXPECT_EQ(xml->xmlPane()->xmlManager().getDocument().documentElement().firstChildElement().text(),
              QString::fromUtf8("\xC3\xA4"));
    ASSERT_FALSE(xml->actorAddress().isNull());
    messages.clear();

    ASSERT_TRUE(xml->save(true));
    EXPECT_EQ(read(path), original);
    std::vector<DesignerMessage> rebuilds = sent(u"rebuild");
    ASSERT_EQ(rebuilds.size(), 1u);
    EXPECT_EQ(std::any_cast<symbol_t>(rebuilds[0].at(u"id"_key)), symbol_t(string_t(u"x1")));
    EXPECT_EQ(text(rebuilds[0], u"contextId"_key), string_t(xml->actorAddress().toString()));

    // An edit is written as typed, in the file's encoding, and parsed.
    const QString edited = QString::fromUtf8("<res>\r\n  <item a=\"2\">\xC3\xB6</item>\r\n</res>\r\n");
    xml->xmlPane()->editorView()->setPlainText(edited);
    ASSERT_TRUE(xml->save(false));
    EXPECT_EQ(read(path), "\xEF\xBB\xBF" + edited.toUtf8());
    EXPECT_EQ(xml->xmlPane()->xmlManager().getDocument().documentElement().firstChildElement().attribute(
                  QStringLiteral("a")),
              QStringLiteral("2"));
    EXPECT_EQ(sent(u"rebuild").size(), 2u);
}

} // namespace
} // namespace jex::test
