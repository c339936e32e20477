// Method::Accessor: the road of every script method call to its registered function.

#include <jexrt/runtime/method.h>

#include "accessor_notice.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include <list>

namespace jex {

namespace {

const symbol_t& isConstInvoker() {
    static const symbol_t name = symbol_t::fromStringLiteral(u"<is_const_invoker>", 18);
    return name;
}
const symbol_t& isStaticInvoker() {
    static const symbol_t name = symbol_t::fromStringLiteral(u"<is_static_invoker>", 19);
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

} // namespace

Method::Accessor Method::Accessor::fromMember(IJEXObject* object, const Method* member) noexcept {
    return Accessor(object, member, member->depth());
}

Method::Accessor Method::Accessor::fromStatic(const Method* member) noexcept {
    return Accessor(nullptr, member, member->depth());
}

Method::Accessor Method::Accessor::fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth) {
    Accessor accessor(nullptr, nullptr, depth);
    accessor.mUnfoundClass = cls;
    accessor.mUnfoundName = name;
    return accessor;
}

const Method& Method::Accessor::impl() const {
    JEX_ASSERT(mImpl != nullptr);
    return *mImpl;
}

const Class& Method::Accessor::cls() const {
    return impl().cls();
}

const MethodSpec& Method::Accessor::spec() const {
    return impl().spec();
}

ActorContext& Method::Accessor::context() const {
    return impl().context();
}

Method::Accessor Method::Accessor::super(std::int64_t depthLimit) const {
    if (!mImpl)
        return Accessor();
    const std::int64_t limit = depthLimit < 0 ? mDepth : depthLimit;
    const Class& owner = mImpl->cls();
    return mTarget ? owner.findMemberMethod(mTarget, mImpl->spec().name(), limit)
                   : owner.findStaticMethod(mImpl->spec().name(), limit);
}

bool Method::Accessor::isConstant() const {
    const Method& method = impl();
    return mTarget ? askObject(*mTarget, isConstInvoker()) : method.spec().isConstant();
}

bool Method::Accessor::isStatic() const {
    impl();
    return mTarget ? askObject(*mTarget, isStaticInvoker()) : true;
}

Variant Method::Accessor::invoke(std::vector<Variant>&& arguments, bool suppressPropagation) const {
    if (!mImpl) {
        if (mUnfoundClass)
            throw exceptions::SYS::MethodAccess_MethodNotFound(mUnfoundClass->name(), mUnfoundName);
        throw exceptions::SYS::MethodAccess_InvalidAccessor();
    }
    const MethodSpec& spec = mImpl->spec();
    const Class& owner = mImpl->cls();
    ActorContext& context = owner.context();

    const bool propagate = !suppressPropagation && !flaggedBy(spec, MethodModifier::DisablePropagation) &&
                           !context.isCompatMode() && mTarget && mTarget->isPropagateTargetEnumeable();

    if (arguments.size() < spec.minArgs())
        throw exceptions::SYS::MethodAccess_TooFewArgs(owner.name(), spec.name());
    if (arguments.size() > spec.maxArgs())
        throw exceptions::SYS::MethodAccess_TooManyArgs(owner.name(), spec.name());

    if (spec.isNoLongerEffective())
        writeNotice(NoticeForm::LogAndReport, context, "\"%1\" is overridden and invalidated by the inherited class",
                    owner, spec.name());

    if (context.options(ContextOptions::IdeMode)) {
        const Class& targetClass = mTarget ? mTarget->cls() : owner;
        if (flagged(targetClass.features() & ClassFeature::SuppressedOnIde)) {
            writeNotice(NoticeForm::Report, context, "Invoking \"%1\" are suppressed on IDE", targetClass,
                        spec.name());
            return Variant();
        }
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

    context.throwCppStackOverflowIfNeeded();

    Variant result = propagate ? mImpl->invoker()(mTarget, std::vector<Variant>(arguments))
                               : mImpl->invoker()(mTarget, std::move(arguments));
    result = spec.estimate(context, std::move(result));

    if (propagate) {
        std::list<Reference::Local<IJEXObject>> targets;
        if (mTarget->enumPropagateTarget(targets, false)) {
            for (const Reference::Local<IJEXObject>& target : targets) {
                IJEXObject* object = target.get();
                if (!object)
                    continue;
                // Only implementations no deeper than the one invoked, of a class that has
                // this method's class in its hierarchy, with the same declaration shape.
                const Accessor found = object->method(spec.name(), mDepth + 1);
                if (found && object->cls().findInheritedClass(owner.spec()) && found.spec().name() == spec.name() &&
                    found.spec().modifiers() == spec.modifiers())
                    found.invoke(std::vector<Variant>(arguments), false);
            }
        }
    }
    return result;
}

} // namespace jex
