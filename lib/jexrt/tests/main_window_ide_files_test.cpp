// The IDE's documents in the main window: each project file kind opens as its document, a
// document already open is only brought forward, documents are found by id and by path,
// closed by project, and report their file and design-time actor; the class declaration dump
// goes to the user's folder.

#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_class_widget.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/ide_xml_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/script_pane.h>
#include <jexrt/widgets/tab_area.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/widgets/root_widget.h>

#include <jex/types/exception.h>

#include <support/fifo.h>
#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QToolBar>
#include <QToolButton>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using designer_message::operator""_key;

symbol_t id(const char16_t* text) {
    return symbol_t(string_t(text));
}

class MainWindowIdeFiles : public IdeCoreTest {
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
    QTabWidget* group(int index) const { return tabGroup(*window, index); }
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(write(path, bytes));
        return path;
    }
    bool open(const char16_t* which, int type, const QString& path, const QString& projectId = QString()) {
        return window->openFileIde(id(which), type, projectId.isEmpty() ? project : projectId, path,
                                   QStringLiteral("project"), QFileInfo(path).fileName(), {}, QString());
    }

    QTemporaryDir dir;
    QString project;
    MainWindow* window = nullptr;
};

TEST_F(MainWindowIdeFiles, ANewScriptIsProjectNewFileBuiltInItsDesignActor) {
    window->newFileIde(id(u"s1"), MainWindow::IdeScript, project, QStringLiteral("project"),
                       QStringLiteral("Script1.jex"), QStringLiteral("var a = 1;\n"), {}, QString());
    ASSERT_EQ(window->tabCount(), 1);
    auto* document = qobject_cast<IdeScriptWidget*>(group(0)->widget(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(group(0)->tabText(0), QStringLiteral("project:NewFile*")) << "unsaved until saved";
    EXPECT_EQ(window->findIdeActorWidget(document->actorAddress()), document);
    const std::vector<DesignerMessage> rebuilds = sent(u"rebuild");
    ASSERT_EQ(rebuilds.size(), 1u) << "built once when made";
    EXPECT_EQ(text(rebuilds[0], u"contextId"_key), string_t(document->actorAddress().toString()));

    QHash<QString, QVariant> info;
    ASSERT_TRUE(window->getFileInfo(id(u"S1"), info)) << "ids compare without case";
    EXPECT_EQ(info.value(QStringLiteral("contextId")).toString(), document->actorAddress().toString());
    EXPECT_TRUE(info.value(QStringLiteral("contextId")).toString().startsWith(QLatin1Char('{')));
    EXPECT_EQ(info.value(QStringLiteral("path")).toString(), QString());

    window->newFileIde(id(u"s1"), MainWindow::IdeScript, project, QStringLiteral("project"),
                       QStringLiteral("Script1.jex"), QStringLiteral("other"), {}, QString());
    window->newFileIde(id(u"i1"), MainWindow::IdeImage, project, QStringLiteral("project"), QStringLiteral("a.png"),
                       QString(), {}, QString());
    window->newFileIde(id(u"a1"), MainWindow::IdeArchive, project, QStringLiteral("project"), QStringLiteral("a.vesk"),
                       QString(), {}, QString());
    EXPECT_EQ(window->tabCount(), 1) << "an open id, an image and an archive add no tab";

    window->pasteTextToEditor(QStringLiteral("x"));
    EXPECT_EQ(document->scriptPane()->editorView()->plainText(), QStringLiteral("xvar a = 1;\n"));
    window->goToLineOnScript(id(u"s1"), 1, 4, false);
    EXPECT_EQ(document->scriptPane()->editorView()->position(), 3) << "line and column from 1";
}

TEST_F(MainWindowIdeFiles, AFailedBuildSaysWhyInTheStatusLineUntilABuildSucceeds) {
    window->newFileIde(id(u"s1"), MainWindow::IdeScript, project, QStringLiteral("project"),
                       QStringLiteral("Script1.jex"), QStringLiteral("var a = null;\na.b = 1;\n"), {}, QString());
    auto* document = qobject_cast<IdeScriptWidget*>(group(0)->widget(0));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("Script_AssignToNullReference")))
        << window->statusMessage().toStdString();
    EXPECT_FALSE(window->statusMessage().contains(QLatin1Char('\n'))) << "one line";
    document->scriptPane()->editorView()->setPlainText(QStringLiteral("var a = 1;\n"));
    ASSERT_TRUE(document->rebuild(false));
    EXPECT_EQ(window->statusMessage(), QString());
}

