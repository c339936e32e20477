#pragma once

// The cast of a script object to the generic object, as the name instructions and the frames
// ask it on every lookup that they do not remember.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>

#include <cstddef>
#include <typeinfo>

namespace jex::vm {

// The object as a simple object, or null. A dynamic_cast between this library's classes and a
// class library's compares type names level by level, so the answer for the last dynamic
// type seen is kept per thread: the offset of the simple object within an object of a given
// type never changes.
inline objects::builtin::SimpleObject* asSimpleObject(IJEXObject* object) {
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool simple = false;
    };
    thread_local Known known;
    const std::type_info* type = &typeid(*object);
    if (type != known.type) {
        auto* simple = dynamic_cast<objects::builtin::SimpleObject*>(object);
        known = {type, simple ? reinterpret_cast<char*>(simple) - reinterpret_cast<char*>(object) : 0, simple != nullptr};
    }
    return known.simple ? reinterpret_cast<objects::builtin::SimpleObject*>(reinterpret_cast<char*>(object) + known.offset)
                        : nullptr;
}

} // namespace jex::vm
