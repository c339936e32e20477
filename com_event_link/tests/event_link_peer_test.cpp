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

TEST(EventLinkPeer, APythonClientAsksAndFiresAndIsCutOffByABrokenFrame) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(CLSID_TamberEventListener, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ITamberEventListener* listener = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITamberEventListener, reinterpret_cast<void**>(&listener)), S_OK);
    factory->Release();
    IConnectionPointContainer* points = nullptr;
    ASSERT_EQ(listener->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)), S_OK);
    Sink sink;
    std::uint32_t cookie = 0;
    ASSERT_EQ(points->Advise(DIID__ITamberEventListenerEvents, &sink, &cookie), S_OK);
    ASSERT_EQ(listener->put_Service(QStringLiteral("Sales")), S_OK);
    ASSERT_EQ(listener->put_PortId(QStringLiteral("Main")), S_OK);
    ASSERT_EQ(listener->StartListen(), S_OK);
    const QStringList names = rot::runningNames();
    ASSERT_EQ(names.size(), 1);

    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(JEX_EVENT_LINK_PEER_SCRIPT), rot::folder() + QLatin1Char('/') + names.front()});
    QEventLoop loop;
    QObject::connect(&peer, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(peer.state(), QProcess::NotRunning);
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(peer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("0 Sales"), QStringLiteral("0 Main"), QStringLiteral("0 1"),
                           QStringLiteral("0"), QString::number(E_INVALIDARG), QStringLiteral("closed"),
                           QStringLiteral("closed")}));
    EXPECT_EQ(sink.received, QStringList{QStringLiteral("Ping=from python")});

    EXPECT_EQ(listener->StopListen(), S_OK);
    EXPECT_TRUE(rot::runningNames().isEmpty());
    points->Unadvise(cookie);
    points->Release();
    listener->Release();
}

} // namespace
} // namespace merrow
