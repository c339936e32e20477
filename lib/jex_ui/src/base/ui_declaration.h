#pragma once

// Declaration helpers of the UI library's classes, over the core library's: a property with
// its type text, value check and candidates, a method with one or several signature texts.

#include <jex_ui/objects/input_mode_validator.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace jex::objects::ui {

using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;

// A candidate text as the declaration's list; an empty text names none.
inline std::vector<CandidateInfo> candidateList(std::u16string_view text) {
    return text.empty() ? std::vector<CandidateInfo>() : CandidateInfo::fromStringLiteral(text.data(), text.size());
}

// The candidates in their text form ("enum:ColorName" and the others that
// CandidateInfo::fromStringLiteral reads): what completion and the IDE's property view offer.
template <std::size_t N, std::size_t T>
PropertySpec declareProperty(ApiInfo api, const char16_t (&name)[N], PropertyModifier modifiers,
                             const char16_t (&type)[T], Validator validator = Validator(),
                             std::u16string_view candidates = {}) {
    return PropertySpec(api, sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), validator,
                        candidateList(candidates));
}

inline qname_t className(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

// The members whose classes or services the library does not have yet: declared, and every
// call or read raises "not implemented" with the class's and the member's names.
[[noreturn]] inline void notImplemented(const char16_t* className, const char16_t* member) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(className) + string_t(u".") + string_t(member));
}

// Binds the script method to the class's handler member (const or not), which gets the
// argument vector as the call passed it.
template <typename Cls, typename Handler>
void bindHandler(Class& cls, const char16_t* name, ApiVersion since, Handler Cls::*handler) {
    cls.registerMemberMethod(
        symbol_t(string_t(name)), since,
        [handler](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            return (static_cast<Cls*>(o)->*handler)(std::move(args));
        },
        NodeType::Normal, -1);
}

inline void registerNotImplementedMethods(Class& cls, const char16_t* className,
                                          std::initializer_list<const char16_t*> members) {
    for (const char16_t* member : members)
        cls.registerMemberMethod(
            symbol_t(string_t(member)), 1,
            [className, member](IJEXObject*, std::vector<Variant>&&) -> Variant { notImplemented(className, member); },
            NodeType::Normal, -1);
}

} // namespace jex::objects::ui
