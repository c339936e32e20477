#include <jexrt/runtime/client_certificates.h>

#include "way_opening.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/global_settings.h>

#include <jex/crypto/openssl.h>
#include <jex/logging/log.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace jex::client_certificates {

namespace {

constexpr std::chrono::seconds kLongestProbe{10};

struct X509Deleter {
    void operator()(X509* x) const { JEX_OPENSSL(X509_free)(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr toX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(JEX_OPENSSL(d2i_X509)(nullptr, &p, der.size()));
}

void logImportLine(const QString& text) {
    Log::d(LogType::App, [&](QTextStream& ts) { ts << text; });
}

// What the server said when it asked for a certificate.
struct ProbeState {
    bool asked = false;
    QList<QByteArray> issuers;
};

int onCertificateRequested(SSL* ssl, X509**, EVP_PKEY**) {
    auto* state = static_cast<ProbeState*>(JEX_OPENSSL(SSL_get_ex_data)(ssl, 0)); // SSL_get_app_data
    state->asked = true;
    if (const STACK_OF(X509_NAME)* names = JEX_OPENSSL(SSL_get_client_CA_list)(ssl)) {
        // sk_X509_NAME_num and sk_X509_NAME_value, spelt out.
        const auto* stack = reinterpret_cast<const OPENSSL_STACK*>(names);
        for (int i = 0; i < JEX_OPENSSL(OPENSSL_sk_num)(stack); ++i) {
            auto* name = static_cast<X509_NAME*>(JEX_OPENSSL(OPENSSL_sk_value)(stack, i));
            unsigned char* der = nullptr;
            const int length = JEX_OPENSSL(i2d_X509_NAME)(name, &der);
            if (length > 0)
                state->issuers.append(QByteArray(reinterpret_cast<const char*>(der), length));
            JEX_OPENSSL(CRYPTO_free)(der, OPENSSL_FILE, OPENSSL_LINE); // OPENSSL_free
        }
    }
    return 0; // nothing is presented to the probe's peer
}

// Sleeps on the thread's events, at most until the limit.
void waitForEvents(std::chrono::steady_clock::time_point limit) {
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
    limitTimer.start(int(std::clamp<long long>(left + 1, 0, std::numeric_limits<int>::max())));
    AppContext::processEvents(true);
}

} // namespace

QString storeFolder() {
    const string_t base = GlobalSettings::get(qname_t::fromString(string_t(u"app.path.per_user_directory")), Primitive())
                              .toString()
                              .expandEnvironmentVariable();
    return base.q_str() + QStringLiteral("/certificates");
}

bool isClientCertificate(const QSslCertificate& certificate) {
    const X509Ptr x509 = toX509(certificate);
    if (!x509)
        return false;
    if ((JEX_OPENSSL(X509_get_extension_flags)(x509.get()) & EXFLAG_XKUSAGE) == 0)
        return true; // no usage limit: valid for every usage
    return (JEX_OPENSSL(X509_get_extended_key_usage)(x509.get()) & (XKU_SSL_CLIENT | XKU_ANYEKU)) != 0;
}

symbol_t digest(const QSslCertificate& certificate) {
    return symbol_t(string_t(QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex().toUpper())));
}

ClientCertificateList importFolder(const QString& folder) {
    ClientCertificateList result;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.p12"), QStringLiteral("*.pfx")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        const QString name = info.completeBaseName();
        QFile file(info.filePath());
        QSslCertificate certificate;
        QSslKey key;
        QList<QSslCertificate> chain;
        if (!file.open(QIODevice::ReadOnly) ||
            !QSslCertificate::importPkcs12(&file, &key, &certificate, &chain, QByteArray())) {
            logImportLine(QStringLiteral("ResourceLoader : client certificate import failed - ") + name +
                          QStringLiteral(" - i:60:importPkcs12"));
            continue;
        }
        if (!isClientCertificate(certificate)) {
            logImportLine(QStringLiteral("ResourceLoader : client certificate import skipped - ") + name +
                          QStringLiteral(" - no client certificate"));
            continue;
        }
        if (certificate.issuerInfo(QSslCertificate::CommonName).join(QLatin1Char(',')) ==
            QLatin1String("Token Signing Public Key"))
            continue;
        result.append({{certificate, key}, chain});
        logImportLine(QStringLiteral("ResourceLoader : client certificate imported - '") +
                      certificate.subjectInfo(QSslCertificate::CommonName).join(QLatin1Char(',')) +
                      QLatin1Char('\''));
        logImportLine(QStringLiteral("                 fingerprint(SHA-1)   : ") +
                      QString::fromLatin1(certificate.digest(QCryptographicHash::Sha1).toHex().toUpper()));
        logImportLine(QStringLiteral("                 fingerprint(SHA-256) : ") + digest(certificate).str().q_str());
    }
    return result;
}

