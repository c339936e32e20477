#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/platform_names.h>

#include <gtest/gtest.h>

#include <QSysInfo>

using namespace jex;
using namespace jex::platform_names;

namespace {

TEST(PlatformNames, DisplayNameByReleaseAndProcessor) {
    struct Case {
        QOperatingSystemVersion::OSType type;
        int major, minor, micro;
        const char* kernel;
        const char* arch;
        const char* name;
    };
    const auto win = QOperatingSystemVersion::Windows;
    const auto mac = QOperatingSystemVersion::MacOS;
    const auto unknown = QOperatingSystemVersion::Unknown;
    const Case cases[] = {
        {win, 10, 0, 19045, "winnt", "x86_64", "Windows 10(x64)"},
        {win, 10, 0, 21999, "winnt", "i386", "Windows 10"},
        {win, 10, 0, 22000, "winnt", "x86_64", "Windows 11(x64)"},
        {win, 6, 1, 7601, "winnt", "x86_64", "Windows 7(x64)"},
        {win, 6, 2, 9200, "winnt", "i386", "Windows 8"},
        {win, 6, 3, 9600, "winnt", "ia64", "Windows 8.1(x64)"},
        {win, 6, 0, 6002, "winnt", "x86_64", "Unknown(x64)"},
        {mac, 10, 9, 0, "darwin", "x86_64", "OS X Marvericks(x64)"},
        {mac, 10, 14, 0, "darwin", "x86_64", "macOS Mojave(x64)"},
        {mac, 11, 0, 0, "darwin", "arm64", "Unknown"},
        {unknown, -1, -1, -1, "linux", "x86_64", "Linux(x64)"},
        {unknown, -1, -1, -1, "linux", "arm64", "Linux"},
        {unknown, -1, -1, -1, "freebsd", "x86_64", "Unknown(x64)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayName(c.type, c.major, c.minor, c.micro, QString::fromLatin1(c.kernel),
                              QString::fromLatin1(c.arch))
                      .q_str(),
                  QString::fromLatin1(c.name))
            << c.name;
}

TEST(PlatformNames, UserAgentNameFromKernel) {
    struct Case {
        const char* kernel;
        const char* version;
        const char* name;
    };
    const Case cases[] = {
        {"winnt", "10.0.19045", "Windows NT 10.0"},
        {"winnt", "6.1.7601", "Windows NT 6.1"},
        {"winnt", "10", "Windows NT 10"},
        {"winnt", "", "Windows NT "},
        {"darwin", "19.6.0", "Intel Mac OS X 19.6.0"},
        {"linux", "6.1.0-18-amd64", "Linux 6.1"},
        {"linux", "5", "Linux 5"},
        {"freebsd", "13.2", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userAgentName(QString::fromLatin1(c.kernel), QString::fromLatin1(c.version)).q_str(),
                  QString::fromLatin1(c.name))
            << c.name;
}

TEST(PlatformNames, CompatibilityProcessIsA32BitBuildOnA64BitSystem) {
    EXPECT_TRUE(isCompatibilityProcess(QStringLiteral("i386"), QStringLiteral("x86_64")));
    EXPECT_FALSE(isCompatibilityProcess(QStringLiteral("x86_64"), QStringLiteral("x86_64")));
    EXPECT_FALSE(isCompatibilityProcess(QStringLiteral("i386"), QStringLiteral("i386")));
}

// This machine's own answers, which need no application information.
TEST(PlatformInfo, AnswersForTheRunningSystem) {
    EXPECT_EQ(PlatformInfo::platform(), Platform::Windows);
    EXPECT_FALSE(AppInfo::isInitialized());
    EXPECT_EQ(PlatformInfo::os_version().q_str(), QSysInfo::kernelVersion());
    if (QSysInfo::kernelType() == QLatin1String("linux")) {
        const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
        EXPECT_EQ(PlatformInfo::os_for_UA().q_str(), QStringLiteral("Linux ") + parts.value(0) + QLatin1Char('.') + parts.value(1));
        EXPECT_TRUE(PlatformInfo::os().q_str().startsWith(QStringLiteral("Linux")));
    }
    EXPECT_EQ(PlatformInfo::isWow64Process(),
              QSysInfo::buildCpuArchitecture() == QLatin1String("i386") &&
                  QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"));
    // Cached: the same object each time.
    EXPECT_EQ(&PlatformInfo::os(), &PlatformInfo::os());
}

} // namespace
