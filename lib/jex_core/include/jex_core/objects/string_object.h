#pragma once

// The script class "JEX::Common::Core::String": the boxed text value. It holds one UTF-16
// text; every position, length and character code counts UTF-16 units. The members that
// change the value (concat, replace, the case conversions, trim, fullp, halfp) change it in
// place and return the new value; the others are constant. The runtime boxes string values
// into this class by its name, and other class libraries derive from it and call its static
// format and halfp.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class StringObject : public PrimitiveObject {
public:
    StringObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~StringObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The value laid out by a display format: "@" the whole value, "S<start>.<count>" a slice
    // of it, "N" nothing, a double-quoted literal copied; any other character is written
    // followed by "?". Never fails. (The script's static "format" is another operation.)
    static string_t format(ActorContext& context, const string_t& format, const string_t& value);
    // The half-width form, hiragana included; flag keeps the marks of voiced kana as
    // half-width marks instead of dropping them.
    static string_t halfp(const string_t& text, bool flag);

    Primitive toPrimitive() const override;
    void clear() override;
    // Equal texts in objects of the very same runtime class.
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
    Variant fncToLocaleLowerCase(std::vector<Variant>&& args);
    Variant fncToUpperCase(std::vector<Variant>&& args);
    Variant fncToLocaleUpperCase(std::vector<Variant>&& args);
    Variant fncEqualsIgnoreCase(std::vector<Variant>&& args) const;
    Variant fncTrim(std::vector<Variant>&& args);
    Variant fncFullp(std::vector<Variant>&& args);
    Variant fncHalfp(std::vector<Variant>&& args);
    Variant fncLeft(std::vector<Variant>&& args) const;
    Variant fncRight(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;

    static Variant fncFromCharCode(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncSuuji(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncFormat(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncEncodeUrl_v1(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncEncodeUrl_v2(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncDecodeUrl_v1(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncDecodeUrl_v2(ActorContext& context, std::vector<Variant>&& args);

    // The value changed: notifies "value", then "length".
    void markAsDirty();
    // Sets the value, notifies, and returns the new value as the member's result.
    Variant changedTo(string_t value);

    string_t mValue;

    JEX_CORE_CLASS_GLUE(StringObject)
};

} // namespace jex::objects::core
