#pragma once

// The abstract script class "JEX::Common::Core::Primitive": the common base of the boxed
// values (Number, Fixed, Date, String, NativeString, ByteArray). It stores nothing; each
// subclass keeps one value and answers toPrimitive, clear and equalsEquivalent. On that this
// class builds the script conversions, valueOf and clear, the readable text form and the
// value layer of cloning and marshalling.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class PrimitiveObject : public Object, public IJEXComparableObject {
public:
    PrimitiveObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~PrimitiveObject() override;

    static const ClassSpec& spec();
    // Abstract: the class has no instance factory; subclasses inherit its ten members.
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The boxed value, as a primitive of the subclass's kind.
    virtual Primitive toPrimitive() const = 0;
    // Resets the value to its kind's empty value and notifies the changed properties.
    virtual void clear() = 0;

    // The boxed value's own readable form; the object's name and class do not appear.
    string_t toHRString() override;
    string_t toHRExcerpt(int characters) override;

    // Subclasses copy, write and read their value after these.
    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

protected:
    // The script members. The declared signatures take no arguments and the runtime checks
    // the count, so none of them reads its argument list. Results are primitives, never new
    // boxed objects.
    Variant fncToBoolean(std::vector<Variant>&& args) const;
    Variant fncToInteger(std::vector<Variant>&& args) const;
    Variant fncToNumber(std::vector<Variant>&& args) const;
    Variant fncToFixed(std::vector<Variant>&& args) const;
    Variant fncToDate(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;
    Variant fncToNativeString(std::vector<Variant>&& args) const;
    Variant fncToByteArray(std::vector<Variant>&& args) const;
    Variant fncValueOf(std::vector<Variant>&& args) const;
    Variant fncClear(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(PrimitiveObject)
};

} // namespace jex::objects::core