// Before a run starts, its start file is compiled as the run compiles it: the file on disk,
// which the run reads after the saves (not an editor's text that differs from it). A failure is
// logged once for the error view at the file's URL, by an open document's build (which lists
// it and runs nothing) or else by the check; a file that compiles runs nothing at design time,
// and one that cannot be read is the run's to report.
TEST_F(MainWindowIdeFiles, AStartFileCompilesAsTheRunCompilesItAndWhatDoesNotIsListed) {
    const QString openPath = file("open.jex", "var a = 1;\n");
    ASSERT_TRUE(open(u"s1", MainWindow::IdeScript, openPath));
    auto* document = qobject_cast<IdeScriptWidget*>(group(0)->widget(0));
    ASSERT_NE(document, nullptr);
    Engine& engine = document->baseWidget()->rootWidget()->context().engine();
    const SavedLogLevels saved;
    Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
    CaptureSink sink(false, [](LogLevel level, LogType type) { return level == LogLevel::Error && type == LogType::Ide; });
    const ScopedSink scoped(&sink);
    // A run makes the document a new design-time actor.
    const ActorAddress designed = document->actorAddress();
    EXPECT_TRUE(window->scriptCompiles(openPath, engine));
    EXPECT_EQ(document->actorAddress(), designed) << "nothing runs";
    document->scriptPane()->editorView()->setPlainText(QStringLiteral("var a = 1;\nvar b = ;\n"));
    EXPECT_TRUE(window->scriptCompiles(openPath, engine)) << "the run reads the file, not the editor";
    EXPECT_TRUE(write(openPath, "var a = 1;\nvar b = ;\n"));
    EXPECT_FALSE(window->scriptCompiles(openPath, engine));
    const QString openUrl = QUrl::fromLocalFile(openPath).toString();
    EXPECT_EQ(sink.find(LogLevel::Error, LogType::Ide, openUrl).size(), 1u) << sink.texts().join('\n').toStdString();
    EXPECT_TRUE(window->statusMessage().startsWith(QStringLiteral("Compiler-"))) << window->statusMessage().toStdString();
    EXPECT_EQ(document->actorAddress(), designed) << "nothing runs";

    const QString good = file("good.jex", "var c = 2;\n");
    const QString bad = file("bad.jex", "function f( {\n");
    EXPECT_TRUE(window->scriptCompiles(good, engine));
    // Decoded as the run decodes it: by its byte-order mark.
    QByteArray wide("\xFF\xFE");
    for (const QChar c : QStringLiteral("var d = \"\u00e9\";\n"))
        wide.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    EXPECT_TRUE(window->scriptCompiles(file("wide.jex", wide), engine));
    EXPECT_FALSE(window->scriptCompiles(bad, engine));
    EXPECT_EQ(sink.find(LogLevel::Error, LogType::Ide, QUrl::fromLocalFile(bad).toString()).size(), 1u);
    EXPECT_TRUE(window->scriptCompiles(dir.filePath(QStringLiteral("missing.jex")), engine));
    EXPECT_EQ(sink.texts().size(), 2) << sink.texts().join('\n').toStdString();
}

