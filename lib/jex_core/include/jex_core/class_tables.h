#pragma once

// The two process-wide tables behind a class library's specs provider and class loader, and
// the two operations on them. They take the tables as arguments so that each plug-in source
// owns its only pair and the rules can be exercised on tables of a test's own. The class
// libraries built on this one (the UI library) file their classes the same way.

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/qname.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class ClassSpec;
} // namespace jex

namespace jex::core {

// Makes a class for one actor context, unregistered and owned by the caller.
using ClassFactory = std::function<std::unique_ptr<Class>(ActorContext&)>;
using ClassFactoryMap = std::unordered_map<qname_t, ClassFactory>;

// Appends (declaration, mode) to the list and files the factory under the declaration's
// qualified name; the runtime loads a class of window mode into window contexts only. A
// name that is already filed is a broken invariant: the process ends with the failed
// expression of the registering statement (file, line and text are that statement's).
void enterClass(plugin::SpecList& specs, ClassFactoryMap& factories, const ClassSpec& spec, ClassFactory&& factory,
                const char* file, int line, const char* expression, ContextMode mode = ContextMode::Console);

// Makes the named class for the context and registers it with the context's class manager,
// linked under its namespace object. The runtime asks only for names the specs provider
// offered, so a name without a factory ends the process (quoting the name).
void loadClass(const ClassFactoryMap& factories, ActorContext& context, const qname_t& name);

// One class library's pair of tables, kept for the process. `fill` lists every class, in the
// library's order, with the function that makes its declaration; the declarations are made on
// the first specs request, or one by one when the runtime builds a class by its place in the
// list (a class index's line). `functions` gives the entry point its specs provider and class
// loaders over them (the extras loader is the library's own).
class ClassLibrary {
public:
    using Fill = void (*)(ClassLibrary&);
    // The declaration of one class, made once and kept for the process.
    using SpecOf = const ClassSpec& (*)();
    // Whether the library's classes are built into an actor when it boots or, offered by their
    // declarations alone, at their first use there (ClassManager::registerDeferredClass).
    enum class Build { AtBoot, OnFirstUse };
    explicit ClassLibrary(Fill fill, Build build = Build::AtBoot) : mFill(fill), mBuild(build) {}
    ClassLibrary(const ClassLibrary&) = delete;
    ClassLibrary& operator=(const ClassLibrary&) = delete;

    void enter(SpecOf spec, ClassFactory&& factory, const char* file, int line, const char* expression,
               ContextMode mode = ContextMode::Console);
    // A class offered by its declaration and built on its first use in an actor by load
    // (ClassManager::registerDeferredClass); a duplicate name ends the process as for enter.
    void enterDeferred(SpecOf spec, ClassManager::ClassLoad load, const char* file, int line, const char* expression,
                       ContextMode mode = ContextMode::Console);
    plugin::Functions functions();

private:
    struct Entry {
        SpecOf spec;
        ClassFactory factory;         // empty for a deferred class
        ClassManager::ClassLoad load; // a deferred class's own
        const char* file;
        int line;
        const char* expression;
        ContextMode mode;
    };
    const std::vector<Entry>& entries();
    // Makes every declaration and files each class by its name.
    void fillTables();
    void loadClassAt(ActorContext& context, std::size_t place, const qname_t& name);

    Fill mFill;
    Build mBuild;
    std::once_flag mListed;
    std::vector<Entry> mEntries;
    std::once_flag mFilled;
    plugin::SpecList mSpecs;
    ClassFactoryMap mFactories;
    std::unordered_map<qname_t, std::pair<const ClassSpec*, ClassManager::ClassLoad>> mDeferred;
};

} // namespace jex::core

// Enters the class `Cls` into a ClassLibrary under the statement's own line and text, so that
// a duplicate's fatal entry tells which statement failed; a mode may follow.
#define JEX_ENTER_CLASS(library, Cls, ...)                                                              \
    (library).enter([]() -> const ::jex::ClassSpec& { return Cls::spec(); }, &Cls::makeClass, __FILE__, __LINE__, \
                    "factories.emplace(" #Cls "::spec().name(), &" #Cls "::makeClass).second", ##__VA_ARGS__)

// Enters a class built on first use by load, under the statement's own line and text; a mode
// may follow.
#define JEX_ENTER_DEFERRED_CLASS(library, spec, load, ...)                                                   \
    (library).enterDeferred([]() -> const ::jex::ClassSpec& { return spec; }, load, __FILE__, __LINE__,         \
                            "factories.emplace(" #spec ".name(), " #load ").second", ##__VA_ARGS__)
