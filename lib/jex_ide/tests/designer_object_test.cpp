// The Designer as the IDE's scripts meet it in a window actor whose tab is in a main window:
// its declaration, the IDE mode it switches the window into, the documents it opens, creates
// and describes through the window, the window's layout, the settings it changes and the
// debugger members without a debug pane. Console actors do not have the class.

#include "actor_support.h"
#include "ui_script_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/main_window.h>

#include <support/fifo.h>
#include <support/log_capture.h>
#include <support/memory_limit.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>
#include <jex/types/virtual_path.h>

#include <QAbstractButton>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace jex::test {
namespace {

const char kDesigner[] = "JEX::IDE::Designer d {}\n";

class Designer : public UiScript {
protected:
    Designer() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(run(kDesigner), std::vector<std::string>{});
    }

    // A file below the temporary folder, with its folders.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    static std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

    QTemporaryDir dir;
};

TEST_F(Designer, IsAHiddenFormOfTheIdeWithEveryMemberDeclared) {
    const Class& cls = context().classManager().get(qname_t::fromString(string_t(u"JEX::IDE::Designer")));
    const ClassSpec& spec = cls.spec();
    EXPECT_EQ(str(spec.super().str()), "JEX::Common::UI::Form");
    EXPECT_TRUE(spec.apiInfo().isHidden());
    EXPECT_EQ(spec.methods(false).size(), 75u);
    std::set<std::string> names;
    for (const MethodSpec& method : spec.methods(false))
        names.insert(str(method.name().str()));
    EXPECT_EQ(names.size(), 75u) << "no member is declared twice";
    EXPECT_TRUE(names.count("insertChildrenTo"));
    EXPECT_TRUE(names.count("buildDeferredFiles"));
    EXPECT_TRUE(names.count("compileFile"));
    EXPECT_TRUE(names.count("beginDebugConnect"));
    EXPECT_TRUE(names.count("debugStop"));
    EXPECT_TRUE(names.count("saveFailure"));
    EXPECT_EQ(run("out.report(JEX::IDE::Designer.isValidSymbol(\"label1\"), JEX::IDE::Designer.isValidSymbol(\"1a\"), "
                  "JEX::IDE::Designer.isValidSymbol(\"a b\"), JEX::IDE::Designer.DESIGNERSTATE_PASTE);\n"),
              std::vector<std::string>{"true false false 2"});
}

