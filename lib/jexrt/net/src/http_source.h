#pragma once

// One actor's network source: its network access manager and the client certificates its
// loader presents.

#include <jexrt/runtime/client_certificates.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/network_access_broker.h>
#include <jexrt/runtime/resource_loader.h>

#include <QNetworkCookie>

#include <jex/types/host_locator.h>

#include <chrono>
#include <memory>
#include <unordered_map>

namespace jex::loader {

class HttpAsyncPromise;
class JEXPassThroughCookieJar;

class HttpSource final : public NetworkSource {
public:
    explicit HttpSource(ResourceLoader& loader) : mLoader(loader) {}

    Future load(Request&& request) override;

    // resource_loader_cookies.cpp
    void enableManageCookie() override;
    void disableManageCookie() override;
    bool isManagingCookie() override;
    QList<QNetworkCookie> getCookies(const QUrl& url) override;
    QList<QNetworkCookie> getCookiesForCompatNorvaneV(const QUrl& url) override;

    // resource_loader_certificates.cpp
    QList<SslClientCertificate> availableSslClientCertificates() override;
    SslClientCertificate availableSslClientCertificate(const symbol_t& digest) override;
    void setSslClientCertificate(const symbol_t& digest) override;
    SslClientCertificate usingSslClientCertificate() override;
    symbol_t usingSslClientCertificateDigest() override;
    // The certificate in use when the "https" server of a request's hop asks for a certificate
    // of its issuer, asked by way of the hop's own way no longer than the limit; null
    // otherwise.
    const ClientCertificateEntry* certificateFor(const QUrl& url, const client_certificates::ProbeWay& way,
                                                 std::chrono::steady_clock::time_point limit);

    NetworkAccessBroker& broker();

private:
    std::unique_ptr<HttpAsyncPromise> startHttp(Request&& request);
    JEXPassThroughCookieJar& cookieSwitch();
    // At the first call, makes the network set-up (which starts the process-wide import) and
    // takes the import's certificates; the first one is then in use. Every member that reads
    // or selects a certificate calls it: a loader that never needs one waits on no import.
    void takeClientCertificates();

    ResourceLoader& mLoader;
    std::unique_ptr<NetworkAccessBroker> mNAB; // made on the first request
    bool mCertificatesTaken = false;
    ClientCertificateList mCertificates;
    int mCertificateIndex = -1;
    // Per server that answered: whether it asks for the certificate in use.
    std::unordered_map<HostLocator, bool> mIssuerRequested;
};

} // namespace jex::loader
