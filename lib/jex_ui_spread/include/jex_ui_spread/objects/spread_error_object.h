#pragma once

// The script class "JEX::Common::Spread::SpreadError": a worksheet error value ("#N/A",
// "#VALUE!" ...) as an object, the way an error crosses between the sheet and scripts. It
// holds nothing but its error type.

#include <jex_ui_spread/extras/spread_constants.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadErrorObject : public core::Object {
public:
    SpreadErrorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadErrorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Read as a signed byte: a type stored from 255 reads as -1.
    constants::ErrorType errorType() const { return static_cast<constants::ErrorType>(mErrorType); }
    std::int8_t rawErrorType() const { return mErrorType; }
    void setErrorType(std::int64_t type) { mErrorType = static_cast<std::int8_t>(type & 0xff); }
    // The display name; the empty text for 0 and for types outside the table.
    const string_t& errorName() const;
    // Void for no error; otherwise raises the formula failure of the type.
    Variant errorValue() const;

    // The error a value carries into a worksheet function or operator: an error value's own, or
    // that of the error cell a cell object names; none for any other value. An error is no text
    // and no truth value, so whatever reads a value as one asks this first.
    static constants::ErrorType carriedError(const Variant& value);
    // Raises the error the value carries; returns for a value that carries none.
    static void raiseCarried(const Variant& value);

protected:
    // The script constructor: the first argument's low 8 bits become the type.
    virtual Variant constructor(std::vector<Variant>&& args);
    void onCloning(IJEXObject& clone) const override;

private:
    std::int8_t mErrorType = 0;

    JEX_CORE_CLASS_GLUE(SpreadErrorObject)
};

} // namespace jex::objects::spread
