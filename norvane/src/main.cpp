// The launcher of the runtime: the product's identity, then the application object to its end
// and the end of the process.

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/jex_application.h>

#include <jex/types/strings.h>

#include <merrow/file_version.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QUuid>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

// The product's version: major, minor and patch in the three high bytes; and its private build.
constexpr std::uint32_t kVersion = 0x01040200;
constexpr std::uint32_t kPrivateBuild = 20856;

[[noreturn]] void runApplication(int& argc, char** argv) {
    // Qt's Japanese codecs map Shift-JIS with code page 932's table, NEC's characters included.
    qputenv("UNICODEMAP_JP", "cp932,nec-vdc");

    jex::AppInfo::initialize(
        argc, argv, NORVANE_PRODUCT_RELEASE_BUILD != 0, QUuid(QStringLiteral("{8e3f5c21-4a7b-4d2e-9c61-2f0b7a9d4e13}")),
        {jex::strings::from("Norvane"), jex::strings::from("Norvane KQ"), jex::strings::from("Norvane"),
         jex::strings::from("NorvaneKQ")},
        jex::strings::from("1.4.2"), jex::strings::from(""), kVersion, kPrivateBuild,
        {jex::strings::from("Kestrane"), jex::strings::from("Kestrane, Inc."), jex::strings::from("Kestrane"),
         jex::strings::from("Kestrane")},
        jex::strings::from("kestrane.com"), jex::ApiSet::Desktop, jex::ApiVersion(1), jex::ApiVersion(8),
        0x200000);

    jex::JEXApplication::prepare();
    // Never deleted: the process ends without Qt's teardown, which writes nothing of ours.
    auto* app = new jex::JEXApplication(argc, argv);
    app->start();
    const auto exitCode = static_cast<int>(app->exitCode());
    app->finish();
    // On X11 only Qt's teardown hands what the process still owns on the clipboard to the
    // clipboard manager: a text copied just before the end would be lost without it.
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        delete app;
        std::exit(exitCode);
    }
    jex::JEXApplication::endProcess(exitCode);
}

} // namespace

// The program's file version, major.minor.patch.private build, as the environment class of the
// event link reads it.
NORVANE_FILE_VERSION_NOTE(kVersion >> 24, (kVersion >> 16) & 0xff, (kVersion >> 8) & 0xff, kPrivateBuild);

// The system hands the command line over already split and in the encoding of file names
// and command lines (UTF-8), which the application information decodes.
int main(int argc, char** argv) {
    runApplication(argc, argv);
}
