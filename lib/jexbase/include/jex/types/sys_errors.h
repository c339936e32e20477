#pragma once

#include <jex/types/exception.h>

// The base library's own errors, category SYS. Each factory builds the exception with
// its message translated in the context "e-SYS" (falling back to the key with its
// arguments); each is_ test matches category, code and sub-code exactly.
namespace jex::exceptions::SYS {

jex_exception Arithmetic_DividedByZero(jex_exception::extra_info_t&& extraInfo);
bool is_Arithmetic_DividedByZero(const jex_exception& e);

jex_exception General_MockError();
bool is_General_MockError(const jex_exception& e);

jex_exception General_UnknownError();
jex_exception General_UnknownError(const string_t& what);
bool is_General_UnknownError(const jex_exception& e);

jex_exception Parcel_NotClonableData(const string_t& typeName);
bool is_Parcel_NotClonableData(const jex_exception& e);

jex_exception Type_InvalidCast(const string_t& from, const string_t& to);
bool is_Type_InvalidCast(const jex_exception& e);

} // namespace jex::exceptions::SYS
