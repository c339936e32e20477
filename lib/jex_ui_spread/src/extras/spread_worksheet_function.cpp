// The frame every worksheet function shares: declarations, bindings, errors, warnings and the
// worksheet's value conversions. The bodies live in one file per family; a declared function no
// family lists yet raises "not implemented" naming it.

#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include "spread_worksheet_families.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex/logging/log.h>
#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>

#include <QTextStream>

#include <unordered_map>
#include <utility>

namespace jex::objects::spread {

const std::vector<SpreadWorksheetFunction::Declaration>& SpreadWorksheetFunction::declarations() {
    static const std::vector<Declaration> table{
        {u"spread_row", 0, 0, true},
        {u"spread_column", 0, 0, true},
        {u"spread_pi", 0, 0, false},
        {u"spread_rand", 0, 0, false},
        {u"spread_false", 0, 0, false},
        {u"spread_true", 0, 0, false},
        {u"spread_today", 0, 0, false},
        {u"spread_now", 0, 0, false},
        {u"spread_day", 1, 1, false},
        {u"spread_abs", 1, 1, false},
        {u"spread_acos", 1, 1, false},
        {u"spread_acosh", 1, 1, false},
        {u"spread_asin", 1, 1, false},
        {u"spread_asinh", 1, 1, false},
        {u"spread_atan", 1, 1, false},
        {u"spread_atanh", 1, 1, false},
        {u"spread_cos", 1, 1, false},
        {u"spread_cosh", 1, 1, false},
        {u"spread_sin", 1, 1, false},
        {u"spread_sinh", 1, 1, false},
        {u"spread_tan", 1, 1, false},
        {u"spread_tanh", 1, 1, false},
        {u"spread_degrees", 1, 1, false},
        {u"spread_even", 1, 1, false},
        {u"spread_ln", 1, 1, false},
        {u"spread_log10", 1, 1, false},
        {u"spread_odd", 1, 1, false},
        {u"spread_fact", 1, 1, false},
        {u"spread_exp", 1, 1, false},
        {u"spread_int", 1, 1, false},
        {u"spread_radians", 1, 1, false},
        {u"spread_sqrt", 1, 1, false},
        {u"spread_char", 1, 1, false},
        {u"spread_lower", 1, 1, false},
        {u"spread_upper", 1, 1, false},
        {u"spread_sign", 1, 1, false},
        {u"spread_month", 1, 1, false},
        {u"spread_year", 1, 1, false},
        {u"spread_hour", 1, 1, false},
        {u"spread_minute", 1, 1, false},
        {u"spread_second", 1, 1, false},
        {u"spread_len", 1, 1, false},
        {u"spread_lenb", 1, 1, false},
        {u"spread_not", 1, 1, false},
        {u"spread_isblank", 1, 1, false},
        {u"spread_iseven", 1, 1, false},
        {u"spread_isodd", 1, 1, false},
        {u"spread_isref", 1, 1, false},
        {u"spread_isnumber", 1, 1, false},
        {u"spread_istext", 1, 1, false},
        {u"spread_isnontext", 1, 1, false},
        {u"spread_trim", 1, 1, false},
        {u"spread_code", 1, 1, false},
        {u"spread_clean", 1, 1, false},
        {u"spread_proper", 1, 1, false},
        {u"spread_log", 1, 2, false},
        {u"spread_weekday", 1, 2, false},
        {u"spread_trunc", 1, 2, false},
        {u"spread_left", 1, 2, false},
        {u"spread_leftb", 1, 2, false},
        {u"spread_right", 1, 2, false},
        {u"spread_rightb", 1, 2, false},
        {u"spread_atan2", 2, 2, false},
        {u"spread_mod", 2, 2, false},
        {u"spread_power", 2, 2, false},
        {u"spread_round", 2, 2, false},
        {u"spread_rounddown", 2, 2, false},
        {u"spread_roundup", 2, 2, false},
        {u"spread_combin", 2, 2, false},
        {u"spread_exact", 2, 2, false},
        {u"spread_rept", 2, 2, false},
        {u"spread_ceiling", 2, 2, false},
        {u"spread_floor", 2, 2, false},
        {u"spread_permut", 2, 2, false},
        {u"spread_countif", 2, 2, false},
        {u"spread_find", 2, 3, false},
        {u"spread_findb", 2, 3, false},
        {u"spread_if", 2, 3, false},
        {u"spread_rank", 2, 3, false},
        {u"spread_sumif", 2, 3, false},
        {u"spread_date", 3, 3, false},
        {u"spread_time", 3, 3, false},
        {u"spread_mid", 3, 3, false},
        {u"spread_midb", 3, 3, false},
        {u"spread_sln", 3, 3, false},
        {u"spread_substitute", 3, 4, false},
        {u"spread_fv", 3, 5, false},
        {u"spread_pmt", 3, 5, false},
        {u"spread_nper", 3, 5, false},
        {u"spread_pv", 3, 5, false},
        {u"spread_replace", 4, 4, false},
        {u"spread_replaceb", 4, 4, false},
        {u"spread_syd", 4, 4, false},
        {u"spread_db", 4, 5, false},
        {u"spread_ddb", 4, 5, false},
        {u"spread_sum", 1, -1, false},
        {u"spread_product", 1, -1, false},
        {u"spread_sumsq", 1, -1, false},
        {u"spread_and", 1, -1, false},
        {u"spread_or", 1, -1, false},
        {u"spread_concatenate", 1, -1, false},
        {u"spread_concat", 1, -1, false},
        {u"spread_average", 1, -1, false},
        {u"spread_count", 1, -1, false},
        {u"spread_counta", 1, -1, false},
        {u"spread_max", 1, -1, false},
        {u"spread_min", 1, -1, false},
        {u"spread_median", 1, -1, false},
        {u"spread_mode", 1, -1, false},
        {u"spread_stdev", 1, -1, false},
        {u"spread_stdevp", 1, -1, false},
        {u"spread_var", 1, -1, false},
        {u"spread_varp", 1, -1, false},
    };
    return table;
}

std::vector<MethodSpec> SpreadWorksheetFunction::methodSpecs() {
    std::vector<MethodSpec> specs;
    specs.reserve(declarations().size());
    for (const Declaration& d : declarations())
        specs.emplace_back(ApiInfo::hidden(1), symbol_t(string_t(d.name)), MethodModifier::None,
                           MethodSignature::Unspecified(d.integerResult ? TypeInfo::Integer(false) : TypeInfo::Unspecified(),
                                                        d.minArgs, d.maxArgs),
                           MethodSpec::ParamCandidates());
    return specs;
}

std::unique_ptr<Class> SpreadWorksheetFunction::registerWorksheetFunction(std::unique_ptr<Class> cls) {
    std::unordered_map<std::u16string, Body> bodies;
    for (const std::vector<BodyEntry>* family : {&mathWorksheetFunctions(), &statisticalWorksheetFunctions(),
                                                 &textWorksheetFunctions(), &logicalWorksheetFunctions(),
                                                 &dateWorksheetFunctions(), &financialWorksheetFunctions()})
        for (const BodyEntry& entry : *family)
            bodies.emplace(entry.name, entry.body);
    for (const Declaration& d : declarations()) {
        const char16_t* name = d.name;
        const auto found = bodies.find(name);
        if (found == bodies.end()) {
            cls->registerMemberMethod(
                symbol_t(string_t(name)), 1,
                [name](IJEXObject*, std::vector<Variant>&&) -> Variant {
                    throw exceptions::SYS::Internal_NotImplemented(string_t(u"JEX::Common::Spread::Spread.") +
                                                                   string_t(name));
                },
                NodeType::Normal, -1);
            continue;
        }
        const Body body = found->second;
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [body](IJEXObject* self, std::vector<Variant>&& args) -> Variant {
                SpreadWorksheetFunction* functions = static_cast<SpreadObject*>(self);
                return (functions->*body)(std::move(args));
            },
            NodeType::Normal, -1);
    }
    return cls;
}

