#pragma once

// One actor's network source: its network access manager and the client certificates its
// loader presents.

#include <jexrt/runtime/client_certificates.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/network_access_broker.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/host_locator.h>

#include <memory>
#include <unordered_map>

namespace jex::loader {

class HttpAsyncPromise;

class HttpSource final : public NetworkSource {
public:
    explicit HttpSource(ResourceLoader& loader) : mLoader(loader) {}

    // Through the internal web server first when one is set.
    Future load(Request&& request) override;

    // The loader's source: the network module made it.
    static HttpSource& of(const ResourceLoader& loader) { return static_cast<HttpSource&>(loader.network()); }

    NetworkAccessBroker& broker();
    // Whether the loader is disposed: its requests fail and its manager is gone.
    bool canceled() const { return mLoader.mCanceled->load(); }

    // The loader's certificates, taken from the process-wide import at the first use.
    bool certificatesTaken = false;
    ClientCertificateList certificates;
    int certificateIndex = -1;
    // Per server: whether it asks for the certificate in use.
    std::unordered_map<HostLocator, bool> issuerRequested;

private:
    std::unique_ptr<HttpAsyncPromise> startHttp(Request&& request);

    ResourceLoader& mLoader;
    std::unique_ptr<NetworkAccessBroker> mNAB; // made on the first request
};

} // namespace jex::loader
