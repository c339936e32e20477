#include <jexrt/runtime/inter_process_messenger.h>

#include "../src/runtime/app/local_message_socket.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace jex;

namespace {

// A messenger of its own table: each test names a fresh application, so no real process
// and no other test shares it.
class Messenger : public InterProcessMessenger {
public:
    Messenger(const QString& app, BootupMode mode) : InterProcessMessenger(app, mode) {}

    using InterProcessMessenger::decodeMessage;
    using InterProcessMessenger::encodeMessage;
    using InterProcessMessenger::findEntry;
    using InterProcessMessenger::readEntry;
    using InterProcessMessenger::serverFolder;
    using InterProcessMessenger::serverName;
    using InterProcessMessenger::serverPath;
    using InterProcessMessenger::writeEntry;

    std::uint64_t indexOf(const QUuid& uuid) { return findEntry(uuid); }
};

QString freshApp() { return QUuid::createUuid().toString(); }

// A socket file at the path, as a killed process leaves its server's behind.
void leaveSocketFile(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min(sizeof(address.sun_path) - 1, std::size_t(name.size())));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path.toStdString();
    ::close(fd);
    EXPECT_TRUE(QFileInfo::exists(path));
}

const symbol_t& sym(const char16_t* text) { return symbol_t::fromStringLiteral(text, std::char_traits<char16_t>::length(text)); }

TEST(InterProcessMessage, WireForm) {
    const binary_t encoded =
        Messenger::encodeMessage({{sym(u"command"), binary_t::fromString(u"showforeground")}});
    const QByteArray expected = QByteArray::fromHex("25000000" "01000000" "07000000") + "command" +
                                QByteArray::fromHex("0E000000") + "showforeground";
    EXPECT_EQ(static_cast<const QByteArray&>(encoded), expected);
    EXPECT_EQ(static_cast<const QByteArray&>(Messenger::encodeMessage({})), QByteArray::fromHex("0800000000000000"));

    const InterProcessMessageParam decoded = Messenger::decodeMessage(encoded);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded.at(sym(u"COMMAND")).str().q_str(), QStringLiteral("showforeground"));
}

TEST(InterProcessMessage, DamagedMessagesDecodeToNothing) {
    const QByteArray good = Messenger::encodeMessage({{sym(u"command"), binary_t::fromString(u"showforeground")}});
    QByteArray wrongTotal = good;
    wrongTotal[0] = char(38);
    QByteArray entryPastEnd = good;
    entryPastEnd[8] = char(0x7F); // key length beyond the bytes
    QByteArray countPastEnd = good;
    countPastEnd[4] = char(2);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x25\0\0", 3), wrongTotal, entryPastEnd, countPastEnd})
        EXPECT_TRUE(Messenger::decodeMessage(binary_t(bytes)).empty()) << bytes.toHex().constData();

    // A key given twice in other letter case keeps the first value.
    QByteArray twice = QByteArray::fromHex("00000000" "02000000") + QByteArray::fromHex("01000000") + "k" +
                       QByteArray::fromHex("01000000") + "1" + QByteArray::fromHex("01000000") + "K" +
                       QByteArray::fromHex("01000000") + "2";
    twice[0] = char(twice.size());
    const InterProcessMessageParam decoded = Messenger::decodeMessage(binary_t(twice));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded.at(sym(u"k")).str().q_str(), QStringLiteral("1"));
}

