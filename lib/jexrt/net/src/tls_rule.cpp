#include "tls_rule.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>

#include <jex/logging/log.h>

#include <QStringList>
#include <QTextStream>

namespace jex::tls_rule {

namespace {

bool settingOn(const ActorContext& context, const char16_t* key) {
    return context.property().get(qname_t::fromString(string_t(key)), Primitive::False()).toBoolean();
}

} // namespace

QList<QSslError> forgiven(const ActorContext& context, const QList<QSslError>& faults) {
    const bool selfSignedAllowed = settingOn(context, u"security.network.self_signed_certificate") ||
                                   settingOn(context, u"security.netwowk.self_signed_certificate");
    Log::d(LogType::Runtime, u"SSL Errors");
    QList<QSslError> accepted;
    for (const QSslError& fault : faults) {
        Log::d(LogType::Runtime, [&](QTextStream& ts) { ts << int(fault.error()) << ":" << fault.errorString(); });
        if (selfSignedAllowed && fault.error() == QSslError::SelfSignedCertificate)
            accepted.append(fault);
    }
    return accepted;
}

QString refusal(const QList<QSslError>& faults, const QList<QSslError>& forgiven, const QString& otherwise,
                const QString& way) {
    const QString failed =
        way.isEmpty() ? QStringLiteral("SSL handshake failed: ") : QStringLiteral("SSL handshake failed %1: ").arg(way);
    // Qt's words name the first fault of all, which may be one that was forgiven.
    QStringList left;
    for (const QSslError& fault : faults)
        if (!forgiven.contains(fault))
            left << fault.errorString();
    if (left.isEmpty())
        return failed + otherwise;
    QStringList pardoned;
    for (const QSslError& fault : forgiven)
        pardoned << fault.errorString();
    return failed + left.join(QStringLiteral("; ")) +
           (pardoned.isEmpty() ? QString() : QStringLiteral(" (forgiven: %1)").arg(pardoned.join(QStringLiteral("; "))));
}

} // namespace jex::tls_rule
