#pragma once

// How a class of this library binds its runtime class: instances made by the class's own
// constructor, and script member methods bound to member functions, constant or not.

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::core {

// The runtime class of T, its instances made with (context, class, name).
template <class T>
std::unique_ptr<Class> makeInstanceClass(ActorContext& context) {
    return Class::make(
        context, T::spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, name));
        },
        {});
}

template <class T>
void bindMember(Class& cls, const symbol_t& name, ApiVersion since, Variant (T::*member)(std::vector<Variant>&&)) {
    cls.registerMemberMethod(
        name, since,
        [member](IJEXObject* o, std::vector<Variant>&& args) { return (static_cast<T*>(o)->*member)(std::move(args)); },
        NodeType::Normal);
}

template <class T>
void bindMember(Class& cls, const symbol_t& name, ApiVersion since,
                Variant (T::*member)(std::vector<Variant>&&) const) {
    cls.registerMemberMethod(
        name, since,
        [member](IJEXObject* o, std::vector<Variant>&& args) { return (static_cast<T*>(o)->*member)(std::move(args)); },
        NodeType::Normal);
}

} // namespace jex::objects::core
