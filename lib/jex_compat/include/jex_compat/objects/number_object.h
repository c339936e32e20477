#pragma once

// The script class "JEX::Compatible::V51::System::Number": the core number whose text
// conversions return native strings, whose "ToFixed" writes a fixed count of fraction digits
// (halves rounded toward positive infinity) and whose "ToLocaleString" is the plain decimal
// text.

#include <jex_core/class_glue.h>
#include <jex_core/objects/number_object.h>

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT NumberObject : public core::NumberObject {
public:
    NumberObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~NumberObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The text of `value` with `digits` (0 to 15) fraction digits.
    static std::string fixedText(double value, int digits);

private:
    Variant fncToFixedV(std::vector<Variant>&& args) const;
    // The base member `name` with the caller's arguments, its text as a native string.
    Variant delegated(const char16_t* name, std::vector<Variant>&& args) const;

    JEX_CORE_CLASS_GLUE(NumberObject)
};

} // namespace jex::objects::compatible
