// Virtual paths, the file-system mounter's mapping and mount points, and API versions.

#include "test/unit_test.h"

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/file_system_mounter.h>

#include <jex/logging/log.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>
#include <jex/types/virtual_path.h>

#include <QDir>
#include <QString>

namespace jex::unit_test {

namespace {

void testVirtualPath() {
    Log::v(LogType::Other, u"VirtualPath");
    JEX_ASSERT(VirtualPath::getExtension(string_t(u"a.b.c"), true) == symbol_t::fromStringLiteral(u"b.c", 3));
    JEX_ASSERT(VirtualPath::getExtension(string_t(u"a.b.c"), false) == symbol_t::fromStringLiteral(u"c", 1));

    JEX_ASSERT(VirtualPath().toString() == u"/");
    JEX_ASSERT(VirtualPath(string_t(u"")).toString() == u"/");
    JEX_ASSERT(VirtualPath(string_t(u"/")).toString() == u"/");

    JEX_ASSERT(VirtualPath(string_t(u"abc/def/")).toString() == u"/abc/def/");
    JEX_ASSERT(VirtualPath(string_t(u"/abc/def")).toString() == u"/abc/def");
    JEX_ASSERT(VirtualPath(string_t(u"/abc/../abc/def/ghi/../")).toString() == u"/abc/def/");
    JEX_ASSERT(VirtualPath(string_t(u"/../abc/../../abc/def")).toString() == u"/abc/def");

    VirtualPath path(string_t(u"abc/def"));
    JEX_ASSERT(path.toString() == u"/abc/def");
    path.chdir(string_t(u"../"));
    JEX_ASSERT(path.toString() == u"/abc/");
    path.chdir(string_t(u"/123/456"));
    JEX_ASSERT(path.toString() == u"/123/456");
    path.setPath(string_t(u"aaa/"));
    JEX_ASSERT(path.toString() == u"/aaa/");
    path.chdir(string_t(u"../../../"));
    JEX_ASSERT(path.toString() == u"/");
}

// The mapping works on path texts alone: none of the folders named here need exist. The
// rows are this platform's: absolute paths begin at "/" and the separator is "/". The
// Windows drives of the same table become folders of the root: C:\ is "/", C:\123 is
// "/123", D:\11 is "/d/11", E:\22\ is "/e/22/" and F:\33\ is "/f/33/"; a row's expected
// text changes with them, and where the table wrote "C:\" (the drive root, which keeps its
// separator) this platform's root is "/".
void testFileSystemMounter() {
    Log::v(LogType::Other, u"FilesystemMounter");
    const QDir root(QStringLiteral("/"));
    const QDir below(QStringLiteral("/123"));
    FileSystemMounter mounter;
    const auto map = [&mounter](const char* path) { return mounter.mapPath(QString::fromLatin1(path)); };
    const auto mountPoint = [&mounter](const char16_t* path) { return mounter.isMountPoint(VirtualPath(string_t(path))); };

    // The same inputs mapped through the root "/" (was "C:\"), where every form of the root
    // maps to "/", and through "/123" (was "C:\123"), where the input's trailing mark alone
    // decides the trailing separator.
    struct RootRow {
        const char* input;
        const char* atRoot;
        const char* belowRoot;
    };
    const RootRow rootRows[] = {
        {"", "/", "/123"},
        {".", "/", "/123"},
        {"./", "/", "/123/"},
        {"..", "/", "/123"},
        {"../", "/", "/123/"},
        {"/", "/", "/123/"},
        {"abc", "/abc", "/123/abc"},      // was "C:\abc" and "C:\123\abc"
        {"/abc/", "/abc/", "/123/abc/"}, // was "C:\abc\" and "C:\123\abc\"
    };
    mounter.setRootDir(root);
    for (const RootRow& row : rootRows)
        JEX_ASSERT(map(row.input) == QLatin1String(row.atRoot));
    mounter.setRootDir(below);
    for (const RootRow& row : rootRows)
        JEX_ASSERT(map(row.input) == QLatin1String(row.belowRoot));

    // Mounted at "D:\11", "E:\22\" and "F:\33\" in the Windows table.
    mounter.mount(VirtualPath(string_t(u"/abc/1")), QDir(QStringLiteral("/d/11")));
    mounter.mount(VirtualPath(string_t(u"/abc/2/")), QDir(QStringLiteral("/e/22/")));
    mounter.mount(VirtualPath(string_t(u"/abc/2/3")), QDir(QStringLiteral("/f/33/")));
    JEX_ASSERT(!mountPoint(u""));
    JEX_ASSERT(!mountPoint(u"/"));
    JEX_ASSERT(!mountPoint(u"/abc"));
    JEX_ASSERT(!mountPoint(u"/abc/0"));
    JEX_ASSERT(mountPoint(u"/abc/1"));
    JEX_ASSERT(mountPoint(u"/abc/1/"));
    JEX_ASSERT(!mountPoint(u"/abc/11"));
    JEX_ASSERT(!mountPoint(u"/abc/1/A"));
    JEX_ASSERT(mountPoint(u"/abc/2"));
    JEX_ASSERT(mountPoint(u"/abc/2/"));
    JEX_ASSERT(!mountPoint(u"/abc/22"));
    JEX_ASSERT(!mountPoint(u"/abc/2/A"));
    JEX_ASSERT(mountPoint(u"/abc/2/3"));
    JEX_ASSERT(mountPoint(u"/abc/2/3/"));
    JEX_ASSERT(!mountPoint(u"/abc/2/33"));
    JEX_ASSERT(!mountPoint(u"/abc/2/3/A"));

    JEX_ASSERT(map("/") == QLatin1String("/123/"));
    JEX_ASSERT(map("/abc") == QLatin1String("/123/abc"));
    JEX_ASSERT(map("/abc/1") == QLatin1String("/d/11"));
    JEX_ASSERT(map("/abc/1/") == QLatin1String("/d/11/"));
    JEX_ASSERT(map("/abc/1/def") == QLatin1String("/d/11/def"));
    JEX_ASSERT(map("/abc/1/def/ghi") == QLatin1String("/d/11/def/ghi"));
    JEX_ASSERT(map("/abc/2/") == QLatin1String("/e/22/"));
    JEX_ASSERT(map("/abc/2/ghi") == QLatin1String("/e/22/ghi"));
    JEX_ASSERT(map("/abc/2/3") == QLatin1String("/f/33"));
    JEX_ASSERT(map("/abc/2/3/ghi") == QLatin1String("/f/33/ghi"));
    JEX_ASSERT(map("/abc/2/3/ghi/j") == QLatin1String("/f/33/ghi/j"));

    mounter.unmount(VirtualPath(string_t(u"/abc/2/")));
    JEX_ASSERT(map("/abc/2/") == QLatin1String("/123/abc/2/"));
    JEX_ASSERT(map("/abc/2/3") == QLatin1String("/f/33"));

    mounter.unmount(VirtualPath(string_t(u"/abc/1")));
    mounter.unmount(VirtualPath(string_t(u"/abc/2/3")));
    JEX_ASSERT(map("/abc/1") == QLatin1String("/123/abc/1"));
    JEX_ASSERT(map("/abc/2/3") == QLatin1String("/123/abc/2/3"));
}

void testApiInfo() {
    JEX_ASSERT(ApiVersion(1) < ApiVersion(2));
    JEX_ASSERT(ApiVersion(ApiVersion::undefined) < ApiVersion(ApiVersion::never));

    const ApiSet set = ApiSet::Desktop;
    const Platform platform = PlatformInfo::platform();
    const auto ready = [&](const ApiInfo& info, std::uint8_t v) { return info.isReady(set, ApiVersion(v), platform); };
    const auto publishing = [&](const ApiInfo& info, std::uint8_t v) {
        return info.isPublishing(set, ApiVersion(v), platform);
    };

    const ApiInfo single(ApiVersion(2));
    JEX_ASSERT(!ready(single, 1));
    JEX_ASSERT(!publishing(single, 1));
    JEX_ASSERT(ready(single, 2));
    JEX_ASSERT(publishing(single, 2));

    const ApiInfo hidden = ApiInfo::hidden(ApiVersion(2));
    JEX_ASSERT(!ready(hidden, 1));
    JEX_ASSERT(!publishing(hidden, 1));
    JEX_ASSERT(ready(hidden, 2));
    JEX_ASSERT(!publishing(hidden, 2));

    const ApiInfo window(ApiVersion(2), ApiVersion(4));
    JEX_ASSERT(!ready(window, 1));
    JEX_ASSERT(!publishing(window, 1));
    JEX_ASSERT(ready(window, 2));
    JEX_ASSERT(publishing(window, 2));
    JEX_ASSERT(ready(window, 3));
    JEX_ASSERT(publishing(window, 3));
    JEX_ASSERT(!ready(window, 4));
    JEX_ASSERT(!publishing(window, 4));

    const ApiInfo full(ApiVersion(2), ApiVersion(3), ApiVersion(4), ApiVersion(5));
    JEX_ASSERT(!ready(full, 1));
    JEX_ASSERT(!publishing(full, 1));
    JEX_ASSERT(ready(full, 2));
    JEX_ASSERT(!publishing(full, 2));
    JEX_ASSERT(ready(full, 3));
    JEX_ASSERT(publishing(full, 3));
    JEX_ASSERT(ready(full, 4));
    JEX_ASSERT(!publishing(full, 4));
    JEX_ASSERT(!ready(full, 5));
    JEX_ASSERT(!publishing(full, 5));
}

} // namespace

void testOther() {
    Log::d(LogType::Other, u"Unit Test : other ...");
    testVirtualPath();
    testFileSystemMounter();
    testApiInfo();
}

} // namespace jex::unit_test
