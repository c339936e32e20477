// Member lookups that work for every object: sub types, static members of a class, and
// members as a base class defines them.

#include <jexrt/interfaces/interface.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

namespace jex {

Primitive::Type IJEXObject::subType() const { return subType(context(), rawSubType()); }

Primitive::Type IJEXObject::subType(const ActorContext& context, const symbol_t& subTypeName) {
    static const symbol_t number = symbol_t::fromStringLiteral(u"Number", 6);
    static const symbol_t fixed = symbol_t::fromStringLiteral(u"Fixed", 5);
    static const symbol_t date = symbol_t::fromStringLiteral(u"Date", 4);
    static const symbol_t ustring = symbol_t::fromStringLiteral(u"UString", 7);
    static const symbol_t nativeString = symbol_t::fromStringLiteral(u"NativeString", 12);
    if (subTypeName == number)
        return Primitive::Type::Number;
    if (subTypeName == fixed)
        return Primitive::Type::Fixed;
    if (subTypeName == date)
        return Primitive::Type::Date;
    // The previous generation's texts were 8-bit unless asked for otherwise; now they are
    // Unicode unless asked for otherwise.
    if (context.isCompatMode())
        return subTypeName == ustring ? Primitive::Type::String : Primitive::Type::NativeString;
    return subTypeName == nativeString ? Primitive::Type::NativeString : Primitive::Type::String;
}

Method::Accessor IJEXObject::staticMethod(const ActorContext& context, const ClassSpec& cls, const symbol_t& name,
                                          std::int64_t depth) {
    return context.classManager().get(cls).findStaticMethod(name, depth);
}

Method::Accessor IJEXObject::staticMethod(const ActorContext& context, const qname_t& cls, const symbol_t& name,
                                          std::int64_t depth) {
    return context.classManager().get(cls).findStaticMethod(name, depth);
}

Property::Accessor IJEXObject::staticProperty(const ActorContext& context, const ClassSpec& cls,
                                              const symbol_t& name, std::int64_t depth) {
    return context.classManager().get(cls).findStaticProperty(name, depth);
}

Property::Accessor IJEXObject::staticProperty(const ActorContext& context, const qname_t& cls, const symbol_t& name,
                                              std::int64_t depth) {
    return context.classManager().get(cls).findStaticProperty(name, depth);
}

// Lookups bind the object for later calls, so they are not const; asking leaves the object
// as it is.
Method::Accessor IJEXObject::superMethod(const symbol_t& name, const ClassSpec& base) const {
    const std::int64_t depth = context().classManager().get(base).depth();
    return const_cast<IJEXObject*>(this)->method(name, depth);
}

Property::Accessor IJEXObject::superProperty(const symbol_t& name, const ClassSpec& base) const {
    const std::int64_t depth = context().classManager().get(base).depth();
    return const_cast<IJEXObject*>(this)->property(name, depth);
}

} // namespace jex