void SpreadWorksheetFunction::spreadError(constants::ErrorType type) {
    SpreadCell::throwError(type);
}

void SpreadWorksheetFunction::errorNa() {
    spreadError(constants::ERROR_NA);
}

void SpreadWorksheetFunction::errorValue() {
    spreadError(constants::ERROR_VALUE);
}

void SpreadWorksheetFunction::errorRef() {
    spreadError(constants::ERROR_REF);
}

void SpreadWorksheetFunction::errorDiv0() {
    spreadError(constants::ERROR_DIV0);
}

void SpreadWorksheetFunction::errorNum() {
    spreadError(constants::ERROR_NUM);
}

void SpreadWorksheetFunction::errorName() {
    spreadError(constants::ERROR_NAME);
}

void SpreadWorksheetFunction::errorNull() {
    spreadError(constants::ERROR_NULL);
}

void SpreadWorksheetFunction::warn(const char* text) {
    Log::w(LogType::ClsLib, [text](QTextStream& s) { s << "worksheet " << text; });
}

Primitive SpreadWorksheetFunction::argumentValue(Variant&& value) {
    Variant single = SpreadRangeObject::singleOperand(std::move(value));
    SpreadErrorObject::raiseCarried(single);
    return std::move(single).toPrimitive();
}

double SpreadWorksheetFunction::toExcelNumber(Variant&& value, bool* ok) {
    return SpreadCell::toExcelNumber(argumentValue(std::move(value)), ok).toNumber();
}

std::int64_t SpreadWorksheetFunction::toExcelInteger(Variant&& value, bool* ok) {
    return SpreadCell::toExcelNumber(argumentValue(std::move(value)), ok).toInteger();
}

string_t SpreadWorksheetFunction::toExcelString(Variant&& value) {
    return SpreadCell::toExcelString(argumentValue(std::move(value)));
}

date_t SpreadWorksheetFunction::toExcelDate(Variant&& value, bool* ok) {
    bool converted = false;
    const date_t date = SpreadFormatter::fromExcelSerial(argumentValue(std::move(value)), &converted);
    if (ok)
        *ok = converted;
    return date;
}

} // namespace jex::objects::spread
