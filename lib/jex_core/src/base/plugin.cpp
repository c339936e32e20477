// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them.

#include "base/class_tables.h"

#include <jex_core/objects/object.h>
#include <jex_core/objects/primitive_object.h>
#include <jex_core/objects/record_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

#include <mutex>
#include <utility>

using namespace jex;
using namespace jex::objects::core;

namespace {

plugin::SpecList sClassSpecs;
core::ClassFactoryMap sClassFactories;
std::once_flag sRegistered;

// Files one class under the statement's own line and text, so that a duplicate's fatal
// entry tells which statement failed.
#define JEX_CORE_REGISTER_CLASS(Cls)                                                                   \
    core::enterClass(sClassSpecs, sClassFactories, Cls::spec(), &Cls::makeClass, __FILE__, __LINE__, \
                     "sClassFactories.emplace(" #Cls "::spec().name(), &" #Cls "::makeClass).second")

// One statement per class, in the fixed order of the library: every class after the classes
// it derives from, since the runtime makes them in this order and a class needs its base.
void registerClassFactories() {
    JEX_CORE_REGISTER_CLASS(Object);
    JEX_CORE_REGISTER_CLASS(RecordObject);
    JEX_CORE_REGISTER_CLASS(PrimitiveObject);
}

#undef JEX_CORE_REGISTER_CLASS

void provideSpecs(plugin::SpecList& specs) {
    std::call_once(sRegistered, registerClassFactories);
    specs.insert(specs.end(), sClassSpecs.begin(), sClassSpecs.end());
}

// Runs on the context's own thread after that thread's specs request has filled the tables.
void loadClass(ActorContext& context, const qname_t& name) {
    core::loadClass(sClassFactories, context, name);
}

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    plugin::Functions functions;
    functions.specsProvider = &provideSpecs;
    functions.classLoader = &loadClass;
    // No extras loader yet: the library's literal parsers ("CSV", "XML", "JSON") come with its
    // document classes.
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), std::move(functions));
}
