// The debug pane against a receiver of the test's own on the loopback address: its widgets
// and actions, the stored watch list and remote hosts, what it sends when it connects, and how
// the events of a pause fill its views and the user's choices become requests.

#include "context_support.h"
#include "fake_debug_receiver.h"
#include "modal_answers.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/debug_tree_widgets.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSplitter>
#include <QJsonArray>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

std::unique_ptr<QSettings> profileStore() {
    return AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
}

void writeArray(const char* array, const char* key, const QStringList& values) {
    const std::unique_ptr<QSettings> store = profileStore();
    store->remove(QLatin1String(array));
    store->beginWriteArray(QLatin1String(array));
    for (int i = 0; i < values.size(); ++i) {
        store->setArrayIndex(i);
        store->setValue(QLatin1String(key), values.at(i));
    }
    store->endArray();
}

QStringList readArray(const char* array, const char* key) {
    const std::unique_ptr<QSettings> store = profileStore();
    QStringList values;
    const int count = store->beginReadArray(QLatin1String(array));
    for (int i = 0; i < count; ++i) {
        store->setArrayIndex(i);
        values << store->value(QLatin1String(key)).toString();
    }
    store->endArray();
    return values;
}

// A port that nobody listens on.
int closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The text of a message box, which it then closes.
ModalAnswers::Answer readMessage(QString& text) {
    return [&text](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            text = box->text();
        dialog.reject();
    };
}

QJsonObject stackFrame(const char* name, int line, const char* id) {
    return {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("url"), QStringLiteral("file:///s.jex")},
            {QStringLiteral("line"), line}, {QStringLiteral("id"), QLatin1String(id)},
            {QStringLiteral("resourceId"), QStringLiteral("res")}};
}

class DebugPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeArray("debug_view.watch_list", "name", {});
        client().setConnectTimeout(std::chrono::milliseconds(200));
        pane = std::make_unique<DebugPane>(ContextWorld::app(), QStringLiteral("Debug"));
    }
    void TearDown() override {
        closeClient();
        pane.reset();
        client().setLoginKey(string_t());
    }
    static void closeClient() {
        if (client().isConnected()) {
            bool ended = false;
            QObject listening;
            QObject::connect(&client(), &DebugClient::fireEvent, &listening,
                             [&ended](const symbol_t& event, const QJsonObject&) {
                                 ended = event == symbol_t(string_t(u"debuggingEnded"));
                             });
            client().close();
            for (int i = 0; i < 100 && !ended; ++i)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
    }
    static DebugClient& client() { return ContextWorld::app().debugClient(); }

    QAction* action(const QString& text) const {
        for (QAction* a : pane->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QTreeWidget* view(int tab, int index) const {
        auto* tabs = pane->findChild<QTabWidget*>();
        QWidget* page = tabs->widget(tab);
        if (auto* tree = qobject_cast<QTreeWidget*>(page))
            return tree;
        return qobject_cast<QTreeWidget*>(static_cast<QSplitter*>(page)->widget(index));
    }
    QTreeWidget* stack() const { return view(0, 0); }
    QTreeWidget* variables() const { return view(0, 1); }
    QTreeWidget* objects() const { return view(1, 0); }
    QTreeWidget* properties() const { return view(1, 1); }
    QTreeWidget* watches() const { return view(2, 0); }

    // Connected and logged in, with the "enable" and the trace switch read.
    void connectAndLogIn() {
        ASSERT_TRUE(pane->debugConnect(receiver.url(), {}));
        ASSERT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
        receiver.send("loginSucceeded", {{QStringLiteral("actorStarted"), true}});
        ASSERT_EQ(receiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("enableTraceExternal")},
                                                {QStringLiteral("params"), QJsonObject{{QStringLiteral("enable"), false}}}}));
    }
    // What the pane sent before a marker request: nothing more than `expected`.
    void expectRequests(const QStringList& expected) {
        client().stepIn();
        QStringList sent;
        for (QJsonObject request = receiver.next(); !request.isEmpty() && methodOf(request) != QLatin1String("stepIn");
             request = receiver.next())
            sent << methodOf(request) + QLatin1Char(' ') +
                        QString::fromUtf8(QJsonDocument(paramsOf(request)).toJson(QJsonDocument::Compact));
        EXPECT_EQ(sent, expected);
    }
    void pauseAt(const QJsonArray& frames, const QJsonObject& extra = {}) {
        QJsonObject params{{QStringLiteral("stackTrace"), frames}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            params.insert(it.key(), it.value());
        receiver.send("actorPaused", params);
        for (int i = 0; i < 100 && !pane->isPaused(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        ASSERT_TRUE(pane->isPaused());
    }
    // Runs the event loop until the condition holds (ten seconds at most).
    template <typename Condition>
    static bool until(Condition condition) {
        for (int i = 0; i < 1000 && !condition(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }

    FakeReceiver receiver;
    std::unique_ptr<DebugPane> pane;
};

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

TEST_F(DebugPaneTest, AFailedConnectionAndARefusedLoginAreShown) {
    QString shown;
    {
        ModalAnswers answers({readMessage(shown)});
        EXPECT_FALSE(pane->debugConnect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(closedPort())), {}));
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
        QString failure;
        ModalAnswers answers({chooseHost(QStringLiteral("127.0.0.1:%1").arg(closedPort())), giveToken, readMessage(failure)});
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
