// Application's context information and messages between actors: the calling actor's address
// and service registration, and values sent to an address or to the actors of a service.

#include <jex_core/objects/application_object.h>

#include <jex_core/declaration_text.h>
#include "objects/record_fields.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>

#include <jex/types/assert.h>

#include <QUuid>

#include <utility>

namespace jex::objects::core {

namespace {

const symbol_t& anyPort() {
    static const symbol_t star(string_t(u"*"));
    return star;
}

// One entry per pair of an iterable object (an empty key text is skipped, a later equal key
// wins), else the value's bytes under "body".
ActorManager::ContextMessage messageOf(const Variant& param) {
    ActorManager::ContextMessage message;
    if (param.isReference() && param.object() != nullptr && param.object()->isIterableObject()) {
        param.object()->forEach([&message](Variant&& key, Variant&& value) {
            const string_t text = key.toString();
            if (!text.empty())
                message[symbol_t(text)] = value.toBinary();
        });
        return message;
    }
    message.emplace(sym(u"body"), param.toBinary());
    return message;
}

} // namespace

Variant Application::fncGetCurrentContextInfo(ActorContext& context, Args&&) {
    const auto [serviceId, portId] = context.actorManager().getServiceId(context.address());
    Reference::Local<IJEXObject> record = context.makeRecordObject();
    appendField(record, sym(u"contextId"), context.makeStringObject(string_t(context.address().toString())));
    appendField(record, sym(u"serviceId"), context.makeStringObject(serviceId.str()));
    appendField(record, sym(u"portId"), context.makeStringObject(portId.str()));
    return Variant(std::move(record));
}

Variant Application::fncSetCurrentContextInfo(ActorContext& context, Args&& args) {
    const symbol_t serviceId(args.at(0).toString());
    const symbol_t portId(args.at(1).toString());
    if (serviceId.empty() || portId.empty() || serviceId == anyPort() || portId == anyPort())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    // Refused when any actor (this one included) holds the pair, or this actor is not registered.
    if (!context.actorManager().setServiceId(context.address(), serviceId, portId))
        throw exceptions::Core::Application::General_DuplicatedServiceIdAndPortId(serviceId, portId);
    return Variant();
}

Variant Application::fncPostInterContextMessage(ActorContext& context, Args&& args) {
    std::vector<ActorAddress> targets;
    if (args.size() == 2) {
        const QString text = args[0].toQString();
        const QUuid address(text);
        if (text.isEmpty() || address.isNull())
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        targets.emplace_back(address);
    } else {
        JEX_ASSERT(args.size() == 3);
        const symbol_t serviceId(args[0].toString());
        const symbol_t portId(args[1].toString());
        targets = context.actorManager().findActorsFromServiceId(serviceId, portId);
        if (portId != anyPort() && targets.size() > 1)
            throw exceptions::Core::Application::General_AmbiguousMessageTarget(serviceId, portId);
    }
    const std::size_t delivered =
        context.actorManager().postMessage(context.address(), targets, messageOf(args.back()));
    return Variant(Primitive::Integer(static_cast<long long>(delivered)));
}

} // namespace jex::objects::core
