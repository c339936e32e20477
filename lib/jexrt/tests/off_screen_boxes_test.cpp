// Off screen nobody answers a box: the IDE's questions and reports go to the log and are
// answered at once as a box closed without a choice is (Cancel, else No, else OK), and
// whoever asked goes on.

#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "shown_boxes.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <support/fifo.h>
#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class OffScreenBoxes;

struct BoxSite {
    const char* name;
    // What the log says instead of the box, and where: the IDE's own questions stay in its
    // own category, a file refused is the runtime's (the console and the log file show it).
    const char* logged;
    LogLevel level;
    LogType type;
    // Reaches the box; true when the caller went on as the closed box's answer says.
    std::function<bool(OffScreenBoxes&)> reach;
};

class OffScreenBoxes : public IdeCoreTest, public ::testing::WithParamInterface<BoxSite> {
public:
    void SetUp() override {
        IdeCoreTest::SetUp();
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
    }
    void TearDown() override { closeWindow(window); }

    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(write(path, bytes));
        return path;
    }
    // The text document of a file of the project, opened.
    IdeEditWidget* openText(const QString& path) {
        const symbol_t id(string_t(u"t"));
        if (!window->openFileIde(id, MainWindow::IdeFile, dir.filePath(QStringLiteral("p.qdp")), path,
                                 QStringLiteral("p"), QFileInfo(path).fileName(), {}, QString()))
            return nullptr;
        return qobject_cast<IdeEditWidget*>(tabGroup(*window, 0)->currentWidget());
    }
    static QString text(IdeEditWidget& document) { return document.editPane()->editorView()->plainText(); }

    QTemporaryDir dir;
    MainWindow* window = nullptr;
};

TEST_P(OffScreenBoxes, LogInsteadOfWaiting) {
    const BoxSite& site = GetParam();
    const LogRecorder log;
    const ShownBoxes shown;
    EXPECT_TRUE(site.reach(*this));
    EXPECT_EQ(shown.count, 0) << "a box was shown off screen";
    EXPECT_EQ(log.find(site.level, site.type, QString::fromUtf8(site.logged)).size(), 1u);
}

const BoxSite kSites[] = {
    // No: the document keeps its text, and the same change is not asked about again.
    {"ChangedOutside", "has been modified externally", LogLevel::Info, LogType::Ide,
     [](OffScreenBoxes& t) {
         IdeEditWidget* document = t.openText(t.file("a.txt", "one\n"));
         if (!document || !write(document->filePath(), "two\n"))
             return false;
         QFile(document->filePath()).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
         document->checkExternalModification();
         return OffScreenBoxes::text(*document) == QStringLiteral("one\n");
     }},
    // Cancel: a document with unsaved changes stays open, its file as it was.
    {"UnsavedClose", "Would you like to save this file?", LogLevel::Info, LogType::Ide,
     [](OffScreenBoxes& t) {
         IdeEditWidget* document = t.openText(t.file("b.txt", "one\n"));
         if (!document)
             return false;
         document->editPane()->editorView()->insert(QStringLiteral("x"));
         return !t.window->closeFile(symbol_t(string_t(u"t"))) && t.window->tabCount() == 1 &&
                read(document->filePath()) == "one\n";
     }},
    // No: the file is not replaced by its backup.
    {"BackupFound", "A backup file was found", LogLevel::Info, LogType::Ide,
     [](OffScreenBoxes& t) {
         t.file("c_txt.bak", "backup\n");
         IdeEditWidget* document = t.openText(t.file("c.txt", "file\n"));
         return document && OffScreenBoxes::text(*document) == QStringLiteral("file\n");
     }},
    // OK: the report is read and nothing opens.
    {"UnreadableCommonFile", "Cannot read file", LogLevel::Warning, LogType::Runtime,
     [](OffScreenBoxes& t) {
         return !t.window->openCommonFileIde(t.dir.filePath(QStringLiteral("none.cfg")), 1) && t.window->tabCount() == 0;
     }},
    // A FIFO in place of a project's file is refused, without waiting for its writer.
    {"NonRegularProjectFile", "Not a regular file", LogLevel::Warning, LogType::Runtime,
     [](OffScreenBoxes& t) {
         const Fifo fifo(t.dir.filePath(QStringLiteral("f.jex")));
         return fifo.made && t.openText(t.dir.filePath(QStringLiteral("f.jex"))) == nullptr && t.window->tabCount() == 0;
     }},
    // Nor does a FIFO in place of an image.
    {"NonRegularImage", "Not a regular file", LogLevel::Info, LogType::Runtime,
     [](OffScreenBoxes& t) {
         const Fifo fifo(t.dir.filePath(QStringLiteral("f.png")));
         return fifo.made &&
                !t.window->openFileIde(symbol_t(string_t(u"i")), MainWindow::IdeImage, t.dir.filePath(QStringLiteral("p.qdp")),
                                       t.dir.filePath(QStringLiteral("f.png")), QStringLiteral("p"), QStringLiteral("f.png"),
                                       {}, QString()) &&
                t.window->tabCount() == 0;
     }},
    // An image that cannot be loaded opens no document.
    {"UnreadableImage", "Cannot load", LogLevel::Info, LogType::Runtime,
     [](OffScreenBoxes& t) {
         const QString path = t.file("d.png", "no image");
         return !t.window->openFileIde(symbol_t(string_t(u"i")), MainWindow::IdeImage, t.dir.filePath(QStringLiteral("p.qdp")),
                                       path, QStringLiteral("p"), QStringLiteral("d.png"), {}, QString()) &&
                t.window->tabCount() == 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(Sites, OffScreenBoxes, ::testing::ValuesIn(kSites),
                         [](const ::testing::TestParamInfo<BoxSite>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
