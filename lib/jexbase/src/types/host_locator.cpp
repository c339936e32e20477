#include <jex/types/host_locator.h>

#include <QByteArray>
#include <QUrl>

#include <limits>

namespace jex {
namespace {

std::uint64_t locatorHash(const symbol_t& scheme, const symbol_t& host, std::int64_t port) noexcept {
    return std::uint64_t(host.hash()) * 3319u + static_cast<std::uint64_t>(port) + std::uint64_t(scheme.hash()) * 17713u;
}

// Keeps blanks, "-", ".", digits and ASCII letters; every other UTF-8 byte, "_" included,
// becomes "%xx", so "_" can separate the parts without ambiguity.
void appendEscaped(QString& out, const QString& text) {
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = b == ' ' || b == '-' || b == '.' || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') ||
                           (b >= 'A' && b <= 'Z');
        if (plain) {
            out.append(QLatin1Char(char(b)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
}

} // namespace

HostLocator::HostLocator() : mHash(locatorHash(mScheme, mHost, mPort)) {}

HostLocator::HostLocator(symbol_t scheme, symbol_t host, std::int64_t port)
    : mScheme(std::move(scheme)), mHost(std::move(host)), mPort(port), mHash(locatorHash(mScheme, mHost, mPort)) {}

HostLocator::HostLocator(const QUrl& url)
    : mScheme(string_t(url.scheme())),
      mHost(string_t(url.host(QUrl::FullyDecoded))),
      mPort(url.port(-1)),
      mHash(locatorHash(mScheme, mHost, mPort)) {}

bool HostLocator::operator<(const HostLocator& other) const noexcept {
    if (const int c = mScheme.compare(other.mScheme))
        return c < 0;
    if (const int c = mHost.compare(other.mHost))
        return c < 0;
    return mPort < other.mPort;
}

string_t HostLocator::toString() const {
    QString text = mScheme.str().q_str();
    text += QLatin1String("://");
    text += makeHostAndPort().q_str();
    return string_t(std::move(text));
}

string_t HostLocator::makeHostAndPort() const {
    if (mPort == -1)
        return mHost.str();
    QString text = mHost.str().q_str();
    text += QLatin1Char(':');
    text += QString::number(static_cast<qlonglong>(mPort));
    return string_t(std::move(text));
}

string_t HostLocator::toFilePathString() const {
    QString text;
    appendEscaped(text, mScheme.str().q_str());
    text += QLatin1Char('_');
    appendEscaped(text, mHost.str().q_str());
    if (mPort != -1) {
        text += QLatin1Char('_');
        appendEscaped(text, QString::number(static_cast<qlonglong>(mPort)));
    }
    return string_t(std::move(text));
}

QUrl HostLocator::toUrl(const string_t& path) const {
    QUrl url;
    url.setScheme(mScheme.str().q_str());
    url.setHost(mHost.str().q_str(), QUrl::DecodedMode);
    if (mPort != -1) {
        // A port beyond int is clamped rather than truncated, so QUrl rejects it as
        // invalid instead of silently addressing some other port.
        constexpr std::int64_t lo = std::numeric_limits<int>::min();
        constexpr std::int64_t hi = std::numeric_limits<int>::max();
        url.setPort(static_cast<int>(mPort < lo ? lo : (mPort > hi ? hi : mPort)));
    }
    if (!path.empty())
        url.setPath(path.q_str(), QUrl::DecodedMode);
    return url;
}

} // namespace jex
