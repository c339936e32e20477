// The network module's table of services, handed to the runtime when it opens the module.

#include "http_source.h"
#include "proxy_route.h"
#include "set_cookie_field.h"
#include "tls_rule.h"
#include "web_engine_proxy.h"

#include <jexrt/runtime/cache_database.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_server.h>
#include <jexrt/runtime/network_connectivity.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/resource_loader.h>

#include <QNetworkProxy>

namespace jex {

namespace {

class ModuleServices final : public NetworkServices {
public:
    std::unique_ptr<loader::NetworkSource> makeSource(ResourceLoader& loader) override {
        return std::make_unique<loader::HttpSource>(loader);
    }

    ResponseCacheStore& responseCache() override { return cache_database::store(); }

    std::unique_ptr<DebugReceiver> makeDebugReceiver() override {
        return std::make_unique<DebugServer>();
    }

    std::unique_ptr<DebugConnection> makeDebugClient(AppContext* context) override {
        return std::make_unique<DebugClient>(context);
    }

    bool hasConnectivity() override { return hasNetworkConnectivity(); }

    symbol_t certificateDigest(const QSslCertificate& certificate) override {
        return client_certificates::digest(certificate);
    }

    QList<QSslError> forgivenTlsFaults(const ActorContext& context, const QList<QSslError>& faults) override {
        return tls_rule::forgiven(context, faults);
    }

    QString tlsRefusal(const QList<QSslError>& faults, const QList<QSslError>& forgiven,
                       const QString& otherwise) override {
        return tls_rule::refusal(faults, forgiven, otherwise);
    }

    void setUpProcess(ProxyChoice choice, const QUrl& proxy, bool importCertificates) override {
        if (importCertificates)
            ResourceLoader::SetupDefaultClientCertificateAsync();
        switch (choice) {
        case ProxyChoice::None:
            ResourceLoader::SetupNoProxySettings();
            break;
        case ProxyChoice::Given:
            ResourceLoader::SetupDefaultProxySettings(proxy);
            break;
        case ProxyChoice::System:
            ResourceLoader::SetupDefaultProxySettings();
            break;
        }
    }

    QList<QNetworkCookie> setCookieField(const QByteArray& value) override {
        return loader::set_cookie_field::parse(value);
    }

    QNetworkProxy connectionProxy(const QNetworkProxyQuery& query) override {
        return loader::proxy_route::forQtConnection(query);
    }

    QString httpProxyOf(const QUrl& url) override {
        const loader::ProxyRoute route = loader::proxy_route::peekUrl(url);
        const QString host = route.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(route.host) : route.host;
        switch (route.kind) {
        case loader::ProxyRoute::Kind::Http:
            // As it has always been shown, without the host's brackets.
            return route.host + QLatin1Char(':') + QString::number(route.port);
        case loader::ProxyRoute::Kind::Https:
            return QStringLiteral("https://%1:%2").arg(host).arg(route.port);
        default:
            return QString();
        }
    }

    QStringList webEngineSwitches(const ActorContext* context) override {
        return loader::web_engine_proxy::switches(context);
    }

    QString webEngineRefusal(const QUrl& url) override { return loader::web_engine_proxy::refusal(url); }

    bool webEngineProxyCredentials(const QUrl& url, const QString& proxyHost, QString& user,
                                   QString& password) override {
        return loader::web_engine_proxy::credentials(url, proxyHost, user, password);
    }
};

} // namespace

} // namespace jex

extern "C" __attribute__((visibility("default"))) jex::NetworkServices* jexrt_network_services() {
    static jex::ModuleServices services;
    return &services;
}
