// A listener's entry in the running object table as another program sees it: Python's
// standard library speaks the table's frames to the listener's socket while the listener's
// thread runs its event loop.

#include "private_session.h"

#include <merrow/com.h>
#include <merrow/interfaces.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <atomic>

namespace merrow {
namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new test::PrivateSession);

class Sink final : public ITamberEventListenerEvents {
public:
    HRESULT QueryInterface(const QUuid&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HRESULT TamberExternalEvent(const QString& name, const QString& param) override {
        received << name + QLatin1Char('=') + param;
        return S_OK;
    }
    QStringList received;
};

ITamberEventListener* startedListener(ITamberEventListenerEvents* sink) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_TamberEventListener, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ITamberEventListener* listener = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ITamberEventListener, reinterpret_cast<void**>(&listener)), S_OK);
    factory->Release();
    IConnectionPointContainer* points = nullptr;
    EXPECT_EQ(listener->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)), S_OK);
    std::uint32_t cookie = 0;
    EXPECT_EQ(points->Advise(DIID__ITamberEventListenerEvents, sink, &cookie), S_OK);
    points->Release();
    EXPECT_EQ(listener->put_Service(QStringLiteral("Sales")), S_OK);
    EXPECT_EQ(listener->put_PortId(QStringLiteral("Main")), S_OK);
    EXPECT_EQ(listener->StartListen(), S_OK);
    return listener;
}

// Runs the Python peer on the only listener's socket while this thread's event loop serves it.
struct PeerRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

PeerRun runPeer(const QStringList& extra) {
    const QStringList names = rot::runningNames();
    EXPECT_EQ(names.size(), 1);
    if (names.size() != 1)
        return {};
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(JEX_EVENT_LINK_PEER_SCRIPT), rot::folder() + QLatin1Char('/') + names.front()} +
                   extra);
    QEventLoop loop;
    QObject::connect(&peer, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(peer.state(), QProcess::NotRunning);
    return {peer.exitCode(), QString::fromUtf8(peer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(peer.readAllStandardError())};
}

TEST(EventLinkPeer, APythonClientAsksAndFiresAndIsCutOffByABrokenFrame) {
    Sink sink;
    ITamberEventListener* listener = startedListener(&sink);
    const PeerRun run = runPeer({});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("0 Sales"), QStringLiteral("0 Main"), QStringLiteral("0 1"),
                                      QStringLiteral("0"), QString::number(E_INVALIDARG), QStringLiteral("closed"),
                                      QStringLiteral("closed")}));
    EXPECT_EQ(sink.received, QStringList{QStringLiteral("Ping=from python")});

    EXPECT_EQ(listener->StopListen(), S_OK);
    EXPECT_TRUE(rot::runningNames().isEmpty());
    listener->Release();
}

// A handler that stops its listener: the sender still gets its answer, then the connection ends.
class StoppingSink final : public ITamberEventListenerEvents {
public:
    HRESULT QueryInterface(const QUuid&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HRESULT TamberExternalEvent(const QString& name, const QString&) override {
        received << name;
        return listener->StopListen();
    }
    ITamberEventListener* listener = nullptr;
    QStringList received;
};

TEST(EventLinkPeer, AHandlerThatStopsTheListenerAnswersFirst) {
    StoppingSink sink;
    sink.listener = startedListener(&sink);
    const PeerRun run = runPeer({QStringLiteral("once")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.lines, (QStringList{QStringLiteral("0"), QStringLiteral("closed")}));
    EXPECT_EQ(sink.received, QStringList{QStringLiteral("StopOnly")});
    std::int32_t listening = 1;
    EXPECT_EQ(sink.listener->get_IsListening(&listening), S_OK);
    EXPECT_EQ(listening, 0);
    EXPECT_TRUE(rot::runningNames().isEmpty());
    sink.listener->Release();
}

} // namespace
} // namespace merrow
