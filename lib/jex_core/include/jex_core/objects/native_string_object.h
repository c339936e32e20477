#pragma once

// The script class "JEX::Common::Core::NativeString": the boxed 8-bit text in the native
// multibyte code page (jex::Mbcs). Positions, lengths and codes of charAt, indexOf, slice,
// substring and length count bytes; left, right, mid and the hidden statics count characters,
// a double-byte character as one unit (or two with mode set), and never cut one in half. The
// members that change the value change it in place and return the new value. The runtime
// boxes native-string values into this class by its name; other class libraries derive from
// it and call its static format.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <memory>
#include <string>
#include <vector>

namespace jex::objects::core {

class NativeStringObject : public PrimitiveObject {
public:
    // Selects the process's multibyte code page from the actor's locale.
    NativeStringObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~NativeStringObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The value laid out by a display format, byte-wise: "@" the whole value, "S<start>.<count>"
    // a cut of it that keeps double-byte characters whole, "N" nothing, a double-quoted literal
    // copied; any other byte is written followed by "?". Never fails.
    static std::string format(ActorContext& context, const std::string& format, const std::string& value);

    Primitive toPrimitive() const override;
    void clear() override;
    // Equal bytes in objects of the very same runtime class.
    bool equalsEquivalent(const IJEXComparableObject& other) const override;

    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncCharAt(std::vector<Variant>&& args) const;
    Variant fncCharCodeAt(std::vector<Variant>&& args) const;
    Variant fncConcat(std::vector<Variant>&& args);
    Variant fncIndexOf(std::vector<Variant>&& args) const;
    Variant fncLastIndexOf(std::vector<Variant>&& args) const;
    Variant fncLocaleCompare(std::vector<Variant>&& args) const;
    Variant fncReplace(std::vector<Variant>&& args);
    Variant fncSlice(std::vector<Variant>&& args) const;
    Variant fncSplit(std::vector<Variant>&& args) const;
    Variant fncSubstring(std::vector<Variant>&& args) const;
    Variant fncToLowerCase(std::vector<Variant>&& args);
    Variant fncToUpperCase(std::vector<Variant>&& args);
    Variant fncEqualsIgnoreCase(std::vector<Variant>&& args) const;
    Variant fncTrim(std::vector<Variant>&& args);
    Variant fncFullp(std::vector<Variant>&& args);
    Variant fncHalfp(std::vector<Variant>&& args);
    Variant fncLeft(std::vector<Variant>&& args) const;
    Variant fncRight(std::vector<Variant>&& args) const;
    Variant fncMid(std::vector<Variant>&& args) const;
    Variant fncToNativeString(std::vector<Variant>&& args) const;
    Variant fncIsLeadByte(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;

    static Variant fncFromCharCode(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_find(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_mid(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_replace(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_length(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_trim(ActorContext& context, std::vector<Variant>&& args);

    // The byte at index; MethodAccess_InvalidArgs outside the value.
    unsigned char byteAt(const Variant& index) const;
    // The value changed: notifies "value", then "length".
    void markAsDirty();
    // Sets the value, notifies, and returns the new value as the member's result.
    Variant changedTo(std::string value);

    std::string mValue;

    JEX_CORE_CLASS_GLUE(NativeStringObject)
};

} // namespace jex::objects::core
