// A project's script document: it builds its text in a design-time actor only when the text
// changed, under "norvane://ide/newfile" while unsaved, puts compile errors on their lines,
// stops a run that outlasts the design-time limit, imports only the project's own or this
// computer's references without asking, and tells the IDE core of breakpoints, scopes and the
// tools through designer messages.

#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "script_pane_support.h"
#include "widgets_app_support.h"

#include "../src/widgets/ide/design_run_notice.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include <support/log_capture.h>
#include <support/refusing_port.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QStatusBar>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
// A short design-time limit, so that a script that never ends is stopped at once.
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld("ide.design.timeout = 300\n"));

using designer_message::operator""_key;

class IdeScriptWidgetTest : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        document = std::make_unique<IdeScriptWidget>(ContextWorld::app(), nullptr);
        document->initialize();
    }
    // The design-time actors go with their documents' tabs.
    void TearDown() override {
        stopDesignActors({document->actorAddress(), other ? other->actorAddress() : ActorAddress()});
        other.reset();
        document.reset();
    }

    // As the main window does: a new document, its first (empty) design-time actor, a build.
    void start(const QString& script) {
        document->newFile(symbol_t(string_t(u"Script1")), project.filePath(QStringLiteral("p.qdp")),
                          QStringLiteral("p"), QStringLiteral("Script1.jex"), script);
        manager().makeWindowActor(ActorAddress(), document->baseWidget(), Actor::InitParams());
    }
    ActorContext& designContext() { return document->baseWidget()->rootWidget()->context(); }
    ICodeEditor* editor() { return document->scriptPane()->editorView(); }

    // A window that shows the document, for the tests that read its status line; it goes after
    // the document.
    std::unique_ptr<MainWindow> window;
    QTemporaryDir project;
    std::unique_ptr<IdeScriptWidget> document;
    std::unique_ptr<IdeScriptWidget> other;
};