TEST(InterProcessMessenger, ProcessesFindEachOtherByMode) {
    const QString app = freshApp();
    auto first = std::make_unique<Messenger>(app, BootupMode::Normal);
    ASSERT_TRUE(first->isLive());
    Messenger ide(app, BootupMode::Ide);
    Messenger debuggee(app, BootupMode::Debuggee);
    EXPECT_EQ(first->indexOf(first->processUuid()), 0u);
    EXPECT_EQ(ide.indexOf(ide.processUuid()), 1u);
    EXPECT_EQ(debuggee.indexOf(debuggee.processUuid()), 2u);

    EXPECT_EQ(first->findOtherIdeProcess(), ide.processUuid());
    EXPECT_TRUE(ide.findOtherIdeProcess().isNull()); // never its own entry
    EXPECT_EQ(ide.findOtherBrowserProcess(), first->processUuid());
    EXPECT_EQ(debuggee.findOtherBrowserProcess(), first->processUuid());

    // A freed entry is taken by the next process; the debuggee is found as a browser.
    first.reset();
    const InterProcessMessenger::ProcessListEntry freed = ide.readEntry(0);
    EXPECT_EQ(freed.marker, 1);
    EXPECT_TRUE(freed.uuid.isNull());
    EXPECT_EQ(ide.findOtherBrowserProcess(), debuggee.processUuid());
    Messenger next(app, BootupMode::Normal);
    EXPECT_EQ(next.indexOf(next.processUuid()), 0u);
    const InterProcessMessenger::ProcessListEntry entry = next.readEntry(0);
    EXPECT_EQ(entry.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(entry.mode, BootupMode::Normal);
}

TEST(InterProcessMessenger, MessagesReachTheTargetProcess) {
    const QString app = freshApp();
    Messenger receiver(app, BootupMode::Normal);
    Messenger sender(app, BootupMode::Normal);
    std::vector<InterProcessMessageParam> received;
    QObject::connect(&receiver, &InterProcessMessenger::messageReceived,
                     [&](const InterProcessMessageParam& p) { received.push_back(p); });

    EXPECT_FALSE(sender.postMessage(QUuid::createUuid(), {{sym(u"command"), binary_t::fromString(u"x")}}));
    ASSERT_TRUE(sender.postMessage(receiver.processUuid(),
                                   {{sym(u"command"), binary_t::fromString(u"postmessage")},
                                    {sym(u"params"), binary_t::fromString(u"serviceid=s&a=\u00e9")}}));
    ASSERT_TRUE(sender.postMessage(receiver.processUuid(), {})); // delivered, then dropped
    const QDeadlineTimer deadline(30000);
    while (received.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].at(sym(u"command")).str().q_str(), QStringLiteral("postmessage"));
    EXPECT_EQ(received[0].at(sym(u"params")).str().q_str(), QStringLiteral("serviceid=s&a=\u00e9"));
}

// A process killed or crashed leaves its entry in the table: a request handed over goes to the
// next running process, or to none, but never to the ended one, and its entry is dropped.
TEST(InterProcessMessenger, RequestsPassOverEndedProcesses) {
    const QString app = freshApp();
    Messenger sender(app, BootupMode::Normal);
    const QUuid ended = QUuid::createUuid();
    const QUuid endedIde = QUuid::createUuid();
    sender.writeEntry(1, ended, 999999, BootupMode::Normal);
    sender.writeEntry(2, endedIde, 999998, BootupMode::Ide);
    const InterProcessMessageParam request{{sym(u"command"), binary_t::fromString(u"showforeground")}};

    // Only ended processes: nobody takes the request, so the start serves it itself.
    EXPECT_FALSE(sender.handOverToIde(request));
    EXPECT_EQ(sender.indexOf(endedIde), InterProcessMessenger::entry_npos);

    const QUuid endedAgain = QUuid::createUuid();
    Messenger receiver(app, BootupMode::Normal);
    // Ended since the receiver's start, which dropped the entries of those ended before it,
    // and before the receiver in the table.
    sender.writeEntry(3, receiver.processUuid(), QCoreApplication::applicationPid(), BootupMode::Normal);
    sender.writeEntry(1, ended, 999999, BootupMode::Normal);
    sender.writeEntry(2, endedAgain, 999997, BootupMode::Debuggee);
    std::vector<InterProcessMessageParam> received;
    QObject::connect(&receiver, &InterProcessMessenger::messageReceived,
                     [&](const InterProcessMessageParam& p) { received.push_back(p); });
    EXPECT_TRUE(sender.handOverToBrowser(request));
    EXPECT_EQ(sender.indexOf(ended), InterProcessMessenger::entry_npos);
    EXPECT_EQ(sender.indexOf(endedAgain), InterProcessMessenger::entry_npos);
    const QDeadlineTimer deadline(30000);
    while (received.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].at(sym(u"command")).str().q_str(), QStringLiteral("showforeground"));
}

