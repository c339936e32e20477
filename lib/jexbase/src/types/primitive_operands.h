#pragma once

// Operand access shared by the primitive operators: the payload itself when the operand
// already holds the kind the operator computes in, else its conversion kept in a scratch
// value, so that text and byte operands are not copied needlessly.

#include <jex/types/primitive.h>

#include <string>

#define JEX_UNKNOWN_PRIMITIVE_TYPE() JEX_ASSERT_X(false, "# unknown primitive_type")

namespace jex::detail {

inline const date_t& dateOperand(const Primitive& p, date_t& scratch) {
    return p.isDate() ? p.getDate() : (scratch = p.toDate());
}

inline const string_t& textOperand(const Primitive& p, string_t& scratch) {
    return p.isString() ? p.getString() : (scratch = p.toString());
}

inline const std::string& nativeOperand(const Primitive& p, std::string& scratch) {
    return p.isNativeString() ? p.getNativeString() : (scratch = p.toNativeString());
}

inline const binary_t& bytesOperand(const Primitive& p, binary_t& scratch) {
    return p.isBinary() ? p.getBinary() : (scratch = p.toBinary());
}

} // namespace jex::detail