TEST_F(IdeScriptWidgetTest, RebuildsOnlyWhenTheTextChangedAndTellsTheCore) {
    start(QStringLiteral("var a = 1;\n"));
    EXPECT_EQ(editor()->lexerLanguageName(), QStringLiteral("JEX")) << "the script language's lexer";
    const ActorAddress first = document->actorAddress();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(document->rebuild(false) && document->actorAddress() != first) << "the built script is the initial one";
    EXPECT_EQ(document->actorAddress(), first);
    EXPECT_TRUE(sent(u"rebuild").empty());

    EXPECT_TRUE(document->rebuild(true));
    const ActorAddress forced = document->actorAddress();
    EXPECT_NE(forced, first) << "a forced build runs in a new actor";
    ASSERT_EQ(sent(u"rebuild").size(), 1u);
    EXPECT_EQ(std::any_cast<symbol_t>(sent(u"rebuild")[0].at(u"id"_key)), symbol_t(string_t(u"Script1")));
    EXPECT_EQ(text(sent(u"rebuild")[0], u"contextId"_key), string_t(forced.toString()));

    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(document->actorAddress(), forced) << "nothing changed: nothing runs";
    editor()->setPlainText(QStringLiteral("var a = 2;\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_NE(document->actorAddress(), forced);
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 2;\n"));
    EXPECT_EQ(sent(u"rebuild").size(), 2u);

    // Saving reruns an edited script once, and an unchanged one not at all.
    document->setFilePath(project.filePath(QStringLiteral("Script1.jex")));
    editor()->setPlainText(QStringLiteral("var a = 4;\n"));
    ASSERT_TRUE(document->save(false));
    EXPECT_EQ(sent(u"rebuild").size(), 3u);
    ASSERT_TRUE(document->save(true));
    EXPECT_EQ(sent(u"rebuild").size(), 3u);
    EXPECT_EQ(read(project.filePath(QStringLiteral("Script1.jex"))).right(11), QByteArrayLiteral("var a = 4;\n"));

    document->setEditingData(QByteArrayLiteral("var a = 3;\n"));
    const ActorAddress taken = document->actorAddress();
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(document->actorAddress(), taken) << "data set from the IDE counts as built";
}

TEST_F(IdeScriptWidgetTest, AnUnsavedScriptCompilesAsNewFileAndItsErrorMovesTheCursor) {
    start(QStringLiteral("var a = 1;\n"));
    const ActorAddress before = document->actorAddress();
    editor()->setPlainText(QStringLiteral("var a = 1;\nvar b = 2;\na b abc;\n"));
    editor()->setPosition(0);
    LogRecorder log;
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_EQ(document->actorAddress(), before) << "nothing replaced";
    const auto errors = log.find(LogLevel::Error, LogType::Ide, QStringLiteral("norvane://ide/newfile"));
    ASSERT_EQ(errors.size(), 1u);
    int line = 0;
    int index = 0;
    editor()->getLineIndexFromPosition(editor()->position(), line, index);
    EXPECT_EQ(line, 2) << errors.front().toStdString();
    EXPECT_EQ(index, 4) << "the cursor on the refused token";
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 1;\n")) << "kept for the next try";
}

// The failure a build puts in the status line goes once the script builds again, also when the
// mended text is the one built before, and so do the file's listed errors. A message another
// part of the IDE put there since stays.
TEST_F(IdeScriptWidgetTest, TheStatusLineDropsTheFailureOnceTheScriptBuildsAgain) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    start(QStringLiteral("var a = 1;\n"));
    editor()->setPlainText(QStringLiteral("var a = ;\n"));
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_FALSE(window->statusMessage().isEmpty());
    QStringList cleared;
    QObject owner;
    window->addErrorRowsClearer(&owner, [&cleared](const QString& file) { cleared << file; });
    editor()->setPlainText(QStringLiteral("var a = 1;\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(window->statusMessage(), QString()) << "the text built before, mended back";
    EXPECT_EQ(cleared, QStringList{QStringLiteral("norvane://ide/newfile")}) << "the file's listed errors go";

    editor()->setPlainText(QStringLiteral("var a = ;\n"));
    EXPECT_FALSE(document->rebuild(false));
    window->showStatusMessage(QStringLiteral("Nothing to run: no project is open."));
    editor()->setPlainText(QStringLiteral("var a = 5;\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(window->statusMessage(), QStringLiteral("Nothing to run: no project is open."));
}

// Before each build the error list lets go of the file's rows, so that it lists what this build
// finds, once; the first save takes the rows of the unsaved state (the new-file URL) too. It is
// asked before the build logs its failure.
TEST_F(IdeScriptWidgetTest, EachBuildClearsTheErrorListsRowsOfTheFileBeforeItLogs) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    start(QStringLiteral("var a = 1;\n"));
    struct Clear {
        std::string file;
        std::size_t errorsLoggedBefore;
    };
    std::vector<Clear> cleared;
    LogRecorder log;
    const auto failures = [&log] { return log.find(LogLevel::Error, LogType::Ide, QString()).size(); };
    QObject owner;
    window->addErrorRowsClearer(&owner, [&](const QString& file) { cleared.push_back({file.toStdString(), failures()}); });

    editor()->setPlainText(QStringLiteral("var a = ;\n"));
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_FALSE(document->rebuild(false));
    ASSERT_EQ(cleared.size(), 2u);
    for (std::size_t i = 0; i < cleared.size(); ++i) {
        EXPECT_EQ(cleared[i].file, "norvane://ide/newfile");
        EXPECT_EQ(cleared[i].errorsLoggedBefore, i) << "before build " << i << " logged its failure";
    }
    cleared.clear();
    const QString path = project.filePath(QStringLiteral("Script1.jex"));
    document->setFilePath(path);
    ASSERT_TRUE(document->save(false));
    const std::string url = QUrl::fromLocalFile(path).toString().toStdString();
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0].file, url);
    EXPECT_EQ(cleared[1].file, "norvane://ide/newfile") << "the rows of the unsaved state";
    cleared.clear();
    editor()->setPlainText(QStringLiteral("var a = 2;\n"));
    EXPECT_TRUE(document->rebuild(false));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].file, url);

    // The text built last, asked for again (the Design tab shown, a save of nothing changed):
    // nothing runs, and what its build listed (a warning of its own) stays.
    cleared.clear();
    editor()->setPlainText(QStringLiteral("var shown = Waiting;\n"));
    EXPECT_TRUE(document->rebuild(false));
    ASSERT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("'Waiting' is not found")).size(), 1u);
    ASSERT_EQ(cleared.size(), 1u);
    const ActorAddress warned = document->actorAddress();
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_TRUE(document->save(false));
    EXPECT_EQ(cleared.size(), 1u) << "its warning stays listed";
    EXPECT_EQ(document->actorAddress(), warned);
    // A failure in between: back at that text, the failure's rows go.
    editor()->setPlainText(QStringLiteral("var shown = ;\n"));
    EXPECT_FALSE(document->rebuild(false));
    editor()->setPlainText(QStringLiteral("var shown = Waiting;\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(cleared.size(), 3u);
    EXPECT_EQ(document->actorAddress(), warned) << "the text built before is not run again";
}

// A new document's warning was listed under the new-file URL; its first save takes those rows
// away, and the build under the file's own URL lists the warning again, naming the file.
TEST_F(IdeScriptWidgetTest, TheFirstSaveListsTheWarningOfTheTextBuiltUnderTheFilesName) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    LogRecorder log;
    const auto warnings = [&log] {
        return log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("'Waiting' is not found"));
    };
    start(QStringLiteral("var a = 1;\n"));
    editor()->setPlainText(QStringLiteral("var shown = Waiting;\n"));
    ASSERT_TRUE(document->rebuild(false));
    ASSERT_EQ(warnings().size(), 1u);
    std::size_t warnedBeforeClear = 0;
    QObject owner;
    window->addErrorRowsClearer(&owner, [&](const QString& file) {
        if (file == QLatin1String("norvane://ide/newfile"))
            warnedBeforeClear = warnings().size();
    });
    const QString path = project.filePath(QStringLiteral("Script1.jex"));
    document->setFilePath(path);
    ASSERT_TRUE(document->save(false));
    ASSERT_EQ(warnings().size(), 2u) << "the build under the file's name warns again";
    EXPECT_EQ(warnedBeforeClear, 1u) << "after the unsaved state's rows went";
    EXPECT_TRUE(warnings().back().contains(QUrl::fromLocalFile(path).toString())) << warnings().back().toStdString();
}

