// The native half of the self-check suite: the build's type sizes, then the groups in order.

#include "test/unit_test.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/strings.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <string>

namespace jex::unit_test {

namespace {

void logTypeSize(const char* name, std::size_t size) {
    Log::d(LogType::Other, [&](QTextStream& s) { s << name << " : " << strings::from(size) << "[byte]"; });
}

// Documents the build in the log; compares nothing.
void logTypeInformation() {
    Log::d(LogType::Other, u"Type infomation ...");
    logTypeSize("size_t", sizeof(std::size_t));
    logTypeSize("char16_t", sizeof(char16_t));
    logTypeSize("std::u16string", sizeof(std::u16string));
    logTypeSize("jex::string_t", sizeof(string_t));
    logTypeSize("jex::symbol_t", sizeof(symbol_t));
    logTypeSize("jex::ActorAddress", sizeof(ActorAddress));
    logTypeSize("jex::Primitive", sizeof(Primitive));
    logTypeSize("jex::Handle::Id", sizeof(Handle::Id));
    logTypeSize("jex::IJEXObject", sizeof(IJEXObject));
    logTypeSize("jex::IJEXObject::LocalRef", sizeof(IJEXObject::LocalReference));
    logTypeSize("jex::Variant", sizeof(Variant));
    logTypeSize("jex::StrongVariant", sizeof(StrongVariant));
    logTypeSize("jex::objects::builtin::SimpleObject", sizeof(objects::builtin::SimpleObject));
}

} // namespace

void unitTestNative() {
    logTypeInformation();
    Log::d(LogType::Other, u"Unit Test : C++ ...");
    testStrings();
    testTypes();
    testPrimitive();
    testReference();
    testParcel();
    testOther();
}

} // namespace jex::unit_test
