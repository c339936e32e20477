#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/platform_names.h>

#include <jex/types/assert.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace jex {

namespace {

struct AppInfoState {
    std::vector<string_t> args;
    string_t executablePath;
    string_t executableDir;
    bool productReleaseBuild = false;
    QUuid uuid;
    AppInfo::NameSet names;
    AppInfo::NameSet companyNames;
    string_t versionPrefix;
    string_t versionSuffix;
    string_t version;
    std::uint32_t versionU32 = 0;
    std::uint32_t privateBuild = 0;
    string_t domain;
    ApiSet apiSet = ApiSet::None;
    ApiVersion minApi;
    ApiVersion maxApi;
    std::uint64_t stackSizeLimit = 0;
};

bool s_appInfoInitialized = false;

AppInfoState& state() {
    static AppInfoState s;
    return s;
}

const AppInfoState& initializedState() {
    JEX_ASSERT(s_appInfoInitialized);
    return state();
}

// The folder of argument 0: every part but the last, joined again. A bare program name names
// no folder; the launcher is then the running executable itself.
string_t executableDirOf(const string_t& path) {
    const std::vector<string_t> parts = path.split(u'/');
    if (parts.size() >= 2)
        return string_t::join(string_t(u"/"), parts.begin(), parts.end() - 1);
    return string_t(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath());
}

} // namespace

void AppInfo::initialize(int argc, const char* const* argv, bool productReleaseBuild, const QUuid& uuid,
                         const NameSet& names, const string_t& versionPrefix, const string_t& versionSuffix,
                         std::uint32_t versionU32, std::uint32_t privateBuild, const NameSet& companyNames,
                         const string_t& domain, ApiSet defaultApiSet, ApiVersion minApiVersion,
                         ApiVersion maxApiVersion, std::uint64_t defaultStackSizeLimit) {
    JEX_ASSERT(!s_appInfoInitialized);
    JEX_ASSERT(argc > 0);
    AppInfoState& s = state();
    for (int i = 0; i < argc; ++i)
        s.args.emplace_back(QFile::decodeName(argv[i]));
    s.executablePath = s.args.front();
    s.executableDir = executableDirOf(s.executablePath);
    s.productReleaseBuild = productReleaseBuild;
    s.uuid = uuid;
    s.names = names;
    s.versionPrefix = versionPrefix;
    s.versionSuffix = versionSuffix;
    s.version = versionPrefix + versionSuffix;
    s.versionU32 = versionU32;
    s.privateBuild = privateBuild;
    s.companyNames = companyNames;
    s.domain = domain;
    s.apiSet = defaultApiSet;
    s.minApi = minApiVersion;
    s.maxApi = maxApiVersion;
    s.stackSizeLimit = defaultStackSizeLimit;
    s_appInfoInitialized = true;
}

bool AppInfo::isInitialized() noexcept { return s_appInfoInitialized; }
bool AppInfo::isProductReleaseBuild() noexcept { return s_appInfoInitialized && state().productReleaseBuild; }

const std::vector<string_t>& AppInfo::args() { return initializedState().args; }
const string_t& AppInfo::appExecutablePath() { return initializedState().executablePath; }
const string_t& AppInfo::appExecutableDir() { return initializedState().executableDir; }
const QUuid& AppInfo::appUuid() { return initializedState().uuid; }
const AppInfo::NameSet& AppInfo::appName() { return initializedState().names; }
const AppInfo::NameSet& AppInfo::appCompanyName() { return initializedState().companyNames; }
const string_t& AppInfo::appDomain() { return initializedState().domain; }
const string_t& AppInfo::appVersion() { return initializedState().version; }
const string_t& AppInfo::appVersionPrefix() { return initializedState().versionPrefix; }
const string_t& AppInfo::appVersionSuffix() { return initializedState().versionSuffix; }
std::uint32_t AppInfo::appVersionU32() { return initializedState().versionU32; }
std::uint32_t AppInfo::privateBuild() { return initializedState().privateBuild; }
ApiSet AppInfo::defaultApiSet() { return initializedState().apiSet; }
ApiVersion AppInfo::minApiVersion() { return initializedState().minApi; }
ApiVersion AppInfo::maxApiVersion() { return initializedState().maxApi; }
std::uint64_t AppInfo::defaultStackSizeLimit() { return initializedState().stackSizeLimit; }

const string_t& PlatformInfo::os() {
    static const string_t value = [] {
        const QOperatingSystemVersion v = QOperatingSystemVersion::current();
        return platform_names::displayName(v.type(), v.majorVersion(), v.minorVersion(), v.microVersion(),
                                           QSysInfo::kernelType(), QSysInfo::currentCpuArchitecture());
    }();
    return value;
}

const string_t& PlatformInfo::os_for_UA() {
    static const string_t value = platform_names::userAgentName(QSysInfo::kernelType(), QSysInfo::kernelVersion());
    return value;
}

const string_t& PlatformInfo::os_version() {
    static const string_t value(QSysInfo::kernelVersion());
    return value;
}

bool PlatformInfo::isWow64Process() {
    static const bool value =
        platform_names::isCompatibilityProcess(QSysInfo::buildCpuArchitecture(), QSysInfo::currentCpuArchitecture());
    return value;
}

} // namespace jex
