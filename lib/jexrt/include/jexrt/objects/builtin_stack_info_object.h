#pragma once

// The script class "__builtin::__StackInfo": a read-only snapshot of one frame of the
// actor's script call stack; `sourceUrl`, `sourceLine` and `sourceCol` tell where the frame
// stands. An object keeps its own copy of the frame's digest, so it stays readable after the
// frame has returned. The static property `top` (the innermost frame) and the member
// `caller` (one step outward, found by frame id in the engine's stack trace) join the class
// when the engine hands out its stack digests.

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/vm/stack_digest.h>

#include <jexrt/runtime/reference.h>

#include <jex/types/parcel.h>
#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;

namespace objects::builtin {

class StackInfoObject : public SimpleObject {
public:
    StackInfoObject(ActorContext& context, const Class& cls, const symbol_t& subType, vm::StackDigest&& digest);
    ~StackInfoObject() override;

    // --- the script class (builtin_stack_info_object_class.cpp) ---
    static const ClassSpec& spec();
    // Made without a factory: instances come only from make.
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The only way instances come into being: a new object of the actor's class for the digest.
    static Reference::Local<StackInfoObject> make(ActorContext& context, vm::StackDigest&& digest);
    // The entry of trace (outermost first) just outside the frame frameId; null when the frame
    // is not in trace or is its outermost entry.
    static const vm::StackDigest* callerOf(const std::vector<vm::StackDigest>& trace, std::uint64_t frameId) noexcept;

    const vm::StackDigest& digest() const noexcept { return mDigest; }

    // The class is declared cloneable and marshallable, but it has no factory, so neither a
    // copy here nor one in a receiving actor could be made: both are refused with the
    // catalogued error instead of reaching the class model's factory check.
    LocalReference clone() override;
    Parcel marshal() override;

protected:
    // Copies the digest into target, which must be a stack information object.
    void onCloning(IJEXObject& target) const override;
    // The base's part, a check point, then the digest.
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

private:
    Reference::Local<StackInfoObject> self() const;
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    vm::StackDigest mDigest;
};

} // namespace objects::builtin
} // namespace jex