// A process killed by a signal leaves its entry and its server file behind: the next start
// removes both, and server files without any entry, but keeps what running processes hold.
TEST(InterProcessMessenger, AStartRemovesTheEntriesAndServerFilesOfEndedProcesses) {
    const QString app = freshApp();
    Messenger running(app, BootupMode::Normal);
    ASSERT_TRUE(running.isLive());
    const QUuid ended = QUuid::createUuid();
    const QUuid unlisted = QUuid::createUuid();
    running.writeEntry(5, ended, 0x3FFFFFFF, BootupMode::Normal);
    auto leaveServerFile = [&](const QUuid& uuid) {
        const QString path = QDir(running.serverFolder()).filePath(running.serverName(uuid));
        leaveSocketFile(path); // a killed process's end: the file stays
        return path;
    };
    const QString endedFile = leaveServerFile(ended);
    const QString unlistedFile = leaveServerFile(unlisted);
    const QString runningFile = running.serverPath(running.processUuid());

    Messenger next(app, BootupMode::Normal);
    ASSERT_TRUE(next.isLive());
    EXPECT_EQ(next.indexOf(ended), InterProcessMessenger::entry_npos);
    EXPECT_FALSE(QFileInfo::exists(endedFile));
    EXPECT_FALSE(QFileInfo::exists(unlistedFile));
    EXPECT_TRUE(QFileInfo::exists(runningFile));
    EXPECT_TRUE(next.postMessage(running.processUuid(), {{sym(u"command"), binary_t::fromString(u"x")}}));
}

// The start removes only the server files of its own application: the folder is shared with
// every other program, whose files may look like ours but for a letter's case, a leading
// character, or the kind of file.
TEST(InterProcessMessenger, AStartRemovesOnlyItsOwnServerFiles) {
    const QString app = freshApp();
    Messenger running(app, BootupMode::Normal);
    ASSERT_TRUE(running.isLive());
    Messenger otherApplication(freshApp(), BootupMode::Normal);
    const QString own = running.serverName(QUuid::createUuid());
    const struct {
        QString name;
        bool socket;
        bool removed;
    } cases[] = {
        {own, true, true},
        {own.toUpper(), true, false},
        {QStringLiteral("x") + own, true, false},
        {running.serverName(QUuid::createUuid()), false, false},
        {otherApplication.serverName(QUuid::createUuid()), true, false},
    };
    const QDir folder(running.serverFolder());
    for (const auto& row : cases) {
        const QString path = folder.filePath(row.name);
        if (row.socket) {
            leaveSocketFile(path);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        }
    }

    Messenger next(app, BootupMode::Normal);
    ASSERT_TRUE(next.isLive());
    for (const auto& row : cases) {
        const QString path = folder.filePath(row.name);
        EXPECT_EQ(QFileInfo::exists(path), !row.removed) << row.name.toStdString();
        QFile::remove(path);
    }
    EXPECT_TRUE(QFileInfo::exists(running.serverPath(running.processUuid())));
}

