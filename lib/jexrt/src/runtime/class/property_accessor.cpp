// Property::Accessor: the road of every script property read and write.

#include <jexrt/runtime/property.h>

#include "accessor_notice.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/variant.h>

#include <list>

namespace jex {

Property::Accessor Property::Accessor::fromMember(IJEXObject* object, const Property* member) noexcept {
    return Accessor(object, member, member->depth());
}

Property::Accessor Property::Accessor::fromStatic(const Property* member) noexcept {
    return Accessor(nullptr, member, member->depth());
}

Property::Accessor Property::Accessor::fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth) {
    Accessor accessor(nullptr, nullptr, depth);
    accessor.mUnfoundClass = cls;
    accessor.mUnfoundName = name;
    return accessor;
}

const Property& Property::Accessor::impl() const {
    JEX_ASSERT(mImpl != nullptr);
    return *mImpl;
}

const Class& Property::Accessor::cls() const {
    return impl().cls();
}

const PropertySpec& Property::Accessor::spec() const {
    return impl().spec();
}

ActorContext& Property::Accessor::context() const {
    return impl().context();
}

Property::Accessor Property::Accessor::super(std::int64_t depthLimit) const {
    if (!mImpl)
        return Accessor();
    const std::int64_t limit = depthLimit < 0 ? mDepth : depthLimit;
    const Class& owner = mImpl->cls();
    return mTarget ? owner.findMemberProperty(mTarget, mImpl->spec().name(), limit)
                   : owner.findStaticProperty(mImpl->spec().name(), limit);
}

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

    if (spec.isNoLongerEffective())
        writeNotice(NoticeForm::LogAndReport, context, "\"%1\" is overridden and invalidated by the inherited class",
                    owner, spec.name());

    if (context.options(ContextOptions::IdeMode)) {
        const Class& targetClass = mTarget ? mTarget->cls() : owner;
        if (flagged(targetClass.features() & ClassFeature::SuppressedOnIde)) {
            writeNotice(NoticeForm::Report, context, "Changes to \"%1\" are suppressed on IDE", targetClass,
                        spec.name());
            return;
        }
    }

    context.throwCppStackOverflowIfNeeded();

    if (!propagate) {
        mImpl->setter()(mTarget, std::move(fitted));
        return;
    }
    mImpl->setter()(mTarget, Variant(fitted));
    std::list<Reference::Local<IJEXObject>> targets;
    if (!mTarget->enumPropagateTarget(targets, false))
        return;
    for (const Reference::Local<IJEXObject>& target : targets) {
        IJEXObject* object = target.get();
        if (!object)
            continue;
        const Accessor found = object->property(spec.name(), mDepth + 1);
        if (found && object->cls().findInheritedClass(owner.spec()) && found.spec().name() == spec.name() &&
            found.spec().modifiers() == spec.modifiers())
            found.set(Variant(fitted), false);
    }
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
