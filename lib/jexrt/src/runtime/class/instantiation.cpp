#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_array_holder_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

// Which classes may be instantiated: ordinary ones always, indirect ones only when the
// caller allows it, abstract and mixin classes never. Checked before any object exists.
void checkInstantiable(const Class& cls, bool allowIndirect) {
    switch (cls.spec().features(ClassFeature::KindMask)) {
    case ClassFeature::None:
        return;
    case ClassFeature::Abstract:
        throw exceptions::SYS::ClassAccess_AbstractClassInstanciation(cls.name());
    case ClassFeature::Indirect:
        if (allowIndirect)
            return;
        throw exceptions::SYS::ClassAccess_IndirectClassInstanciation(cls.name());
    case ClassFeature::Mixin:
        throw exceptions::SYS::ClassAccess_IndirectClassInstanciation(cls.name());
    default: {
        const bool knownClassKind = false;
        JEX_ASSERT(knownClassKind);
    }
    }
}

// Field initializer, then the constructor method "<init>" when the object's class has one.
// An exception releases the caller's reference as it unwinds; the half-made object is left
// to the garbage collector.
void initialise(const Class& cls, const Reference::Local<IJEXObject>& object, std::vector<Variant>&& arguments) {
    static const symbol_t init(u"<init>");
    cls.invokeFieldInitializer(object);
    if (arguments.empty() && flagged(object->cls().features() & ClassFeature::NoNeedInitIfArgsIsEmpty))
        return;
    if (const Method::Accessor constructor = object->method(init, -1))
        constructor.invoke(std::move(arguments), false);
}

} // namespace

Reference::Local<IJEXObject> Class::allocate(const symbol_t& name, const symbol_t& subType) const {
    JEX_ASSERT(hasFactory());
    Reference::Local<IJEXObject> object = mFactory(*mContext, *this, subType.empty() ? mDefaultSubType : subType);
    JEX_ASSERT(object);
    if (!name.empty())
        object->_setName(name);
    return object;
}

Reference::Local<IJEXObject> Class::instantiation(std::vector<Variant>&& arguments, const symbol_t& name,
                                                  const symbol_t& subType, bool allowIndirect) const {
    checkInstantiable(*this, allowIndirect);
    Reference::Local<IJEXObject> object = allocate(name, subType);
    initialise(*this, object, std::move(arguments));
    return object;
}

Reference::Local<IJEXArrayHolder> Class::instantiationArray(std::uint64_t initialSize, const symbol_t& subType,
                                                            bool allowIndirect) const {
    static const symbol_t length(u"length");
    checkInstantiable(*this, allowIndirect);
    JEX_ASSERT(hasFactory());
    // The holder's instancing makes its prototype; a class that cannot be an array element
    // is refused there.
    Reference::Local<IJEXArrayHolder> holder =
        Reference::Local<objects::builtin::ArrayHolderObject>::make(*mContext, *this, subType);
    constexpr std::uint64_t atEnd = ~std::uint64_t(0);
    for (std::uint64_t i = 0; i < initialSize; ++i)
        holder->appendArrayItem(instantiation({}, symbol_t(), subType, false), atEnd);
    // The element class's array members must see exactly the elements just made.
    const Property::Accessor count = holder->property(length, -1);
    JEX_ASSERT(count && count.get().toInteger() == static_cast<long long>(initialSize));
    return holder;
}

Reference::Local<IJEXObject> Class::instantiationAndAppend_compat_norvaneV(std::vector<Variant>&& arguments,
                                                                          const symbol_t& name,
                                                                          const symbol_t& subType,
                                                                          bool allowIndirect,
                                                                          const AppendPred& appendPred) const {
    JEX_ASSERT(appendPred);
    JEX_ASSERT(!name.empty());
    checkInstantiable(*this, allowIndirect);
    Reference::Local<IJEXObject> object = allocate(name, subType);
    // The previous generation links the object into its parent before it is initialised.
    appendPred(name, object);
    initialise(*this, object, std::move(arguments));
    return object;
}

void Class::invokeFieldInitializer(const Reference::Local<IJEXObject>& object) const {
    if (mFieldInitializer)
        mFieldInitializer(object);
    // A library's class has no body that runs its mixins' initializers, as a script class's
    // initializer does: they run here, after its own.
    if (flagged(features() & ClassFeature::ScriptDefined) || (features() & ClassFeature::KindMask) == ClassFeature::Mixin)
        return;
    for (const Class* mixin : mMixins)
        mixin->invokeFieldInitializer(object);
}

} // namespace jex
