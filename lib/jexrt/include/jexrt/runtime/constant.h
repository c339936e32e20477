#pragma once

// A constant of a runtime class: its declaration at the depth of the class level that has it.

#include <jex/types/non_copy_move.h>

#include <cstdint>
#include <memory>

namespace jex {

class ActorContext;
class Class;
class ConstantSpec;

class Constant : public non_copy_move {
public:
    static std::unique_ptr<Constant> Make(const Class& cls, const ConstantSpec& spec, std::int64_t depth);
    // With other's declaration.
    static std::unique_ptr<Constant> Make(const Class& cls, std::int64_t depth, const Constant& other);

    const Class& cls() const noexcept { return *mClass; }
    ActorContext& context() const noexcept;
    std::int64_t depth() const noexcept { return mDepth; }
    const ConstantSpec& spec() const noexcept { return *mSpec; }

private:
    Constant(const Class& cls, const ConstantSpec& spec, std::int64_t depth)
        : mClass(&cls), mSpec(&spec), mDepth(depth) {}

    const Class* mClass;
    const ConstantSpec* mSpec;
    std::int64_t mDepth;
};

} // namespace jex
