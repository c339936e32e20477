// The listener and the sender of the module in one process: the name rule and the guard, error
// reports, directed and broadcast delivery, and a table entry whose listener has gone.

#include "make_object.h"
#include "private_session.h"

#include <merrow/com.h>
#include <merrow/interfaces.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace merrow {
namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new test::PrivateSession);

using test::make;

// A client of a listener's events that keeps what it received.
class Sink final : public ITamberEventListenerEvents {
public:
    HRESULT QueryInterface(const QUuid&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return ++mRefs; }
    std::uint32_t Release() override { return --mRefs; }
    HRESULT TamberExternalEvent(const QString& name, const QString& param) override {
        if (refusing)
            return RPC_E_DISCONNECTED;
        received.push_back((name + QLatin1Char('=') + param).toStdString());
        return S_OK;
    }
    std::vector<std::string> received;
    // As a client whose application takes no more events.
    bool refusing = false;

private:
    std::atomic<std::uint32_t> mRefs{1};
};

struct Listening {
    ITamberEventListener* listener = make<ITamberEventListener>(CLSID_TamberEventListener, IID_ITamberEventListener);
    Sink sink;
    std::uint32_t cookie = 0;

    Listening(const char* service, const char* port) {
        IConnectionPointContainer* points = nullptr;
        EXPECT_EQ(listener->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)), S_OK);
        EXPECT_EQ(points->Advise(DIID__ITamberEventListenerEvents, &sink, &cookie), S_OK);
        points->Release();
        EXPECT_EQ(listener->put_Service(QString::fromUtf8(service)), S_OK);
        EXPECT_EQ(listener->put_PortId(QString::fromUtf8(port)), S_OK);
        result = listener->StartListen();
    }
    ~Listening() {
        listener->StopListen();
        IConnectionPointContainer* points = nullptr;
        listener->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
        points->Unadvise(cookie);
        points->Release();
        listener->Release();
    }
    HRESULT result;
};

HRESULT post(const char* service, const char* port, const char* name, const QString& param) {
    ITamberEventSender* sender = make<ITamberEventSender>(CLSID_TamberEventSender, IID_ITamberEventSender);
    const HRESULT hr =
        sender->PostExternalEvent(QString::fromUtf8(service), QString::fromUtf8(port), QString::fromUtf8(name), param);
    sender->Release();
    return hr;
}

TEST(EventListenerNames, CountCharactersNotTheLocalesBytes) {
    ITamberEventListener* listener = make<ITamberEventListener>(CLSID_TamberEventListener, IID_ITamberEventListener);
    const std::pair<QString, HRESULT> cases[] = {
        {QString(30, QLatin1Char('a')), S_OK},
        {QString(31, QLatin1Char('a')), moduleError(514)},
        {QStringLiteral("9abc"), moduleError(515)},
        {QString(), moduleError(515)},
        {QStringLiteral("a-b"), moduleError(515)},
        {QStringLiteral("_x9"), S_OK},
        // Ninety bytes of UTF-8, thirty characters.
        {QString(30, QChar(0x58F2)), S_OK},
        {QString(31, QChar(0x58F2)), moduleError(514)},
        {QStringLiteral("売上ー１かなカナ"), S_OK},
        {QStringLiteral("１番"), S_OK},
        {QStringLiteral("ｱ"), moduleError(515)},
        {QStringLiteral("caf\u00e9"), moduleError(515)},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(listener->put_Service(name), expected) << name.toStdString();
    EXPECT_EQ(listener->put_PortId(QString(31, QLatin1Char('p'))), moduleError(516));
    EXPECT_EQ(listener->StartListen(), moduleError(519));
    listener->Release();
    ITamberEventListener* none = make<ITamberEventListener>(CLSID_TamberEventListener, IID_ITamberEventListener);
    EXPECT_EQ(none->StartListen(), moduleError(518));
    none->Release();
}

TEST(EventListenerGuard, OnePairListensOnceAndTheNamesDoNotSeparateServiceAndPort) {
    Listening first("a_b", "c");
    ASSERT_EQ(first.result, S_OK);
    std::int32_t listening = 0;
    EXPECT_EQ(first.listener->get_IsListening(&listening), S_OK);
    EXPECT_EQ(listening, 1);
    EXPECT_EQ(first.listener->put_Service(QStringLiteral("other")), moduleError(513));
    EXPECT_EQ(first.listener->StartListen(), moduleError(512));
    Listening second("a", "b_c");
    EXPECT_EQ(second.result, moduleError(512));
    QString description, source;
    ASSERT_TRUE(com::takeErrorInfo(&description, &source));
    EXPECT_EQ(description, QStringLiteral("同名のサービス、ポートが既に開始されています"));
    EXPECT_EQ(source, QStringLiteral("Merrow.TamberEventListener.1"));
    first.listener->StopListen();
    EXPECT_EQ(second.listener->StartListen(), S_OK);
}

TEST(EventSender, ChecksItsInputAndReportsWithTheCatalogue) {
    const std::pair<HRESULT, std::string> cases[] = {
        {post("Sales", "Main", "Ping", QString(4097, QLatin1Char('x'))), "527"},
        {post("Sales", "Main", "Ping", QString(4097, QChar(0xE9))), "527 accented"},
        {post("Sales", "**", "Ping", QString()), "517"},
        {post("1Sales", "Main", "Ping", QString()), "515"},
        {post("Sales", "Main", "P-ing", QString()), "526"},
        {post("Sales", "Main", "Ping", QString()), "524"},
    };
    const HRESULT expected[] = {moduleError(527), moduleError(527), moduleError(517), moduleError(515),
                                moduleError(526), moduleError(524)};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first, expected[i]) << cases[i].second;
    EXPECT_EQ(moduleError(527), static_cast<HRESULT>(0x8004020Fu));
    QString description, source;
    post("Sales", "Main", "Ping", QString(4097, QLatin1Char('x')));
    ASSERT_TRUE(com::takeErrorInfo(&description, &source));
    EXPECT_EQ(description, QStringLiteral("パラメータが長すぎます"));
    EXPECT_EQ(source, QStringLiteral("Merrow.TamberEventSender.1"));
    // Nobody listens: a broadcast still succeeds.
    EXPECT_EQ(post("Sales", "*", "Ping", QString()), S_OK);
}

