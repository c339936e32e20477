#pragma once

#include <jexrt/runtime/spec_base.h>

#include <cstdint>

namespace jex {

// What a class is and how the runtime treats its objects. The kind is the set masked with
// KindMask: 0 for an ordinary class, or exactly one of Abstract, Indirect, Mixin.
enum class ClassFeature : std::uint32_t {
    None = 0,
    Cloneable = 0x1,
    Marshallable = 0x2,
    Volatile = 0x4,
    NotifyDefaultOnInvoke = 0x10,
    EmbeddedValue = 0x20,
    AccessorClass = 0x40,
    Abstract = 0x100,
    Indirect = 0x200,
    Mixin = 0x400,
    KindMask = 0x700,
    ScriptDefined = 0x1000,
    TopLevelWidget = 0x10000,
    BackgroundLayer = 0x20000,
    ForegroundLayer = 0x40000,
    NoNeedInitIfArgsIsEmpty = 0x1000000,
    SuppressedOnIde = 0x2000000,
    LenientParentRules = 0x4000000,
};
JEX_FLAG_SET_OPERATORS(ClassFeature)

} // namespace jex
