#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/spec_dump.h>

#include "app_services.h"

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>
#include <jex/threading/attached_looper.h>

#include <QCoreApplication>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace jex {

namespace {

// Large blocks (the storage of big arrays, maps and texts) come from the heap and go back to
// it. The allocator's default maps each one afresh from the system and unmaps it when freed, so
// an array growing by doubling faults in new pages at every step, which costs more than
// copying its elements; the heap reuses them. Up to twice that much free memory is kept at the
// heap's top, as the allocator's own adjustment would keep.
void keepLargeBlocksInHeap() {
    constexpr int kLargestHeapBlock = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
}

// Every page a script's data first touches costs a fault, which takes longer than filling the
// page: a run that builds arrays, maps and texts of a few megabytes spends most of its time
// there. The heap is grown once by a first stretch that the kernel is asked to back with huge
// pages (where the system lets a process ask), so that it faults once per 2 MB instead of once
// per 4 KB; only what is touched is taken. Heap growth beyond that stretch keeps small pages.
void backHeapWithHugePages() {
    constexpr std::uintptr_t kHugePage = 2u << 20;
    constexpr std::size_t kStretch = 16u << 20; // below the heap's largest block: from the heap
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Volatile, so that the allocation is not elided with its release.
    void* volatile stretch = std::malloc(kStretch);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(stretch);
    // Only the huge pages that lie wholly in the stretch; nothing when the heap did not grow.
    const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = after & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Each thread that allocates gets a heap arena of its own up to the allocator's bound (eight per
// processor), and each arena maps 64 MB of address space it mostly never touches: a window's
// forty-odd threads held 3 GB that way, past an address-space limit (`ulimit -v`) of 2 GB
// before its script started. A few arenas serve the threads of a process whose own work runs
// on its actors' threads; a bound the environment sets (MALLOC_ARENA_MAX) stands. Set as the
// runtime library loads, before the process makes its threads.
bool boundHeapArenas() {
    constexpr int kArenas = 4;
    return std::getenv("MALLOC_ARENA_MAX") != nullptr || mallopt(M_ARENA_MAX, kArenas) == 1;
}
const bool kHeapArenasBounded = boundHeapArenas();

// The thread that loads the runtime library is the main thread: its looper is made now.
const AttachedLooper& kMainLooperAtLoad = AppContext::mainLooper();

} // namespace

AttachedLooper& AppContext::mainLooper() {
    static AttachedLooper looper;
    return looper;
}

QThread* AppContext::mainThread() {
    return mainLooper().thread();
}

std::thread::id AppContext::mainThreadId() {
    return mainLooper().thread_id();
}

bool AppContext::isMainThread() {
    return std::this_thread::get_id() == mainThreadId();
}

std::vector<string_t> classLibraryNames() {
    return {string_t(u"jex_core"),    string_t(u"jex_ui"),      string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"),
            string_t(u"jex_ide"),     string_t(u"jex_windows"), string_t(u"jex_compat")};
}

AppContext::AppContext() : mAvailablePlugins(classLibraryNames()) {
    JEX_ASSERT(isMainThread());
    keepLargeBlocksInHeap();
    backHeapWithHugePages();
    // Actors are debugged exactly when the debug receiver listens.
    if (const auto* app = qobject_cast<const JEXApplication*>(QCoreApplication::instance());
        app && app->debugReceiver() && app->debugReceiver()->serverPort() > 0)
        addDefaultOptions(ContextOptions::DebuggingEnabled);
    mServices = std::make_unique<AppServices>(*this);
    mServices->setupAll();
}

AppContext::~AppContext() {
    JEX_ASSERT(isMainThread());
    dispose();
}

void AppContext::setMaxStackDepth(std::uint64_t depth) {
    if (depth > Engine::kDeepestCallStack)
        Log::w(LogType::Runtime, [depth](QTextStream& s) {
            s << "a stack limit of " << depth << " calls is deeper than the runtime carries: at most "
              << Engine::kDeepestCallStack << " calls run";
        });
    mMaxStackDepth = depth;
}

void AppContext::quit() {
    mQuit = true;
    QCoreApplication::quit();
}

void AppContext::dispose() {
    if (mServices) {
        mServices->disposeAll();
        mServices.reset();
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mLoaders.clear();
}

std::shared_ptr<plugin::Loader> AppContext::loadPlugin(const string_t& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& [loaded, loader] : mLoaders) {
        if (loaded == name)
            return loader;
    }
    Log::d(LogType::Runtime, [&name](QTextStream& s) { s << "loading module: " << name; });
    string_t error;
    std::shared_ptr<plugin::Loader> loader = plugin::Loader::load(name, &error);
    if (!loader) {
        // Scripts import class libraries by name: a missing one fails that import, not the
        // process. Nothing is cached, so the list holds only loaders that exist.
        Log::e(LogType::Runtime,
               [&](QTextStream& s) { s << "loading module '" << name << "' failed. " << error; });
        return nullptr;
    }
    mLoaders.emplace_back(name, loader);
    // Fatal logs name the new library's functions from now on.
    CppCallStack::updateDebugSymbols();
    return loader;
}

void AppContext::loadAllPlugins() {
    for (const string_t& name : mAvailablePlugins) {
        if (plugin::Loader::isPresent(name))
            loadPlugin(name);
    }
}

std::shared_ptr<const plugin::ClassIndex> AppContext::classIndex(const string_t& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& [read, index] : mClassIndexes) {
        if (read == name)
            return index;
    }
    std::optional<plugin::ClassIndex> index = plugin::ClassIndex::read(name);
    mClassIndexes.emplace_back(name, index ? std::make_shared<const plugin::ClassIndex>(std::move(*index)) : nullptr);
    return mClassIndexes.back().second;
}

AppContext::LoaderList AppContext::getAllPluginLoaders() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoaders;
}

} // namespace jex
