// A project's text document in a main-window tab: its pane's cursor read-out, encoding choice
// and split views; reading with the detected encoding and writing with the document's; the
// "*" of unsaved changes; the backup; the questions before closing; text that does not decode.

#include "context_support.h"
#include "support/fifo.h"
#include "support/log_capture.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_common_edit_widget.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(EditPanePosition, ReadsLineColumnAndTheCodeUnitsAtTheCursor) {
    struct Case {
        int line;
        int index;
        QString character;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("A"), "    1:   1 [0041]"},
        {11, 2, QStringLiteral("A"), "   12:   3 [0041]"},
        {0, 5, QString(), "    1:   6 [----]"},
        {99999, 9998, QString::fromUtf8("\xF0\x9F\x98\x80"), "100000:9999 [d83d de00]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditPane::positionText(c.line, c.index, c.character), QString::fromLatin1(c.shown)) << c.shown;

    EditPane pane(nullptr, nullptr);
    auto* label = pane.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("    1:   1 [0000]"));
    pane.show();
    pane.editorView()->setPlainText(QStringLiteral("ab\ncd"));
    pane.editorView()->setPosition(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("    2:   2 [0064]"));
    pane.editorView()->setPosition(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("    1:   3 [----]")) << "the end of a line";
}

QAction* toolAction(EditPane& pane, const QString& text) {
    for (QAction* action : pane.findChild<QToolBar*>()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST(EditPaneViews, TheEncodingChoiceOnlyAsksAndTheViewsSplitEitherWay) {
    EditPane pane(nullptr, nullptr);
    pane.resize(400, 300);
    pane.show();
    QSignalSpy chosen(&pane, &EditPane::textEncodingChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&pane, "performSetTextEncodingUtf8"));
    EXPECT_EQ(chosen.count(), 0) << "already the document's";
    ASSERT_TRUE(QMetaObject::invokeMethod(&pane, "performSetTextEncodingSjis"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("Shift-JIS"));
    EXPECT_EQ(pane.textEncoding(), QStringLiteral("UTF-8")) << "the owner decides";

    auto* splitter = pane.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    QAction* horizontal = toolAction(pane, QStringLiteral("Split Horizontal"));
    QAction* vertical = toolAction(pane, QStringLiteral("Split Vertical"));
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_FALSE(splitter->widget(1)->isVisible());
    horizontal->trigger();
    EXPECT_TRUE(splitter->widget(1)->isVisible());
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    vertical->trigger();
    EXPECT_FALSE(horizontal->isChecked());
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_LE(std::abs(splitter->sizes()[0] - splitter->sizes()[1]), 1);
    vertical->trigger();
    EXPECT_FALSE(splitter->widget(1)->isVisible()) << "unchecked: one view";
    EXPECT_FALSE(toolAction(pane, QStringLiteral("to comment"))->isEnabled());
}

class EditDocument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mWindow.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
        mPath = mDir.filePath(QStringLiteral("main.jex"));
    }
    IdeEditWidget* document() {
        auto* made = new IdeEditWidget(ContextWorld::app(), nullptr);
        made->initialize();
        mWindow->addTab(made, QString(), QIcon(), -1);
        return made;
    }
    QStringList open(IdeEditWidget* made, QMessageBox::StandardButton answer = QMessageBox::No) {
        return answering(answer, [&] {
            made->open(symbol_t(string_t(u"doc")), mDir.filePath(QStringLiteral("project.qdp")), mPath,
                       QStringLiteral("project"), QStringLiteral("main.jex"));
        });
    }

    QTemporaryDir mDir;
    std::unique_ptr<MainWindow> mWindow;
    QString mPath;
};

TEST_F(EditDocument, SavesUtf8WithAMarkAndShiftJisWithoutAndMarksUnsavedChangesOnce) {
    struct Case {
        const char* encoding;
        QByteArray mark;
    };
    const QString text = QString::fromUtf8("// \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82"
                                           "\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82\n");
    const Case cases[] = {{"UTF-8", QByteArray("\xEF\xBB\xBF")}, {"Shift-JIS", QByteArray()}};
    for (const Case& c : cases) {
        const QByteArray bytes = QTextCodec::codecForName(c.encoding)->fromUnicode(text);
        ASSERT_TRUE(write(mPath, bytes));
        IdeEditWidget* made = document();
        EXPECT_TRUE(open(made).isEmpty());
        EXPECT_EQ(made->editPane()->textEncoding(), QString::fromLatin1(c.encoding));
        EXPECT_EQ(made->editPane()->editorView()->plainText(), text);
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex"));

        made->editPane()->editorView()->insert(QStringLiteral("x"));
        made->editPane()->editorView()->insert(QStringLiteral("y"));
        QCoreApplication::processEvents();
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex*")) << "one mark";
        ASSERT_TRUE(made->save(false));
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex"));
        const QByteArray saved = read(mPath);
        EXPECT_EQ(saved, c.mark + QTextCodec::codecForName(c.encoding)->fromUnicode(QStringLiteral("xy") + text))
            << c.encoding;
        EXPECT_EQ(read(made->backupFilePath()), saved) << "the backup is rewritten";
        EXPECT_TRUE(answering(QMessageBox::Cancel, [made] { EXPECT_TRUE(made->onCloseConfirming()); }).isEmpty())
            << "saved: nothing to ask";
        delete made;
        EXPECT_FALSE(QFileInfo::exists(mDir.filePath(QStringLiteral("main_jex.bak"))));
    }
}

