#pragma once

// The script class "JEX::IDE::ProjectWebServer": the IDE's internal web server. It serves the
// project under base URLs that the scripts register (internal URLs), answering each GET under
// one from the script's "Request" event, and passes every other request on through the actor's
// resource loader, marked to go straight to its destination. It listens on the loopback
// interface only and takes clients from there only: the project's files and the forwarding are
// never offered to other machines.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class QUrl;

namespace jex::loader {
class NetworkSource;
}

namespace jex::objects::ide::http {
class Reply;
class Server;
struct Request;
using ConnectedFlag = std::shared_ptr<const std::atomic<bool>>;
} // namespace jex::objects::ide::http

namespace jex::objects::ide {

class ProjectWebServerObject : public core::Object {
public:
    struct InternalUrlEntry {
        string_t identifier;
        bool return404 = false;
    };

    // A request whose chain of forwards through this server itself would hold more
    // connections to it than this is answered 503 before anything is forwarded: the loader
    // opens at most six connections to one host, and each level of a chain through this
    // server holds one while it waits for the next, so a longer chain would wait on itself.
    // Only the chain counts: independent requests are served as they come, however many.
    static constexpr int kMaxForwardsToItself = 6;

    ProjectWebServerObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ProjectWebServerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QHostAddress address() const { return mAddress; }
    // Empty text is any address (which listens on both loopback addresses); other text is
    // parsed as an IPv4 or IPv6 address.
    void setAddress(const QString& address);
    std::int64_t port() const { return mPort; }
    void setPort(std::int64_t port) { mPort = port; }
    std::int64_t timeout() const { return mTimeout; }
    void setTimeout(std::int64_t milliseconds) { mTimeout = milliseconds; }
    std::int64_t maxPendingConnections() const;
    void setMaxPendingConnections(std::int64_t count);
    bool isListening() const;
    QHostAddress listeningAddress() const;
    std::int64_t listeningPort() const;
    QAbstractSocket::SocketError serverError() const;
    QString errorString() const;

    // Listens on the loopback addresses that the address stands for; false for an address
    // off the loopback interface, or when the listen fails.
    bool serverStart();
    void serverStop();

    void addInternalUrl(const string_t& baseUrl, const string_t& identifier, bool return404);
    void clearInternalUrl();
    const std::map<string_t, InternalUrlEntry>& internalUrls() const { return mInternalUrls; }

    // How long a client's request may take to arrive, and an idle connection may stay open.
    void setReadTimeout(std::chrono::milliseconds timeout);

    void onCloning(IJEXObject& target) const override;

    // The URL a request target asks for: percent-decoded, the absolute URL itself when the
    // target is "/" followed by one, and its path's dot segments resolved.
    static QString urlOfTarget(const QByteArray& target);

    // The addresses listened on for a requested one: both loopback addresses for any address,
    // the loopback address of one family for that family's any address, a loopback address
    // itself; none for any other address.
    static QList<QHostAddress> loopbackAddressesFor(const QHostAddress& requested);

protected:
    virtual void processProxy(const http::ConnectedFlag& connected, const http::Request& request, http::Reply& reply);
    virtual bool processServer(const http::ConnectedFlag& connected, const http::Request& request,
                               http::Reply& reply);
    virtual void processRequest(const http::ConnectedFlag& connected, const http::Request& request,
                                http::Reply& reply);

    Variant fncAddInternalUrl(std::vector<Variant>&& args);
    Variant fncClearInternalUrl(std::vector<Variant>&& args);
    Variant fncStart(std::vector<Variant>&& args);
    Variant fncStop(std::vector<Variant>&& args);

private:
    static string_t guessType(const string_t& fileName);
    // The URL the request asks for (`urlOfTarget` of its target).
    static QString requestUrlOf(const http::Request& request);
    // Whether the URL is one of this server's own (http on a loopback name, its port).
    bool namesThisServer(const QUrl& url) const;
    // The forwards to this server itself that a forward of the URL sets off: one for each
    // level of the chain that names this server (counted up to one past the limit).
    int forwardsToItselfInChain(QUrl url) const;
    // Answers a forward whose load has settled, from the thread's event loop.
    void finishForward(std::uint64_t id);
    // Keeps looking, while forwards are under way, for those whose client has gone.
    void watchClients();
    // While any forward is under way the actor's loader leaves cookies alone: the client's
    // own cookies travel in the forwarded request and its answer.
    void holdCookies(loader::NetworkSource& network);
    void releaseCookies();

    // A forward under way: its load and the reply that waits for it.
    struct Forward {
        loader::Future load;
        std::shared_ptr<http::Reply> reply;
        http::ConnectedFlag connected;
    };

    QHostAddress mAddress;
    std::int64_t mPort;
    std::int64_t mTimeout;
    std::unique_ptr<http::Server> mServer;
    std::map<string_t, InternalUrlEntry> mInternalUrls;
    std::map<std::uint64_t, Forward> mForwards;
    std::uint64_t mNextForward = 0;
    std::unique_ptr<QTimer> mClientCheck; // made on the first forward
    int mCookieHolders = 0;          // forwards under way that hold the loader's cookies
    bool mRestoreCookies = false;    // the loader managed cookies before they were held

    JEX_CORE_CLASS_GLUE(ProjectWebServerObject)
};

} // namespace jex::objects::ide
