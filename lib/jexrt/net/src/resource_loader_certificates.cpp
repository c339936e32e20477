// The client certificates a loader can present: the process-wide import of the user's
// certificate store, the loader's list and the one in use.

#include "http_source.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/network_setup.h>

#include <jex/crypto/openssl.h>

#include <openssl/crypto.h>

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

const SslClientCertificate& nullPair() {
    static const SslClientCertificate pair{QSslCertificate(QByteArray()), QSslKey()};
    return pair;
}

// At the first call, makes the network set-up (which starts the process-wide import) and
// takes the import's certificates; the first one is then in use. Every member that reads or
// selects a certificate calls it: a loader that never needs one waits on no import.
loader::HttpSource& takeClientCertificates(const ResourceLoader& resourceLoader) {
    loader::HttpSource& source = loader::HttpSource::of(resourceLoader);
    if (source.certificatesTaken)
        return source;
    source.certificatesTaken = true;
    network_setup::ensure();
    // A process that never started the import has no certificates to offer.
    const std::shared_future<ClientCertificateList> import = currentImport();
    if (!import.valid())
        return source;
    source.certificates = import.get();
    if (!source.certificates.isEmpty())
        source.certificateIndex = 0;
    return source;
}

} // namespace

void ResourceLoader::SetupDefaultClientCertificateAsync() {
    std::lock_guard<std::mutex> lock(importMutex());
    if (importResult().valid())
        return;
    // A process that ends while the import runs waits for it at exit. OpenSSL, when the import
    // is the first to use it, registers no exit handler of its own: one registered then would run
    // before this wait and free what the import's thread is still using.
    std::atexit([] {
        const std::shared_future<ClientCertificateList> import = currentImport();
        if (import.valid())
            import.wait();
    });
    const QString folder = client_certificates::storeFolder();
    importResult() = std::async(std::launch::async, [folder] {
        JEX_OPENSSL(OPENSSL_init_crypto)(OPENSSL_INIT_NO_ATEXIT, nullptr);
        return client_certificates::importFolder(folder);
    });
}

symbol_t ResourceLoader::calcSslCertificateDigest(const QSslCertificate& certificate) {
    return client_certificates::digest(certificate);
}

QList<SslClientCertificate> ResourceLoader::availableSslClientCertificates() const {
    loader::HttpSource& source = takeClientCertificates(*this);
    QList<SslClientCertificate> pairs;
    for (const ClientCertificateEntry& entry : source.certificates)
        pairs.append(entry.pair);
    return pairs;
}

SslClientCertificate ResourceLoader::availableSslClientCertificate(const symbol_t& digest) const {
    loader::HttpSource& source = takeClientCertificates(*this);
    for (const ClientCertificateEntry& entry : source.certificates) {
        if (calcSslCertificateDigest(entry.pair.first) == digest)
            return entry.pair;
    }
    return nullPair();
}

void ResourceLoader::setSslClientCertificate(const symbol_t& digest) {
    loader::HttpSource& source = takeClientCertificates(*this);
    source.certificateIndex = -1;
    for (int i = 0; i < source.certificates.size(); ++i) {
        if (calcSslCertificateDigest(source.certificates.at(i).pair.first) == digest) {
            source.certificateIndex = i;
            break;
        }
    }
    source.issuerRequested.clear();
}

SslClientCertificate ResourceLoader::usingSslClientCertificate() const {
    loader::HttpSource& source = takeClientCertificates(*this);
    return source.certificateIndex < 0 ? nullPair() : source.certificates.at(source.certificateIndex).pair;
}

symbol_t ResourceLoader::usingSslClientCertificateDigest() const {
    loader::HttpSource& source = takeClientCertificates(*this);
    return source.certificateIndex < 0 ? symbol_t()
                                       : calcSslCertificateDigest(source.certificates.at(source.certificateIndex).pair.first);
}

const ClientCertificateEntry* ResourceLoader::clientCertificateFor(const loader::Request& request) {
    loader::HttpSource& source = takeClientCertificates(*this);
    if (source.certificateIndex < 0 || !request.internalProxy()->isEmpty() ||
        request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const ClientCertificateEntry& entry = source.certificates.at(source.certificateIndex);
    // Only a server that asks for a certificate of this issuer gets to see it; the answer of
    // each server is asked once.
    const HostLocator locator(request.url());
    auto found = source.issuerRequested.find(locator);
    if (found == source.issuerRequested.end()) {
        const auto issuers = client_certificates::requestedIssuers(
            request.url(), calcLimitTime(request, std::chrono::steady_clock::now()));
        const bool requested = issuers && client_certificates::isIssuerRequested(entry, *issuers);
        found = source.issuerRequested.emplace(locator, requested).first;
    }
    return found->second ? &entry : nullptr;
}

} // namespace jex
