#include <jex/logging/callstack.h>

#include "logging/elf_symbols.h"
#include "logging/modules.h"

#include <QFile>
#include <QTextStream>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <ucontext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace jex {

__attribute__((tls_model("initial-exec"))) JEX_CONSTINIT thread_local std::uintptr_t detail::tStackBottom = 0;

namespace {

// Frames of call plumbing and of the logging machinery: printing them would only push
// the code that failed further down. The std entries cover both the MSVC and the
// libstdc++ spellings of std::invoke and std::function.
constexpr const char* kSkippedPrefixes[] = {
    "std::invoke",
    "std::_Func_",
    "std::_Invoke_",
    "std::_Invoker_",
    "std::__invoke",
    "std::_Function_handler<",
    "std::function<",
    "QtPrivate::Functor<",
    "QtPrivate::FunctorCall<",
    "QtPrivate::QFunctorSlotObject<",
    "jex::Log::",
    "jex::CppCallStack::",
    "jex::assertion_failed",
};

bool startsWith(const std::string& s, const char* prefix) noexcept {
    return std::strncmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

std::string demangled(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !d)
        return name;
    std::string result(d);
    std::free(d);
    return result;
}

// The name of the function that holds a return address, or "?". A return address
// points past its call, which may be the first byte of the next function when the call
// does not return, so the byte before it is looked up.
std::string symbolName(std::uintptr_t address, const detail::LoadedModule* module) {
    const std::uintptr_t inCall = address ? address - 1 : address;
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(inCall), &info) && info.dli_sname && info.dli_saddr)
        return demangled(info.dli_sname);
    if (module) {
        const std::string name = detail::SymbolEngine::instance().lookup(
            QFile::encodeName(module->path).toStdString(), inCall - module->bias);
        if (!name.empty())
            return demangled(name.c_str());
    }
    return "?";
}

bool skipped(const std::string& symbol, const QString& moduleName, bool printedAny, bool inModule) {
    for (const char* prefix : kSkippedPrefixes)
        if (startsWith(symbol, prefix))
            return true;
    if (symbol.size() >= 2 && symbol[0] == '_' && symbol[1] >= 'A' && symbol[1] <= 'Z')
        return true;
    if (startsWith(symbol, "Rtl"))
        return true;
    if (moduleName.startsWith(QLatin1String("Qt5")) || moduleName.startsWith(QLatin1String("libQt5")))
        return true;
    return !printedAny && !inModule && symbol == "?";
}

} // namespace

__attribute__((noinline)) std::vector<void*> CppCallStack::getStackTrace(std::size_t skip) {
    // Frame 0 is this function's own, as with the Windows capture. backtrace() may itself
    // be wrapped (sanitizer interceptors add frames above ours), so our frame is found as
    // the one just before our caller's return address.
    constexpr std::size_t kWrapperSlack = 16;
    void* const caller = __builtin_return_address(0);
    const std::size_t capacity = kMaxFrames + kWrapperSlack + std::min<std::size_t>(skip, 1u << 16);
    std::vector<void*> frames(capacity);
    const int n = backtrace(frames.data(), static_cast<int>(capacity));
    frames.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const auto callerAt = std::find(frames.begin(), frames.end(), caller);
    const std::size_t own =
        callerAt != frames.end() && callerAt != frames.begin() ? std::size_t(callerAt - frames.begin()) - 1 : 0;
    const std::size_t first = own + std::min<std::size_t>(skip, frames.size());
    if (first >= frames.size())
        return {};
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(first));
    if (frames.size() > kMaxFrames)
        frames.resize(kMaxFrames);
    frames.shrink_to_fit();
    return frames;
}

__attribute__((noinline)) std::vector<void*> CppCallStack::getStackTraceSEH(void*, void* context) {
    void* frames[kMaxFrames];
    const std::size_t n = captureStackTraceSEH(context, frames, 1);
    return std::vector<void*>(frames, frames + n);
}

__attribute__((noinline)) std::size_t CppCallStack::captureStackTraceSEH(void* context, void** frames,
                                                                         std::size_t skip) noexcept {
    // There is no portable way to walk a stack from a saved register set without the
    // unwinder's help. In a signal handler the unwinder steps through the kernel's signal
    // frame into the interrupted code, so the current stack contains the interrupted
    // frames: the stack is cut to start at the context's instruction pointer. When that
    // address is not on the current stack, it is put before the current stack instead.
    constexpr std::size_t kWrapperSlack = 16;
    void* captured[kMaxFrames + kWrapperSlack];
    const int got = backtrace(captured, static_cast<int>(kMaxFrames + kWrapperSlack));
    void** const end = captured + (got > 0 ? got : 0);
    void* const pc =
        context ? reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]) : nullptr;
    void** first = pc ? std::find(captured, end, pc) : end;
    std::size_t n = 0;
    if (first == end) {
        if (pc)
            frames[n++] = pc;
        // From the caller's frame on, after `skip` more (backtrace may be wrapped: sanitizer
        // interceptors add frames above ours, so the caller is found by its return address).
        void** const callerAt = std::find(captured, end, __builtin_return_address(0));
        first = callerAt == end ? captured : callerAt + std::min<std::ptrdiff_t>(std::ptrdiff_t(skip), end - callerAt);
    }
    for (; first < end && n < kMaxFrames; ++first)
        frames[n++] = *first;
    return n;
}

void CppCallStack::prepareCapture() noexcept {
    void* frames[1];
    backtrace(frames, 1);
}

void CppCallStack::printStackTrace(QTextStream& s, const std::vector<void*>& stack, std::size_t max) {
    s << "Stack Trace :\n";
    const std::vector<detail::LoadedModule> modules = detail::loadedModules();
    const QString unknownModule = QStringLiteral("???");
    const std::size_t n = std::min(max, stack.size());
    bool printedAny = false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(stack[i]);
        const auto module = std::find_if(modules.begin(), modules.end(), [address](const detail::LoadedModule& m) {
            return address >= m.base && address - m.base < m.size;
        });
        const bool inModule = module != modules.end();
        const QString& moduleName = inModule ? module->name : unknownModule;
        const std::string symbol = symbolName(address, inModule ? &*module : nullptr);
        if (skipped(symbol, moduleName, printedAny, inModule))
            continue;
        // No source lines: the loader's tables and the symbol table know functions only.
        s << QString::number(qulonglong(n - 1 - i)) << " : " << QString::fromUtf8(symbol.data(), int(symbol.size())) << " -- "
          << moduleName << '\n';
        printedAny = true;
        if (startsWith(symbol, "main"))
            break;
    }
    s << "Stack Trace End\n";
}

__attribute__((noinline)) void CppCallStack::setStackBottom() noexcept {
    detail::tStackBottom = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

void CppCallStack::updateDebugSymbols() {
    detail::SymbolEngine::instance().clear();
}

} // namespace jex
