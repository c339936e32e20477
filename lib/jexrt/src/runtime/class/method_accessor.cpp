// Method::Accessor: the road of every script method call to its registered function.

#include <jexrt/runtime/method.h>

#include "accessor_notice.h"
#include "member_accessor_impl.h"
#include "objects/invocable_class_members.h"
#include "runtime/context/steady_ns.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/performance_profiler.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <vector>

namespace jex {

namespace {

const symbol_t& defaultPropertyName() {
    static const symbol_t name = symbol_t::fromStringLiteral(u"<default>", 9);
    return name;
}

bool flaggedBy(const MethodSpec& spec, MethodModifier modifier) {
    return flagged(spec.modifiers() & modifier);
}

// A callable object answers through a boolean property; absent means false.
bool askObject(IJEXObject& object, const symbol_t& property) {
    const Property::Accessor answer = object.property(property, -1);
    return answer ? answer.get().toBoolean() : false;
}

// A member of array prototypes alone is never found on an element, so the elements of the
// prototype's own array are never its peers: only an array that lies within an enclosing
// array's elements has any (its counterparts there). Without them the call is not carried
// over, and spares the walk over every element that finds none.
bool hasPrototypePeers(const MethodSpec& spec, const IJEXObject& target) {
    if (!spec.forArrayPrototype() || target.nodeType() != NodeType::ArrayPrototype)
        return true;
    const Reference::Local<IJEXArrayHolder> holder = target.getArrayHolder();
    return holder && holder->isArrayParts() && !holder->isArrayFragment();
}

bool propagates(const ActorContext& context, const MethodSpec& spec, const IJEXObject* target) {
    return !flaggedBy(spec, MethodModifier::DisablePropagation) && !context.isCompatMode() && target &&
           target->isPropagateTargetEnumeable() && hasPrototypePeers(spec, *target);
}

// The announcement of a changed default property, for classes whose value lives behind their
// methods; out of line, as the fitting of a result: most calls need neither.
[[gnu::noinline]] void notifyDefault(ActorContext& context, IJEXObject* target) {
    context.pvo().notify(reflect::Key(target, defaultPropertyName()));
}

[[gnu::noinline]] void estimateResult(ActorContext& context, const MethodSpec& spec, Variant& result) {
    result = spec.estimate(context, std::move(result));
}

// What follows the body of every call: classes whose value lives behind their methods announce
// a change of their default property, and the result is fitted to the declared return type
// (in place: mostly it is kept as it is).
[[gnu::always_inline]] inline void fitResult(ActorContext& context, const Method& method, IJEXObject* target,
                                             Variant& result) {
    const MethodSpec& spec = method.spec();
    if (target && !spec.isConstant() && target->isMonitorable() &&
        flagged(target->cls().features() & ClassFeature::NotifyDefaultOnInvoke))
        notifyDefault(context, target);
    if (!method.keepsResult(result))
        estimateResult(context, spec, result);
}

// The call itself after the checks: the stack check, the body (given `body`, else the
// registered function), its time for the profiler when one runs, and the fitting of its
// result. The result is built where the caller receives it.
Variant runCall(ActorContext& context, const Class& owner, const Method& method, IJEXObject* target,
                std::vector<Variant>&& arguments, Method::Accessor::Body body, void* data) {
    context.throwCppStackOverflowIfNeeded();
    // The profiler, when it runs, times the call alone; a call that throws is not counted.
    PerformanceProfiler* const profiler = context.callTimeProfiler();
    const std::int64_t start = profiler ? context_detail::steadyNowNs() : 0;
    Variant result = body ? body(data, std::move(arguments)) : method.invoker()(target, std::move(arguments));
    if (profiler) {
        const std::int64_t elapsed = context_detail::steadyNowNs() - start;
        if (target)
            profiler->addCallTime(*target, method.spec().name(), elapsed);
        else
            profiler->addCallTime(owner, method.spec().name(), elapsed);
    }
    fitResult(context, method, target, result);
    return result;
}

} // namespace

using MethodAccessorBase = MemberAccessor<Method::Accessor, Method, MethodSpec>;

template <>
Method::Accessor MethodAccessorBase::findIn(const Class& cls, IJEXObject* target, const symbol_t& name,
                                            std::int64_t depthLimit) {
    return target ? cls.findMemberMethod(target, name, depthLimit) : cls.findStaticMethod(name, depthLimit);
}

template <>
Method::Accessor MethodAccessorBase::findOn(IJEXObject& object, const symbol_t& name, std::int64_t depthLimit) {
    return object.method(name, depthLimit);
}

template class MemberAccessor<Method::Accessor, Method, MethodSpec>;

bool Method::Accessor::isConstant() const {
    const Method& method = impl();
    return mTarget ? askObject(*mTarget, objects::builtin::invocable::isConstInvoker()) : method.spec().isConstant();
}

bool Method::Accessor::isStatic() const {
    impl();
    return mTarget ? askObject(*mTarget, objects::builtin::invocable::isStaticInvoker()) : true;
}

Variant Method::Accessor::invoke(std::vector<Variant>&& arguments, bool suppressPropagation) const {
    return invoke(std::move(arguments), suppressPropagation, nullptr, nullptr);
}

Variant Method::Accessor::invoke(std::vector<Variant>&& arguments, bool suppressPropagation, Body body,
                                 void* data) const {
    if (!mImpl) {
        if (mUnfoundClass)
            throw exceptions::SYS::MethodAccess_MethodNotFound(mUnfoundClass->name(), mUnfoundName);
        throw exceptions::SYS::MethodAccess_InvalidAccessor();
    }
    const MethodSpec& spec = mImpl->spec();
    const Class& owner = mImpl->cls();
    ActorContext& context = owner.context();

    const bool propagate = !suppressPropagation && propagates(context, spec, mTarget);

    if (arguments.size() < spec.minArgs())
        throw exceptions::SYS::MethodAccess_TooFewArgs(owner.name(), spec.name());
    if (arguments.size() > spec.maxArgs())
        throw exceptions::SYS::MethodAccess_TooManyArgs(owner.name(), spec.name());

    noticeIfNoLongerEffective(context, owner, spec);

    if (context.options(ContextOptions::IdeMode)) {
        if (suppressedOnIde(context, mTarget, owner, spec.name(), "Invoking \"%1\" are suppressed on IDE"))
            return Variant();
        const bool designMode = context.isIdeDesignMode();
        const char* noEffect = nullptr;
        if (flaggedBy(spec, MethodModifier::NoEffectInDesignMode) && designMode)
            noEffect = "\"%1\" invocation has no effect in design mode";
        else if (flaggedBy(spec, MethodModifier::NoEffectInPreviewMode) && !designMode)
            noEffect = "\"%1\" invocation has no effect in preview mode";
        if (noEffect) {
            JEX_ASSERT(!spec.signatures().empty() && spec.signatures().front().returnType().isVoid());
            writeNotice(NoticeForm::Report, context, noEffect, owner, spec.name());
            return Variant();
        }
    }

    if (!propagate)
        return runCall(context, owner, *mImpl, mTarget, std::move(arguments), body, data);
    // The peers get the same arguments: the body is given a copy.
    Variant result = runCall(context, owner, *mImpl, mTarget, std::vector<Variant>(arguments), body, data);
    forEachPropagationPeer(
        [&arguments](const Accessor& peer) { peer.invoke(std::vector<Variant>(arguments), false); });
    return result;
}

// The same checks as invoke, in the same order, for a call that none of them changes or stops;
// the stack check is the last, so a refused call has done nothing.
bool Method::Accessor::admitsDirect(std::size_t count) const {
    if (!mImpl)
        return false;
    const MethodSpec& spec = mImpl->spec();
    ActorContext& context = mImpl->cls().context();
    if (count < spec.minArgs() || count > spec.maxArgs() || spec.isNoLongerEffective() ||
        context.options(ContextOptions::IdeMode) || context.callTimeProfiler() || propagates(context, spec, mTarget))
        return false;
    context.throwCppStackOverflowIfNeeded();
    return true;
}

void Method::Accessor::fitDirectResult(Variant& result) const {
    fitResult(mImpl->cls().context(), *mImpl, mTarget, result);
}

Method::Accessor::DirectAdmission Method::Accessor::directFitting() const {
    if (!mImpl)
        return DirectAdmission::Admitted;
    if (mTarget && !mImpl->spec().isConstant() &&
        flagged(mTarget->cls().features() & ClassFeature::NotifyDefaultOnInvoke))
        return DirectAdmission::Admitted;
    return mImpl->keepsAnyResult() ? DirectAdmission::ResultKept : DirectAdmission::ResultTyped;
}

} // namespace jex
