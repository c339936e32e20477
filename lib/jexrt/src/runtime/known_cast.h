#pragma once

// The cast of a script object to another of its classes or interfaces, for the casts asked on
// every event and on every name lookup that is not remembered.

#include <jexrt/interfaces/interface.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace jex {

// dynamic_cast's answer. A dynamic_cast between this library's classes and a class library's
// compares type names level by level (~580 instructions), while the offset of the target
// within an object of a given dynamic type never changes: it is kept per thread and target
// for a few dynamic types (an event alternates with its sender and the handler's objects).
template <class To>
To* knownCast(IJEXObject* object) {
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool found = false;
    };
    thread_local std::array<Known, 8> known;
    if (!object)
        return nullptr;
    const std::type_info* type = &typeid(*object);
    Known& entry = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
    if (entry.type != type) {
        To* cast = dynamic_cast<To*>(object);
        entry = {type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : 0, cast != nullptr};
    }
    return entry.found ? reinterpret_cast<To*>(reinterpret_cast<char*>(object) + entry.offset) : nullptr;
}

} // namespace jex
