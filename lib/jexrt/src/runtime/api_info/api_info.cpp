#include <jexrt/runtime/api_info.h>

#include <jex/types/assert.h>

#include <tuple>

namespace jex {

ApiInfo::ApiInfo(ApiVersion version) noexcept : ApiInfo(ApiSet::All, Platform::All, version) {}

ApiInfo::ApiInfo(ApiVersion version, ApiVersion until) noexcept
    : ApiInfo(ApiSet::All, Platform::All, version, until) {}

ApiInfo::ApiInfo(ApiVersion avail, ApiVersion pub, ApiVersion dep, ApiVersion unavail) noexcept
    : ApiInfo(ApiSet::All, Platform::All, avail, pub, dep, unavail) {}

ApiInfo::ApiInfo(ApiSet set, Platform plat, ApiVersion version) noexcept
    : apiSet(set), platform(plat), avail(version), pub(version) {}

ApiInfo::ApiInfo(ApiSet set, Platform plat, ApiVersion version, ApiVersion until) noexcept
    : apiSet(set), platform(plat), avail(version), pub(version), dep(until), unavail(until) {
    JEX_ASSERT(avail <= unavail);
}

ApiInfo::ApiInfo(ApiSet set, Platform plat, ApiVersion avail, ApiVersion pub, ApiVersion dep,
                 ApiVersion unavail) noexcept
    : apiSet(set), platform(plat), avail(avail), pub(pub), dep(dep), unavail(unavail) {
    JEX_ASSERT(avail <= pub && pub <= dep && dep <= unavail);
}

ApiInfo ApiInfo::hidden(ApiVersion version) noexcept {
    ApiInfo info(version);
    info.pub = ApiVersion::never;
    return info;
}

bool ApiInfo::matches(ApiSet set, Platform plat) const noexcept {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(apiSet)) != 0 &&
           (static_cast<std::uint32_t>(plat) & static_cast<std::uint32_t>(platform)) != 0;
}

bool ApiInfo::isReady(ApiSet set, ApiVersion version, Platform plat) const noexcept {
    return matches(set, plat) && avail <= version && version < unavail;
}

bool ApiInfo::isPublishing(ApiSet set, ApiVersion version, Platform plat) const noexcept {
    return isReady(set, version, plat) && pub <= version && version < dep;
}

bool ApiInfo::isFeaturePublishing(ApiSet set, ApiVersion version, Platform plat) const noexcept {
    return matches(set, plat) && !isHidden() && version < pub;
}

bool operator==(const ApiInfo& a, const ApiInfo& b) noexcept {
    return a.apiSet == b.apiSet && a.platform == b.platform && a.avail == b.avail && a.pub == b.pub &&
           a.dep == b.dep && a.unavail == b.unavail;
}

namespace {

// The masks take part in the order as signed numbers, so 0x80000000 sorts first.
auto orderKey(const ApiInfo& info) noexcept {
    return std::make_tuple(static_cast<std::int32_t>(info.apiSet), static_cast<std::int32_t>(info.platform),
                           std::uint8_t(info.avail), std::uint8_t(info.pub), std::uint8_t(info.dep),
                           std::uint8_t(info.unavail));
}

} // namespace

bool operator<(const ApiInfo& a, const ApiInfo& b) noexcept { return orderKey(a) < orderKey(b); }

} // namespace jex
