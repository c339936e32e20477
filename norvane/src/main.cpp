// The launcher of the runtime: the product's identity, then the application object to its end
// and the end of the process.

#include "product.h"

#include <jex/platform/runtime_folder.h>
#include <jexrt/runtime/jex_application.h>

#include <merrow/file_version.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn]] void runApplication(int& argc, char** argv) {
    jex::provideRuntimeFolder();
    // Qt's Japanese codecs map Shift-JIS with code page 932's table, NEC's characters included.
    qputenv("UNICODEMAP_JP", "cp932,nec-vdc");

    norvane::initializeProduct(argc, argv, NORVANE_PRODUCT_RELEASE_BUILD != 0);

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
NORVANE_FILE_VERSION_NOTE(norvane::kVersion >> 24, (norvane::kVersion >> 16) & 0xff, (norvane::kVersion >> 8) & 0xff,
                          norvane::kPrivateBuild);

// The system hands the command line over already split and in the encoding of file names
// and command lines (UTF-8), which the application information decodes.
int main(int argc, char** argv) {
    runApplication(argc, argv);
}