TEST(EventSender, DeliversDirectedToOnePortAndBroadcastToAll) {
    Listening main("Sales", "Main");
    Listening other("Sales", "Other");
    ASSERT_EQ(main.result, S_OK);
    ASSERT_EQ(other.result, S_OK);
    EXPECT_EQ(post("Sales", "Main", "Ping", QString(4096, QLatin1Char('y'))), S_OK);
    EXPECT_EQ(post("sales", "Main", "Ping", QStringLiteral("lost")), moduleError(524));
    EXPECT_EQ(post("Sales", "*", "All", QStringLiteral("z")), S_OK);
    ASSERT_EQ(main.sink.received.size(), 2u);
    EXPECT_EQ(main.sink.received[0], "Ping=" + std::string(4096, 'y'));
    EXPECT_EQ(main.sink.received[1], "All=z");
    EXPECT_EQ(other.sink.received, std::vector<std::string>{"All=z"});
}

// Parameters of 4096 UTF-16 units beyond ASCII (8192 and more bytes of UTF-8) and names in
// kanji and kana reach the client whole.
TEST(EventSender, DeliversTheTextsOfScriptsInEveryScript) {
    Listening listening("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上", "みなとポート");
    ASSERT_EQ(listening.result, S_OK);
    const QString emoji = QStringLiteral("\U0001F600");
    const QString params[] = {QString(4096, QChar(0xE9)), QString(4096, QChar(0x6F22)), emoji.repeated(2048)};
    for (const QString& param : params)
        EXPECT_EQ(post("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上", "みなとポート", "在庫ー更新１", param), S_OK);
    ASSERT_EQ(listening.sink.received.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(listening.sink.received[i], (QStringLiteral("在庫ー更新１=") + params[i]).toStdString()) << i;
    EXPECT_EQ(post("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上", "みなとポート", "在庫", emoji.repeated(2048) + QLatin1Char('x')),
              moduleError(527));
}

// A listener whose client can take no more events is not counted: a directed post reaches
// nobody.
TEST(EventSender, DoesNotCountAListenerWhoseClientRefusesTheEvent) {
    Listening refusing("Sales", "Main");
    ASSERT_EQ(refusing.result, S_OK);
    refusing.sink.refusing = true;
    EXPECT_EQ(post("Sales", "Main", "Ping", QStringLiteral("x")), moduleError(524));
    refusing.sink.refusing = false;
    EXPECT_EQ(post("Sales", "Main", "Ping", QStringLiteral("y")), S_OK);
    EXPECT_EQ(refusing.sink.received, std::vector<std::string>{"Ping=y"});
}

// What a listener whose process crashed or was killed leaves in the table under the name: a
// socket file that nobody listens on and, unless it was cut off before it wrote them, the words
// of its service and port beside it. Its path.
QString leftOver(const char* name, const char* about) {
    const QString entry = rot::folder() + QLatin1Char('/') + QLatin1String(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(entry);
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << name;
    ::close(fd);
    if (about) {
        QFile words(entry + QStringLiteral(".about"));
        EXPECT_TRUE(words.open(QIODevice::WriteOnly) && words.write(about) > 0) << name;
    }
    return entry;
}

TEST(EventSender, SkipsAndRemovesAnEntryWhoseListenerHasGone) {
    const QString stale = leftOver("M_TamberExt0stale", "Sales\nOther\n");
    const QString cutOff = leftOver("M_TamberExt1stale", nullptr);
    Listening live("Sales", "Main");
    EXPECT_EQ(post("Sales", "*", "Ping", QStringLiteral("x")), S_OK);
    EXPECT_EQ(live.sink.received, std::vector<std::string>{"Ping=x"});
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(stale + QStringLiteral(".about")));
    EXPECT_FALSE(QFile::exists(cutOff));
}

// A listener that ended without stopping leaves its names in the table; the next listener of
// its service and port takes them over as it starts, so that the first post to the pair reaches
// it. Names of another pair stay for the senders that meet them. (Before, the first directed post
// went to the names left behind, came back unanswered and was lost.)
TEST(EventListenerGuard, TheNamesThatAListenerOfTheSamePairLeftAreTakenOverAtTheStart) {
    const QString left = leftOver("M_TamberExt0left", "Sales\nMain\n");
    const QString other = leftOver("M_TamberExt0other", "Sales\nOther\n");
    Listening next("Sales", "Main");
    ASSERT_EQ(next.result, S_OK);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(left + QStringLiteral(".about")));
    EXPECT_TRUE(QFile::exists(other + QStringLiteral(".about")));
    EXPECT_EQ(post("Sales", "Main", "Ping", QStringLiteral("first")), S_OK);
    EXPECT_EQ(next.sink.received, std::vector<std::string>{"Ping=first"});
    QFile::remove(other);
    QFile::remove(other + QStringLiteral(".about"));
}

