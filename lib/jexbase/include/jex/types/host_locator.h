#pragma once

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <functional>

class QUrl;

namespace jex {

// The origin of a resource: scheme, host and port (-1 for none), with a precomputed
// hash so that it can key maps of connections and per-host settings.
class HostLocator {
public:
    HostLocator();
    HostLocator(symbol_t scheme, symbol_t host, std::int64_t port);
    explicit HostLocator(const QUrl& url);

    HostLocator(const HostLocator&) = default;
    HostLocator(HostLocator&&) noexcept = default;
    HostLocator& operator=(const HostLocator&) = default;
    HostLocator& operator=(HostLocator&&) noexcept = default;
    ~HostLocator() = default;

    const symbol_t& scheme() const noexcept { return mScheme; }
    const symbol_t& host() const noexcept { return mHost; }
    std::int64_t port() const noexcept { return mPort; }
    std::uint64_t hash() const noexcept { return mHash; }

    bool empty() const noexcept { return mScheme.empty() && mHost.empty() && mPort == -1; }

    bool operator==(const HostLocator& other) const noexcept {
        return mHash == other.mHash && mScheme == other.mScheme && mHost == other.mHost && mPort == other.mPort;
    }
    bool operator!=(const HostLocator& other) const noexcept { return !(*this == other); }
    bool operator<(const HostLocator& other) const noexcept;

    // "scheme://host[:port]"
    string_t toString() const;
    // "host[:port]"
    string_t makeHostAndPort() const;
    // "scheme_host[_port]" with every part escaped so it is usable as a file name.
    string_t toFilePathString() const;
    QUrl toUrl(const string_t& path) const;

private:
    symbol_t mScheme;
    symbol_t mHost;
    std::int64_t mPort = -1;
    std::uint64_t mHash = 0;
};

} // namespace jex

namespace std {
template <>
struct hash<jex::HostLocator> {
    size_t operator()(const jex::HostLocator& locator) const noexcept { return locator.hash(); }
};
} // namespace std
