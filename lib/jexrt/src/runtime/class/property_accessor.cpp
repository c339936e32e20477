// Property::Accessor: the road of every script property read and write.

#include <jexrt/runtime/property.h>

#include "accessor_notice.h"
#include "member_accessor_impl.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/variant.h>

namespace jex {

using PropertyAccessorBase = MemberAccessor<Property::Accessor, Property, PropertySpec>;

template <>
Property::Accessor PropertyAccessorBase::findIn(const Class& cls, IJEXObject* target, const symbol_t& name,
                                                std::int64_t depthLimit) {
    return target ? cls.findMemberProperty(target, name, depthLimit) : cls.findStaticProperty(name, depthLimit);
}

template <>
Property::Accessor PropertyAccessorBase::findOn(IJEXObject& object, const symbol_t& name, std::int64_t depthLimit) {
    return object.property(name, depthLimit);
}

template class MemberAccessor<Property::Accessor, Property, PropertySpec>;

Variant Property::Accessor::get() const {
    if (!mImpl)
        return Variant();
    const PropertySpec& spec = mImpl->spec();
    ActorContext& context = mImpl->context();
    if (!mImpl->getter())
        throw exceptions::SYS::PropertyAccess_NonReadableProperty(mImpl->cls().name(), spec.name());
    context.throwCppStackOverflowIfNeeded();
    return TypeEstimator::Estimate(context, mImpl->getter()(mTarget), spec.type(), TypeEstimator::Config::None);
}

void Property::Accessor::set(Variant&& value, bool suppressPropagation) const {
    if (!mImpl) {
        if (mUnfoundClass)
            throw exceptions::SYS::PropertyAccess_PropertyNotFound(mUnfoundClass->name(), mUnfoundName);
        throw exceptions::SYS::PropertyAccess_InvalidAccessor();
    }
    const PropertySpec& spec = mImpl->spec();
    const Class& owner = mImpl->cls();
    ActorContext& context = owner.context();
    // Taken before the write: a setter that stops the monitoring still reports its own change.
    const bool monitorable = mTarget && mTarget->isMonitorable();

    // Unlike calls, writes are carried over to array elements in compatibility mode too.
    const bool propagate = !suppressPropagation && !flagged(spec.modifiers() & PropertyModifier::DisablePropagation) &&
                           mTarget && mTarget->isPropagateTargetEnumeable();

    if (!mImpl->setter())
        throw exceptions::SYS::PropertyAccess_NonWritableProperty(owner.name(), spec.name());

    Variant fitted = flagged(spec.modifiers() & PropertyModifier::DisableSetterTypeCast)
                         ? std::move(value)
                         : TypeEstimator::Estimate(context, std::move(value), spec.type(), TypeEstimator::Config::None);
    if (!spec.validator().isValidValue(context, fitted))
        throw exceptions::SYS::PropertyAccess_OutOfRange(owner.name(), spec.name());

    noticeIfNoLongerEffective(context, owner, spec);

    if (context.options(ContextOptions::IdeMode) &&
        suppressedOnIde(context, mTarget, owner, spec.name(), "Changes to \"%1\" are suppressed on IDE"))
        return;

    context.throwCppStackOverflowIfNeeded();

    if (!propagate) {
        mImpl->setter()(mTarget, std::move(fitted));
        if (monitorable)
            context.pvo().notify(reflect::Key(mTarget, spec.name()));
        return;
    }
    mImpl->setter()(mTarget, Variant(fitted));
    if (monitorable)
        context.pvo().notify(reflect::Key(mTarget, spec.name()));
    forEachPropagationPeer([&fitted](const Accessor& peer) { peer.set(Variant(fitted), false); });
}

Variant Property::Accessor::estimate(Variant&& value, bool* valid) const {
    const Property& property = impl();
    Variant fitted = TypeEstimator::Estimate(property.context(), std::move(value), property.spec().type(),
                                             TypeEstimator::Config::None);
    if (valid)
        *valid = validate(fitted);
    return fitted;
}

bool Property::Accessor::validate(const Variant& value) const {
    const Property& property = impl();
    return property.spec().validator().isValidValue(property.context(), value);
}

} // namespace jex
