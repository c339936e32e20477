// jexrun: runs one Jex script file in a booted actor, for comparing the engine with other
// script languages from the outside (bench/run_scripts). Not the product launcher.
//
//   jexrun [--expect VALUE] [--repeat N] FILE.jex
//
// The script is compiled as the launcher compiles a start script (not in evaluation mode, which
// would store the value of every expression statement run as the result); its result is the
// value of a `return` at its top level. --expect compares that value's text with VALUE. --repeat runs the compiled unit
// N times (each run a fresh frame), for profiling the execution without the boot.
// Exit status: 0 success, 1 an exception escaped the script or the result differs, 2 usage or
// an unreadable file.

#include "../bench_actor.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/types/exception.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace jex;

struct Options {
    const char* file = nullptr;
    std::optional<std::string> expect;
    long repeat = 1;
};

int usage() {
    std::fprintf(stderr, "usage: jexrun [--expect VALUE] [--repeat N] FILE.jex\n");
    return 2;
}

std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--expect") == 0 && i + 1 < argc) {
            options.expect = argv[++i];
        } else if (std::strcmp(arg, "--repeat") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options.repeat = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.repeat < 1)
                return std::nullopt;
        } else if (arg[0] == '-' || options.file) {
            return std::nullopt;
        } else {
            options.file = arg;
        }
    }
    if (!options.file)
        return std::nullopt;
    return options;
}

// The booted actor with a shell and the core class library, whose root object is a record:
// what a console script of the product starts with.
struct RunWorld : bench::BenchWorld {
    RunWorld() : BenchWorld(true, {string_t(u"jex_core")}, nullptr, true) {}
};

int run(const Options& options) {
    QFile file(QString::fromLocal8Bit(options.file));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "jexrun: cannot read %s\n", options.file);
        return 2;
    }
    const QByteArray source = file.readAll();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());

    RunWorld world;
    Engine& engine = world.context().engine();
    try {
        const std::shared_ptr<vm::Executable> unit =
            engine.compile(binary_t(source), url, string_t(u"UTF-8"), string_t(), CompileOption::None);
        Variant result;
        for (long i = 0; i < options.repeat; ++i) {
            vm::StackFrame frame(world.context(), vm::StackFrame::Mode::Login, unit,
                                 compiler::jex5::code_section_id_t(0), Reference::Local<IJEXObject>(), namespace_t());
            engine.execute(frame);
            result = frame.detachResult();
        }
        if (engine.isAborted()) {
            std::fprintf(stderr, "jexrun: the engine was aborted\n");
            return 1;
        }
        const std::string text = result.toString().q_str().toStdString();
        if (options.expect && text != *options.expect) {
            std::fprintf(stderr, "jexrun: result %s, expected %s\n", text.c_str(), options.expect->c_str());
            return 1;
        }
        std::printf("%s\n", text.c_str());
        // Out at once, not at the exit: a caller can time the shutdown that follows.
        std::fflush(stdout);
    } catch (const jex_exception& e) {
        std::fprintf(stderr, "jexrun: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options)
        return usage();
    try {
        return run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jexrun: %s\n", e.what());
        return 1;
    }
}