// Killed and crashed processes never take their entries out: a table they filled makes room
// for a starting process. A table full of running processes leaves the start without a
// messenger, and the process runs on; the log says why.
TEST(InterProcessMessenger, AFullTableDropsEndedProcessesOrLeavesTheStartWithoutMessenger) {
    const QString app = freshApp();
    auto filler = std::make_unique<Messenger>(app, BootupMode::Normal);
    ASSERT_TRUE(filler->isLive());
    const std::int64_t ended = 0x3FFFFFFF; // beyond any process number the system gives
    for (std::uint64_t i = 1; i < std::uint64_t(InterProcessMessenger::kEntryCount); ++i)
        filler->writeEntry(i, QUuid::createUuid(), ended, BootupMode::Normal);
    Messenger late(app, BootupMode::Ide);
    ASSERT_TRUE(late.isLive());
    EXPECT_NE(late.indexOf(late.processUuid()), InterProcessMessenger::entry_npos);

    const std::int64_t running = QCoreApplication::applicationPid();
    const std::uint64_t kept[] = {filler->indexOf(filler->processUuid()), late.indexOf(late.processUuid())};
    for (std::uint64_t i = 0; i < std::uint64_t(InterProcessMessenger::kEntryCount); ++i) {
        if (i != kept[0] && i != kept[1])
            filler->writeEntry(i, QUuid::createUuid(), running, BootupMode::Normal);
    }
    test::LogRecorder log;
    Messenger refused(app, BootupMode::Normal);
    EXPECT_FALSE(refused.isLive());
    EXPECT_TRUE(log.has(LogLevel::Error, QStringLiteral("InterProcessMessenger : initializing failed: the process table is full")))
        << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(refused.indexOf(refused.processUuid()), InterProcessMessenger::entry_npos);
    EXPECT_EQ(refused.findOtherIdeProcess(), QUuid());
}

// Another process may empty an entry it takes for an ended process's: the messenger whose
// entry it was ends without it.
TEST(InterProcessMessenger, AnEntryEmptiedByAnotherProcessEndsQuietly) {
    const QString app = freshApp();
    Messenger keeper(app, BootupMode::Normal);
    {
        Messenger other(app, BootupMode::Ide);
        ASSERT_TRUE(other.isLive());
        const std::uint64_t index = keeper.indexOf(other.processUuid());
        ASSERT_NE(index, InterProcessMessenger::entry_npos);
        keeper.writeEntry(index, QUuid(), 0, BootupMode::Normal);
    }
    EXPECT_EQ(keeper.findOtherIdeProcess(), QUuid());
    EXPECT_NE(keeper.indexOf(keeper.processUuid()), InterProcessMessenger::entry_npos);
}

// A message far larger than the socket's buffer, from a sender that writes while the receiver
// reads, arrives whole: the receiver reads up to the sender's close, not one buffer's worth.
TEST(InterProcessMessenger, AMessageLargerThanTheSocketBufferArrivesWhole) {
    Messenger receiver(freshApp(), BootupMode::Normal);
    ASSERT_TRUE(receiver.isLive());
    std::vector<InterProcessMessageParam> received;
    QObject::connect(&receiver, &InterProcessMessenger::messageReceived,
                     [&](const InterProcessMessageParam& p) { received.push_back(p); });
    QByteArray big(4 << 20, 'a');
    for (int i = 0; i < big.size(); i += 4099)
        big[i] = char('0' + i % 10);
    const QByteArray wire = Messenger::encodeMessage({{sym(u"params"), binary_t(big)}});
    LocalDelivery delivery = LocalDelivery::Failed;
    std::thread sender([&] {
        delivery = sendLocalMessage(receiver.serverPath(receiver.processUuid()), wire, 5000, 30000);
    });
    const QDeadlineTimer deadline(30000);
    while (received.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    sender.join();
    EXPECT_EQ(delivery, LocalDelivery::Delivered);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(*received[0].at(sym(u"params")) == big);
}

// Sending to a path where nothing listens tells an ended process from a failure.
TEST(InterProcessMessenger, ASendToNoListenerSaysSo) {
    const QString missing = QDir(QDir::tempPath()).filePath(QStringLiteral("ipm_none_") + freshApp());
    EXPECT_EQ(sendLocalMessage(missing, "x", 1000, 1000), LocalDelivery::NoListener);
    EXPECT_EQ(sendLocalMessage(QDir::tempPath() + QString(200, QLatin1Char('n')), "x", 1000, 1000), LocalDelivery::Failed);
}

TEST(InterProcessMessenger, OnlyTheSameUserMayConnect) {
    Messenger messenger(freshApp(), BootupMode::Normal);
    // The server's socket file carries no permission for the group or others.
    const QString path = messenger.serverPath(messenger.processUuid());
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::WriteOther | QFile::ExeOther))
        << std::hex << int(permissions);
}

