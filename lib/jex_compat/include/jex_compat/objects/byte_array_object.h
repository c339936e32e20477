#pragma once

// The script class "JEX::Compatible::V51::System::ByteArray": the core byte array built from
// numbers and texts by the previous generation's rules, whose "ToString" hands the bytes back
// unchanged as a native string and whose "ToUString" reads them as UTF-16 text.

#include <jex_core/class_glue.h>
#include <jex_core/objects/byte_array_object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT ByteArrayObject : public core::ByteArrayObject {
public:
    ByteArrayObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ByteArrayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The bytes one constructor argument stands for: an unsigned value below 2^32 in its
    // smallest little-endian width, everything else as its native string.
    static QByteArray argumentBytes(Primitive&& value);

private:
    Variant constructorV(std::vector<Variant>&& args);
    Variant fncToStringV(std::vector<Variant>&& args) const;
    Variant fncToUString(std::vector<Variant>&& args) const;

    JEX_CORE_CLASS_GLUE(ByteArrayObject)
};

} // namespace jex::objects::compatible
