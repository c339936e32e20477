#pragma once

// A constant of a runtime class: its declaration at the depth of the class level that has it.

#include <jexrt/runtime/class_member.h>

#include <cstdint>
#include <memory>

namespace jex {

class Class;
class ConstantSpec;

class Constant : public ClassMember<ConstantSpec> {
public:
    static std::unique_ptr<Constant> Make(const Class& cls, const ConstantSpec& spec, std::int64_t depth);
    // With other's declaration.
    static std::unique_ptr<Constant> Make(const Class& cls, std::int64_t depth, const Constant& other);

private:
    Constant(const Class& cls, const ConstantSpec& spec, std::int64_t depth) : ClassMember(cls, spec, depth) {}
};

} // namespace jex
