// The debug pane against a receiver of the test's own on the loopback address: its widgets
// and actions, the stored watch list and remote hosts, what it sends when it connects, and how
// the events of a pause fill its views and the user's choices become requests.

#include "debug_pane_support.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/debug_tree_widgets.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSplitter>
#include <QJsonArray>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using DebugPaneTest = DebugPaneFixture;

TEST_F(DebugPaneTest, TheWidgetsAndActionsAreThoseOfAPaneWithoutAConnection) {
    auto* tabs = pane->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Call Stack", "Object Tree", "Watch"}));
    const QTreeWidgetItem* header = stack()->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}), (QStringList{"Name", "URL", "Line"}));
    EXPECT_EQ(QList<int>({stack()->columnWidth(0), stack()->columnWidth(1), stack()->columnWidth(2)}),
              (QList<int>{160, 320, 60}));
    EXPECT_EQ(objects()->headerItem()->text(1), QStringLiteral("Class"));

    struct Case {
        const char* text;
        QKeySequence keys;
        bool enabled;
    };
    for (const Case& c : {Case{"Pause", QKeySequence(Qt::Key_F5), false},
                          Case{"Step Over", QKeySequence(Qt::Key_F10), false},
                          Case{"Step In", QKeySequence(Qt::Key_F11), false},
                          Case{"Step Out", QKeySequence(Qt::SHIFT | Qt::Key_F11), false},
                          Case{"Stop", QKeySequence(), false}, Case{"Remote Debug", QKeySequence(), true},
                          Case{"Trace External Resource", QKeySequence(), true}}) {
        QAction* a = action(QLatin1String(c.text));
        ASSERT_NE(a, nullptr) << c.text;
        EXPECT_EQ(a->shortcut(), c.keys) << c.text;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.text;
    }
    EXPECT_EQ(action("Pause")->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_TRUE(action("Trace External Resource")->isCheckable());
    EXPECT_FALSE(watches()->isEnabled());
    ASSERT_EQ(watches()->topLevelItemCount(), 1) << "the empty entry to type into";
    EXPECT_EQ(watches()->topLevelItem(0)->text(0), QString());
    EXPECT_NE(qobject_cast<IScriptDebugging*>(pane.get()), nullptr);
    EXPECT_NE(qobject_cast<IPaneFontConfig*>(pane.get()), nullptr);
}

TEST_F(DebugPaneTest, TheStyleSheetGoesToTheViewsAndTheFontToEveryWidget) {
    const QString sheet = QStringLiteral("QTreeView { color: red; }");
    pane->setPaneStyleSheet(sheet);
    for (QTreeWidget* tree : {stack(), variables(), objects(), properties(), watches()})
        EXPECT_EQ(tree->styleSheet(), sheet);
    EXPECT_EQ(pane->styleSheet(), paneDockStyleSheet());
    QFont font(QStringLiteral("Monospace"));
    font.setPointSize(17);
    pane->setPaneFont(font);
    const QList<QWidget*> widgets = pane->findChildren<QWidget*>();
    EXPECT_GT(widgets.size(), 20);
    for (const QWidget* widget : widgets)
        EXPECT_EQ(widget->font().pointSize(), 17) << widget->metaObject()->className();
}

TEST_F(DebugPaneTest, TheWatchListIsKeptWithoutItsEmptyNames) {
    writeArray("debug_view.watch_list", "name", {"first", "second", "third"});
    pane = std::make_unique<DebugPane>(ContextWorld::app(), QStringLiteral("Debug"));
    ASSERT_EQ(watches()->topLevelItemCount(), 4);
    EXPECT_EQ(watches()->topLevelItem(1)->text(0), QStringLiteral("second"));
    EXPECT_EQ(watches()->topLevelItem(3)->text(0), QString());

    watches()->topLevelItem(1)->setText(0, QString()); // emptying a name removes the entry
    ASSERT_EQ(watches()->topLevelItemCount(), 3);
    watches()->topLevelItem(2)->setText(0, QStringLiteral("fourth")); // naming the last adds one
    ASSERT_EQ(watches()->topLevelItemCount(), 4);
    pane.reset();
    EXPECT_EQ(readArray("debug_view.watch_list", "name"), (QStringList{"first", "third", "fourth"}));
    const std::unique_ptr<QSettings> store = profileStore();
    EXPECT_EQ(store->value(QStringLiteral("debug_view.watch_list/size")).toInt(), 3);
    EXPECT_EQ(store->value(QStringLiteral("debug_view.watch_list/3/name")).toString(), QStringLiteral("fourth"))
        << "indices count over the entries written";
}

