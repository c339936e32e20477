#pragma once

// A method of a runtime class: its declaration bound to the function that a class library
// (or the engine) registered, at the depth of the class level that implements it. Members
// never change once made; the class that owns them keeps them for its whole life.

#include <jex/types/non_copy_move.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class IJEXObject;
class MethodSpec;
class Variant;

class Method : public non_copy_move {
public:
    // Called with the bound object (null for a static method) and the arguments.
    using Invoker = std::function<Variant(IJEXObject*, std::vector<Variant>&&)>;

    // A member found on an object or a class, bound to the object (none for a static member)
    // and to the depth at which it was found. The single road by which script calls reach
    // registered functions. A small value: copied freely, never compared.
    class Accessor {
    public:
        // Empty: no member, depth -1.
        Accessor() noexcept = default;

        static Accessor fromMember(IJEXObject* object, const Method* member) noexcept;
        static Accessor fromStatic(const Method* member) noexcept;
        // Remembers where a search failed, for the error that invoking it throws.
        static Accessor fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth);

        bool valid() const noexcept { return mImpl != nullptr; }
        explicit operator bool() const noexcept { return mImpl != nullptr; }
        bool hasTarget() const noexcept { return mTarget != nullptr; }
        std::int64_t depth() const noexcept { return mDepth; }
        IJEXObject* target() const noexcept { return mTarget; }
        // The member itself; null when the accessor is empty or unfound.
        const Method* member() const noexcept { return mImpl; }
        // Where an unfound accessor's search failed (null otherwise) and what it sought.
        const Class* unfoundClass() const noexcept { return mUnfoundClass; }
        const symbol_t& unfoundName() const noexcept { return mUnfoundName; }

        // The member's owning class, declaration and actor context; the member must exist.
        const Class& cls() const;
        const MethodSpec& spec() const;
        ActorContext& context() const;

        // The next shallower implementation of the same member below depthLimit (a negative
        // limit means this accessor's depth); an empty accessor without member.
        Accessor super(std::int64_t depthLimit = -1) const;

        // Calls the member: argument-count check, IDE suppression, the registered function,
        // result fitted to the declared return type, then the same call on the object's
        // propagation targets unless suppressPropagation is set.
        Variant invoke(std::vector<Variant>&& arguments, bool suppressPropagation) const;

        // What a callable object answers through "<is_const_invoker>" / "<is_static_invoker>";
        // without an object, the declaration's constness and true.
        bool isConstant() const;
        bool isStatic() const;

    private:
        Accessor(IJEXObject* target, const Method* impl, std::int64_t depth) noexcept
            : mTarget(target), mImpl(impl), mDepth(depth) {}

        const Method& impl() const;

        IJEXObject* mTarget = nullptr;
        const Method* mImpl = nullptr;
        std::int64_t mDepth = -1;
        const Class* mUnfoundClass = nullptr;
        symbol_t mUnfoundName;
    };

    // An empty invoker is a defect of the class library and ends the process.
    static std::unique_ptr<Method> Make(const Class& cls, const MethodSpec& spec, std::int64_t depth,
                                        Invoker invoker);
    // With a copy of other's invoker.
    static std::unique_ptr<Method> Make(const Class& cls, const MethodSpec& spec, std::int64_t depth,
                                        const Method& other);
    // With other's declaration and a copy of its invoker.
    static std::unique_ptr<Method> Make(const Class& cls, std::int64_t depth, const Method& other);
    std::unique_ptr<Method> clone() const;

    const Class& cls() const noexcept { return *mClass; }
    ActorContext& context() const noexcept;
    std::int64_t depth() const noexcept { return mDepth; }
    const MethodSpec& spec() const noexcept { return *mSpec; }
    const Invoker& invoker() const noexcept { return mInvoker; }

private:
    Method(const Class& cls, const MethodSpec& spec, std::int64_t depth, Invoker&& invoker)
        : mClass(&cls), mSpec(&spec), mDepth(depth), mInvoker(std::move(invoker)) {}

    const Class* mClass;
    const MethodSpec* mSpec;
    std::int64_t mDepth;
    Invoker mInvoker;
};

} // namespace jex
