#pragma once

// The binding between the runtime and a class library. A class library is a plug-in file
// (lib<name>.so in the application's folder) that exports one plain function,
// jexClassLibraryEntryPoint; the function appends the library's records, each a library
// name with three callbacks. The runtime never links a class library for its classes.

#include <jexrt/runtime/context_mode.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class ClassSpec;

namespace plugin {

// A class and the actor contexts it serves: the window mode serves window-mode contexts
// only, any other mode every context.
using SpecEntry = std::pair<const ClassSpec*, ContextMode>;
using SpecList = std::vector<SpecEntry>;

// Which actors need a record's extras from their start. A library with a class index waits in
// an actor for the first use of one of its classes unless the actor is one of these.
enum class ExtrasNeed : std::uint8_t {
    None,          // no extras, or none that an actor could observe
    CompatActors,  // what the previous generation's scripts use from their first line
    EveryActor,
};

// The callbacks of one library record.
struct Functions {
    // Appends one entry per class the library offers; the declarations live for the process.
    std::function<void(SpecList&)> specsProvider;
    // Builds the named class in the context and registers it with the class manager.
    std::function<void(ActorContext&, const qname_t&)> classLoader;
    // Does what classLoader does for the class at that place of the specs provider's list,
    // making no other class's declaration, and nothing when the class there has another name.
    // May be empty: the library's classes are then built from its whole list.
    std::function<void(ActorContext&, std::size_t, const qname_t&)> classLoaderAt;
    // Registers what is not a class (literal parsers, global objects); may be empty.
    std::function<void(ActorContext&)> extrasLoader;
    // Read only when there is an extras loader.
    ExtrasNeed extrasNeed = ExtrasNeed::EveryActor;
};

using Record = std::pair<symbol_t, Functions>;
// In the order the entry point appended them.
using RecordList = std::list<Record>;

// The records of one opened class-library file. Immutable after load, so actor threads
// share one loader without locks; the callbacks must be safe for that themselves.
class Loader {
public:
    // Opens the library and calls its entry point. The name is a bare library name: the
    // file is lib<name>.so in the application's own folder, opened by its absolute path, so
    // neither the system's search path nor a path in the name (names come from scripts'
    // imports) can bring in another file. A file that cannot be opened, and a name with
    // folder parts, give no loader and, when asked, the error text; a file without the entry
    // point gives no loader and leaves the error text alone. All are logged; none ends the
    // process. An opened file stays loaded for the whole process. Exceptions of the entry
    // point pass through.
    static std::unique_ptr<Loader> load(const string_t& fileName, string_t* errorText);
    // Opens the library as load does and gives its exported plain function of that name; null
    // (logged, with the error text when the file cannot be opened) as load fails.
    static QFunctionPointer resolve(const string_t& fileName, const char* functionName, string_t* errorText);
    // The library file at an absolute path opened with every symbol bound (a file that does not
    // fit fails here, not at a later call) and never unloaded, and its exported plain function
    // of that name. Null when the file cannot be opened (with the loader's reason, when asked)
    // or lacks the function (the reason left alone). Logs nothing: callers say what failed.
    static QFunctionPointer openFunction(const QString& path, const char* functionName, QString* reason);
    // The files openFunction has opened in this process, each once, in the order of their first
    // opening: the record of which class libraries and parts a run has needed. The files that
    // one links from its own folder are opened from there just before it and recorded too.
    static std::vector<QString> openedFiles();
    // The file names that the ELF file at that path links (its needed entries), in order; empty
    // when it cannot be read. Nothing is opened as a library.
    static std::vector<QString> linkedFiles(const QString& path);

    // The absolute file that load opens for a library name; empty for a name with folder parts.
    static string_t libraryPath(const string_t& fileName);
    // Whether the file that load opens for a library name exists; nothing is opened.
    static bool isPresent(const string_t& fileName);

    Loader(const Loader&) = default;
    Loader(Loader&&) noexcept = default;
    Loader& operator=(const Loader&) = default;
    Loader& operator=(Loader&&) noexcept = default;

    const string_t& fileName() const noexcept { return mFileName; }

    // Every record's classes, records in list order.
    SpecList getAllSpecs() const;
    // The classes of the records that bear the name (compared as symbols).
    SpecList getSpecs(const symbol_t& libraryName) const;
    // Asks each record of that name to build and register the class; an empty class loader
    // throws std::bad_function_call.
    void loadClass(const symbol_t& libraryName, ActorContext& context, const qname_t& className) const;
    // Whether exactly one record bears the name and it builds its classes by their places
    // (Functions::classLoaderAt): a class index of the file, whose lines are that record's
    // list, then names each place.
    bool loadsClassesByPlace(const symbol_t& libraryName) const;
    // That record's class at that place, built and registered (Functions::classLoaderAt).
    void loadClassAt(const symbol_t& libraryName, ActorContext& context, std::size_t place,
                     const qname_t& className) const;
    // Asks each record of that name with an extras loader to register its extras.
    void loadExtras(const symbol_t& libraryName, ActorContext& context) const;
    // The widest need among the extras of the records of that name.
    ExtrasNeed extrasNeed(const symbol_t& libraryName) const;

private:
    Loader(string_t fileName, RecordList&& records) : mFileName(std::move(fileName)), mRecords(std::move(records)) {}

    string_t mFileName;
    RecordList mRecords;
};

} // namespace plugin
} // namespace jex

// What every class library exports under exactly this name: appends its records to the
// empty list. Called on every load of the file, it must give a fresh, equal set each time.
#define JEX_CLASS_LIBRARY_ENTRY_POINT extern "C" Q_DECL_EXPORT void jexClassLibraryEntryPoint
extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);