TEST_F(DebugPaneTest, TheBreakpointsGoOutAsOneArrayInKeyOrder) {
    EXPECT_EQ(DebugPane::breakPointsObject({}), (QJsonObject{{QStringLiteral("breakPoints"), QJsonArray()}}));
    const QMap<symbol_t, QList<int>> two{{symbol_t(string_t(u"b.jex")), {4, 1}}, {symbol_t(string_t(u"a.jex")), {}}};
    EXPECT_EQ(QJsonDocument(DebugPane::breakPointsObject(two)).toJson(QJsonDocument::Compact),
              QByteArray(R"({"breakPoints":[{"lines":[],"resourceId":"a.jex"},{"lines":[4,1],"resourceId":"b.jex"}]})"));

    ASSERT_TRUE(pane->debugConnect(receiver.url(), {}));
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
    receiver.send("actorStarted");
    EXPECT_EQ(receiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("setBreakPoints")},
                                            {QStringLiteral("params"), DebugPane::breakPointsObject({})}}));
    EXPECT_TRUE(until([this] { return action("Pause")->isEnabled(); }));
}

// What the scripts set before the debuggee is there starts it with the documents' breakpoints;
// for an open document's resource the document's lines stand, as they moved with the text since
// (the line set on b moved from 1 to 5; the one set on d was moved and then removed). Once
// connected, changes go out one by one and nothing is kept for the next connection.
TEST_F(DebugPaneTest, BreakpointsSetBeforeConnectingGoOutWithTheConnection) {
    const symbol_t a(string_t(u"a.jex"));
    const symbol_t b(string_t(u"b.jex"));
    const symbol_t c(string_t(u"c.jex"));
    const symbol_t d(string_t(u"d.jex"));
    pane->addBreakPoint(a, 3);
    pane->addBreakPoint(a, 3);
    pane->addBreakPoint(a, 7);
    pane->addBreakPoint(b, 1);
    pane->removeBreakPoint(a, 7);
    pane->addBreakPoint(c, 2);
    pane->clearBreakPoints(c);
    pane->addBreakPoint(d, 4);
    ASSERT_TRUE(pane->debugConnect(receiver.url(), {{b, {5}}, {d, {}}}));
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
    receiver.send("actorStarted");
    EXPECT_EQ(receiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("setBreakPoints")},
                                            {QStringLiteral("params"), DebugPane::breakPointsObject({{a, {3}}, {b, {5}}})}}));
    pane->addBreakPoint(a, 9);
    expectRequests({QStringLiteral(R"(addBreakPoint {"line":9,"resourceId":"a.jex"})")});
    closeClient();

    ASSERT_TRUE(pane->debugConnect(receiver.url(), {}));
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
    receiver.send("actorStarted");
    EXPECT_EQ(receiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("setBreakPoints")},
                                            {QStringLiteral("params"), DebugPane::breakPointsObject({})}}));
}

TEST_F(DebugPaneTest, AFailedConnectionAndARefusedLoginAreShown) {
    QString shown;
    {
        const RefusingPort refusing;
        ASSERT_NE(refusing.port(), 0);
        ModalAnswers answers({readMessage(shown)});
        EXPECT_FALSE(pane->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(refusing.port())), {}));
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(shown, QStringLiteral("Failed to establish a debug session"));

    ASSERT_TRUE(pane->debugConnect(receiver.url(), {}));
    receiver.next();
    ModalAnswers answers({readMessage(shown)});
    receiver.send("loginFailed");
    EXPECT_TRUE(until([&answers] { return answers.answered() == 1; }));
    EXPECT_EQ(shown, QStringLiteral("Debug session authentication failed"));
}

