#pragma once

// One booted actor for the targets that read outside input through the class libraries: made
// at the first input and kept for the process, as a console actor or, for the targets that
// need widgets, a window actor in a base widget off screen. The libraries are loaded as the
// runtime loads them, from beside the program.

#include "bench_actor.h"

#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdlib>
#include <memory>
#include <vector>

namespace jex::fuzz {

// The folder of a world kept to the process's end and never deleted (its teardown at exit
// would follow the libraries' own): removed at the end, as the world's deletion would remove it.
inline void removeAtTheEnd(const QString& folder) {
    static std::vector<QString> folders;
    static const bool registered = std::atexit([] {
        for (const QString& each : folders)
            QDir(each).removeRecursively();
    }) == 0;
    (void)registered;
    folders.push_back(folder);
}

inline ActorContext& consoleWorld(const std::vector<string_t>& libraries) {
    static bench::BenchWorld* world = [&] {
        auto* made = new bench::BenchWorld(true, libraries);
        removeAtTheEnd(made->root.path());
        return made;
    }();
    return world->context();
}

inline ActorContext& windowWorld(const std::vector<string_t>& libraries) {
    static bench::BenchWorld* world = [&] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        auto* made = new bench::BenchWorld(false, libraries, new BaseWidget, true);
        removeAtTheEnd(made->root.path());
        return made;
    }();
    return world->context();
}

// What one input made and left unreferenced goes before the next: no event loop runs the
// collector's timed steps between inputs.
inline void collectGarbage(ActorContext& context) {
    context.referenceManager().fullGC(false);
}

// Text from the fuzzer's bytes: UTF-8, as documents usually arrive.
inline string_t utf8Text(const std::uint8_t* data, std::size_t size) {
    return string_t(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
}

} // namespace jex::fuzz
