#pragma once

// A method of a runtime class: its declaration bound to the function that a class library
// (or the engine) registered, at the depth of the class level that implements it. Members
// never change once made; the class that owns them keeps them for its whole life.

#include <jexrt/runtime/class_member.h>
#include <jexrt/runtime/member_accessor.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex {

namespace vm {
class CallArguments;
}

class ActorContext;
class Class;
class IJEXObject;
class MethodSpec;
class ScriptMethod;
class Variant;

class Method : public ClassMember<MethodSpec> {
public:
    // Called with the bound object (null for a static method) and the arguments.
    using Invoker = std::function<Variant(IJEXObject*, std::vector<Variant>&&)>;
    // A registered function in the direct form: it takes its arguments where the caller keeps
    // them (the cells of the caller's evaluation stack, say) instead of in a list made for the
    // call, and gets the class's actor context and the bound object (null for a static method).
    // It is held as the invoker, whose list it reads as its arguments; script calls find it
    // there and call it straight.
    struct Direct {
        using Function = Variant (*)(ActorContext& context, IJEXObject* target, vm::CallArguments arguments);
        Function function;
        ActorContext* context;
        Variant operator()(IJEXObject* target, std::vector<Variant>&& arguments) const;
    };

    // A method found on an object or a class: the single road by which script calls reach
    // registered functions.
    class Accessor : public MemberAccessor<Accessor, Method, MethodSpec> {
    public:
        // Empty. Not defaulted: that would make this an aggregate, and "{}" would then need the
        // shared part's protected constructor.
        Accessor() noexcept {}

        // Calls the member: argument-count check, IDE suppression, the registered function,
        // result fitted to the declared return type, then the same call on the object's
        // propagation targets unless suppressPropagation is set.
        Variant invoke(std::vector<Variant>&& arguments, bool suppressPropagation) const;
        // The same call with `body` run in place of the registered function, given `data` and
        // the arguments: for a caller that knows a quicker road to the same work. Everything
        // around it (checks, hooks, profiler, result fitting, propagation) stays as above.
        using Body = Variant (*)(void* data, std::vector<Variant>&& arguments);
        Variant invoke(std::vector<Variant>&& arguments, bool suppressPropagation, Body body, void* data) const;
        // A call of `count` arguments whose body takes them straight from the caller, without a
        // list: `body()` runs when the checks of invoke let such a call through unchanged (a count
        // that fits, no IDE, profiler or propagation to peers) and its result is fitted as invoke
        // fits it. False, with nothing run, when the call must go through invoke instead. A
        // template, so that the body is compiled into its caller's road.
        template <class Body>
        bool invokeDirect(std::size_t count, Body&& body, Variant& result) const {
            return invokeDirect(count, admitsDirectly, body, result);
        }
        // How a caller that remembers its answers admits a direct call: refused, admitted, or
        // admitted with a fitting that comes down to the result's type or to nothing at all
        // (directFitting).
        enum class DirectAdmission : std::uint8_t { Refused, Admitted, ResultTyped, ResultKept };
        // The admission of a caller that remembers nothing: admitsDirect's answer.
        static DirectAdmission admitsDirectly(const Accessor& accessor, std::size_t count) {
            return accessor.admitsDirect(count) ? DirectAdmission::Admitted : DirectAdmission::Refused;
        }
        // The same with `admit(*this, count)` in place of admitsDirect.
        template <class Admit, class Body>
        bool invokeDirect(std::size_t count, Admit&& admit, Body&& body, Variant& result) const {
            const DirectAdmission admitted = admit(*this, count);
            if (admitted == DirectAdmission::Refused)
                return false;
            result = body();
            fitAdmittedResult(admitted, result);
            return true;
        }
        // The fitting of a direct call's result, as the call was admitted (a template only so
        // that this header needs no Variant).
        template <class Value>
        void fitAdmittedResult(DirectAdmission admitted, Value& result) const {
            if (fittingChanges(admitted, mImpl, result))
                fitDirectResult(result);
        }
        // Whether that fitting has anything to do for a call of `method`: a caller that has not
        // made the accessor yet asks before making it. A call admitted as ResultKept may have
        // no accessor at all (a call record keeps none for it): `method` is read only when the
        // admission needs it.
        template <class Value>
        static bool fittingChanges(DirectAdmission admitted, const Method* method, const Value& result) {
            return admitted == DirectAdmission::Admitted ||
                   (admitted == DirectAdmission::ResultTyped && !method->keepsResult(result));
        }
        // The two halves of invokeDirect around the body: the checks, the native stack's last
        // (it throws, so a refused call has done nothing); and the fitting of the result.
        bool admitsDirect(std::size_t count) const;
        void fitDirectResult(Variant& result) const;
        // What fitDirectResult comes down to on this target, for an admitted call: ResultKept
        // when it leaves every result as it is, ResultTyped when it does nothing but fit the
        // result to its type (Method::keepsResult), else Admitted. Either of the first two needs
        // a class of the target that announces no default property.
        DirectAdmission directFitting() const;

        // What a callable object answers through "<is_const_invoker>" / "<is_static_invoker>";
        // without an object, the declaration's constness and true.
        bool isConstant() const;
        bool isStatic() const;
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

    const Invoker& invoker() const noexcept { return mInvoker; }
    // The body of a script class's method (instance or static) when the invoker is one, else
    // null: found once, as a call of such a method hands it the arguments directly.
    const ScriptMethod* scriptBody() const noexcept { return mScriptBody; }
    // The registered function when it is in the direct form, else null: found once, as every
    // call of a native method asks.
    const Direct* direct() const noexcept { return mDirect; }
    // Whether this is the "<invoke>" of a callable object: asked at every call.
    bool invokes() const noexcept { return mInvokes; }
    // Whether a call's result already has the form the declaration asks for, so that fitting
    // leaves it as it is without MethodSpec::estimate: an unspecified first return type takes
    // anything (the common undeclared result), and native handlers mostly return exactly the
    // one declared non-nullable primitive (a void for "void"). Found once from the declaration
    // at the first call (the declaration's texts are parsed then), as every call asks. A
    // template only so that this header needs no Variant.
    bool keepsAnyResult() const { return keptResult() == kKeepsAnyResult; }
    template <class Value>
    bool keepsResult(const Value& result) const {
        const std::uint8_t kept = keptResult();
        return kept == kKeepsAnyResult ||
               (result.isPrimitive() && static_cast<std::uint8_t>(result.getPrimitive().type()) == kept);
    }

private:
    Method(const Class& cls, const MethodSpec& spec, std::int64_t depth, Invoker&& invoker);

    // mKeptResult: the primitive type (as its number) of results kept as they are, or one of
    // these; no primitive type has any of their numbers.
    static constexpr std::uint8_t kKeepsAnyResult = 0xFF;
    static constexpr std::uint8_t kKeepsNoResult = 0xFE;
    // Not found yet.
    static constexpr std::uint8_t kKeepsUnknown = 0xFD;
    static std::uint8_t keptResultOf(const MethodSpec& spec);
    std::uint8_t keptResult() const {
        const std::uint8_t kept = mKeptResult.load(std::memory_order_relaxed);
        return kept != kKeepsUnknown ? kept : findKeptResult();
    }
    std::uint8_t findKeptResult() const;

    Invoker mInvoker;
    const ScriptMethod* mScriptBody;
    const Direct* mDirect;
    // Relaxed: every thread that finds it finds the same value.
    mutable std::atomic<std::uint8_t> mKeptResult{kKeepsUnknown};
    bool mInvokes;
};

} // namespace jex