TEST_F(DebugPaneTest, APauseFillsTheViewsAndChoosingAFrameAsksForItsVariablesAndWatches) {
    connectAndLogIn();
    EXPECT_TRUE(action("Stop")->isEnabled());
    EXPECT_FALSE(action("Remote Debug")->isEnabled());
    watches()->topLevelItem(0)->setText(0, QStringLiteral("nothing")); // while not paused: an empty frame id
    receiver.next();

    const QJsonObject objectsOfRoot{
        {QStringLiteral("11"), QJsonObject{{QStringLiteral("name"), QStringLiteral("f1")},
                                           {QStringLiteral("type"), QStringLiteral("__builtin::__FunctionObject")},
                                           {QStringLiteral("hasChildren"), true}}}};
    pauseAt(QJsonArray{stackFrame("", 0, "7"), stackFrame("inner", 11, "8")},
            {{QStringLiteral("objects"), objectsOfRoot},
             {QStringLiteral("root"), QStringLiteral("5")},
             {QStringLiteral("target"), QJsonArray{QStringLiteral("5"), QStringLiteral("11")}}});
    ASSERT_NE(action("Resume"), nullptr) << "Pause became Resume";
    EXPECT_TRUE(action("Step Over")->isEnabled());
    EXPECT_TRUE(watches()->isEnabled());
    ASSERT_EQ(stack()->topLevelItemCount(), 2);
    EXPECT_EQ(stack()->topLevelItem(0)->text(0), QStringLiteral("(global scope)"));
    EXPECT_EQ(stack()->topLevelItem(0)->text(2), QStringLiteral("1"));
    EXPECT_EQ(stack()->topLevelItem(1)->text(2), QStringLiteral("12"));
    ASSERT_EQ(objects()->topLevelItemCount(), 1);
    const QTreeWidgetItem* function = objects()->topLevelItem(0)->child(0);
    EXPECT_EQ(function->text(1), QStringLiteral("Function"));
    EXPECT_EQ(objects()->currentItem(), function) << "the target";
    const QString watch = QStringLiteral(R"({"id":"7","symbols":[["nothing","%1"]]})");
    const QString node = watches()->topLevelItem(0)->data(0, Qt::UserRole + 16).toString();
    expectRequests({R"(requestLocalVariables {"id":"7"})", "requestWatchInfo " + watch.arg(node),
                    R"(requestProperties {"handleId":"11","nodeId":"","widgetId":1})"});

    receiver.send("watchInfo", {{QStringLiteral("listData"),
                                 QJsonArray{QJsonObject{{QStringLiteral("nodeId"), node}, {QStringLiteral("exists"), false}}}}});
    EXPECT_TRUE(until([this] { return !watches()->topLevelItem(0)->text(1).isEmpty(); }));
    EXPECT_EQ(watches()->topLevelItem(0)->text(1), QStringLiteral("(Symbol is not defined)"));
    EXPECT_FALSE(watches()->topLevelItem(0)->data(1, kEditableRole).toBool());

    stack()->itemDoubleClicked(stack()->topLevelItem(1), 0);
    stack()->itemDoubleClicked(stack()->topLevelItem(1), 0); // the current scope already
    expectRequests({R"(requestLocalVariables {"id":"8"})", QStringLiteral(R"(requestWatchInfo {"id":"8","symbols":[["nothing","%1"]]})").arg(node)});
    EXPECT_EQ(pane->getCurrentDebuggerScope(), symbol_t(string_t(u"inner")));

    receiver.send("localVariables",
                  {{QStringLiteral("id"), QStringLiteral("8")},
                   {QStringLiteral("variables"), QJsonObject{{QStringLiteral("Count"), QJsonObject{{QStringLiteral("value"), QStringLiteral("3")},
                                                                                                  {QStringLiteral("type"), QStringLiteral("Integer")}}}}}});
    EXPECT_TRUE(until([this] { return variables()->topLevelItemCount() == 1; }));
    EXPECT_EQ(pane->getValueFromDebugger(symbol_t(string_t(u"count"))), QStringLiteral("3 (Integer)"));
    EXPECT_EQ(pane->getValueFromDebugger(symbol_t(string_t(u"other"))), QString());
    variables()->topLevelItem(0)->setText(1, QStringLiteral("4"));
    expectRequests({R"(setLocalVariable {"id":"8","symbol":"Count","value":"4"})"});

    receiver.send("actorResumed");
    EXPECT_TRUE(until([this] { return action("Pause") != nullptr; }));
    EXPECT_FALSE(action("Step Over")->isEnabled());
    EXPECT_EQ(stack()->topLevelItemCount(), 0);
    EXPECT_EQ(pane->getCurrentDebuggerScope(), symbol_t());
}

