#pragma once

// A property of a runtime class: its declaration bound to a getter and a setter, at the
// depth of the class level that implements it. Never changes once made.

#include <jexrt/runtime/class_member.h>
#include <jexrt/runtime/member_accessor.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace jex {

class Class;
class IJEXObject;
class PropertySpec;
class Variant;

// A script property whose getter does nothing but return the property's own variable, or
// whose setter nothing but store into it (`get { return v; }`, `set(x) { v = x; }`:
// services/plain_accessor.h), keeps that variable as the special value `key` of the object,
// or for a static property of the namespace instance of the namespace of `owner`, its class
// (the getter and setter of which run only while the class object of `owner` exists). A name site that remembers such
// a property reads or writes the value in place when nothing could see the frame.
struct PlainPropertyValue {
    symbol_t key;
    qname_t owner;
    bool reads = false;
    bool writes = false;
};

class Property : public ClassMember<PropertySpec> {
public:
    // Both are called with the bound object, null for a static property.
    using Getter = std::function<Variant(IJEXObject*)>;
    using Setter = std::function<void(IJEXObject*, Variant&&)>;

    using PlainValue = PlainPropertyValue;
    // A property found on an object or a class: the road of every script read and write.
    class Accessor : public MemberAccessor<Accessor, Property, PropertySpec> {
    public:
        // Empty. Not defaulted: that would make this an aggregate, and "{}" would then need the
        // shared part's protected constructor.
        Accessor() noexcept {}

        // The value fitted to the declared type; void for an accessor without member.
        Variant get() const;
        // Converts (unless the declaration forbids it) and validates the value, then writes
        // it and carries the write over to the object's propagation targets.
        void set(Variant&& value, bool suppressPropagation) const;
        // The value fitted to the declared type; *valid (when given) tells whether the
        // validator accepts the fitted value.
        Variant estimate(Variant&& value, bool* valid = nullptr) const;
        // True when the declaration has no validator or its validator accepts the value.
        bool validate(const Variant& value) const;
    };

    // Drops what an OverrideNoImpl declaration does not allow, then requires a getter
    // exactly when the property is readable and a setter exactly when it is writable; a
    // mismatch is a defect of the class library and ends the process.
    static std::unique_ptr<Property> Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                          Getter getter, Setter setter, const PlainValue& plain = {});
    // With copies of other's getter and setter (and what they are: plainValue).
    static std::unique_ptr<Property> Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                          const Property& other);
    // With other's declaration and copies of its functions.
    static std::unique_ptr<Property> Make(const Class& cls, std::int64_t depth, const Property& other);
    std::unique_ptr<Property> clone() const;

    const Getter& getter() const noexcept { return mGetter; }
    const Setter& setter() const noexcept { return mSetter; }
    // Reads and writes of the getter and setter that keep to the property's own variable.
    const PlainValue& plainValue() const noexcept { return mPlain; }

private:
    Property(const Class& cls, const PropertySpec& spec, std::int64_t depth, Getter&& getter, Setter&& setter,
             PlainValue&& plain)
        : ClassMember(cls, spec, depth), mGetter(std::move(getter)), mSetter(std::move(setter)),
          mPlain(std::move(plain)) {}

    Getter mGetter;
    Setter mSetter;
    PlainValue mPlain;
};

} // namespace jex
