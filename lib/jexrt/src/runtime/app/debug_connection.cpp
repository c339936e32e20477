#include <jexrt/runtime/debug_connection.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/network_services.h>

#include <jex/logging/log.h>

#include <QEventLoop>

#include <memory>
#include <optional>

namespace jex {

namespace {

// Without the network module there is no way to a receiver: every connection fails.
class UnreachableDebugConnection final : public DebugConnection {
public:
    void setLoginKey(const string_t&) override {}
    void open(const QUrl&, QJsonObject, Patience) override {
        Log::e(LogType::Runtime, u"DebugClient : connect failed (no network module)");
        emit connectEnded(ConnectOutcome::Failed, QStringLiteral("the runtime has no network module"));
    }
    void setStartBreakPoints(QJsonObject) override {}
    bool isConnecting() const override { return false; }
    bool isConnected() const override { return false; }
    void close() override {}

protected:
    void invokeMethod(const char16_t*, const QJsonObject&) override {}
};

} // namespace

DebugConnection& AppContext::debugConnection() const {
    if (!mDebugClient) {
        NetworkServices* const services = network_services::get();
        mDebugClient = services ? services->makeDebugClient(const_cast<AppContext*>(this))
                                : std::make_unique<UnreachableDebugConnection>();
    }
    return static_cast<DebugConnection&>(*mDebugClient);
}

bool DebugConnection::connect(const QUrl& url, QJsonObject breakPoints) {
    // The attempts under way are another caller's, for another receiver maybe.
    if (isConnecting())
        return false;
    std::optional<bool> connected;
    QEventLoop waiting;
    const QMetaObject::Connection told = QObject::connect(
        this, &DebugConnection::connectEnded, &waiting, [&connected, &waiting](ConnectOutcome outcome, const QString&) {
            connected = outcome == ConnectOutcome::Connected;
            waiting.quit();
        });
    open(url, std::move(breakPoints));
    if (!connected)
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(told);
    // A loop that returned without an outcome: the application is quitting, and waits for no
    // receiver.
    if (!connected && isConnecting())
        close();
    return connected.value_or(false);
}

void DebugConnection::addBreakPoint(const symbol_t& resourceId, int line) {
    invokeMethod(u"addBreakPoint", {{QStringLiteral("resourceId"), resourceId.str().q_str()}, {QStringLiteral("line"), line}});
}

void DebugConnection::removeBreakPoint(const symbol_t& resourceId, int line) {
    invokeMethod(u"removeBreakPoint",
                 {{QStringLiteral("resourceId"), resourceId.str().q_str()}, {QStringLiteral("line"), line}});
}

void DebugConnection::clearBreakPoints(const symbol_t& resourceId) {
    // The wire name is singular.
    invokeMethod(u"clearBreakPoint", {{QStringLiteral("resourceId"), resourceId.str().q_str()}});
}

void DebugConnection::requestContent(const string_t& handleId, int widgetId) {
    invokeMethod(u"requestContent", {{QStringLiteral("handleId"), handleId.q_str()}, {QStringLiteral("widgetId"), widgetId}});
}

void DebugConnection::requestLocalVariables(const string_t& frameId) {
    invokeMethod(u"requestLocalVariables", {{QStringLiteral("id"), frameId.q_str()}});
}

void DebugConnection::requestObjectList(const string_t& handleId, const string_t& nodeId) {
    invokeMethod(u"requestObjectList", {{QStringLiteral("handleId"), handleId.q_str()}, {QStringLiteral("nodeId"), nodeId.q_str()}});
}

void DebugConnection::requestProperties(const string_t& handleId, int widgetId, const string_t& nodeId) {
    invokeMethod(u"requestProperties", {{QStringLiteral("handleId"), handleId.q_str()},
                                         {QStringLiteral("widgetId"), widgetId},
                                         {QStringLiteral("nodeId"), nodeId.q_str()}});
}

void DebugConnection::requestWatchInfo(const string_t& frameId, const QJsonArray& symbols) {
    invokeMethod(u"requestWatchInfo", {{QStringLiteral("id"), frameId.q_str()}, {QStringLiteral("symbols"), symbols}});
}

void DebugConnection::setLocalVariable(const string_t& frameId, const string_t& name, const string_t& value) {
    invokeMethod(u"setLocalVariable", {{QStringLiteral("id"), frameId.q_str()},
                                        {QStringLiteral("symbol"), name.q_str()},
                                        {QStringLiteral("value"), value.q_str()}});
}

void DebugConnection::setProperty(const string_t& handleId, const string_t& name, const string_t& value) {
    invokeMethod(u"setProperty", {{QStringLiteral("handleId"), handleId.q_str()},
                                   {QStringLiteral("name"), name.q_str()},
                                   {QStringLiteral("value"), value.q_str()}});
}

} // namespace jex