TEST_F(IdeScriptWidgetTest, ARunErrorMovesTheCursorOrAsksTheCoreForTheInnermostPlace) {
    start(QStringLiteral("var a = 1;\n"));
    editor()->setPlainText(QStringLiteral("var a = 1;\nvar b = null;\n  b.x();\n"));
    editor()->setPosition(0);
    LogRecorder log;
    EXPECT_FALSE(document->rebuild(false));
    ASSERT_EQ(log.find(LogLevel::Error, LogType::Ide, QStringLiteral("<Designer> - norvane://ide/newfile[")).size(), 1u);
    int line = 0;
    int index = 0;
    editor()->getLineIndexFromPosition(editor()->position(), line, index);
    EXPECT_EQ(line, 2) << "one frame: the cursor goes to its place";
    EXPECT_TRUE(sent(u"goToLineOnScript").empty());
    const ActorAddress failed = document->actorAddress();
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 1;\n")) << "kept: the next build tries again";

    editor()->setPlainText(QStringLiteral("function f() {\n  var b = null;\n  b.x();\n}\nf();\n"));
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_NE(document->actorAddress(), failed) << "the failed run's actor stays until the next build";
    const std::vector<DesignerMessage> asked = sent(u"goToLineOnScript");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(text(asked[0], u"url"_key), string_t(u"norvane://ide/newfile"));
    EXPECT_EQ(std::any_cast<std::int64_t>(asked[0].at(u"line"_key)), 3) << "the innermost frame's line";
}

