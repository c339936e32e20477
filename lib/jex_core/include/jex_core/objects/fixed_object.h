#pragma once

// The script class "JEX::Common::Core::Fixed": the boxed fixed-point decimal (a count of
// ten-thousandths) for amounts that need exact decimal fractions. Besides the conversions of
// every boxed value it rounds values at a decimal place by three rules and writes its value
// through a number format. The static format serves other libraries without any Fixed object.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jex/types/fixed.h>
#include <jex/types/string.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class FixedObject : public PrimitiveObject {
public:
    // Public with a virtual destructor: the compatibility library derives its fixed-point
    // class from it.
    FixedObject(ActorContext& context, const Class& cls, const symbol_t& subType, fixed_t value);
    ~FixedObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    Primitive toPrimitive() const override;
    void clear() override;
    // Only a Fixed of the very same runtime class with an equal value.
    bool equalsEquivalent(const IJEXComparableObject& other) const override;

    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

    // The value through a number format in the actor's current locale: at most four fraction
    // digits, cut to the template rather than rounded; fraction zeros at "9" places dropped.
    static string_t format(ActorContext& ctx, const string_t& format, const fixed_t& value);

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncToString(std::vector<Variant>&& args) const;
    static Variant fncRound(ActorContext& ctx, std::vector<Variant>&& args);
    static Variant fncRoundDown(ActorContext& ctx, std::vector<Variant>&& args);
    static Variant fncRoundUp(ActorContext& ctx, std::vector<Variant>&& args);

    // Tells the observers of "value" that it changed.
    void markAsDirty();

    fixed_t mValue;

    JEX_CORE_CLASS_GLUE(FixedObject)
};

} // namespace jex::objects::core
