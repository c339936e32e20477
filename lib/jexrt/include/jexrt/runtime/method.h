#pragma once

// A method of a runtime class: its declaration bound to the function that a class library
// (or the engine) registered, at the depth of the class level that implements it. Members
// never change once made; the class that owns them keeps them for its whole life.

#include <jexrt/runtime/class_member.h>
#include <jexrt/runtime/member_accessor.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex {

class Class;
class IJEXObject;
class MethodSpec;
class ScriptMethod;
class Variant;

class Method : public ClassMember<MethodSpec> {
public:
    // Called with the bound object (null for a static method) and the arguments.
    using Invoker = std::function<Variant(IJEXObject*, std::vector<Variant>&&)>;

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
        // admitted with a result that fitting would leave as it is (keepsEveryResult).
        enum class DirectAdmission : std::uint8_t { Refused, Admitted, ResultKept };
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
            if (admitted != DirectAdmission::ResultKept)
                fitDirectResult(result);
            return true;
        }
        // The two halves of invokeDirect around the body: the checks, the native stack's last
        // (it throws, so a refused call has done nothing); and the fitting of the result.
        bool admitsDirect(std::size_t count) const;
        void fitDirectResult(Variant& result) const;
        // Whether fitDirectResult leaves every result of this method on this target as it is:
        // an undeclared result type, and no default-property announcement by the target's class.
        bool keepsEveryResult() const;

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
    // The body of a script class's instance method when the invoker is one, else null: found
    // once, as a call of such a method hands it the arguments directly.
    const ScriptMethod* scriptBody() const noexcept { return mScriptBody; }

private:
    Method(const Class& cls, const MethodSpec& spec, std::int64_t depth, Invoker&& invoker);

    Invoker mInvoker;
    const ScriptMethod* mScriptBody;
};

} // namespace jex