ProbeAnswer requestedIssuers(const QUrl& url, const ProbeWay& way, std::chrono::steady_clock::time_point requestLimit) {
    const auto start = std::chrono::steady_clock::now();
    const auto limit =
        start + std::min<std::chrono::steady_clock::duration>(kLongestProbe, (requestLimit - start) / 3);
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(JEX_OPENSSL(SSL_CTX_new)(JEX_OPENSSL(TLS_client_method)()),
                                                              JEX_OPENSSL(SSL_CTX_free));
    if (!ctx)
        return {};
    // Only the server's request is wanted here; its certificate is checked by the real request.
    JEX_OPENSSL(SSL_CTX_set_verify)(ctx.get(), SSL_VERIFY_NONE, nullptr);
    JEX_OPENSSL(SSL_CTX_set_client_cert_cb)(ctx.get(), onCertificateRequested);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(JEX_OPENSSL(SSL_new)(ctx.get()), JEX_OPENSSL(SSL_free));
    if (!ssl)
        return {};
    BIO* in = JEX_OPENSSL(BIO_new)(JEX_OPENSSL(BIO_s_mem)());
    BIO* out = JEX_OPENSSL(BIO_new)(JEX_OPENSSL(BIO_s_mem)());
    JEX_OPENSSL(SSL_set_bio)(ssl.get(), in, out);
    JEX_OPENSSL(SSL_set_connect_state)(ssl.get());
    ProbeState state;
    JEX_OPENSSL(SSL_set_ex_data)(ssl.get(), 0, &state); // SSL_set_app_data
    const QString host = url.host();
    // The server is named as the request's TLS names it: by the ASCII form of its name.
    const QByteArray serverName = QUrl::toAce(host);
    if (QHostAddress(host).isNull() && !serverName.isEmpty()) // SSL_set_tlsext_host_name, spelt out
        JEX_OPENSSL(SSL_ctrl)(ssl.get(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                              const_cast<char*>(serverName.constData()));

    // The way is opened as the request opens it, and only the proxy's answers come on it until
    // it is open (way_opening.h); an "https://" proxy is spoken to over TLS, which the probe's own
    // TLS then runs inside.
    const std::unique_ptr<loader::WayOpening> opening = way.opening ? way.opening() : nullptr;
    const std::unique_ptr<QTcpSocket> socket(opening && way.proxyTls ? new QSslSocket : new QTcpSocket);
    socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    auto* const toProxy = qobject_cast<QSslSocket*>(socket.get());
    if (toProxy) {
        toProxy->setSslConfiguration(QSslConfiguration::defaultConfiguration());
        QObject::connect(toProxy, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), toProxy,
                         [&way, toProxy](const QList<QSslError>& faults) {
                             const QList<QSslError> forgiven = way.forgiven ? way.forgiven(faults) : QList<QSslError>();
                             if (!forgiven.isEmpty())
                                 toProxy->ignoreSslErrors(forgiven);
                         });
        toProxy->connectToHostEncrypted(way.proxyHost, way.proxyPort);
    } else if (opening) {
        socket->connectToHost(way.proxyHost, way.proxyPort);
    } else {
        socket->connectToHost(host, quint16(url.port(443)));
    }
    const auto ready = [&socket, toProxy] {
        return socket->state() == QAbstractSocket::ConnectedState && (!toProxy || toProxy->isEncrypted());
    };
    bool greeted = false;
    bool done = false; // the handshake went past the point where a server asks
    for (;;) {
        if (ready() && opening && opening->state() != loader::WayOpening::State::Open) {
            if (!greeted) {
                socket->write(opening->greeting());
                greeted = true;
            }
            const QByteArray next = opening->take(socket->readAll());
            if (!next.isEmpty())
                socket->write(next);
            if (opening->state() == loader::WayOpening::State::Failed) {
                Log::d(LogType::Runtime, [&](QTextStream& ts) {
                    ts << "ResourceLoader : client certificate probe of " << host << " not made - "
                       << opening->failure();
                });
                break;
            }
        }
        if (ready() && (!opening || opening->state() == loader::WayOpening::State::Open)) {
            const QByteArray received = socket->readAll();
            if (!received.isEmpty())
                JEX_OPENSSL(BIO_write)(in, received.constData(), received.size());
            const int rc = JEX_OPENSSL(SSL_do_handshake)(ssl.get());
            char buffer[16384];
            int pending;
            while ((pending = JEX_OPENSSL(BIO_read)(out, buffer, sizeof buffer)) > 0)
                socket->write(buffer, pending);
            done = rc == 1;
            if (state.asked || done)
                break;
            const int error = JEX_OPENSSL(SSL_get_error)(ssl.get(), rc);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                break;
        } else if (socket->state() == QAbstractSocket::UnconnectedState) {
            break;
        }
        if (std::chrono::steady_clock::now() >= limit)
            break;
        waitForEvents(limit);
    }
    socket->abort();
    if (state.asked)
        return {ProbeAnswer::Kind::Asked, state.issuers};
    return {done ? ProbeAnswer::Kind::NotAsked : ProbeAnswer::Kind::Unknown, {}};
}

bool isIssuerRequested(const ClientCertificateEntry& entry, const QList<QByteArray>& issuers) {
    std::vector<X509Ptr> certificates;
    certificates.push_back(toX509(entry.pair.first));
    for (const QSslCertificate& ca : entry.chain)
        certificates.push_back(toX509(ca));
    for (const QByteArray& der : issuers) {
        const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
        std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)> name(JEX_OPENSSL(d2i_X509_NAME)(nullptr, &p, der.size()),
                                                                    JEX_OPENSSL(X509_NAME_free));
        if (!name)
            continue;
        for (const X509Ptr& certificate : certificates) {
            if (certificate &&
                JEX_OPENSSL(X509_NAME_cmp)(JEX_OPENSSL(X509_get_issuer_name)(certificate.get()), name.get()) == 0)
                return true;
        }
    }
    return false;
}

} // namespace jex::client_certificates
