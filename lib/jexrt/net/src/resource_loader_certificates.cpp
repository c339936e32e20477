// The client certificates a loader can present: the process-wide import of the user's
// certificate store, the loader's list and the one in use.

#include "http_source.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/network_setup.h>

#include <jex/crypto/openssl.h>

#include <openssl/crypto.h>

#include <QCoreApplication>

#include <cstdlib>
#include <future>
#include <mutex>

namespace jex {

namespace {

std::mutex& importMutex() {
    static std::mutex mutex;
    return mutex;
}

// Never trusted for anything: the import result only lists what can be presented.
std::shared_future<ClientCertificateList>& importResult() {
    static std::shared_future<ClientCertificateList> result;
    return result;
}

std::shared_future<ClientCertificateList> currentImport() {
    std::lock_guard<std::mutex> lock(importMutex());
    return importResult();
}

void waitForImport() {
    const std::shared_future<ClientCertificateList> import = currentImport();
    if (import.valid())
        import.wait();
}

const SslClientCertificate& nullPair() {
    static const SslClientCertificate pair{QSslCertificate(QByteArray()), QSslKey()};
    return pair;
}

} // namespace

void ResourceLoader::SetupDefaultClientCertificateAsync() {
    std::lock_guard<std::mutex> lock(importMutex());
    if (importResult().valid())
        return;
    // A process that ends while the import runs waits for it at exit. OpenSSL, when the import
    // is the first to use it, registers no exit handler of its own: one registered then would run
    // before this wait and free what the import's thread is still using.
    std::atexit(waitForImport);
    // The exit handler alone comes too late where the import's thread is the first to use one of
    // Qt's own statics (its regular expressions' per-thread stacks, say): made after the handler
    // was registered, such a static is destroyed before it runs. An application object that ends
    // waits for the import while they all still exist.
    if (QCoreApplication::instance())
        qAddPostRoutine(waitForImport);
    const QString folder = client_certificates::storeFolder();
    importResult() = std::async(std::launch::async, [folder] {
        JEX_OPENSSL(OPENSSL_init_crypto)(OPENSSL_INIT_NO_ATEXIT, nullptr);
        return client_certificates::importFolder(folder);
    });
}

namespace loader {

void HttpSource::takeClientCertificates() {
    if (mCertificatesTaken)
        return;
    mCertificatesTaken = true;
    network_setup::ensure();
    // A process that never started the import has no certificates to offer.
    const std::shared_future<ClientCertificateList> import = currentImport();
    if (!import.valid())
        return;
    mCertificates = import.get();
    if (!mCertificates.isEmpty())
        mCertificateIndex = 0;
}

QList<SslClientCertificate> HttpSource::availableSslClientCertificates() {
    takeClientCertificates();
    QList<SslClientCertificate> pairs;
    for (const ClientCertificateEntry& entry : mCertificates)
        pairs.append(entry.pair);
    return pairs;
}

SslClientCertificate HttpSource::availableSslClientCertificate(const symbol_t& digest) {
    takeClientCertificates();
    for (const ClientCertificateEntry& entry : mCertificates) {
        if (client_certificates::digest(entry.pair.first) == digest)
            return entry.pair;
    }
    return nullPair();
}

void HttpSource::setSslClientCertificate(const symbol_t& digest) {
    takeClientCertificates();
    mCertificateIndex = -1;
    for (int i = 0; i < mCertificates.size(); ++i) {
        if (client_certificates::digest(mCertificates.at(i).pair.first) == digest) {
            mCertificateIndex = i;
            break;
        }
    }
    mIssuerRequested.clear();
}

SslClientCertificate HttpSource::usingSslClientCertificate() {
    takeClientCertificates();
    return mCertificateIndex < 0 ? nullPair() : mCertificates.at(mCertificateIndex).pair;
}

symbol_t HttpSource::usingSslClientCertificateDigest() {
    takeClientCertificates();
    return mCertificateIndex < 0 ? symbol_t()
                                       : client_certificates::digest(mCertificates.at(mCertificateIndex).pair.first);
}

const ClientCertificateEntry* HttpSource::certificateFor(const QUrl& url, const client_certificates::ProbeWay& way,
                                                        std::chrono::steady_clock::time_point limit) {
    takeClientCertificates();
    if (mCertificateIndex < 0 || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const ClientCertificateEntry& entry = mCertificates.at(mCertificateIndex);
    // Only a server that asks for a certificate of this issuer gets to see it; the answer of
    // each server is asked once, and a server that did not answer is asked again next time.
    const HostLocator locator(url);
    auto found = mIssuerRequested.find(locator);
    if (found == mIssuerRequested.end()) {
        using Kind = client_certificates::ProbeAnswer::Kind;
        const client_certificates::ProbeAnswer answer = client_certificates::requestedIssuers(url, way, limit);
        if (answer.kind == Kind::Unknown)
            return nullptr;
        const bool requested = answer.kind == Kind::Asked && client_certificates::isIssuerRequested(entry, answer.issuers);
        found = mIssuerRequested.emplace(locator, requested).first;
    }
    return found->second ? &entry : nullptr;
}

} // namespace loader
} // namespace jex
