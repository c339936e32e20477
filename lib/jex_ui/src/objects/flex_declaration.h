#pragma once

// Declaration and binding helpers shared by the flexible grid's classes: properties with an
// enum's constants as candidates, integer enums from name and value pairs, events that are
// sent, and the getter and setter shapes of the member bindings.

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <initializer_list>
#include <utility>

namespace jex::objects::ui {

constexpr PropertyModifier kFlexRWRaw = RW | PropertyModifier::DisableSetterTypeCast;

template <std::size_t N, std::size_t T>
PropertySpec flexProperty(ApiInfo api, const char16_t (&name)[N], PropertyModifier modifiers,
                          const char16_t (&type)[T], Validator validator = Validator(),
                          const char16_t* candidateEnum = nullptr) {
    std::vector<CandidateInfo> candidates;
    if (candidateEnum)
        candidates.push_back(CandidateInfo::Enum(symbol_t(string_t(candidateEnum))));
    return PropertySpec(api, sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), std::move(validator),
                        std::move(candidates));
}

inline EnumSpec flexEnum(const char16_t* name, EnumType type,
                         std::initializer_list<std::pair<const char16_t*, std::int64_t>> values,
                         ApiInfo api = ApiInfo(1)) {
    std::vector<ConstantSpec> constants;
    for (const auto& [constantName, value] : values)
        constants.emplace_back(api, symbol_t(string_t(constantName)), Primitive::Integer(value));
    return EnumSpec(api, symbol_t(string_t(name)), type, std::move(constants));
}

inline EventSpec flexEvent(const char16_t* name, EventModel model = EventModel::Send) {
    return EventSpec(ApiInfo(1), symbol_t(string_t(name)), model);
}

// Registers a member property of an object class T with a getter and, unless null, a setter.
template <class T, class Get, class Set>
void flexBind(Class& cls, const char16_t* name, TypeInfo type, Get get, Set set, int api = 1) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), api, [get](IJEXObject* o) { return Variant(get(*static_cast<T*>(o))); },
        [set](IJEXObject* o, Variant&& v) { set(*static_cast<T*>(o), std::move(v)); }, std::move(type),
        NodeType::Normal);
}

template <class T, class Get>
void flexBindReadOnly(Class& cls, const char16_t* name, TypeInfo type, Get get, int api = 1) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), api, [get](IJEXObject* o) { return Variant(get(*static_cast<T*>(o))); }, {},
        std::move(type), NodeType::Normal);
}

template <class T>
void flexBindMethod(Class& cls, const char16_t* name, Variant (T::*member)(std::vector<Variant>&&)) {
    cls.registerMemberMethod(
        symbol_t(string_t(name)), 1,
        [member](IJEXObject* o, std::vector<Variant>&& args) { return (static_cast<T*>(o)->*member)(std::move(args)); },
        NodeType::Normal);
}

class FlexTemplateItem;
// Refuses, with the layout's error, a child the container's node cannot show.
void flexCheckChild(const FlexTemplateItem& container, const Reference::Local<IJEXObject>& child);
// Whether the item's object has a member property of that name.
bool flexItemHasProperty(const FlexTemplateItem& item, const symbol_t& name);

inline Validator flexRange(std::int64_t low, std::int64_t high) {
    return Validator::Range(low, high);
}

inline Primitive flexInt(std::int64_t v) { return Primitive::Integer(v); }
inline Primitive flexBool(bool v) { return Primitive::Boolean(v); }
inline Primitive flexStr(const string_t& v) { return Primitive::String(v); }

} // namespace jex::objects::ui
