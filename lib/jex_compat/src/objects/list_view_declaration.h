#pragma once

// What the declarations of the list view and its header, item and sub-item classes share:
// every member from API version 8, the classes hidden from it.

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>
#include <cstdint>

namespace jex::objects::compatible::list_view {

using core::sym;

constexpr ApiVersion kApi = 8;
constexpr PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

inline qname_t className(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

inline Validator range(std::int64_t low, std::int64_t high) {
    return Validator::Range(Primitive::Integer(low), Primitive::Integer(high));
}

template <std::size_t N, std::size_t T>
PropertySpec property(const char16_t (&name)[N], const char16_t (&type)[T], Validator validator = Validator()) {
    return PropertySpec(ApiInfo(kApi), sym(name), kReadWrite, TypeInfo::fromStringLiteral(type, T - 1),
                        std::move(validator), {});
}

// Sent to the handler at once.
inline EventSpec event(const char16_t* name) {
    return EventSpec(ApiInfo(kApi), symbol_t(string_t(name)), EventModel::Send);
}

inline Variant integer(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

inline Variant boolean(bool value) {
    return Variant(Primitive::Boolean(value));
}

// The colour of a colour number, transparent for 0.
QColor tableColor(ActorContext& context, std::int64_t number);

} // namespace jex::objects::compatible::list_view