// A new document is marked unsaved until it is saved, and the question names it; a cancelled
// save dialog saves nothing, so the tab must stay with its edits.
TEST_F(EditDocument, ANewDocumentWhoseSaveDialogIsCancelledStaysOpen) {
    IdeEditWidget* made = document();
    made->newFile(symbol_t(string_t(u"new")), mDir.filePath(QStringLiteral("project.qdp")), QStringLiteral("project"),
                  QStringLiteral("untitled"), QStringLiteral("var a;\n"));
    QCoreApplication::processEvents();
    EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:NewFile*"));
    bool closes = true;
    const QStringList asked = answering(QMessageBox::Yes, [&] { closes = made->onCloseConfirming(); });
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Would you like to save this file?\n\nproject:untitled (new, not saved yet)"),
                                  QStringLiteral("<file dialog>")}));
    EXPECT_FALSE(closes);
    EXPECT_EQ(made->editPane()->editorView()->plainText(), QStringLiteral("var a;\n"));
    EXPECT_TRUE(made->filePath().isEmpty());
    EXPECT_TRUE(answering(QMessageBox::No, [&] { closes = made->onCloseConfirming(); }).size() == 1);
    EXPECT_TRUE(closes) << "No lets it go";
}

// Bytes that do not decode are reported, and the document is not written back with their
// replacement characters. Off screen the report is a log line: a box would wait for ever.
TEST_F(EditDocument, TextThatDoesNotDecodeOpensReadOnly) {
    const QByteArray broken("var s = \"\xE6\x97\";\nvar t = \"\xFF\xFE\xFD\";\n");
    ASSERT_TRUE(write(mPath, broken));
    IdeEditWidget* made = document();
    LogRecorder log;
    EXPECT_TRUE(made->open(symbol_t(string_t(u"doc")), mDir.filePath(QStringLiteral("project.qdp")), mPath,
                           QStringLiteral("project"), QStringLiteral("main.jex")));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("it is opened read-only")).size(), 1u)
        << "off screen the report is in the log";
    EXPECT_TRUE(made->editPane()->editorView()->isReadOnly());
    EXPECT_FALSE(made->save(true));
    EXPECT_EQ(read(mPath), broken) << "the file as it was";
}

// Only a regular file is read: a FIFO would block the open, a device would never end. Off
// screen the report goes to the runtime's log (the console and the log file show it), where a
// box would wait for ever.
TEST_F(EditDocument, APathThatIsNoRegularFileIsReportedAndNotRead) {
    const Fifo fifo(mDir.filePath(QStringLiteral("fifo.jex")));
    ASSERT_TRUE(fifo.made);
    for (const QString& path : {mDir.filePath(QStringLiteral("fifo.jex")), QStringLiteral("/dev/zero")}) {
        mPath = path;
        IdeEditWidget* made = document();
        const LogRecorder log;
        EXPECT_FALSE(made->open(symbol_t(string_t(u"doc")), mDir.filePath(QStringLiteral("project.qdp")), mPath,
                                QStringLiteral("project"), QStringLiteral("main.jex")))
            << path.toStdString();
        EXPECT_EQ(
            log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("Cannot read file %1:\nNot a regular file.").arg(path))
                .size(),
            1u);
        EXPECT_TRUE(made->editPane()->editorView()->plainText().isEmpty());
        delete made;
    }
}

TEST_F(EditDocument, RecoveryReplacesTheFileByItsBackup) {
    ASSERT_TRUE(write(mPath, "old\n"));
    ASSERT_TRUE(write(mDir.filePath(QStringLiteral("main_jex.bak")), "recovered\n"));
    IdeEditWidget* made = document();
    EXPECT_EQ(open(made, QMessageBox::Yes).size(), 1);
    EXPECT_EQ(read(mPath), QByteArray("recovered\n"));
    EXPECT_EQ(made->editPane()->editorView()->plainText(), QStringLiteral("recovered\n")) << "read after recovery";
}

// A file outside the projects: a picture for an image suffix, text otherwise; its unsaved
// text keeps the tab when the save dialog is cancelled.
TEST(CommonDocument, ShowsPicturesOrTextAndKeepsItsTabWhenTheSaveIsCancelled) {
    IdeCommonEditWidget picture(ContextWorld::app(), QStringLiteral("PNG"), nullptr);
    picture.initialize();
    EXPECT_NE(picture.imageViewer(), nullptr);
    EXPECT_EQ(picture.editPane(), nullptr);
    EXPECT_TRUE(picture.save(true)) << "a picture is never written";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    auto* text = new IdeCommonEditWidget(ContextWorld::app(), QStringLiteral("txt"), nullptr);
    text->initialize();
    window->addTab(text, QStringLiteral("notes.txt"), QIcon(), -1);
    ASSERT_NE(text->editPane(), nullptr);
    text->setData(QByteArray("first line\nsecond line\n"));
    EXPECT_EQ(text->editPane()->textEncoding(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(text->onCloseConfirming()) << "unmodified";

    text->editPane()->editorView()->insert(QStringLiteral("typed "));
    bool closes = true;
    EXPECT_EQ(answering(QMessageBox::Yes, [&] { closes = text->onCloseConfirming(); }),
              (QStringList{QStringLiteral("Would you like to save this file?\n\n"), QStringLiteral("<file dialog>")}));
    EXPECT_FALSE(closes) << "nothing was saved";
    EXPECT_TRUE(text->editPane()->editorView()->plainText().startsWith(QStringLiteral("typed ")));

    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QString chosen = path;
    text->setFilePath(QStringLiteral("/elsewhere/old.txt"));
    ASSERT_TRUE(text->saveAs(chosen));
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF") + "typed first line\nsecond line\n");
    EXPECT_TRUE(text->onCloseConfirming()) << "saved";
}

} // namespace
} // namespace jex::test
