#pragma once

// The rules that turn what the system reports about itself into the names `PlatformInfo`
// gives out, apart from the queries, so that every system's row can be checked anywhere.

#include <jex/types/string.h>

#include <QOperatingSystemVersion>
#include <QString>

namespace jex::platform_names {

// The display name: the Windows or macOS release by version, "Linux" for a Linux kernel,
// else "Unknown"; "(x64)" appended directly on a 64-bit processor.
string_t displayName(QOperatingSystemVersion::OSType type, int major, int minor, int micro,
                     const QString& kernelType, const QString& cpuArchitecture);

// The system's name in the User-Agent: "Windows NT" and "Linux" with the first two parts of
// the kernel version, "Intel Mac OS X" with the whole of it, else "Unknown".
string_t userAgentName(const QString& kernelType, const QString& kernelVersion);

// Whether a 32-bit x86 build runs on a 64-bit x86 system (the case of WOW64 on Windows).
bool isCompatibilityProcess(const QString& buildCpuArchitecture, const QString& currentCpuArchitecture);

} // namespace jex::platform_names
