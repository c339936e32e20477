// The main window's debugger: "Enable Local Debugger" makes the panes and connects the debug
// pane to this process's own receiver, refuses while another IDE holds the receiver or when no
// session can be made, and switching it off ends the session; connecting takes the script
// documents' breakpoints, which show where the debugger stands and ask it for values; the
// IDE's keys resume the debuggee or tell the IDE's core.

#include "actor_support.h"
#include "context_support.h"
#include "debug_receiver_support.h"
#include "debug_peer_support.h"
#include "ide_core_probe.h"
#include "modal_answers.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/debug_server.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/help_source.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/script_pane.h>


#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTabWidget>
#include <QSettings>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Counts the Shift+F10 presses a widget gets.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(int& count) : mCount(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            mCount += key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier ? 1 : 0;
        }
        return false;
    }

private:
    int& mCount;
};

class LocalDebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().addDefaultOptions(ContextOptions::DebuggingEnabled);
        window = MainWindow::make(app(), MainWindow::WindowMode::Ide);
        app().removeDefaultOptions(ContextOptions::DebuggingEnabled);
        for (QAction* a : window->mainMenu()->actions())
            if (a->text() == QLatin1String("Enable Local Debugger"))
                menuEntry = a;
        app().debugClient().setConnectTimeout(std::chrono::milliseconds(200));
    }
    void TearDown() override {
        delete window.data();
        app().setLocalDebugging(false);
    }
    static AppContext& app() { return ContextWorld::app(); }
    static bool until(const std::function<bool()>& condition) { return pumpUntil(condition); }
    QAction* action(const char* text) const {
        for (QAction* a : window->debugPane()->findChildren<QAction*>())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }

    QPointer<MainWindow> window;
    QPointer<QAction> menuEntry;
};