// A temporary folder too deep for a socket's path: the servers go to the user's runtime
// folder, else to "/tmp", and a second start hands its message to the first as ever.
TEST(InterProcessMessenger, ADeepTemporaryFolderKeepsTheServerPathsShort) {
    QTemporaryDir temporary(QStringLiteral("/tmp/ipm-XXXXXX"));
    ASSERT_TRUE(temporary.isValid());
    const QString deep = temporary.path() + QLatin1Char('/') + QString(100, QLatin1Char('t'));
    const QString runtime = temporary.path() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().mkpath(runtime));
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(deep));
    for (const QString& runtimeFolder : {QString(), runtime}) {
        SCOPED_TRACE(runtimeFolder.toStdString());
        if (runtimeFolder.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        const QString app = freshApp();
        Messenger first(app, BootupMode::Normal);
        ASSERT_TRUE(first.isLive());
        EXPECT_EQ(first.serverFolder(), runtimeFolder.isEmpty() ? QStringLiteral("/tmp") : runtimeFolder);
        EXPECT_LE(QFile::encodeName(first.serverPath(first.processUuid())).size(), kMaxSocketPathBytes);
        std::vector<InterProcessMessageParam> received;
        QObject::connect(&first, &InterProcessMessenger::messageReceived,
                         [&](const InterProcessMessageParam& p) { received.push_back(p); });
        Messenger second(app, BootupMode::Normal);
        ASSERT_TRUE(second.isLive());
        EXPECT_TRUE(second.handOverToBrowser({{sym(u"command"), binary_t::fromString(u"showforeground")}}));
        const QDeadlineTimer deadline(30000);
        while (received.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        ASSERT_EQ(received.size(), 1u);
    }
    for (const auto& [name, saved] : {std::pair{"TMPDIR", savedTemporary}, std::pair{"XDG_RUNTIME_DIR", savedRuntime}}) {
        if (saved.isNull())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
}

// The child of the test below: a messenger of the named application, then the event loop
// until a signal ends the process (or, should none come, a time-out ends it with 2).
constexpr const char* kChildVariable = "JEX_IPM_TEST_CHILD";

int runChild(const QString& app) {
    Messenger messenger(app, BootupMode::Normal);
    std::printf("%s\n", messenger.isLive() ? "live" : "dead");
    std::fflush(stdout);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(2); });
    return QCoreApplication::exec();
}

// A process asked to end by a signal leaves neither its server file nor the files of the
// shared table and its lock in the temporary folder.
TEST(InterProcessMessenger, AnEndingSignalLeavesNoFileBehind) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Short: a socket's path has room for about a hundred bytes.
        QTemporaryDir temporary(QStringLiteral("/tmp/ipm-XXXXXX"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QString::fromLatin1(kChildVariable), freshApp());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        ASSERT_TRUE(child.waitForReadyRead(20000));
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("live"));
        const QDir folder(temporary.path());
        const auto entries = [&folder] {
            return folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        EXPECT_FALSE(entries().isEmpty());
        ::kill(pid_t(child.processId()), signal);
        ASSERT_TRUE(child.waitForFinished(20000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "ended by the signal, as without a handler";
        EXPECT_EQ(child.exitCode(), signal);
        EXPECT_EQ(entries(), QStringList()) << "signal " << signal;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const char* child = std::getenv(kChildVariable))
        return runChild(QString::fromLatin1(child));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
