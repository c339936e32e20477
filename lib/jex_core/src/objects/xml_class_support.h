#pragma once

// What the XML classes' declarations and registrations share: their feature sets, the
// binding of a handler to a registered member and the text and number arguments.

#include <jex_core/declaration_text.h>

#include "objects/script_values.h"

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>

#include <QDomElement>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::core::xml {

// Every node class but the document: volatile, an accessor, made by the library only.
constexpr ClassFeature kNodeFeatures = ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect;
// The node list and named node map.
constexpr ClassFeature kCollectionFeatures = ClassFeature::Volatile | ClassFeature::Indirect;
// "[]" as the library declares its operators.
constexpr MethodModifier kSubscript = MethodModifier::Operator | MethodModifier::DisablePropagation |
                                      MethodModifier::Constant;

inline qname_t coreName(const char16_t* text) { return qname_t::fromString(string_t(text)); }

// Binds a handler (a member function of T taking the arguments) to the declared method.
template <typename T, typename Member>
void bindMethod(Class& cls, const symbol_t& name, ApiVersion since, Member member) {
    cls.registerMemberMethod(
        name, since,
        [member](IJEXObject* o, std::vector<Variant>&& args) { return (static_cast<T*>(o)->*member)(std::move(args)); },
        NodeType::Normal);
}

// A read-only property through a function of the object.
template <typename T, typename Read>
void bindGetter(Class& cls, const symbol_t& name, const TypeInfo& type, Read read) {
    cls.registerMemberProperty(
        name, 1, [read](IJEXObject* o) { return read(*static_cast<T*>(o)); }, {}, type, NodeType::Normal);
}

template <typename T, typename Read, typename Write>
void bindProperty(Class& cls, const symbol_t& name, const TypeInfo& type, Read read, Write write) {
    cls.registerMemberProperty(
        name, 1, [read](IJEXObject* o) { return read(*static_cast<T*>(o)); },
        [write](IJEXObject* o, Variant&& value) { write(*static_cast<T*>(o), std::move(value)); }, type,
        NodeType::Normal);
}

// The element an attribute belongs to; a null element for a null or unattached attribute,
// where QDomAttr::ownerElement would dereference no parent.
inline QDomElement ownerElementOf(const QDomNode& attribute) {
    return attribute.parentNode().isNull() ? QDomElement() : attribute.toAttr().ownerElement();
}

// An "int" offset or count as the DOM takes it: its low 32 bits.
inline unsigned long low32(const Variant& value) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.toInteger()));
}

} // namespace jex::objects::core::xml