TEST_F(LocalDebuggerTest, TheLocalDebuggerLogsInToItsOwnReceiverAndEndsWhenSwitchedOff) {
    DebugServer server;
    ASSERT_TRUE(server.listen(0));
    server.setContext(&app());
    ASSERT_NE(menuEntry, nullptr);
    menuEntry->trigger();
    DebugPane* pane = window->debugPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->objectName(), QStringLiteral("Norvane_DebugView"));
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Debug"));
    EXPECT_EQ(window->dockWidgetArea(pane), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(menuEntry->isChecked());
    EXPECT_TRUE(app().isLocalDebugging());
    EXPECT_FALSE(pane->isHidden());
    EXPECT_TRUE(until([this] { return !action("Remote Debug")->isEnabled(); })) << "logged in";
    EXPECT_FALSE(action("Stop")->isEnabled()) << "the IDE does not stop itself";
    {
        // The process logs its own output already: the pane does not write it a second time.
        LogRecorder log;
        emit app().debugConnection().fireEvent(symbol_t(string_t(u"debugPrint")),
                                               {{QStringLiteral("text"), QStringLiteral("printed here")}});
        emit app().debugConnection().fireEvent(
            symbol_t(string_t(u"errorMessage")),
            {{QStringLiteral("level"), 5}, {QStringLiteral("message"), QStringLiteral("logged here")}});
        EXPECT_FALSE(log.mentions(QStringLiteral("printed here")));
        EXPECT_FALSE(log.mentions(QStringLiteral("logged here")));
    }

    EXPECT_EQ(window->contextMenuPolicy(), Qt::DefaultContextMenu) << "the window's menu of its panes";
    pane->setFloating(true);

    menuEntry->trigger();
    EXPECT_FALSE(app().isLocalDebugging());
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(window->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(until([this] { return !app().debugClient().isConnected() && action("Remote Debug")->isEnabled(); }));

    menuEntry->trigger();
    EXPECT_FALSE(pane->isHidden());
    EXPECT_TRUE(pane->isFloating()) << "as the user left it";
    menuEntry->trigger();
    server.setContext(nullptr);
}

TEST_F(LocalDebuggerTest, ThePaneTakesTheFontConfiguredForItsName) {
    auto docks = [](const MainWindow& window) {
        QStringList names;
        for (const QDockWidget* dock : window.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            names << dock->objectName() + (dock->isHidden() ? QString() : QStringLiteral(" shown"));
        names.sort();
        return names;
    };
    const std::unique_ptr<MainWindow> plain(MainWindow::make(app(), MainWindow::WindowMode::Normal));
    EXPECT_EQ(docks(*plain), QStringList()) << "an application's window makes none by itself";
    app().addDefaultOptions(ContextOptions::DebuggingEnabled);
    const std::unique_ptr<MainWindow> debuggee(MainWindow::make(app(), MainWindow::WindowMode::Normal));
    app().removeDefaultOptions(ContextOptions::DebuggingEnabled);
    EXPECT_EQ(docks(*debuggee), QStringList{"Norvane_OutputView"}) << "a debugged application's: the output, hidden";
    {
        const ModalAnswers::Answer close = [](QDialog& dialog) { dialog.reject(); };
        ModalAnswers answers({close, close});
        plain->onMenuEnableLocalDebugger(true);
        EXPECT_EQ(answers.answered(), 0) << "nothing to refuse";
    }
    EXPECT_EQ(docks(*plain), QStringList()) << "no local debugger there";
    EXPECT_FALSE(app().isLocalDebugging());
    plain->prepareDebugPanes(true);
    EXPECT_EQ(plain->debugPane(), nullptr);
    EXPECT_EQ(docks(*window), (QStringList{"Norvane_DebugView", "Norvane_EvalView", "Norvane_EventView",
                                           "Norvane_NetworkView", "Norvane_OutputView", "Norvane_ProfilingView"}))
        << "the IDE's window of a debugged process: all, hidden";
    plain->updatePaneFontConfig(QStringLiteral("debug_pane")); // no pane: nothing
    EXPECT_FALSE(plain->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:1"))));
    EXPECT_EQ(plain->getValueFromDebugger(symbol_t(string_t(u"a"))), QString());

    DebugPane* pane = window->debugPane();
    ASSERT_NE(pane, nullptr) << "the IDE's window makes it";
    EXPECT_TRUE(pane->isHidden()) << "until asked for in a process that is debugged itself";
    window->prepareDebugPanes(false);
    EXPECT_EQ(window->debugPane(), pane) << "made once";
    {
        primitiveMetaType(); // the stored values are primitives
        const std::unique_ptr<QSettings> store =
            AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
        store->setValue(QStringLiteral("view_pane_font.debug_pane.size"), QVariant::fromValue(Primitive::Number(19)));
        store->setValue(QStringLiteral("view_pane_font.output_pane.size"), QVariant::fromValue(Primitive::Number(7)));
    }
    window->updatePaneFontConfig(QStringLiteral("output_pane"));
    window->updatePaneFontConfig(QStringLiteral("unknown_pane"));
    EXPECT_NE(pane->findChild<QTreeWidget*>()->font().pointSize(), 7);
    window->updatePaneFontConfig(QStringLiteral("debug_pane"));
    EXPECT_EQ(pane->findChild<QTreeWidget*>()->font().pointSize(), 19);
    auto* output = window->findChild<QDockWidget*>(QStringLiteral("Norvane_OutputView"));
    window->updatePaneFontConfig(QStringLiteral("output_pane"));
    EXPECT_EQ(output->findChild<QPlainTextEdit*>()->font().pointSize(), 7) << "each pane by its name";
}

TEST_F(LocalDebuggerTest, TheWindowConnectsWithTheBreakpointsOfItsScriptsAndMarksWhereTheDebuggerStands) {
    auto script = [this](const char16_t* id, std::initializer_list<int> lines) {
        auto* made = new IdeScriptWidget(app(), nullptr);
        made->initialize();
        made->newFile(symbol_t(string_t(id)), QString(), QStringLiteral("project"), QStringLiteral("untitled"),
                      QStringLiteral("a\nb\nc\nd\ne\nf\n"));
        made->scriptPane()->setBreakPoints(lines);
        window->addTab(made, QString(), QIcon(), -1);
        return made;
    };
    IdeScriptWidget* first = script(u"doc1", {5, 2});
    IdeScriptWidget* second = script(u"doc2", {});
    // A plain text document's markers are no breakpoints of a script.
    auto* plain = new IdeEditWidget(app(), nullptr);
    plain->initialize();
    plain->newFile(symbol_t(string_t(u"text1")), QString(), QStringLiteral("project"), QStringLiteral("notes"),
                   QStringLiteral("x\ny\n"));
    plain->editPane()->editorView()->breakPointAdd(1);
    window->addTab(plain, QString(), QIcon(), -1);

    FakeReceiver receiver;
    ASSERT_TRUE(window->debugConnect(receiver.url()));
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
    receiver.send("actorStarted");
    EXPECT_EQ(QJsonDocument(receiver.next()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"method":"setBreakPoints","params":{"breakPoints":[{"lines":[2,5],"resourceId":"doc1"}]}})"));
    window->addBreakPoint(symbol_t(string_t(u"doc2")), 1);
    // The tool panes beside the debug pane switch their logs as the actor starts.
    receiver.until(QStringLiteral("addBreakPoint"));

    // The documents ask the window for the debugger's scope and values.
    EXPECT_EQ(second->getCurrentDebuggerScope(), symbol_t());
    const QJsonObject frame{{QStringLiteral("name"), QStringLiteral("onClick")}, {QStringLiteral("url"), QStringLiteral("doc2")},
                            {QStringLiteral("line"), 3}, {QStringLiteral("id"), QStringLiteral("7")},
                            {QStringLiteral("resourceId"), QStringLiteral("doc2")}};
    receiver.send("actorPaused", {{QStringLiteral("stackTrace"), QJsonArray{frame}}});
    EXPECT_TRUE(until([this] { return window->debugPane()->isPaused(); }));
    EXPECT_EQ(second->getCurrentDebuggerScope(), symbol_t(string_t(u"onClick")));
    receiver.send("localVariables",
                  {{QStringLiteral("id"), QStringLiteral("7")},
                   {QStringLiteral("variables"),
                    QJsonObject{{QStringLiteral("count"), QJsonObject{{QStringLiteral("value"), QStringLiteral("3")},
                                                                      {QStringLiteral("type"), QStringLiteral("Number")}}}}}});
    EXPECT_TRUE(until([second] { return !second->getValueFromDebugger(symbol_t(string_t(u"COUNT"))).isEmpty(); }));
    EXPECT_EQ(second->getValueFromDebugger(symbol_t(string_t(u"count"))), QStringLiteral("3 (Number)"));
    IdeScriptWidget alone(app(), nullptr);
    alone.initialize();
    EXPECT_EQ(alone.getCurrentDebuggerScope(), symbol_t()) << "in no window: no debugger";

    // The stop line is marked in its document, whose tab comes forward.
    auto markers = [](IdeScriptWidget* document, int line) {
        auto* view = static_cast<QCodeEditorScintilla*>(document->scriptPane()->editorView()->widget());
        return view->editingWidget()->markersAtLine(line);
    };
    // The stacked widget of the tab group holds the pages.
    auto* group = qobject_cast<QTabWidget*>(first->parentWidget()->parentWidget());
    ASSERT_NE(group, nullptr);
    group->setCurrentWidget(first);
    const unsigned before = markers(second, 4);
    window->markDebugLineOnScript(symbol_t(string_t(u"doc2")), 4);
    EXPECT_EQ(group->currentWidget(), second);
    EXPECT_NE(markers(second, 4), before);
    group->setCurrentWidget(first);
    window->unmarkDebugLineOnScript(symbol_t(string_t(u"doc2")));
    EXPECT_EQ(markers(second, 4), before);
    EXPECT_EQ(group->currentWidget(), first) << "unmarking leaves the tabs";
    window->markDebugLineOnScript(symbol_t(string_t(u"text1")), 1);
    EXPECT_EQ(group->currentWidget(), first) << "not a script: nothing";

    window->debugDisconnect();
    receiver.until(QStringLiteral("clearBreakPoint"));
    EXPECT_TRUE(until([] { return !app().debugClient().isConnected(); }));
}

TEST_F(LocalDebuggerTest, ARefusalIsShownAndUnticksTheEntry) {
    struct Case {
        const char* name;
        bool receiverInUse;
        QStringList shown;
    };
    for (const Case& c : {Case{"in use", true, {"Debug session already in use"}},
                          Case{"no receiver", false,
                               {"Failed to establish a debug session", "Debug session cannot be established"}}}) {
        RecordingDebugReceiver busy;
        if (c.receiverInUse)
            app().setDebugReceiver(&busy);
        QStringList shown;
        auto read = [&shown](QDialog& dialog) {
            shown << static_cast<QMessageBox&>(dialog).text();
            dialog.reject();
        };
        {
            ModalAnswers answers({read, read});
            menuEntry->trigger();
        }
        app().setDebugReceiver(nullptr);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FALSE(menuEntry->isChecked()) << c.name;
        EXPECT_FALSE(app().isLocalDebugging()) << c.name;
        EXPECT_FALSE(app().debugClient().isConnected()) << c.name;
        ASSERT_NE(window->debugPane(), nullptr) << "made before the refusal";
    }
}

// Last in the program: a stopped core ends the application's event loops.
TEST_F(LocalDebuggerTest, TheIdesKeysResumeAPausedDebuggeeOrTellTheCore) {
    FakeReceiver receiver;
    ASSERT_TRUE(window->debugConnect(receiver.url()));
    receiver.next();
    IdeCoreProbe core({u"helpText"});
    ASSERT_TRUE(core.start());
    window->switchToIdeMode();
    QStringList keys;
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        keys << shortcut->key().toString();
    for (const char* key : {"F5", "Ctrl+F5", "Ctrl+S", "F8", "F1", "Shift+F10"})
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " in " << keys.join(' ').toStdString();
    window->onF5Press();
    window->onCtrlF5Press();
    window->onCtrlSPress();
    window->onF8Press();
    window->onHelpPress();
    auto* document = new IdeEditWidget(app(), nullptr);
    document->initialize();
    document->newFile(symbol_t(string_t(u"doc1")), QString(), QStringLiteral("project"), QStringLiteral("notes"),
                      QStringLiteral("alpha beta"));
    window->addTab(document, QString(), QIcon(), -1);
    document->editPane()->editorView()->setPosition(2);
    const QString help = document->getHelpText();
    EXPECT_EQ(help, QStringLiteral("alpha")) << "the word at the cursor";
    window->onHelpPress();
    QStringList commands = core.received(7);
    commands.removeAll(QStringLiteral("currentContextChanged")); // the new tab's
    EXPECT_EQ(commands, (QStringList{"debugStart", "debugFile", "save", "toggleMaximizeEditor", "showHelp",
                                     "showHelp " + help}))
        << "while not paused; help without a document has no text";

    // Shift+F10 reaches the focused widget as its own key press, once.
    auto* field = new QLineEdit(window);
    window->show();
    QApplication::setActiveWindow(window);
    field->setFocus();
    ASSERT_TRUE(until([field] { return QApplication::focusWidget() == field; }));
    int shiftF10 = 0;
    KeyCounter counter(shiftF10);
    field->installEventFilter(&counter);
    window->onShiftF10Press();
    EXPECT_EQ(shiftF10, 1);
    QShortcut* shortcut = nullptr;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::SHIFT + Qt::Key_F10))
            shortcut = s;
    ASSERT_NE(shortcut, nullptr);
    EXPECT_TRUE(shortcut->isEnabled()) << "on again";

    // A view with the focus (the property or class view) answers F1 for its current row, before
    // the active document.
    struct RowsView : QLineEdit, IHelpSource {
        using QLineEdit::QLineEdit;
        QString helpKey() const override { return QStringLiteral("T::Shape.width"); }
    };
    const auto askedHelp = [&core, this] {
        const int before = int(core.messages.size());
        window->onHelpPress();
        QStringList since = core.received(before + 1).mid(before);
        since.erase(std::remove_if(since.begin(), since.end(),
                                   [](const QString& m) { return !m.startsWith(QLatin1String("showHelp")); }),
                    since.end());
        return since;
    };
    auto* rows = new RowsView(window);
    rows->show();
    rows->setFocus();
    ASSERT_TRUE(until([rows] { return QApplication::focusWidget() == rows; }));
    EXPECT_EQ(askedHelp(), QStringList{QStringLiteral("showHelp T::Shape.width")});
    field->setFocus();
    ASSERT_TRUE(until([field] { return QApplication::focusWidget() == field; }));
    EXPECT_EQ(askedHelp(), QStringList{"showHelp " + help}) << "a widget that has no help: the document's";

    receiver.send("actorPaused");
    EXPECT_TRUE(until([this] { return window->debugPane()->isPaused(); }));
    window->onF5Press();
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("pauseOrResume"));

    window->debugDisconnect();
    until([] { return !app().debugClient().isConnected(); });
    core.stop();
}

} // namespace
} // namespace jex::test
