#pragma once

// The script class "JEX::Option::Windows::ExtVal": a value with an explicit external type (the
// low 16 bits of the type word), the by-reference mark (bit 16) and a library name, which the
// external automation object sends in place of a plain script value.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::windows {

namespace constants {
// The external types; 15, 17 and 18 (a remote object, void, null) have no constant.
enum ExtValType : std::int32_t {
    INT32 = 0,
    UINT32 = 1,
    BOOLEAN = 2,
    INT16 = 3,
    UINT16 = 4,
    BYTE = 5,
    SBYTE = 6,
    SINGLE = 7,
    DOUBLE = 8,
    CHAR = 9,
    INTPTR = 10,
    UINTPTR = 11,
    STRING = 12,
    BYTEARRAY = 13,
    DATETIME = 14,
    ENUME = 16,
    INT64 = 19,
    UINT64 = 20,
};
enum ParameterPassType : std::int32_t { BYVAL = 0, BYREF = 0x10000 };
} // namespace constants

class ExtValObject : public core::Object {
public:
    ExtValObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ExtValObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual Variant value() const;
    // Replaces the value alone: a by-reference write-back keeps the type word and the library.
    virtual void setValue(Primitive&& value);
    virtual string_t library() const;
    virtual int type() const;

    void onCloning(IJEXObject& target) const override;

    // Whether the low 32 bits of a script integer form a type word the class accepts.
    static bool isAcceptedType(std::int32_t word);

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncSetValue(std::vector<Variant>&& args);

    Primitive mValue;
    // Set before any external call by "setValue"; an ExtVal made without arguments is INT32.
    std::int32_t mType = constants::INT32;
    string_t mLibrary;

    JEX_CORE_CLASS_GLUE(ExtValObject)
};

} // namespace jex::objects::windows
