#pragma once

// Making the XML wrapper objects: the class the actor holds for the wrapper's declaration,
// an empty name, the given node handle.

#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <utility>

namespace jex::objects::core {

template <typename T, typename Node>
Reference::Local<IJEXObject> makeXmlObject(ActorContext& context, const Node& node) {
    return Reference::Local<IJEXObject>(
        Reference::Local<T>::make(context, Class::getClassFromSpec(context, T::spec()), symbol_t(), node));
}

template <typename T, typename Node>
Variant xmlValue(ActorContext& context, const Node& node) {
    return Variant(makeXmlObject<T>(context, node));
}

} // namespace jex::objects::core