TEST_F(DebugPaneTest, TheToolBarActionsBecomeRequests) {
    connectAndLogIn();
    pauseAt(QJsonArray{});
    struct Case {
        const char* action;
        QStringList sent;
    };
    for (const Case& c : {Case{"Step Over", {"stepOver {}"}}, Case{"Step In", {"stepIn {}"}},
                          Case{"Step Out", {"stepOut {}"}}, Case{"Resume", {"pauseOrResume {}"}},
                          Case{"Trace External Resource", {R"(enableTraceExternal {"enable":true})"}},
                          Case{"Stop", {R"(clearBreakPoint {"resourceId":""})", "terminate {}"}}}) {
        ASSERT_NE(action(QLatin1String(c.action)), nullptr) << c.action;
        action(QLatin1String(c.action))->trigger();
        expectRequests(c.sent);
    }
    EXPECT_TRUE(action("Trace External Resource")->isChecked());
}

// A program that does not answer Pause or Stop in time is said in the main window's status
// line, and its answer takes the text away; one that answers in time leaves the line alone.
TEST_F(DebugPaneTest, AProgramThatDoesNotAnswerIsSaidInTheStatusLineUntilItAnswers) {
    const QPointer<MainWindow> window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal);
    window->addDockWidget(Qt::BottomDockWidgetArea, pane.get());
    pane->setAnswerTimeout(std::chrono::milliseconds(100));
    connectAndLogIn();
    for (const char* request : {"Pause", "Stop"}) {
        action(QLatin1String(request))->trigger();
        EXPECT_TRUE(until([&window] { return window->statusMessage() == DebugPane::noAnswerText(); })) << request;
        if (QLatin1String(request) == QLatin1String("Pause")) {
            pauseAt(QJsonArray{});
            EXPECT_EQ(window->statusMessage(), QString()) << "the pause answered";
        }
    }
    receiver.send("actorResumed", {{QStringLiteral("resourceId"), QString()}});
    EXPECT_TRUE(until([&window] { return window->statusMessage().isEmpty(); }));

    // Answered at once: nothing is said, also after the time.
    window->showStatusMessage(QStringLiteral("the IDE's own text"));
    action("Pause")->trigger();
    receiver.send("actorPaused", {{QStringLiteral("stackTrace"), QJsonArray{}}});
    QElapsedTimer since;
    since.start();
    until([&since] { return since.elapsed() > 300; });
    EXPECT_EQ(window->statusMessage(), QStringLiteral("the IDE's own text"));
    pane->setParent(nullptr);
    delete window.data();
}

TEST_F(DebugPaneTest, AnEditedWatchWithAnOwnerSetsThePropertyOfItsLastName) {
    connectAndLogIn();
    pauseAt(QJsonArray{stackFrame("f", 2, "9")});
    receiver.next(); // the frame's variables
    receiver.next(); // its watches: none yet
    QTreeWidgetItem* entry = watches()->topLevelItem(0);
    entry->setText(0, QStringLiteral("a.b.c"));
    ASSERT_EQ(watches()->topLevelItemCount(), 2) << "a new empty entry";
    const QString node = entry->data(0, Qt::UserRole + 16).toString();
    expectRequests({QStringLiteral(R"(requestWatchInfo {"id":"","symbols":[["a.b.c","%1"]]})").arg(node)});

    receiver.send("watchInfo", {{QStringLiteral("listData"),
                                 QJsonArray{QJsonObject{{QStringLiteral("nodeId"), node}, {QStringLiteral("exists"), true},
                                                        {QStringLiteral("value"), QStringLiteral("1")},
                                                        {QStringLiteral("type"), QStringLiteral("Integer")},
                                                        {QStringLiteral("owner"), QStringLiteral("h")}}}}});
    EXPECT_TRUE(until([entry] { return entry->text(1) == QLatin1String("1"); }));
    EXPECT_TRUE(entry->data(1, kEditableRole).toBool());
    entry->setText(1, QStringLiteral("5"));
    expectRequests({R"(setProperty {"handleId":"h","name":"c","value":"5"})"});

}

QStringList gQtMessages;
void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) { gQtMessages << text; }

// A watch typed in with the keys (Return opens the empty entry's editor, Return commits it)
// writes nothing to the terminal. Before, the committing Return reached the list after the
// editor had let it pass, and asked for an editor again: "edit: editing failed".
TEST_F(DebugPaneTest, AWatchCommittedWithReturnWritesNothingToTheTerminal) {
    connectAndLogIn();
    pauseAt(QJsonArray{stackFrame("f", 2, "9")});
    pane->show();
    QApplication::setActiveWindow(pane.get());
    QTreeWidget* list = watches();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0), 0);
    const auto press = [](QWidget* widget, int key, const QString& text = QString()) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &up);
        QCoreApplication::processEvents();
    };
    gQtMessages.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepQtMessage);
    press(list, Qt::Key_Return);
    QWidget* editor = QApplication::focusWidget();
    const bool editing = editor && editor != list;
    if (editing) {
        for (const QChar c : QStringLiteral("box"))
            press(editor, c.toUpper().unicode(), QString(c));
        press(editor, Qt::Key_Return);
    }
    until([list] { return list->topLevelItemCount() == 2; });
    qInstallMessageHandler(before);
    ASSERT_TRUE(editing) << "Return opened the entry's editor";
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("box"));
    EXPECT_EQ(list->topLevelItemCount(), 2) << "a new empty entry";
    EXPECT_EQ(gQtMessages, QStringList());
}

