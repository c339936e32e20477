// The class libraries of an actor and the names its scripts use without qualification.
#include <jexrt/runtime/actor_context.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>

#include "literal_names.h"

namespace jex {

using namespace context_literals;

namespace {

bool needsExtrasAtStart(plugin::ExtrasNeed need, const ActorContext& context) noexcept {
    switch (need) {
    case plugin::ExtrasNeed::None:
        return false;
    case plugin::ExtrasNeed::CompatActors:
        return context.isCompatMode();
    case plugin::ExtrasNeed::EveryActor:
        break;
    }
    return true;
}

} // namespace

void ActorContext::_setupAdditionalClasses() {
    // A library with an index is opened at the first use of one of its classes, so that an
    // actor that needs none of them never loads it (nor what it links); without one, or when
    // this actor needs its extras from the start, it is imported now.
    ClassManager& classes = classManager();
    for (const string_t& library : mClassLibraries) {
        const std::shared_ptr<const plugin::ClassIndex> index = appContext().classIndex(library);
        if (!index || needsExtrasAtStart(index->extrasNeed(), *this)) {
            engine().importFromPlugin(library, symbol_t());
            continue;
        }
        const auto open = [library](ActorContext& context, const qname_t&) {
            context.engine().importFromPlugin(library, symbol_t());
        };
        for (const plugin::ClassIndex::Entry& entry : index->entries()) {
            if (entry.mode == ContextMode::Window && mMode != ContextMode::Window)
                continue;
            classes.registerIndexedClass(entry.name, entry.super, library, open);
        }
        if (index->extrasNeed() != plugin::ExtrasNeed::None)
            classes.registerWaitingExtras(library, [library](ActorContext& context) {
                context.engine().importFromPlugin(library, symbol_t());
            });
    }

    // Scripts of the previous generation name what they use themselves.
    if (isCompatMode())
        return;

    classes.addUsingNamespace(literalNamespace(u"JEX::Common::Core"));
    classes.addUsingNamespace(literalNamespace(u"JEX::Common::Convert"));
    classes.addUsingNamespace(literalNamespace(u"JEX::Common::Net"));
    classes.addUsingNamespace(literalNamespace(u"JEX::Option::Windows"));
    if (mMode == ContextMode::Window) {
        classes.addUsingNamespace(literalNamespace(u"JEX::Common::UI"));
        classes.addUsingNamespace(literalNamespace(u"JEX::Common::Charts"));
        classes.addUsingNamespace(literalNamespace(u"JEX::Common::Spread"));
    }
    // The global functions come with the core library's "Functions" class; an actor whose
    // libraries do not have it yet boots without them rather than not at all.
    const qname_t& functions = literalName(u"JEX::Common::Core::Functions");
    if (classes.find(functions))
        classes.addUsingFunction(functions, symbol_t::fromStringLiteral(u"*", 1));
    classes.addUsingNamespace(literalNamespace(u"JEX::Common::Printing"));
}

} // namespace jex
