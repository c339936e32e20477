#pragma once

#include <jexrt/runtime/loader_network_source.h>

#include <jex/types/symbol.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QUrl;

namespace jex {

namespace loader {
class WayOpening;
}

// An imported client certificate with the CA certificates that came in its file. Those are
// presented with it as its chain and are never trusted for anything else.
struct ClientCertificateEntry {
    SslClientCertificate pair;
    QList<QSslCertificate> chain;
};
using ClientCertificateList = QList<ClientCertificateEntry>;

namespace client_certificates {

// The user's certificate store: the "certificates" folder under the per-user directory.
QString storeFolder();

// Reads every PKCS #12 file (".p12", ".pfx", no pass phrase) of the folder in name order and
// keeps the certificates meant for client authentication that come with their private key.
// Each skipped or failing file is logged; nothing throws.
ClientCertificateList importFolder(const QString& folder);

// Whether the certificate may authenticate a client: no extended key usage at all, or one
// that lists client authentication.
bool isClientCertificate(const QSslCertificate& certificate);

// The SHA-256 digest in upper-case hexadecimal.
symbol_t digest(const QSslCertificate& certificate);

// The way a probe takes to the server: the request's own, so that it reaches the server where
// the request does and no other network learns of the user. Straight to the server, or to the
// proxy whose tunnel `opening` opens as the request opens it; to an "https://" proxy over TLS,
// whose certificate's faults `forgiven` judges as the request's own TLS does (it gives those
// forgiven).
struct ProbeWay {
    QString proxyHost;
    quint16 proxyPort = 0;
    bool proxyTls = false;
    std::function<std::unique_ptr<loader::WayOpening>()> opening; // none: straight
    std::function<QList<QSslError>(const QList<QSslError>&)> forgiven;
};

// What the server said of client certificates.
struct ProbeAnswer {
    enum class Kind {
        Asked,     // it asks for one, of the issuers listed (none listed: any)
        NotAsked,  // its handshake went on without asking
        Unknown,   // it could not be reached, or did not answer, in time: nothing to remember
    };
    Kind kind = Kind::Unknown;
    QList<QByteArray> issuers; // DER names
};

// Asks the TLS server whether it wants a client certificate, and of which issuers: the probe
// takes at most a third of the time left before `limit`, the request's, and 10 s at most, so
// that the request keeps the most of it. Waits on the calling thread's events.
ProbeAnswer requestedIssuers(const QUrl& url, const ProbeWay& way, std::chrono::steady_clock::time_point limit);

// Whether the server's list names the certificate's issuer or the issuer of a CA
// certificate that came with it.
bool isIssuerRequested(const ClientCertificateEntry& entry, const QList<QByteArray>& issuers);

} // namespace client_certificates
} // namespace jex