TEST_F(Designer, SwitchesItsMainWindowIntoIdeModeAndItsOwnTabClosesLikeAnyOther) {
    MainWindow* window = mainWindow();
    EXPECT_TRUE(window->tabCloseButtonVisible(&base()));
    EXPECT_EQ(window->contextMenuPolicy(), Qt::DefaultContextMenu);
    const auto f8Keys = [window] {
        const QList<QShortcut*> keys = window->findChildren<QShortcut*>();
        return std::count_if(keys.begin(), keys.end(), [](QShortcut* key) { return key->key() == QKeySequence(Qt::Key_F8); });
    };
    EXPECT_EQ(f8Keys(), 1);
    // Another designer switches again: the window keeps one key of each, which stays unambiguous.
    EXPECT_EQ(run("JEX::IDE::Designer second {}\n"), std::vector<std::string>{});
    EXPECT_EQ(f8Keys(), 1);
    EXPECT_TRUE(any(ContextWorld::app().defaultOptions(), ContextOptions::IdeMode));
    // The IDE's scripts say things in passing in the window's status line, and take them away
    // once they no longer hold, never a document's build failure.
    EXPECT_EQ(run("d.showStatusMessage(\"Nothing to run: no project is open.\");\n"), std::vector<std::string>{});
    EXPECT_EQ(window->statusMessage(), QStringLiteral("Nothing to run: no project is open."));
    EXPECT_EQ(run("d.showStatusMessage(\"\");\n"), std::vector<std::string>{});
    EXPECT_EQ(window->statusMessage(), QString());
    window->showStatusMessage(QStringLiteral("SYS-100:2 Script_AssignToNullReference(bogus)"));
    EXPECT_EQ(run("d.showStatusMessage(\"\");\n"), std::vector<std::string>{});
    EXPECT_EQ(window->statusMessage(), QStringLiteral("SYS-100:2 Script_AssignToNullReference(bogus)"));
    // A later sync of the designer (and the first one, without a splash screen) changes nothing.
    sync();
    EXPECT_EQ(run("out.report(d.commandLineParam == \"\");\n"), std::vector<std::string>{"true"});
    // Its tab's close button closes the tab; the designer's actor, the IDE's core, runs on.
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    auto* close = qobject_cast<QAbstractButton*>(tabs->tabBar()->tabButton(tabs->indexOf(&base()), QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    close->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window->containsTab(&base()));
    EXPECT_EQ(run("d.showStatusMessage(\"still here\");\nout.report(d.commandLineParam == \"\");\n"),
              std::vector<std::string>{"true"});
    EXPECT_EQ(window->statusMessage(), QStringLiteral("still here"));
}

TEST_F(Designer, APlainTextTabHasTheNullContextIdAndItsResourceId) {
    EXPECT_EQ(run("out.report(d.activeResourceId == \"\", d.saveCurrentFile(), d.saveCurrentFileAs());\n"),
              std::vector<std::string>{"true true false"});
    const std::string project = quoted(dir.filePath(QStringLiteral("p.qdp")));
    EXPECT_EQ(run("out.report(d.newFile(\"Notes\", 524288, " + project +
                  ", \"p\", \"Notes\", \"hello\", new Array(), \"\"));\n"
                  "out.report(d.activeContextId, d.activeResourceId, d.isActiveContext(d.activeContextId));\n"
                  "out.report(d.isActiveContext(\"00000000-0000-0000-0000-000000000000\"));\n"),
              (std::vector<std::string>{"true", "\"{00000000-0000-0000-0000-000000000000}\" \"Notes\" true", "false"}));
    // Nothing is sent to a document without a design-time actor; the answer is true.
    EXPECT_EQ(run("var c = new Map(); out.report(d.setDesignConfig(\"Notes\", c, true));\n"
                  "d.setReferences(" + project + ", new Array()); d.setProjectName(" + project + ", \"q\");\n"
                  "d.updateEditorColorConfig(); d.updateEditorFontConfig(); d.updatePaneFontConfig(\"none\");\n"
                  "out.report(d.backupAllFiles(), d.tabGroupsExists(), d.printDialogAvailable());\n"),
              (std::vector<std::string>{"true", "true false true"}));
}

TEST_F(Designer, OpensOnlyTheKindsItHandsToTheWindowAndOnlyFilesThatExist) {
    const std::string text = quoted(file(QStringLiteral("docs/a.txt"), "plain"));
    const std::string project = quoted(dir.filePath(QStringLiteral("p.qdp")));
    const auto open = [&](const std::string& id, const char* type, const std::string& path) {
        return run("out.report(d.openFile(\"" + id + "\", " + type + ", " + project + ", " + path + ", \"p\", \"" + id +
                   "\", new Array(), \"\"));\n");
    };
    const int tabs = mainWindow()->tabCount();
    EXPECT_EQ(open("A", "393216", text), std::vector<std::string>{"false"}) << "archives are never opened";
    EXPECT_EQ(open("B", "74565", text), std::vector<std::string>{"false"});
    EXPECT_EQ(open("C", "524288", quoted(dir.filePath(QStringLiteral("missing.txt")))),
              std::vector<std::string>{"false"});
    EXPECT_EQ(mainWindow()->tabCount(), tabs);
    // References other than an Array of texts are refused before anything opens.
    const std::vector<std::string> refused = run("d.openFile(\"E\", 524288, " + project + ", " + text +
                                                 ", \"p\", \"E\", new Map(), \"\");\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("MethodAccess_InvalidArgs(JEX::IDE::Designer, openFile)"), std::string::npos)
        << refused.front();
    EXPECT_EQ(mainWindow()->tabCount(), tabs);
    EXPECT_EQ(open("D", "524288", text), std::vector<std::string>{"true"});
    EXPECT_EQ(mainWindow()->tabCount(), tabs + 1);

    EXPECT_EQ(run("var i = d.getFileInfo(\"D\");\n"
                  "out.report(i[\"id\"], i[\"relativePath\"], i[\"contextId\"], i[\"url\"] == \"file://\" + "
                  "i[\"path\"]);\n"
                  "out.report(d.getFileInfo(\"nothing\") == null, d.getResourceIdFromContextId(d.activeContextId));\n"),
              (std::vector<std::string>{"\"D\" \"docs/a.txt\" null true", "true \"\""}));
    EXPECT_EQ(run("out.report(d.saveFileAs(\"nothing\"), d.closeFile(\"nothing\"), d.closeFile(\"D\"));\n"),
              std::vector<std::string>{"\"\" false true"});
}

// A file that is not read (a FIFO, whose open would wait, a folder, bytes that are no image)
// opens no document and the answer is false: off screen the report is in the log, and no
// later look at the file's time takes it for changed outside.
TEST_F(Designer, AFileThatIsNotReadOpensNothingAndAnswersFalse) {
    const QString fifoPath = dir.filePath(QStringLiteral("fifo.jex"));
    const Fifo fifo(fifoPath);
    ASSERT_TRUE(fifo.made);
    const QString folder = dir.filePath(QStringLiteral("folder.jex"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString noImage = file(QStringLiteral("no.png"), "no image");
    const std::string project = quoted(dir.filePath(QStringLiteral("p.qdp")));
    const struct {
        const char* type;
        QString path;
        const char* logged;
    } cases[] = {
        {"65536", fifoPath, "Not a regular file"},     {"196608", fifoPath, "Not a regular file"},
        {"262144", fifoPath, "Not a regular file"},    {"458752", fifoPath, "Not a regular file"},
        {"524288", fifoPath, "Not a regular file"},    {"589824", fifoPath, "Not a regular file"},
        {"524288", folder, "Not a regular file"},       {"327680", folder, "Cannot load"},
        {"327680", noImage, "Cannot load"},
    };
    const int tabs = mainWindow()->tabCount();
    for (const auto& c : cases) {
        const LogRecorder log;
        EXPECT_EQ(run("out.report(d.openFile(\"X\", " + std::string(c.type) + ", " + project + ", " + quoted(c.path) +
                      ", \"p\", \"X\", new Array(), \"\"));\n"),
                  std::vector<std::string>{"false"})
            << c.type << " " << c.path.toStdString();
        EXPECT_EQ(mainWindow()->tabCount(), tabs) << c.type << " " << c.path.toStdString();
        EXPECT_TRUE(log.mentions(QString::fromLatin1(c.logged))) << c.type << " " << c.path.toStdString();
        EXPECT_FALSE(log.mentions(QStringLiteral("modified externally"))) << c.type;
    }
}

TEST_F(Designer, OpensFilesOutsideTheProjectFromDiskBytesAndArchives) {
    const std::string text = quoted(file(QStringLiteral("b.txt"), "not an archive"));
    const int tabs = mainWindow()->tabCount();
    EXPECT_EQ(run("out.report(d.openCommonFile(" + text + ", 1), d.openCommonFile(\"txt\", \"hello\", \"t\", 1));\n"
                  "out.report(d.openCommonFile(" + text + ", \"/a.txt\", 1), d.openCommonFile(" +
                  quoted(dir.filePath(QStringLiteral("none.vesk"))) + ", \"/a.txt\", 1));\n"),
              (std::vector<std::string>{"true true", "false false"}));
    EXPECT_EQ(mainWindow()->tabCount(), tabs + 2);

    const std::shared_ptr<archive::Archive> bundle = archive::Archive::create(string_t());
    bundle->addEntry(archive::Entry::create(VirtualPath(string_t(u"/docs/readme.txt")), binary_t(QByteArray("inside"))));
    const std::string packed = quoted(file(QStringLiteral("p.vesk"), *bundle->saveToBinary()));
    EXPECT_EQ(run("out.report(d.openCommonFile(" + packed + ", \"/docs/readme.txt\", 1), d.openCommonFile(" + packed +
                  ", \"/docs/other.txt\", 1));\n"),
              std::vector<std::string>{"true false"});
    EXPECT_EQ(mainWindow()->tabCount(), tabs + 3);
    EXPECT_EQ(mainWindow()->currentPath(), dir.filePath(QStringLiteral("p.vesk/docs/readme.txt")));

    // Neither a FIFO (whose open would wait) nor a device (read whole, it would fill the memory,
    // bounded here) is taken for an archive.
    const Fifo fifo(dir.filePath(QStringLiteral("fifo.vesk")));
    ASSERT_TRUE(fifo.made);
    const MemoryLimit memory(rlim_t(1) << 30);
    EXPECT_EQ(run("out.report(d.openCommonFile(" + quoted(dir.filePath(QStringLiteral("fifo.vesk"))) +
                  ", \"/a.txt\", 1), d.openCommonFile(\"/dev/zero\", \"/a.txt\", 1));\n"),
              std::vector<std::string>{"false false"});
    EXPECT_EQ(mainWindow()->tabCount(), tabs + 3);
}

TEST_F(Designer, TheInternalProxyTakesOnlyPortsThatNameAServer) {
    run("d.setInternalProxyPort(8080);\n");
    EXPECT_EQ(str(ResourceLoader::internalProxy()), "http://127.0.0.1:8080/");
    for (const char* port : {"0", "65536", "-1"}) {
        LogRecorder log;
        run(std::string("d.setInternalProxyPort(") + port + ");\n");
        EXPECT_EQ(str(ResourceLoader::internalProxy()), "http://127.0.0.1:8080/") << port;
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("internal proxy port %1").arg(port)).size(),
                  1u)
            << port;
    }
    run("d.setInternalProxyPort(65535);\n");
    EXPECT_EQ(str(ResourceLoader::internalProxy()), "http://127.0.0.1:65535/");
}

TEST_F(Designer, MaximizingTheEditorHidesEveryDockButThePropertyAndClassViews) {
    MainWindow* window = mainWindow();
    std::vector<QDockWidget*> docks;
    for (const char* name : {"classViewFrame2", "propertyViewFrame", "errorViewFrame", "ClassViewFrame"}) {
        auto* dock = new QDockWidget(QString::fromLatin1(name), window);
        dock->setObjectName(QString::fromLatin1(name));
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        docks.push_back(dock);
    }
    window->show();
    const QByteArray laidOut = window->saveState(0);
    const std::vector<std::string> none;
    EXPECT_EQ(run("Map saved {}\nsaved[\"state\"] = d.saveWindowState(); d.maximizeEditor();\n"), none);
    EXPECT_FALSE(docks[0]->isHidden());
    EXPECT_FALSE(docks[1]->isHidden());
    EXPECT_TRUE(docks[2]->isHidden());
    EXPECT_TRUE(docks[3]->isHidden()) << "the names are compared with their letter case";

    EXPECT_EQ(run("d.restoreWindowState(\"garbage\");\n"), none);
    EXPECT_TRUE(docks[2]->isHidden()) << "bytes the window does not take change nothing";
    EXPECT_EQ(run("d.restoreWindowState(saved[\"state\"]);\n"), none);
    EXPECT_FALSE(docks[2]->isHidden());
    EXPECT_EQ(window->saveState(0), laidOut);
}

TEST_F(Designer, WithoutADebugPaneTheDebuggerMembersAnswerNeutrally) {
    EXPECT_EQ(run("d.addBreakPoint(\"Main\", 3); d.removeBreakPoint(\"Main\", 3); d.clearBreakPoints(\"Main\");\n"
                  "out.report(d.debugConnect(\"ws://127.0.0.1:1\"), d.beginDebugConnect(\"ws://127.0.0.1:1\"),\n"
                  "           d.getValueFromDebugger(\"i\"));\n"
                  "d.debugStop(); d.debugDisconnect(); d.setMaxStackDepth(300);\n"),
              std::vector<std::string>{"false false \"\""});
    EXPECT_EQ(ContextWorld::app().maxStackDepth(), 300u);
}

// Members that name a design-time actor do nothing, with no error, for texts that name none.
TEST_F(Designer, ContextIdsThatNameNoActorDoNothing) {
    EXPECT_EQ(run("d.setDesignerState(\"no uuid\", 1); d.setDesignerState(\"{6f1c9a3e-0000-4000-8000-000000000001}\", 1);\n"
                  "d.requestDesignWidget(\"{6f1c9a3e-0000-4000-8000-000000000001}\", \"getObjectAvailability\", new Map());\n"
                  "out.report(d.activateContext(\"no uuid\"), d.getResourceIdFromContextId(\"no uuid\"));\n"),
              std::vector<std::string>{"\"\" \"\""});
}

// Only enabled and valid references reach the project's script documents, in their order.
TEST_F(Designer, ReferencesReachTheProjectsScriptsWhenEnabledAndValid) {
    const std::string project = quoted(dir.filePath(QStringLiteral("p.qdp")));
    EXPECT_EQ(run("out.report(d.newFile(\"S\", 262144, " + project + ", \"p\", \"S\", \"var a = 1;\", new Array(), \"\"));\n"),
              std::vector<std::string>{"true"});
    auto* script = qobject_cast<IdeScriptWidget*>(mainWindow()->findChild<IdeScriptWidget*>());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(run("Record r1 { String url { value = \"lib/a.vesk\"; } Number enable { value = 1; }\n"
                  "  Number valid { value = 1; } }\n"
                  "Record r2 { String url { value = \"lib/b.vesk\"; } Number enable { value = 0; }\n"
                  "  Number valid { value = 1; } }\n"
                  "Record r3 { String url { value = \"lib/c.vesk\"; } Number enable { value = 1; }\n"
                  "  Number valid { value = 0; } }\n"
                  "Record r4 { String url { value = \"lib/d.vesk\"; } }\n"
                  "Record r5 { String url { value = \"lib/e.vesk\"; } Number enable { value = 1; }\n"
                  "  Number valid { value = 1; } }\n"
                  "var refs = new Array(); refs.push(r1); refs.push(r2); refs.push(r3); refs.push(r4); refs.push(r5);\n"
                  "Map keep {}\nkeep[\"refs\"] = refs; d.setReferences(\"elsewhere\", refs);\n"),
              std::vector<std::string>{});
    EXPECT_TRUE(script->references().isEmpty()) << "another project's documents keep theirs";
    EXPECT_EQ(run("d.setReferences(" + project + ", keep[\"refs\"]);\n"), std::vector<std::string>{});
    EXPECT_EQ(script->references(), (QStringList{QStringLiteral("lib/a.vesk"), QStringLiteral("lib/e.vesk")}));
    const ActorAddress design = script->actorAddress();
    ContextWorld::app().actorManager().unicast(ActorAddress(), design, Parcel(Actor::PH_Actor_Stop));
    ASSERT_TRUE(pumpUntil([&] { return !ContextWorld::app().actorManager().findSameThreadActor(design); }));
}

class DesignerInConsoleActor : public CoreScript {};

TEST_F(DesignerInConsoleActor, IsNoClass) {
    const std::vector<std::string> lines = run("import \"plugin://jex_ide\";\nvar d = new JEX::IDE::Designer();\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("ClassNotFound"), std::string::npos) << lines.front();
}

} // namespace
} // namespace jex::test