TEST_F(IdeScriptWidgetTest, BothViewsCompleteFromWhatTheBuiltScriptDeclared) {
    start(QStringLiteral("var a = 1;\n"));
    for (int which : {0, 1})
        EXPECT_FALSE(view(*document->scriptPane(), which)->completionSource()->namespaces().contains(
            QStringLiteral("tools")));
    editor()->setPlainText(QStringLiteral("namespace Tools {\n  function join(a, b) { }\n}\n"));
    ASSERT_TRUE(document->rebuild(false));
    for (int which : {0, 1})
        EXPECT_TRUE(view(*document->scriptPane(), which)->completionSource()->namespaces().contains(
            QStringLiteral("tools")))
            << "view " << which;
}

TEST_F(IdeScriptWidgetTest, ThePreviousGenerationsTargetBuildsInCompatibilityMode) {
    start(QStringLiteral("var a = 1;\n"));
    document->setTargetProduct(QStringLiteral("Norvane V"));
    ASSERT_TRUE(document->rebuild(true));
    const Primitive* designTime = designContext().classManager().findNamespaceConstant(
        qname_t::fromString(string_t(u"JEX::Compatible::V51::Constants::$DESIGNTIME")), ClassManager::ConstantType::Both);
    ASSERT_NE(designTime, nullptr);
    EXPECT_EQ(designTime->toInteger(), 1);
    EXPECT_TRUE(designContext().isCompatMode());
}

TEST_F(IdeScriptWidgetTest, ARunThatOutlastsTheDesignTimeLimitIsStopped) {
    EXPECT_EQ(IdeScriptWidget::designTimeout(), 300) << "from the setting";
    start(QStringLiteral("var a = 1;\n"));
    editor()->setPlainText(QStringLiteral("while (true) { }\n"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(designContext().engine().isAborted());
    editor()->setPlainText(QStringLiteral("var a = 1;\n"));
    EXPECT_TRUE(document->rebuild(false)) << "the aborted actor is replaced by the next build";
    EXPECT_FALSE(designContext().engine().isAborted());
}

// A text whose run failed or was stopped runs again only when it changed or a build is forced:
// each rerun of a script that never ends would hold the IDE up for the whole limit again.
TEST_F(IdeScriptWidgetTest, ATextWhoseRunFailedRunsAgainOnlyOnceChangedOrForced) {
    struct Case {
        const char* why;
        const char* script;
    };
    for (const Case& c : {Case{"stopped", "while (true) { }\n"}, Case{"failed", "var b = null;\nb.x();\n"}}) {
        start(QStringLiteral("var a = 1;\n"));
        document->setFilePath(project.filePath(QStringLiteral("Script1.jex")));
        editor()->setPlainText(QString::fromLatin1(c.script));
        LogRecorder log;
        EXPECT_FALSE(document->rebuild(false)) << c.why;
        const ActorAddress ran = document->actorAddress();
        const std::size_t failures = log.find(LogLevel::Error, LogType::Ide, QString()).size();
        EXPECT_FALSE(document->rebuild(false)) << c.why << ": its failure still holds";
        EXPECT_TRUE(document->save(false)) << c.why;
        EXPECT_EQ(document->actorAddress(), ran) << c.why << ": nothing ran again";
        EXPECT_EQ(log.find(LogLevel::Error, LogType::Ide, QString()).size(), failures) << c.why;
        EXPECT_FALSE(document->rebuild(true)) << c.why;
        EXPECT_NE(document->actorAddress(), ran) << c.why << ": a forced build runs it again";
        editor()->setPlainText(QStringLiteral("var a = 2;\n"));
        EXPECT_TRUE(document->rebuild(false)) << c.why;
        editor()->setPlainText(QString::fromLatin1(c.script));
        const ActorAddress built = document->actorAddress();
        EXPECT_FALSE(document->rebuild(false)) << c.why << ": after another text it runs again";
        EXPECT_NE(document->actorAddress(), built) << c.why;
        stopDesignActors({document->actorAddress()});
    }
}

TEST_F(IdeScriptWidgetTest, AStoppedRunNamesItsFile) {
    start(QStringLiteral("var a = 1;\n"));
    editor()->setPlainText(QStringLiteral("while (true) { }\n"));
    LogRecorder log;
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Ide,
                       QStringLiteral("The design-time run of Script1.jex took longer than 300 ms and was stopped."))
                  .size(),
              1u)
        << "unsaved: the document's name";
    document->setFilePath(project.filePath(QStringLiteral("loop.jex")));
    editor()->setPlainText(QStringLiteral("var x = 0;\nvar y = 2;\nwhile (true) {\n x = x + 1;\n}\n"));
    EXPECT_FALSE(document->rebuild(false));
    const auto stopped = log.find(LogLevel::Error, LogType::Ide, QStringLiteral("The design-time run of loop.jex took longer"));
    ASSERT_EQ(stopped.size(), 1u) << "saved: its file's name";
    // The error list's row names the file and the place where the run stood, which it opens.
    static const QRegularExpression place(QStringLiteral("\n<Designer> - (.+) \\[[0-9]+, [0-9]+\\]$"));
    const QRegularExpressionMatch placed = place.match(stopped.front());
    ASSERT_TRUE(placed.hasMatch()) << stopped.front().toStdString();
    EXPECT_EQ(placed.captured(1), QUrl::fromLocalFile(project.filePath(QStringLiteral("loop.jex"))).toString());
}

