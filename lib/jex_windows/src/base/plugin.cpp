// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables.
// Every class is of console mode, so every actor, console or window, receives them.

#include <jex_windows/objects/event_listener_object.h>
#include <jex_windows/objects/event_sender_object.h>
#include <jex_windows/objects/external_object.h>
#include <jex_windows/objects/extval_object.h>

#include <jex_core/class_tables.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

using namespace jex;

namespace {

void registerAllClasses(core::ClassLibrary& library) {
    using namespace objects::windows;
    JEX_ENTER_CLASS(library, ExternalObject);
    JEX_ENTER_CLASS(library, ExtValObject);
    JEX_ENTER_CLASS(library, EventSenderObject);
    JEX_ENTER_CLASS(library, EventListenerObject);
}

core::ClassLibrary sLibrary(&registerAllClasses);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: no extras loader.
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), sLibrary.functions());
}