// The start file is judged by the rules its run follows for its kind: a compatibility script
// (".jexkqc") by the previous generation's, which need no ";" after a throw; what the run does not
// compile as a script (an archive, which starts with its project's start script, a folder, the
// previous generation's application, a project, an address of the network) is left to the run.
TEST_F(MainWindowIdeFiles, AStartFileIsJudgedByTheRulesOfItsRun) {
    ASSERT_TRUE(open(u"s1", MainWindow::IdeScript, file("open.jex", "var a = 1;\n")));
    auto* document = qobject_cast<IdeScriptWidget*>(group(0)->widget(0));
    ASSERT_NE(document, nullptr);
    Engine& engine = document->baseWidget()->rootWidget()->context().engine();
    const QByteArray unterminatedThrow("var a = 1;\nif (a == 2) throw \"x\"\nvar b = 2;\n");
    const QByteArray notAScript("PK\x03\x04 function ( {\n");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("app.jex")));
    const struct {
        QString path;
        bool compiles;
    } cases[] = {
        {file("old.jexkqc", unterminatedThrow), true},
        {file("new.jex", unterminatedThrow), false},
        {file("app.vesk", notAScript), true},
        {file("old.jex50", notAScript), true},
        {file("old.jexkqv", notAScript), true},
        {file("p.qdp", notAScript), true},
        {dir.filePath(QStringLiteral("app.jex")), true},
        {QStringLiteral("http://127.0.0.1:9/app.jex"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window->scriptCompiles(c.path, engine), c.compiles) << c.path.toStdString();
}

TEST_F(MainWindowIdeFiles, EveryButtonOfAFormsAndAScriptsToolBarsShowsAnIcon) {
    ASSERT_TRUE(open(u"f1", MainWindow::IdeForm, file("Form1.jex", "Form Form1 {\n}\n")));
    window->newFileIde(id(u"s1"), MainWindow::IdeScript, project, QStringLiteral("project"),
                       QStringLiteral("Script1.jex"), QStringLiteral("var a = 1;\n"), {}, QString());
    ASSERT_EQ(window->tabCount(), 2);
    int buttons = 0;
    for (const QToolButton* button : window->findChildren<QToolButton*>()) {
        const QAction* action = button->defaultAction();
        const QString text = action ? action->text() : button->text();
        // The tool bars' own extension arrows and the tabs' scroll buttons draw Qt's.
        if (text.isEmpty() || !qobject_cast<QToolBar*>(button->parentWidget()))
            continue;
        ++buttons;
        EXPECT_FALSE(button->icon().pixmap(QSize(16, 16)).isNull()) << text.toStdString();
    }
    EXPECT_GT(buttons, 30) << "the form's designer tool bar and the editors' tool bars";
}

TEST_F(MainWindowIdeFiles, ProjectFilesOpenAsTheirKindAndAnOpenIdIsOnlyBroughtForward) {
    EXPECT_FALSE(open(u"t1", MainWindow::IdeFile, dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(window->tabCount(), 0);
    const QString text = file("notes.txt", "hello\n");
    const QString xml = file("res.xml", "<a/>");
    ASSERT_TRUE(open(u"t1", MainWindow::IdeFile, text));
    ASSERT_TRUE(open(u"x1", MainWindow::IdeResource, xml));
    EXPECT_TRUE(open(u"z1", MainWindow::IdeArchive, text));
    EXPECT_TRUE(open(u"z2", 0x12345, text));
    ASSERT_EQ(window->tabCount(), 2) << "archives and unknown kinds open nothing";
    EXPECT_NE(qobject_cast<IdeXmlWidget*>(group(0)->widget(1)), nullptr);
    EXPECT_EQ(group(0)->currentIndex(), 1);
    ASSERT_TRUE(open(u"c1", MainWindow::IdeClass, file("Tools.jex", "namespace Tools { }\n")));
    EXPECT_NE(qobject_cast<IdeClassWidget*>(group(0)->widget(2)), nullptr) << "a class file opens as a class document";

    QFile::remove(text);
    EXPECT_TRUE(open(u"t1", MainWindow::IdeFile, text)) << "open: only brought forward, even when gone";
    EXPECT_EQ(group(0)->currentIndex(), 0);
    EXPECT_EQ(window->tabCount(), 3);

    QHash<QString, QVariant> info;
    ASSERT_TRUE(window->getFileInfo(id(u"t1"), info));
    EXPECT_FALSE(info.contains(QStringLiteral("contextId"))) << "a plain text document has no actor";
    EXPECT_EQ(info.value(QStringLiteral("url")).toString(), QUrl::fromLocalFile(text).toString());
    ASSERT_TRUE(window->getFileInfo(id(u"x1"), info));
    EXPECT_TRUE(info.contains(QStringLiteral("contextId")));
    EXPECT_FALSE(window->getFileInfo(id(u"nothing"), info));
}

TEST_F(MainWindowIdeFiles, DocumentsAreFoundByTheFileAndClosedByProject) {
    const QString a = file("a.txt", "a\n");
    const QString b = file("b.txt", "b\n");
    const QString other = file("c.txt", "c\n");
    ASSERT_TRUE(open(u"a", MainWindow::IdeFile, a));
    ASSERT_TRUE(open(u"b", MainWindow::IdeFile, b));
    ASSERT_TRUE(open(u"c", MainWindow::IdeFile, other, dir.filePath(QStringLiteral("other.qdp"))));

    // Another spelling of an existing file finds its document.
    ASSERT_TRUE(window->openCommonFileIde(dir.path() + QStringLiteral("/./b.txt"), 1));
    EXPECT_EQ(window->tabCount(), 3);
    EXPECT_EQ(group(0)->currentIndex(), 1);
    // A file that no document shows opens as a common one, titled by its name.
    const QString loose = file("loose.cfg", "x = 1\n");
    ASSERT_TRUE(window->openCommonFileIde(loose, 1));
    EXPECT_EQ(window->tabCount(), 4);
    EXPECT_EQ(group(0)->tabText(3), QStringLiteral("loose.cfg"));
    EXPECT_TRUE(answering(QMessageBox::Ok, [this] {
                    EXPECT_FALSE(window->openCommonFileIde(dir.filePath(QStringLiteral("none.cfg")), 1));
                }).front().startsWith(QStringLiteral("Cannot read file ")));
    // Neither a FIFO (whose open would wait) nor a device (which never ends) is read.
    const Fifo fifo(dir.filePath(QStringLiteral("fifo.cfg")));
    ASSERT_TRUE(fifo.made);
    for (const QString& special : {dir.filePath(QStringLiteral("fifo.cfg")), QStringLiteral("/dev/zero")}) {
        EXPECT_EQ(answering(QMessageBox::Ok, [&] { EXPECT_FALSE(window->openCommonFileIde(special, 1)); }),
                  QStringList{QStringLiteral("Cannot read file %1. Not a regular file").arg(special)});
    }
    EXPECT_EQ(window->tabCount(), 4);

    QString path = a;
    EXPECT_EQ(answering(QMessageBox::Ok, [&] { EXPECT_TRUE(window->saveFileAs(path)); }),
              QStringList{QStringLiteral("<file dialog>")})
        << "a cancelled choice of the new path is no failure";
    EXPECT_FALSE(window->saveFile(dir.filePath(QStringLiteral("none.txt"))));
    EXPECT_TRUE(window->saveFile(a));

    ASSERT_TRUE(window->closeAllFiles(project));
    ASSERT_EQ(window->tabCount(), 2) << "both of the project, no other";
    EXPECT_EQ(qobject_cast<IdeManagedWidget*>(group(0)->widget(0))->getId(), id(u"c"));
}

// A project file that cannot be read opens no document: the call says so at once (off screen
// the report is in the runtime's log, which the console and the log file show, not in a box
// nobody answers), and the id stays free for the file.
TEST_F(MainWindowIdeFiles, AFileThatIsNotReadOpensNoDocument) {
    const Fifo fifo(dir.filePath(QStringLiteral("fifo.jex")));
    ASSERT_TRUE(fifo.made);
    const LogRecorder log;
    for (const int type : {int(MainWindow::IdeFile), int(MainWindow::IdeScript), int(MainWindow::IdeResource)}) {
        EXPECT_FALSE(open(u"f", type, dir.filePath(QStringLiteral("fifo.jex")))) << type;
        EXPECT_EQ(window->tabCount(), 0) << type;
    }
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("Not a regular file")).size(), 3u);
    ASSERT_TRUE(open(u"f", MainWindow::IdeFile, file("f.txt", "f\n")));
    EXPECT_EQ(window->tabCount(), 1);
}

TEST_F(MainWindowIdeFiles, BackupsOfDocumentsWithoutAPathAreReportedAndTheDumpGoesToTheUsersFolder) {
    window->newFileIde(id(u"t1"), MainWindow::IdeFile, project, QStringLiteral("project"), QStringLiteral("n.txt"),
                       QStringLiteral("text"), {}, QString());
    LogRecorder log;
    window->backupAllFiles();
    EXPECT_EQ(log.find(LogLevel::Info, LogType::App, QStringLiteral("Backup editing files...")).size(), 1u);
    const auto failed = log.find(LogLevel::Warning, LogType::App, QStringLiteral("Backup file falied!: "));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed.front().endsWith(QStringLiteral("Backup file falied!: "))) << "an empty path";

    ASSERT_TRUE(QMetaObject::invokeMethod(window, "onMenuToolOutputSpecDump", Q_ARG(bool, false)));
    const QString folder =
        GlobalSettings::get(qname_t::fromString(string_t(u"app.path.per_user_directory")), Primitive()).toQString();
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("builtin_classes.xml"))).size() > 0);
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("builtin_classes_digest.xml"))).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/builtin_classes.xml")));
    EXPECT_EQ(log.find(LogLevel::Info, LogType::App, QStringLiteral("Dump OK")).size(), 1u);
}