// An object watch that the user expanded stays expanded at the next step: its properties are
// asked for again and it opens on them. Before, every step folded it up.
TEST_F(DebugPaneTest, AnExpandedObjectWatchStaysExpandedAtTheNextStep) {
    connectAndLogIn();
    pauseAt(QJsonArray{stackFrame("f", 2, "9")});
    receiver.next(); // the frame's variables
    receiver.next(); // its watches: none yet
    QTreeWidgetItem* entry = watches()->topLevelItem(0);
    entry->setText(0, QStringLiteral("box"));
    const QString node = entry->data(0, Qt::UserRole + 16).toString();
    expectRequests({QStringLiteral(R"(requestWatchInfo {"id":"","symbols":[["box","%1"]]})").arg(node)});
    const QJsonObject answer{{QStringLiteral("listData"),
                              QJsonArray{QJsonObject{{QStringLiteral("nodeId"), node},
                                                     {QStringLiteral("exists"), true},
                                                     {QStringLiteral("value"), QStringLiteral("Box")},
                                                     {QStringLiteral("type"), QStringLiteral("Shop::Box")},
                                                     {QStringLiteral("reference"), QStringLiteral("h7")}}}}};
    const QJsonObject properties{
        {QStringLiteral("widgetId"), 2},
        {QStringLiteral("nodeId"), node},
        {QStringLiteral("properties"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("size")},
                                {QStringLiteral("value"), QStringLiteral("3")},
                                {QStringLiteral("type"), QStringLiteral("Integer")},
                                {QStringLiteral("property"), true}}}}};
    const QString asked = QStringLiteral(R"(requestProperties {"handleId":"h7","nodeId":"%1","widgetId":2})").arg(node);
    receiver.send("watchInfo", answer);
    ASSERT_TRUE(until([entry] { return entry->text(1) == QLatin1String("Box"); }));
    entry->setExpanded(true); // the user opens it
    expectRequests({asked});
    receiver.send("objectProperties", properties);
    ASSERT_TRUE(until([entry] { return entry->childCount() == 1 && entry->child(0)->text(0) == QLatin1String("size"); }));

    // A step: the program goes on and pauses at the next line.
    resume();
    pauseAt(QJsonArray{stackFrame("f", 3, "9")});
    expectRequests({R"(requestLocalVariables {"id":"9"})",
                    QStringLiteral(R"(requestWatchInfo {"id":"9","symbols":[["box","%1"]]})").arg(node)});
    receiver.send("watchInfo", answer);
    ASSERT_TRUE(until([entry] { return entry->text(1) == QLatin1String("Box"); }));
    EXPECT_TRUE(entry->isExpanded());
    expectRequests({asked});
    receiver.send("objectProperties", properties);
    EXPECT_TRUE(until([entry] { return entry->childCount() == 1 && entry->child(0)->text(0) == QLatin1String("size"); }));
    EXPECT_TRUE(entry->isExpanded());
}

TEST_F(DebugPaneTest, DisconnectingWhilePausedLetsTheDebuggeeGoOnFirst) {
    connectAndLogIn();
    pauseAt(QJsonArray{stackFrame("f", 2, "9")});
    receiver.next();
    receiver.next();
    pane->debugDisconnect();
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("clearBreakPoint"));
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("pauseOrResume"));
    EXPECT_TRUE(until([this] { return !client().isConnected(); }));
}

