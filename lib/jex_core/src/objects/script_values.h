#pragma once

// Script values the core classes' members hand back, and the arguments they read.

#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jex::objects::core {

inline Variant flag(bool value) { return Variant(Primitive::Boolean(value)); }
inline Variant integer(std::int64_t value) { return Variant(Primitive::Integer(value)); }
inline Variant text(const QString& value) { return Variant(Primitive::String(string_t(value))); }
inline Variant stringValue(string_t value) { return Variant(Primitive::String(std::move(value))); }
inline Variant native(std::string value) { return Variant(Primitive::NativeString(std::move(value))); }

// An argument read as a 32-bit signed number: the low 32 bits of its integer.
inline std::int64_t int32Of(const Variant& value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.toInteger()));
}

// The object an operator's argument refers to, or null.
inline IJEXObject* operand(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? args[0].object() : nullptr;
}

// All ones: an array holder's "at the end".
constexpr std::uint64_t kAtEnd = ~std::uint64_t(0);

} // namespace jex::objects::core
