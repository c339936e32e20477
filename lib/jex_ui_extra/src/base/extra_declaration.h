#pragma once

// Declaration helpers of the extra library's classes, over the core library's: a property with
// a value check, the access words and concrete class features the chart family uses, and the
// shared empty text.

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/string.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace jex::objects::charts {

using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

constexpr PropertyModifier kRead = PropertyModifier::Readable;
constexpr PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;
// The runtime hands the value to the setter unconverted (colours, brushes, fonts).
constexpr PropertyModifier kReadWriteNoCast = kReadWrite | PropertyModifier::DisableSetterTypeCast;
constexpr NodeType kNode = NodeType::Normal;

// The class features of the family's concrete classes (each axis kind, each XY series kind).
constexpr ClassFeature kConcreteFeatures = ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect;

// A candidate text as the declaration's list; an empty text names none.
inline std::vector<CandidateInfo> candidateList(std::u16string_view text) {
    return text.empty() ? std::vector<CandidateInfo>() : CandidateInfo::fromStringLiteral(text.data(), text.size());
}

// The candidates in their text form, as CandidateInfo::fromStringLiteral reads them.
template <std::size_t N, std::size_t T>
PropertySpec declareProperty(const char16_t (&name)[N], PropertyModifier modifiers, const char16_t (&type)[T],
                             Validator validator = Validator(), std::u16string_view candidates = {}) {
    return PropertySpec(ApiInfo(1), sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), validator,
                        candidateList(candidates));
}

inline qname_t className(const char16_t* text) { return qname_t::fromString(string_t(text)); }

// The library's one empty text, for defaults.
inline const string_t kEmptyText;

} // namespace jex::objects::charts