// The saves that start a program leave the saved scripts' builds until the shell, at the
// program's end, asks for them: an end of the debug connection builds nothing (a connection
// attempt made while the program still starts ends so), since a script that runs long there
// held the program's start up for the whole design-time limit.
TEST_F(IdeScriptWidgetTest, ASaveForARunBuildsOnlyOnceTheShellAsksAtTheProgramsEnd) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    start(QStringLiteral("var a = 1;\n"));
    document->setFilePath(project.filePath(QStringLiteral("Script1.jex")));
    ASSERT_TRUE(document->rebuild(true));
    const ActorAddress before = document->actorAddress();
    const std::size_t rebuilds = sent(u"rebuild").size();
    editor()->setPlainText(QStringLiteral("var a = 2;\n"));
    ASSERT_TRUE(window->saveAllFile(false));
    EXPECT_EQ(read(project.filePath(QStringLiteral("Script1.jex"))).right(11), QByteArrayLiteral("var a = 2;\n"));
    EXPECT_EQ(document->actorAddress(), before) << "saved, not built";
    EXPECT_EQ(sent(u"rebuild").size(), rebuilds);

    emit ContextWorld::app().debugConnection().fireEvent(symbol_t(string_t(u"debuggingEnded")), QJsonObject());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(document->actorAddress(), before) << "the connection's end is no end of the program";

    window->buildDeferredScripts();
    EXPECT_EQ(document->actorAddress(), before) << "after what is pending";
    EXPECT_TRUE(pumpUntil([this, &before] { return document->actorAddress() != before; })) << "built when asked";
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 2;\n"));
    EXPECT_EQ(sent(u"rebuild").size(), rebuilds + 1);
    const ActorAddress built = document->actorAddress();
    window->buildDeferredScripts();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(document->actorAddress(), built) << "nothing owed, nothing runs";

    // The current file saved for a run (Ctrl+F5) waits the same way.
    editor()->setPlainText(QStringLiteral("var a = 3;\n"));
    ASSERT_TRUE(window->saveFile(document->getId(), false));
    EXPECT_EQ(read(project.filePath(QStringLiteral("Script1.jex"))).right(11), QByteArrayLiteral("var a = 3;\n"));
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 2;\n"));
    window->buildDeferredScripts();
    EXPECT_TRUE(pumpUntil([this] { return document->builtScript() == QStringLiteral("var a = 3;\n"); }));

    // An ordinary save builds at once.
    editor()->setPlainText(QStringLiteral("var a = 4;\n"));
    ASSERT_TRUE(window->saveAllFile());
    EXPECT_EQ(document->builtScript(), QStringLiteral("var a = 4;\n"));
    EXPECT_EQ(sent(u"rebuild").size(), rebuilds + 3);
}

