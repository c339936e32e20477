#include <jexrt/runtime/platform_names.h>

#include <QStringList>

namespace jex::platform_names {

namespace {

QString windowsName(int major, int minor, int micro) {
    if (major == 6 && minor == 1)
        return QStringLiteral("Windows 7");
    if (major == 6 && minor == 2)
        return QStringLiteral("Windows 8");
    if (major == 6 && minor == 3)
        return QStringLiteral("Windows 8.1");
    if (major == 10 && minor == 0)
        return micro < 22000 ? QStringLiteral("Windows 10") : QStringLiteral("Windows 11");
    return QStringLiteral("Unknown");
}

QString macName(int major, int minor) {
    // "Marvericks" is the name scripts and servers have always seen; keep it.
    static const char* const names[] = {"OS X Marvericks", "OS X Yosemite",     "OS X El Capitan",
                                        "macOS Sierra",    "macOS High Sierra", "macOS Mojave"};
    if (major == 10 && minor >= 9 && minor <= 14)
        return QString::fromLatin1(names[minor - 9]);
    return QStringLiteral("Unknown");
}

// "Windows NT 10.0" from "10.0.19045": the first part and, when there is one, the second.
QString withMajorMinor(const QString& prefix, const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    QString text = prefix + parts.value(0);
    if (parts.size() >= 2)
        text += QLatin1Char('.') + parts.at(1);
    return text;
}

} // namespace

string_t displayName(QOperatingSystemVersion::OSType type, int major, int minor, int micro,
                     const QString& kernelType, const QString& cpuArchitecture) {
    QString name = QStringLiteral("Unknown");
    if (type == QOperatingSystemVersion::Windows)
        name = windowsName(major, minor, micro);
    else if (type == QOperatingSystemVersion::MacOS)
        name = macName(major, minor);
    else if (kernelType == QLatin1String("linux"))
        name = QStringLiteral("Linux");
    if (cpuArchitecture == QLatin1String("x86_64") || cpuArchitecture == QLatin1String("ia64"))
        name += QStringLiteral("(x64)");
    return string_t(name);
}

string_t userAgentName(const QString& kernelType, const QString& kernelVersion) {
    if (kernelType == QLatin1String("winnt"))
        return string_t(withMajorMinor(QStringLiteral("Windows NT "), kernelVersion));
    if (kernelType == QLatin1String("darwin"))
        return string_t(QStringLiteral("Intel Mac OS X ") + kernelVersion);
    if (kernelType == QLatin1String("linux"))
        return string_t(withMajorMinor(QStringLiteral("Linux "), kernelVersion));
    return string_t(u"Unknown");
}

bool isCompatibilityProcess(const QString& buildCpuArchitecture, const QString& currentCpuArchitecture) {
    return buildCpuArchitecture == QLatin1String("i386") && currentCpuArchitecture == QLatin1String("x86_64");
}

} // namespace jex::platform_names
