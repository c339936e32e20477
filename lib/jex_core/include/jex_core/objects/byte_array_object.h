#pragma once

// The script class "JEX::Common::Core::ByteArray": a boxed byte string, the object form of
// binary values. Besides the conversions of every boxed value it builds its bytes from any
// number of constructor arguments and offers byte access, resizing and a hexadecimal text.
// The compatibility library derives its own byte array from it.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/binary.h>
#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ByteArrayObject : public PrimitiveObject {
public:
    ByteArrayObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ByteArrayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    Primitive toPrimitive() const override;
    void clear() override;
    // Only a ByteArray of the very same runtime class with equal bytes.
    bool equalsEquivalent(const IJEXComparableObject& other) const override;

    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

private:
    // The property "value": replaces the bytes, then notifies.
    void setValue(binary_t bytes);

    Variant constructor(std::vector<Variant>&& args);
    Variant fncByteAt(std::vector<Variant>&& args) const;
    Variant fncSetAt(std::vector<Variant>&& args);
    Variant fncResize(std::vector<Variant>&& args);
    Variant fncToHexString(std::vector<Variant>&& args) const;

    // Tells observers that "value" and then "length" changed.
    void markAsDirty();

    binary_t mBytes;

    JEX_CORE_CLASS_GLUE(ByteArrayObject)
};

} // namespace jex::objects::core
