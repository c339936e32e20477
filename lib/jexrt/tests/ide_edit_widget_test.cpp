// A project's text document in a main-window tab: its pane's cursor read-out, encoding choice
// and split views; reading with the detected encoding and writing in the file's own form; the
// "*" of unsaved changes; the backup; the questions before closing; text that does not decode.

#include "context_support.h"
#include "support/fifo.h"
#include "support/log_capture.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_common_edit_widget.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/files/same_file.h>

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
#include <QTest>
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

// Each file is written back in its own form: its encoding, its mark or none, its line ends,
// which a line typed with Return gets too. Saved unchanged, it is the same bytes; the backup
// is the file's copy. A new document is written as UTF-8 with its mark.
TEST_F(EditDocument, SavesEachFileInItsOwnFormAndMarksUnsavedChangesOnce) {
    struct Case {
        const char* what;
        const char* encoding;
        QByteArray mark;
        const char* lineEnd;
        const char* lines[3];
        const char* typedLineEnd;
    };
    const char* const japanese = "// \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86";
    const Case cases[] = {
        {"UTF-8 without a mark", "UTF-8", QByteArray(), "\n", {japanese, "var a;", nullptr}, "\n"},
        {"UTF-8 with its mark, CRLF", "UTF-8", QByteArray("\xEF\xBB\xBF"), "\r\n", {japanese, "var a;", nullptr}, "\r\n"},
        {"Shift-JIS, CRLF", "Shift-JIS", QByteArray(), "\r\n", {japanese, "var a;", nullptr}, "\r\n"},
        {"UTF-16LE with its mark", "UTF-16LE", QByteArray("\xFF\xFE"), "\n", {japanese, "var a;", nullptr}, "\n"},
        {"UTF-16BE with its mark, CR", "UTF-16BE", QByteArray("\xFE\xFF"), "\r", {japanese, "var a;", nullptr}, "\r"},
        {"one line", "UTF-8", QByteArray(), "", {"var a;", nullptr, nullptr}, "\n"},
    };
    // The bytes of the text alone: Qt's UTF-16 codecs put a mark before them unless told not to.
    const auto encoded = [](QTextCodec* codec, const QString& text) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return codec->fromUnicode(text.constData(), text.size(), &state);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextCodec* codec = QTextCodec::codecForName(c.encoding);
        QString text;
        for (const char* line : c.lines)
            if (line)
                text += QString::fromUtf8(line) + QLatin1String(c.lineEnd);
        const QByteArray bytes = c.mark + encoded(codec, text);
        ASSERT_TRUE(write(mPath, bytes));
        IdeEditWidget* made = document();
        EXPECT_TRUE(open(made).isEmpty());
        EXPECT_EQ(made->editPane()->textEncoding(), QString::fromLatin1(c.encoding));
        EXPECT_EQ(made->editPane()->editorView()->plainText(), text);
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex"));
        ASSERT_TRUE(made->save(true));
        EXPECT_EQ(read(mPath), bytes) << "saved unchanged: the same bytes";

        ICodeEditor* editor = made->editPane()->editorView();
        editor->setPosition(0);
        editor->insert(QStringLiteral("x"));
        editor->setPosition(1);
        editor->insert(QStringLiteral("y"));
        editor->setPosition(2);
        QTest::keyClick(dynamic_cast<QCodeEditorScintilla*>(editor)->editingWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex*")) << "one mark";
        ASSERT_TRUE(made->save(false));
        EXPECT_EQ(mWindow->tabText(made), QStringLiteral("project:main.jex"));
        const QByteArray saved = read(mPath);
        EXPECT_EQ(saved, c.mark + encoded(codec, QStringLiteral("xy") + QLatin1String(c.typedLineEnd) + text));
        EXPECT_EQ(read(made->backupFilePath()), saved) << "the backup is rewritten";
        EXPECT_TRUE(answering(QMessageBox::Cancel, [made] { EXPECT_TRUE(made->onCloseConfirming()); }).isEmpty())
            << "saved: nothing to ask";
        delete made;
        EXPECT_FALSE(QFileInfo::exists(mDir.filePath(QStringLiteral("main_jex.bak"))));
    }

    // A new document: UTF-8 with its mark, as typed.
    IdeEditWidget* fresh = document();
    fresh->newFile(symbol_t(string_t(u"new")), mDir.filePath(QStringLiteral("project.qdp")), QStringLiteral("project"),
                   QStringLiteral("fresh.jex"), QStringLiteral("var b;\n"));
    const QString path = mDir.filePath(QStringLiteral("fresh.jex"));
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    chooser.start(0);
    EXPECT_TRUE(fresh->save(false));
    chooser.stop();
    EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF" "var b;\n"));
}