// A listener whose thread does not turn to an event within the time: the post says it did not
// answer, and the event is withdrawn, so that once the thread goes on its client never gets it
// (a sender that tries again would have it run twice); the next event is taken as ever.
// (Before, the thread ran the event it found waiting as soon as it went on.)
TEST(EventSender, AnEventThatIsNotTakenInTimeIsWithdrawn) {
    QThread thread;
    thread.start();
    QObject onThread;
    onThread.moveToThread(&thread);
    const auto there = [&onThread](const std::function<void()>& work) {
        QMetaObject::invokeMethod(&onThread, work, Qt::BlockingQueuedConnection);
    };
    std::unique_ptr<Listening> listening;
    there([&] { listening = std::make_unique<Listening>("Slow", "Main"); });
    ASSERT_EQ(listening->result, S_OK);
    std::vector<QString> names;
    for (const rot::Listening& found : rot::listenersOf(QStringLiteral("Slow"), QStringLiteral("Main")))
        names.push_back(found.name);
    ASSERT_EQ(names.size(), 1u);

    // Its thread busy for as long as the sender waits.
    std::promise<void> goOn;
    QMetaObject::invokeMethod(&onThread, [wait = goOn.get_future().share()] { wait.wait(); }, Qt::QueuedConnection);
    const std::vector<rot::FireOutcome> first =
        rot::fireEvent(names, QStringLiteral("First"), QStringLiteral("1"), 200, {});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].fired, rot::Fired::NotAnswering);
    goOn.set_value();
    // The thread's loop turns a few times: it meets the withdrawn request first.
    for (int turn = 0; turn < 5; ++turn)
        there([] {});
    const std::vector<rot::FireOutcome> second =
        rot::fireEvent(names, QStringLiteral("Second"), QStringLiteral("2"), rot::kTakeMs, {});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].fired, rot::Fired::Taken);
    for (int turn = 0; turn < 5; ++turn)
        there([] {});
    std::vector<std::string> received;
    there([&] {
        received = listening->sink.received;
        listening.reset();
    });
    EXPECT_EQ(received, std::vector<std::string>{"Second=2"});
    thread.quit();
    thread.wait();
}

TEST(EventLinkTable, ItsFolderIsTheUsersAlone) {
    const QString where = rot::folder();
    ASSERT_FALSE(where.isEmpty());
    EXPECT_EQ(QFile::permissions(where) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                           QFileDevice::WriteOther | QFileDevice::WriteGroup | QFileDevice::ExeGroup),
              QFileDevice::Permissions());
    // A folder that others may enter is not used.
    QFile::setPermissions(where, QFile::permissions(where) | QFileDevice::ExeOther);
    EXPECT_TRUE(rot::folder().isEmpty());
    Listening refused("Sales", "Main");
    EXPECT_EQ(refused.result, moduleError(521));
    QFile::setPermissions(where, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(rot::folder(), where);
}

} // namespace
} // namespace merrow