TEST_F(DebugPaneTest, ThePeersLogLevelIsBoundedAndContentWindowsGoWithThePane) {
    connectAndLogIn();
    LogRecorder log;
    for (int level : {-3, 2, 6, 7, 99})
        receiver.send("errorMessage", {{QStringLiteral("level"), level},
                                       {QStringLiteral("message"), QStringLiteral("peer says %1").arg(level)}});
    receiver.send("exceptionOccerred", {{QStringLiteral("message"), QStringLiteral("peer threw")}});
    receiver.send("debugPrint", {{QStringLiteral("text"), QStringLiteral("peer printed")}});
    receiver.send("objectContent", {{QStringLiteral("content"), QStringLiteral("first")}});
    receiver.send("objectContent", {{QStringLiteral("content"), QStringLiteral("second")}});
    EXPECT_TRUE(until([this] { return pane->findChildren<QTextEdit*>().size() == 2; }));
    struct Case {
        const char* text;
        LogLevel level;
    };
    for (const Case& c : {Case{"-3", LogLevel::Verbose}, Case{"2", LogLevel::Debug}, Case{"6", LogLevel::Error},
                          Case{"7", LogLevel::Error}, Case{"99", LogLevel::Error}})
        EXPECT_EQ(log.find(c.level, LogType::Runtime, QStringLiteral("peer says ") + QLatin1String(c.text)).size(), 1u)
            << c.text;

    EXPECT_EQ(log.find(LogLevel::Error, LogType::Ide, QStringLiteral("peer threw")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::DbgLog, QStringLiteral("peer printed")).size(), 1u);

    QList<QPointer<QDialog>> windows;
    for (QTextEdit* content : pane->findChildren<QTextEdit*>()) {
        EXPECT_TRUE(content->isReadOnly());
        windows << QPointer<QDialog>(qobject_cast<QDialog*>(content->window()));
    }
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(0)->windowTitle(), QStringLiteral("Content in object"));
    windows.at(0)->close();
    EXPECT_FALSE(windows.at(0).isNull()) << "closing keeps the window";
    pane.reset();
    EXPECT_TRUE(windows.at(0).isNull());
    EXPECT_TRUE(windows.at(1).isNull());
}

TEST_F(DebugPaneTest, ARemoteHostIsAskedWithItsTokenAndStoredOnceAfterASuccess) {
    const QString host = QStringLiteral("LocalHost:%1").arg(receiver.url().port());
    writeArray("debug_view.remote_host", "host", {host});
    QStringList offered;
    QString token;
    auto chooseHost = [&offered](const QString& typed) {
        return [&offered, typed](QDialog& dialog) {
            auto& input = static_cast<QInputDialog&>(dialog);
            offered = input.comboBoxItems();
            // As typed: the box's completion would put in a stored host of other letter case.
            if (auto* box = input.findChild<QComboBox*>())
                box->setCompleter(nullptr);
            input.setTextValue(typed);
            input.accept();
        };
    };
    auto giveToken = [](QDialog& dialog) {
        auto& input = static_cast<QInputDialog&>(dialog);
        EXPECT_EQ(input.textEchoMode(), QLineEdit::Password);
        input.setTextValue(QStringLiteral("their token"));
        input.accept();
    };
    {
        const RefusingPort refusing;
        ASSERT_NE(refusing.port(), 0);
        QString failure;
        ModalAnswers answers({chooseHost(QStringLiteral("127.0.0.1:%1").arg(refusing.port())), giveToken, readMessage(failure)});
        pane->remoteDebug();
        EXPECT_EQ(failure, QStringLiteral("Failed to establish a debug session"));
    }
    EXPECT_EQ(offered, QStringList{host});
    EXPECT_EQ(readArray("debug_view.remote_host", "host"), QStringList{host}) << "a failed host is not stored";

    {
        ModalAnswers answers({chooseHost(host.toLower()), giveToken});
        pane->remoteDebug();
    }
    ASSERT_TRUE(client().isConnected());
    receiver.next();
    const QUuid session = QUuid::createUuid();
    receiver.send("readyToLogin", {{QStringLiteral("key"), debugger::makeChallenge(session, string_t(u"their token"))}});
    EXPECT_EQ(QUuid(paramsOf(receiver.next()).value(QStringLiteral("key")).toString()), session)
        << "the login answers with the token given";
    EXPECT_EQ(readArray("debug_view.remote_host", "host"), QStringList{host}) << "the same host in other letters";

    closeClient();
    const QString other = QStringLiteral("127.0.0.1:%1").arg(receiver.url().port());
    {
        ModalAnswers answers({chooseHost(other), giveToken});
        pane->remoteDebug();
    }
    EXPECT_TRUE(client().isConnected());
    EXPECT_EQ(readArray("debug_view.remote_host", "host"), (QStringList{host, other}));
}

} // namespace
} // namespace jex::test