// A text the document's encoding cannot hold is not written with substitutes in its place:
// the save fails and says why, and the file stays as it was.
TEST_F(EditDocument, ATextItsEncodingCannotHoldIsNotSaved) {
    const QByteArray bytes = QTextCodec::codecForName("Shift-JIS")->fromUnicode(QString::fromUtf8("// \xE6\x97\xA5\n"));
    ASSERT_TRUE(write(mPath, bytes));
    IdeEditWidget* made = document();
    EXPECT_TRUE(open(made).isEmpty());
    ASSERT_EQ(made->editPane()->textEncoding(), QStringLiteral("Shift-JIS"));
    made->editPane()->editorView()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
    const LogRecorder log;
    EXPECT_FALSE(made->save(false));
    EXPECT_EQ(read(mPath), bytes);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::App,
                       QStringLiteral("its text holds characters that Shift-JIS cannot hold")).size(), 1u);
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

// Two entries on one file would write over each other's text: a document is not saved onto a
// file that the projects list for another entry, or that another document has open. Neither
// Save As nor a new document's dialog writes it: the box says whose file it is, the dialog
// stays for another name, and the document stays where it was. Its own file, or a file that
// nobody holds, it takes.
TEST_F(EditDocument, IsNeverSavedOntoAFileThatAnotherEntryOrDocumentHolds) {
    const QString project = mDir.filePath(QStringLiteral("project.qdp"));
    const QString listed = mDir.filePath(QStringLiteral("form1.jex"));
    const QString opened = mDir.filePath(QStringLiteral("other.jex"));
    ASSERT_TRUE(write(mPath, "main\n"));
    ASSERT_TRUE(write(listed, "Form mainForm {}\n"));
    ASSERT_TRUE(write(opened, "other\n"));
    auto projectView = std::make_unique<QObject>();
    int asked = 0;
    mWindow->addFileHolderLookup(projectView.get(), [listed, &asked](const QString& path) {
        ++asked;
        return files::isSameFile(path, listed) ? MainWindow::FileHolder{symbol_t(string_t(u"form")), QStringLiteral("mainForm")}
                                               : MainWindow::FileHolder();
    });
    IdeEditWidget* other = document();
    answering(QMessageBox::No, [&] {
        other->open(symbol_t(string_t(u"other")), project, opened, QStringLiteral("project"), QStringLiteral("other"));
    });
    IdeEditWidget* made = document();
    open(made);
    made->editPane()->editorView()->setPlainText(QStringLiteral("changed\n"));
    ASSERT_TRUE(made->backup());

    struct Case {
        QString path;
        const char* box;
    };
    const Case refused[] = {
        {listed, "form1.jex is already the file of mainForm: save this document under another name."},
        {opened, "other.jex is already the file of other: save this document under another name."},
    };
    for (const Case& c : refused) {
        QString target = c.path;
        const QStringList boxes = answering(QMessageBox::Ok, [&] { EXPECT_FALSE(made->saveAs(target)); });
        EXPECT_EQ(boxes, QStringList{QString::fromLatin1(c.box)});
        EXPECT_EQ(made->filePath(), mPath);
        EXPECT_TRUE(QFileInfo::exists(made->backupFilePath())) << "the document's backup stays";
    }
    EXPECT_EQ(read(listed), QByteArray("Form mainForm {}\n"));
    EXPECT_EQ(read(opened), QByteArray("other\n"));

    // A new document's dialog stays on the refused file; cancelled then, it saved nothing.
    IdeEditWidget* fresh = document();
    fresh->newFile(symbol_t(string_t(u"new")), project, QStringLiteral("project"), QStringLiteral("form2"),
                   QStringLiteral("Form form2 {}\n"));
    QStringList shown;
    const MessageBoxHook boxes([&shown](QMessageBox& box) {
        shown << box.text();
        return int(QMessageBox::Ok);
    });
    int visits = 0;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (visits++ == 0) {
            dialog->selectFile(listed);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    chooser.start(0);
    EXPECT_FALSE(fresh->save(false));
    chooser.stop();
    EXPECT_EQ(visits, 2) << "the dialog stayed after the refusal";
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "form1.jex is already the file of mainForm: save this document under another name.")});
    EXPECT_TRUE(fresh->filePath().isEmpty());
    EXPECT_EQ(read(listed), QByteArray("Form mainForm {}\n"));

    // Its own file, and a file nobody holds.
    QString own = mPath;
    EXPECT_TRUE(made->saveAs(own));
    // Written as the file was, UTF-8 without a mark, also under another name.
    EXPECT_EQ(read(mPath), QByteArray("changed\n"));
    QString free = mDir.filePath(QStringLiteral("free.jex"));
    EXPECT_TRUE(made->saveAs(free));
    EXPECT_EQ(read(free), QByteArray("changed\n"));

    // A file that is gone is not taken for a new file that does not exist yet either.
    ASSERT_TRUE(QFile::remove(free));
    EXPECT_TRUE(mWindow->fileHolder(mDir.filePath(QStringLiteral("new.jex"))).id.empty());
    // The lookup goes with the project view that gave it.
    projectView.reset();
    const int before = asked;
    EXPECT_TRUE(mWindow->fileHolder(listed).id.empty());
    EXPECT_EQ(asked, before);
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
    EXPECT_EQ(read(path), QByteArray("typed first line\nsecond line\n")) << "without a mark, as it came";
    EXPECT_TRUE(text->onCloseConfirming()) << "saved";
}

} // namespace
} // namespace jex::test
