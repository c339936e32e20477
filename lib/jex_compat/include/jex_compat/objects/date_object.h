#pragma once

// The script class "JEX::Compatible::V51::System::Date": the core date as the previous
// generation had it. Two-digit years in texts read as 1950 to 2049, setters drop milliseconds
// and return nothing, texts are native strings "yyyy/MM/dd hh:mm:ss", "Utc" and "ToUTCString"
// stop at the year 1900, and clearing leaves the date empty.

#include <jex_core/class_glue.h>
#include <jex_core/objects/date_object.h>

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT DateObject : public core::DateObject {
public:
    DateObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DateObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Empties the date through the object's own "setMonth".
    void clear() override;

    // A date read from `text` whose year was written with two digits ("yy/..."): years
    // before 1950 move a century on.
    static void applyTwoDigitYear(date_t& date, const string_t& text);

private:
    Variant constructorV(std::vector<Variant>&& args);
    Variant fncValueOf(std::vector<Variant>&& args);
    // The base setter `name` with the milliseconds argument at `msIndex`, when given, made 0.
    Variant setWithoutMilliseconds(const char16_t* name, std::size_t msIndex, std::vector<Variant>&& args);
    Variant fncToUTCString(std::vector<Variant>&& args) const;
    Variant fncToStringV(std::vector<Variant>&& args) const;
    static Variant fncParseV(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncUtcV(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(DateObject)
};

} // namespace jex::objects::compatible