// The current document's id, and the design-time actor of a script-based document by its id.
TEST_F(MainWindowIdeFiles, TheCurrentIdAndTheDesignActorOfAnIdAreFound) {
    EXPECT_TRUE(window->currentResourceId().empty());
    window->newFileIde(id(u"s1"), MainWindow::IdeScript, project, QStringLiteral("project"),
                       QStringLiteral("Script1.jex"), QStringLiteral("var a = 1;\n"), {}, QString());
    window->newFileIde(id(u"t1"), MainWindow::IdeFile, project, QStringLiteral("project"), QStringLiteral("a.txt"),
                       QStringLiteral("text"), {}, QString());
    EXPECT_EQ(window->currentResourceId(), id(u"T1"));
    auto* script = qobject_cast<IdeScriptWidget*>(group(0)->widget(0));
    ASSERT_NE(script, nullptr);
    ASSERT_FALSE(script->actorAddress().isNull());
    EXPECT_EQ(window->findActorAddrsFromId(id(u"s1")), std::vector<ActorAddress>{script->actorAddress()});
    EXPECT_TRUE(window->findActorAddrsFromId(id(u"t1")).empty()) << "a text document has no design-time actor";
    EXPECT_TRUE(window->findActorAddrsFromId(id(u"none")).empty());
    group(0)->setCurrentIndex(0);
    EXPECT_EQ(window->currentResourceId(), id(u"s1"));
}

} // namespace
} // namespace jex::test