// A design-time run that holds the IDE past a moment says in the status line which file runs and
// when it is stopped (the line paints itself then, the run holding the GUI thread); a quick run
// says nothing.
TEST_F(IdeScriptWidgetTest, ARunThatHoldsTheIdeNamesItsFileInTheStatusLine) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    start(QStringLiteral("var a = 1;\n"));
    document->setFilePath(project.filePath(QStringLiteral("loop.jex")));
    QStringList shown;
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, [&shown](const QString& text) { shown << text; });
    editor()->setPlainText(QStringLiteral("while (true) { }\n"));
    EXPECT_FALSE(document->rebuild(false));
    EXPECT_TRUE(shown.contains(QStringLiteral("loop.jex runs at design time; it is stopped after 0.3 s."))) << shown.join(
        QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->statusMessage(), QStringLiteral("The design-time run of loop.jex took longer than 300 ms and was stopped."));
    shown.clear();
    editor()->setPlainText(QStringLiteral("var a = 2;\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_TRUE(shown.filter(QStringLiteral("runs at design time")).isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

// The notice shows at its run's first forced repaint after its moment and leaves the line as it
// found it, unless something else took the line meanwhile.
TEST_F(IdeScriptWidgetTest, TheRunsNoticeGivesTheStatusLineBackAsItFoundIt) {
    window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(document.get(), QString(), QIcon(), -1);
    start(QStringLiteral("var a = 1;\n"));
    Shell& shell = designContext().shell();
    window->showStatusMessage(QStringLiteral("before"));
    const QString running = QStringLiteral("loop.jex runs at design time; it is stopped after 10 s.");
    {
        const DesignRunNotice notice(shell, window.get(), running, 0);
        EXPECT_EQ(window->statusMessage(), QStringLiteral("before")) << "nothing until the run's forced repaint";
        shell.requestRepaint();
        shell.repaintIfNecessary();
        EXPECT_EQ(window->statusMessage(), running);
    }
    EXPECT_EQ(window->statusMessage(), QStringLiteral("before")) << "the run over";
    {
        const DesignRunNotice quick(shell, window.get(), running, 60000);
        shell.forceRepaint();
        EXPECT_EQ(window->statusMessage(), QStringLiteral("before")) << "a quick run";
    }
    {
        const DesignRunNotice notice(shell, window.get(), running, 0);
        shell.forceRepaint();
        window->showStatusMessage(QStringLiteral("other"));
    }
    EXPECT_EQ(window->statusMessage(), QStringLiteral("other"));
    {
        const DesignRunNotice notice(shell, nullptr, running, 0);
        shell.forceRepaint();
    }
    EXPECT_EQ(window->statusMessage(), QStringLiteral("other")) << "without a window, nothing";
}

TEST_F(IdeScriptWidgetTest, ReferencesFromElsewhereAreImportedOnlyWithTheUsersYes) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(write(project.filePath(QStringLiteral("inside.jex")), "var inside = 1;\n"));
    ASSERT_TRUE(write(elsewhere.filePath(QStringLiteral("outside.jex")), "var outside = 1;\n"));
    const QUrl inside = QUrl::fromLocalFile(project.filePath(QStringLiteral("inside.jex")));
    const QUrl outside = QUrl::fromLocalFile(elsewhere.filePath(QStringLiteral("outside.jex")));
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    start(QStringLiteral("var a = 1;\n"));
    document->setReferences({QStringLiteral("inside.jex"), outside.toString(),
                             QStringLiteral("http://127.0.0.1:%1/none.jex").arg(refusing.port())});
    auto imported = [this] {
        const std::vector<QUrl>& urls = designContext().engine().imports();
        return QList<QUrl>(urls.begin(), urls.end());
    };

    QStringList asked = answering(QMessageBox::No, [this] { EXPECT_TRUE(document->rebuild(true)); });
    ASSERT_EQ(asked.size(), 1) << "only the reference from elsewhere is asked about";
    EXPECT_TRUE(asked.front().contains(outside.toDisplayString()));
    EXPECT_TRUE(imported().contains(inside));
    EXPECT_FALSE(imported().contains(outside));

    asked = answering(QMessageBox::Yes, [this] { EXPECT_TRUE(document->rebuild(true)); });
    EXPECT_TRUE(asked.isEmpty()) << "the answer holds for the document";
    EXPECT_FALSE(imported().contains(outside));

    other = std::make_unique<IdeScriptWidget>(ContextWorld::app(), nullptr);
    other->initialize();
    other->newFile(symbol_t(string_t(u"Script2")), project.filePath(QStringLiteral("p.qdp")), QStringLiteral("p"),
                  QStringLiteral("Script2.jex"), QStringLiteral("var b = 1;\n"));
    manager().makeWindowActor(ActorAddress(), other->baseWidget(), Actor::InitParams());
    other->setReferences({outside.toString()});
    asked = answering(QMessageBox::Yes, [this] { EXPECT_TRUE(other->rebuild(true)); });
    EXPECT_EQ(asked.size(), 1);
    const std::vector<QUrl>& urls = other->baseWidget()->rootWidget()->context().engine().imports();
    EXPECT_NE(std::find(urls.begin(), urls.end(), outside), urls.end()) << "imported after a yes";
}

TEST_F(IdeScriptWidgetTest, BreakpointsScopesAndToolsReachTheCoreWithTheDesignActorsId) {
    document->setBreakPoint(1, true);
    deliver();
    EXPECT_TRUE(messages.empty()) << "no design-time actor: nothing is sent";

    start(QStringLiteral("var a = 1;\nvar b = 2;\n"));
    const string_t contextId(document->actorAddress().toString());
    editor()->setPosition(editor()->getPositionFromLineIndex(1, 0));
    QTest::keyClick(view(*document->scriptPane(), 0)->editingWidget(), Qt::Key_F9);
    QTest::keyClick(view(*document->scriptPane(), 0)->editingWidget(), Qt::Key_F9);
    QTest::keyClick(view(*document->scriptPane(), 0)->editingWidget(), Qt::Key_F9, Qt::ShiftModifier);
    deliver();
    ASSERT_EQ(messages.size(), 3u);
    const char16_t* commands[] = {u"addBreakPoint", u"removeBreakPoint", u"clearBreakPoints"};
    for (std::size_t i = 0; i < 3; ++i) {
        const DesignerMessage& message = messages[i];
        EXPECT_EQ(text(message, u"command"_key), string_t(commands[i]));
        EXPECT_EQ(text(message, u"contextId"_key), contextId);
        EXPECT_EQ(std::any_cast<symbol_t>(message.at(u"resourceId"_key)), symbol_t(string_t(u"Script1")));
        EXPECT_EQ(message.count(u"line"_key), i < 2 ? 1u : 0u);
        if (i < 2) {
            EXPECT_EQ(std::any_cast<std::int64_t>(message.at(u"line"_key)), 1);
        }
    }

    const struct {
        const char* path;
        const char* sent;
    } scopes[] = {{"//.form1.button1", "root.form1.button1"}, {"//", "//"}, {"x//.a", "x//.a"}};
    for (const auto& scope : scopes) {
        emit document->scriptPane()->currentScopeChanged(QString::fromLatin1(scope.path));
        deliver();
        EXPECT_EQ(text(messages.back(), u"command"_key), string_t(u"currentScopeChanged"));
        EXPECT_EQ(text(messages.back(), u"path"_key), string_t(QString::fromLatin1(scope.sent)));
    }

    view(*document->scriptPane(), 0)->editingWidget()->setSelection(0, 4, 0, 5);
    emit document->scriptPane()->editFont();
    deliver();
    EXPECT_EQ(text(messages.back(), u"command"_key), string_t(u"editFont"));
    EXPECT_EQ(text(messages.back(), u"text"_key), string_t(u"a"));
}

} // namespace
} // namespace jex::test
