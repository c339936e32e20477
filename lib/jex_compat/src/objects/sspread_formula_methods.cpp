// The spreadsheet control's formula methods: recalculating the sheet or one cell and checking a
// formula's text, each one call of the library.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

Variant SSpreadBaseObject::fncReCalc(std::vector<Variant>&&) {
    if (!lib()->SSReCalc(window()))
        exception_methoderror(u"ReCalc", make_message({}, {}));
    return Variant();
}

Variant SSpreadBaseObject::fncReCalcCell(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    if (!lib()->SSReCalcCell(window(), col, row))
        exception_methoderror(u"ReCalcCell", make_message(col, row));
    return Variant();
}

Variant SSpreadBaseObject::fncIsFormulaValid(std::vector<Variant>&& args) {
    const string_t formula = args[0].toString();
    return Variant(
        Primitive::Boolean(lib()->SSValidateFormula(window(), reinterpret_cast<const char16_t*>(formula.q_str().utf16())) != 0));
}

} // namespace jex::objects::compatible
