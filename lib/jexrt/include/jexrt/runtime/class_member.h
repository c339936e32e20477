#pragma once

// What every member kind of a runtime class (Method, Property, Constant) is: its declaration
// at the depth of the class level that implements it, owned by that class for its whole life.

#include <jex/types/non_copy_move.h>

#include <cstdint>

namespace jex {

class ActorContext;
class Class;

template <class Spec>
class ClassMember : public non_copy_move {
public:
    const Class& cls() const noexcept { return *mClass; }
    ActorContext& context() const noexcept;
    std::int64_t depth() const noexcept { return mDepth; }
    const Spec& spec() const noexcept { return *mSpec; }

protected:
    ClassMember(const Class& cls, const Spec& spec, std::int64_t depth) noexcept
        : mClass(&cls), mSpec(&spec), mDepth(depth) {}

    const Class* mClass;
    const Spec* mSpec;
    std::int64_t mDepth;
};

} // namespace jex
