// The library's entry point: one record per class group. The first call fills the groups'
// tables; every call appends a fresh set of seven records over the same tables.

#include <jex_compat/class_groups.h>
#include <jex_compat/globals.h>

#include <jexrt/runtime/plugin_loader.h>

using namespace jex;

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    using namespace objects::compatible;
    registerClassFactories();
    for (const symbol_t& group : classGroups()) {
        plugin::Functions functions;
        functions.specsProvider = [group](plugin::SpecList& specs) { appendClassSpecs(group, specs); };
        functions.classLoader = [group](ActorContext& context, const qname_t& name) {
            loadClass(group, context, name);
        };
        // Only the unnamed group brings globals; the others' loader is there and does nothing.
        functions.extrasLoader = [group](ActorContext& context) {
            if (group.empty())
                registerGlobals(context);
        };
        // The previous generation's scripts name the constants from their first line; other
        // actors get them with the library, at the first use of one of its classes.
        functions.extrasNeed = group.empty() ? plugin::ExtrasNeed::CompatActors : plugin::ExtrasNeed::None;
        records.emplace_back(group, std::move(functions));
    }
}
