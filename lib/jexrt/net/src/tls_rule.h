#pragma once

// The one rule by which a server's certificate is taken, and the words of a refusal: for the
// exchange's requests and for the script's WebSocket connections alike (the latter reach it
// through the network module's services, network_services.h).

#include <QList>
#include <QSslError>
#include <QString>

namespace jex {

class ActorContext;

namespace tls_rule {

// The faults of a server's certificate that the actor's settings forgive: a self-signed
// certificate where `security.network.self_signed_certificate` (or its misspelt twin
// `security.netwowk.self_signed_certificate`) says so. Every other fault, an expired or
// mismatched certificate among them, stays fatal to the handshake. Logs the faults.
QList<QSslError> forgiven(const ActorContext& context, const QList<QSslError>& faults);

// Why a handshake failed: "SSL handshake failed" (and `way`'s words, "through the HTTP proxy
// H:P" for a handshake through a proxy's tunnel, "with the HTTPS proxy H:P" for the proxy's own),
// then the faults of the certificate that were not forgiven, with those that were ("...
// (forgiven: ...)"); `otherwise`, the socket's words, when every fault was forgiven and the
// handshake failed all the same.
QString refusal(const QList<QSslError>& faults, const QList<QSslError>& forgiven, const QString& otherwise,
                const QString& way = QString());

} // namespace tls_rule
} // namespace jex
