#pragma once

#include <jexrt/runtime/class.h>

namespace jex::validation {

// The special members that the runtime relies on, and the declaration attributes of one
// group: the static members, or the member properties and methods of one node variant.
void checkMemberGroup(const Class& cls, const Class::Table<const PropertySpec*>& properties,
                      const Class::Table<const MethodSpec*>& methods, bool isStatic);

} // namespace jex::validation
