#pragma once

// A property of a runtime class: its declaration bound to a getter and a setter, at the
// depth of the class level that implements it. Never changes once made.

#include <jex/types/non_copy_move.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace jex {

class ActorContext;
class Class;
class IJEXObject;
class PropertySpec;
class Variant;

class Property : public non_copy_move {
public:
    // Both are called with the bound object, null for a static property.
    using Getter = std::function<Variant(IJEXObject*)>;
    using Setter = std::function<void(IJEXObject*, Variant&&)>;

    // A property found on an object or a class, bound like Method::Accessor.
    class Accessor {
    public:
        Accessor() noexcept = default;

        static Accessor fromMember(IJEXObject* object, const Property* member) noexcept;
        static Accessor fromStatic(const Property* member) noexcept;
        static Accessor fromUnfound(const Class* cls, const symbol_t& name, std::int64_t depth);

        bool valid() const noexcept { return mImpl != nullptr; }
        explicit operator bool() const noexcept { return mImpl != nullptr; }
        bool hasTarget() const noexcept { return mTarget != nullptr; }
        std::int64_t depth() const noexcept { return mDepth; }
        IJEXObject* target() const noexcept { return mTarget; }
        const Property* member() const noexcept { return mImpl; }
        const Class* unfoundClass() const noexcept { return mUnfoundClass; }
        const symbol_t& unfoundName() const noexcept { return mUnfoundName; }

        const Class& cls() const;
        const PropertySpec& spec() const;
        ActorContext& context() const;

        Accessor super(std::int64_t depthLimit = -1) const;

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

    private:
        Accessor(IJEXObject* target, const Property* impl, std::int64_t depth) noexcept
            : mTarget(target), mImpl(impl), mDepth(depth) {}

        const Property& impl() const;

        IJEXObject* mTarget = nullptr;
        const Property* mImpl = nullptr;
        std::int64_t mDepth = -1;
        const Class* mUnfoundClass = nullptr;
        symbol_t mUnfoundName;
    };

    // Drops what an OverrideNoImpl declaration does not allow, then requires a getter
    // exactly when the property is readable and a setter exactly when it is writable; a
    // mismatch is a defect of the class library and ends the process.
    static std::unique_ptr<Property> Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                          Getter getter, Setter setter);
    // With copies of other's getter and setter.
    static std::unique_ptr<Property> Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                          const Property& other);
    // With other's declaration and copies of its functions.
    static std::unique_ptr<Property> Make(const Class& cls, std::int64_t depth, const Property& other);
    std::unique_ptr<Property> clone() const;

    const Class& cls() const noexcept { return *mClass; }
    ActorContext& context() const noexcept;
    std::int64_t depth() const noexcept { return mDepth; }
    const PropertySpec& spec() const noexcept { return *mSpec; }
    const Getter& getter() const noexcept { return mGetter; }
    const Setter& setter() const noexcept { return mSetter; }

private:
    Property(const Class& cls, const PropertySpec& spec, std::int64_t depth, Getter&& getter, Setter&& setter)
        : mClass(&cls), mSpec(&spec), mDepth(depth), mGetter(std::move(getter)), mSetter(std::move(setter)) {}

    const Class* mClass;
    const PropertySpec* mSpec;
    std::int64_t mDepth;
    Getter mGetter;
    Setter mSetter;
};

} // namespace jex
