// Loaded into a program of the installer by the dynamic linker (LD_PRELOAD), this library kills
// that program (SIGKILL) at a known point of its work, as a kill or a power cut would: the nth
// time it makes, writes, renames or removes a file whose path ends in a given text, just before
// the call or just after it, or the nth time it starts a program of a given name. It also lists
// every such point that the program passes, so that a test knows each place where it may be cut.
//
//   NORVANE_KILL_PROGRAM  the name of the program to kill (other programs that load the library
//                         with the environment, such as setpriv, leave it alone and pass it on)
//   NORVANE_KILL_POINT    "CALL WHEN N ENDING": CALL is open (for writing), mkdir, rename or
//                         link (the path is the new name), unlink, rmdir or exec (the
//                         program's path); WHEN is before or after (exec: always before, from
//                         the child that would have become the program); ENDING may hold
//                         blanks, and "?" for any one character (a name made by chance).
//   NORVANE_KILL_TRACE    a file that gets a line "CALL PATH" for each point the program passes,
//                         in their order (with or without a point to kill at)
//
// The program loses the library's variables from its environment, so the programs it starts
// run as they always do.

#include <dlfcn.h>
#include <errno.h> // program_invocation_short_name
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain data, zero before any code runs: the calls the library takes the place of reach it
// from the sanitizer runtime's own start in the sanitizer tree's programs, where nothing may
// allocate or register a destructor yet.
struct Point {
    bool armed;
    char call[16];
    bool after;
    long nth;
    char ending[PATH_MAX];
    long seen;
    pid_t program;
    int trace; // the list's file, or 0 for none
};

Point point;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char*, int, ...);

void arm(const char* spec) {
    char when[16] = {0};
    int consumed = 0;
    if (sscanf(spec, "%15s %15s %ld %n", point.call, when, &point.nth, &consumed) < 3 || point.nth < 1 ||
        strlen(spec + consumed) >= sizeof point.ending)
        return;
    point.after = strcmp(when, "after") == 0 && strcmp(point.call, "exec") != 0;
    strcpy(point.ending, spec + consumed);
    point.armed = true;
}

__attribute__((constructor)) void start() {
    const char* program = getenv("NORVANE_KILL_PROGRAM");
    if (!program || strcmp(program_invocation_short_name, program) != 0)
        return;
    point.program = getpid();
    if (const char* spec = getenv("NORVANE_KILL_POINT"))
        arm(spec);
    // Opened past the library's own open, and not passed on to the programs it starts.
    if (const char* trace = getenv("NORVANE_KILL_TRACE")) {
        const int fd = real<Open>("open")(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        point.trace = fd < 0 ? 0 : fd;
    }
    unsetenv("LD_PRELOAD");
    unsetenv("NORVANE_KILL_POINT");
    unsetenv("NORVANE_KILL_PROGRAM");
    unsetenv("NORVANE_KILL_TRACE");
}

// One line, written whole by one call: the program's other threads may pass points too.
void list(const char* call, const char* path) {
    if (!point.trace || !*call || !path)
        return;
    char line[PATH_MAX + 32];
    const int length = snprintf(line, sizeof line, "%s %s\n", call, path);
    if (length > 0 && static_cast<size_t>(length) < sizeof line && write(point.trace, line, length) < 0)
        point.trace = 0;
}

bool reached(const char* call, const char* path) {
    list(call, path);
    if (!point.armed || strcmp(point.call, call) != 0 || !path)
        return false;
    const size_t length = strlen(path), ending = strlen(point.ending);
    if (length < ending)
        return false;
    for (size_t at = 0; at < ending; ++at)
        if (point.ending[at] != '?' && point.ending[at] != path[length - ending + at])
            return false;
    return ++point.seen == point.nth;
}

[[noreturn]] void die() {
    kill(point.program, SIGKILL);
    // In the child of an exec the program is gone; the child follows it.
    _exit(127);
}

// Runs the call, killing the program before or after it when this is the point.
template <typename Call>
int at(const char* name, const char* path, Call call) {
    const bool hit = reached(name, path);
    if (hit && !point.after)
        die();
    const int result = call();
    if (hit)
        die();
    return result;
}

// An opening, which is a point only when it may write: reading changes nothing.
int opened(Open call, const char* path, int flags, va_list list) {
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(list, mode_t) : 0;
    const char* name = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) ? "open" : "";
    return at(name, path, [&] { return call(path, flags, mode); });
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto call = real<Open>("open");
    va_list list;
    va_start(list, flags);
    const int result = opened(call, path, flags, list);
    va_end(list);
    return result;
}

// The same call on a 64-bit system, where every file offset is large.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int mkdir(const char* path, mode_t mode) {
    static const auto call = real<int (*)(const char*, mode_t)>("mkdir");
    return at("mkdir", path, [&] { return call(path, mode); });
}

int rename(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    return at("rename", to, [&] { return call(from, to); });
}

int link(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("link");
    return at("link", to, [&] { return call(from, to); });
}

// How Qt puts an unnamed file that it wrote (QSaveFile's) under a name.
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return at("link", to, [&] { return call(fromFolder, from, toFolder, to, flags); });
}

int unlink(const char* path) {
    static const auto call = real<int (*)(const char*)>("unlink");
    return at("unlink", path, [&] { return call(path); });
}

int rmdir(const char* path) {
    static const auto call = real<int (*)(const char*)>("rmdir");
    return at("rmdir", path, [&] { return call(path); });
}

int execv(const char* path, char* const argv[]) {
    static const auto call = real<int (*)(const char*, char* const[])>("execv");
    return at("exec", path, [&] { return call(path, argv); });
}

int execve(const char* path, char* const argv[], char* const envp[]) {
    static const auto call = real<int (*)(const char*, char* const[], char* const[])>("execve");
    return at("exec", path, [&] { return call(path, argv, envp); });
}

} // extern "C"
