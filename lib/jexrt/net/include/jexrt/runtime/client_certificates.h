#pragma once

#include <jexrt/runtime/loader_network_source.h>

#include <jex/types/symbol.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <chrono>
#include <optional>

class QUrl;

namespace jex {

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

// The issuer names (DER) a TLS server lists when it asks for a client certificate; an empty
// list when it asks without naming any, nothing when it does not ask or cannot be reached in
// time: the probe takes at most a third of the time left before `limit`, the request's, and
// 10 s at most, so that the request keeps the most of it. Waits on the calling thread's events.
std::optional<QList<QByteArray>> requestedIssuers(const QUrl& url, std::chrono::steady_clock::time_point limit);

// Whether the server's list names the certificate's issuer or the issuer of a CA
// certificate that came with it.
bool isIssuerRequested(const ClientCertificateEntry& entry, const QList<QByteArray>& issuers);

} // namespace client_certificates
} // namespace jex
