#pragma once

// A part of a class library: the code of classes that need Qt modules a start should not map
// unless a script uses them lives in a file of its own, lib<name>.so in the application's
// folder. The library offers the classes by their declarations and opens the part through the
// plug-in loader on the first use of one of them; the part exports one plain function that
// returns its table.

#include <jex_core/class_tables.h>

#include <jexrt/runtime/class_manager.h>

#include <jex/types/qname.h>

#include <QtGlobal>

#include <mutex>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::core {

// The part's exported function, opened with every symbol bound; null (logged by the loader)
// when the file cannot be opened or lacks the function.
QFunctionPointer openLibraryPart(const char16_t* name, const char* function);
// The resource loading error RequestFailed "cannot load class library '<name>'".
[[noreturn]] void throwLibraryPartMissing(const char16_t* name);

// One part, opened once per process on the first call; a failed open is not retried (the file
// does not appear while the process runs), so its failure is logged once.
template <typename Table>
class LibraryPart {
public:
    constexpr LibraryPart(const char16_t* name, const char* function) noexcept : mName(name), mFunction(function) {}
    LibraryPart(const LibraryPart&) = delete;
    LibraryPart& operator=(const LibraryPart&) = delete;

    // The part's table; null when it cannot be opened. Safe from any thread.
    const Table* get() const {
        std::call_once(mOpened, [this] {
            using Function = const Table* (*)();
            if (const auto function = reinterpret_cast<Function>(openLibraryPart(mName, mFunction)))
                mTable = function();
        });
        return mTable;
    }
    // The same, but RequestFailed when the part cannot be opened.
    const Table& require() const {
        if (const Table* table = get())
            return *table;
        throwLibraryPartMissing(mName);
    }
    const char16_t* name() const noexcept { return mName; }

private:
    const char16_t* mName;
    const char* mFunction;
    mutable std::once_flag mOpened;
    mutable const Table* mTable = nullptr;
};

// The table of a part that holds classes only.
struct ClassPart {
    // Builds one of the part's classes for the context and registers it.
    void (*loadClass)(ActorContext& context, const qname_t& name);
};

// A part's class loader over the factories of its classes.
template <const ClassFactoryMap& (*factories)()>
void loadPartClass(ActorContext& context, const qname_t& name) {
    loadClass(factories(), context, name);
}

// A factory map's entry for the class `Cls`.
#define JEX_PART_CLASS(Cls) {Cls::spec().name(), &Cls::makeClass}

// Defines a class part's one exported function, `function`, whose table builds the classes of
// the entries that follow (JEX_PART_CLASS each).
#define JEX_CLASS_PART(function, ...)                                                               \
    namespace {                                                                                     \
    const ::jex::core::ClassFactoryMap& partClassFactories() {                                      \
        static const ::jex::core::ClassFactoryMap factories = {__VA_ARGS__};                        \
        return factories;                                                                           \
    }                                                                                               \
    const ::jex::core::ClassPart kClassPart = {&::jex::core::loadPartClass<&partClassFactories>};  \
    }                                                                                               \
    extern "C" Q_DECL_EXPORT const ::jex::core::ClassPart* function() { return &kClassPart; }

// A deferred class's load that builds it from the part; a part that cannot be opened leaves
// the class unknown (ClassNotFound where it is asked for).
ClassManager::ClassLoad classPartLoad(const LibraryPart<ClassPart>& part);

} // namespace jex::core
