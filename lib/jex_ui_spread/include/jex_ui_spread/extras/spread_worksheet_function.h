#pragma once

// The worksheet functions that translated formulas call: one hidden script method of the sheet
// class per function, "spread_" and the function's name in lower case, each with the argument
// counts the worksheet allows, so that the runtime refuses a wrong count before a body runs.
// A body takes the argument vector over and returns the result, or raises a worksheet error
// (a formula failure carrying "spread.errno") that ends the whole formula.

#include <jex_ui_spread/extras/spread_constants.h>

#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class Class;
} // namespace jex

namespace jex::objects::spread {

class SpreadCell;
class SpreadObject;

// The comparison of a COUNTIF or SUMIF criterion; the cell value is always on the left.
enum class CriterionOperator : std::uint8_t {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessOrEqual = 3,
    GreaterOrEqual = 4,
    Greater = 5,
};

struct WorksheetCriterion {
    Primitive value;                                    // void, a Number, a String or a Boolean
    constants::DataType type = constants::DATATYPE_EMPTY; // 0 to 3
    CriterionOperator op = CriterionOperator::Equal;
};

class SpreadWorksheetFunction {
public:
    SpreadWorksheetFunction() = default;
    SpreadWorksheetFunction(const SpreadWorksheetFunction&) = default;
    SpreadWorksheetFunction& operator=(const SpreadWorksheetFunction&) = default;
    virtual ~SpreadWorksheetFunction() = default;

    // The sheet object whose cells the functions read.
    virtual SpreadObject& spread() = 0;
    virtual const SpreadObject& spread() const = 0;

    // One function: its script name, its fewest and most arguments (-1: no limit) and whether
    // it answers an integer (ROW, COLUMN) rather than any value.
    struct Declaration {
        const char16_t* name;
        int minArgs;
        int maxArgs;
        bool integerResult;
    };
    static const std::vector<Declaration>& declarations();
    // The hidden method declarations of every function, for the sheet class's spec().
    static std::vector<MethodSpec> methodSpecs();
    // Binds every declared function and gives the class back.
    static std::unique_ptr<Class> registerWorksheetFunction(std::unique_ptr<Class> cls);

    // A function's body, as the family files list them for the registration.
    using Body = Variant (SpreadWorksheetFunction::*)(std::vector<Variant>&&);
    struct BodyEntry {
        const char16_t* name; // the script name, lower case
        Body body;
    };

    // Math and trigonometry.
    Variant spread_ABS(std::vector<Variant>&& args);
    Variant spread_ACOS(std::vector<Variant>&& args);
    Variant spread_ACOSH(std::vector<Variant>&& args);
    Variant spread_ASIN(std::vector<Variant>&& args);
    Variant spread_ASINH(std::vector<Variant>&& args);
    Variant spread_ATAN(std::vector<Variant>&& args);
    Variant spread_ATAN2(std::vector<Variant>&& args);
    Variant spread_ATANH(std::vector<Variant>&& args);
    Variant spread_COS(std::vector<Variant>&& args);
    Variant spread_COSH(std::vector<Variant>&& args);
    Variant spread_SIN(std::vector<Variant>&& args);
    Variant spread_SINH(std::vector<Variant>&& args);
    Variant spread_TAN(std::vector<Variant>&& args);
    Variant spread_TANH(std::vector<Variant>&& args);
    Variant spread_DEGREES(std::vector<Variant>&& args);
    Variant spread_PI(std::vector<Variant>&& args);
    Variant spread_EVEN(std::vector<Variant>&& args);
    Variant spread_LN(std::vector<Variant>&& args);
    Variant spread_LOG10(std::vector<Variant>&& args);
    Variant spread_ODD(std::vector<Variant>&& args);
    Variant spread_FACT(std::vector<Variant>&& args);
    Variant spread_EXP(std::vector<Variant>&& args);
    Variant spread_INT(std::vector<Variant>&& args);
    Variant spread_RADIANS(std::vector<Variant>&& args);
    Variant spread_RAND(std::vector<Variant>&& args);
    Variant spread_SQRT(std::vector<Variant>&& args);
    Variant spread_MOD(std::vector<Variant>&& args);
    Variant spread_LOG(std::vector<Variant>&& args);
    Variant spread_POWER(std::vector<Variant>&& args);
    Variant spread_ROUND(std::vector<Variant>&& args);
    Variant spread_ROUNDDOWN(std::vector<Variant>&& args);
    Variant spread_ROUNDUP(std::vector<Variant>&& args);
    Variant spread_SIGN(std::vector<Variant>&& args);
    Variant spread_TRUNC(std::vector<Variant>&& args);
    Variant spread_COMBIN(std::vector<Variant>&& args);
    Variant spread_CEILING(std::vector<Variant>&& args);
    Variant spread_FLOOR(std::vector<Variant>&& args);
    Variant spread_PERMUT(std::vector<Variant>&& args);

    // Statistics and aggregates.
    Variant spread_SUM(std::vector<Variant>&& args);
    Variant spread_PRODUCT(std::vector<Variant>&& args);
    Variant spread_SUMSQ(std::vector<Variant>&& args);
    Variant spread_SUMIF(std::vector<Variant>&& args);
    Variant spread_AVERAGE(std::vector<Variant>&& args);
    Variant spread_COUNT(std::vector<Variant>&& args);
    Variant spread_COUNTA(std::vector<Variant>&& args);
    Variant spread_MAX(std::vector<Variant>&& args);
    Variant spread_MIN(std::vector<Variant>&& args);
    Variant spread_MEDIAN(std::vector<Variant>&& args);
    Variant spread_MODE(std::vector<Variant>&& args);
    Variant spread_STDEV(std::vector<Variant>&& args);
    Variant spread_STDEVP(std::vector<Variant>&& args);
    Variant spread_VAR(std::vector<Variant>&& args);
    Variant spread_VARP(std::vector<Variant>&& args);
    Variant spread_RANK(std::vector<Variant>&& args);
    Variant spread_COUNTIF(std::vector<Variant>&& args);

    // Text.
    Variant spread_CHAR(std::vector<Variant>&& args);
    Variant spread_LOWER(std::vector<Variant>&& args);
    Variant spread_UPPER(std::vector<Variant>&& args);
    Variant spread_LEN(std::vector<Variant>&& args);
    Variant spread_LENB(std::vector<Variant>&& args);
    Variant spread_EXACT(std::vector<Variant>&& args);
    Variant spread_REPT(std::vector<Variant>&& args);
    Variant spread_FIND(std::vector<Variant>&& args);
    Variant spread_FINDB(std::vector<Variant>&& args);
    Variant spread_LEFT(std::vector<Variant>&& args);
    Variant spread_LEFTB(std::vector<Variant>&& args);
    Variant spread_MID(std::vector<Variant>&& args);
    Variant spread_MIDB(std::vector<Variant>&& args);
    Variant spread_CONCATENATE(std::vector<Variant>&& args);
    Variant spread_CONCAT(std::vector<Variant>&& args);
    Variant spread_RIGHT(std::vector<Variant>&& args);
    Variant spread_RIGHTB(std::vector<Variant>&& args);
    Variant spread_TRIM(std::vector<Variant>&& args);
    Variant spread_REPLACE(std::vector<Variant>&& args);
    Variant spread_REPLACEB(std::vector<Variant>&& args);
    Variant spread_CODE(std::vector<Variant>&& args);
    Variant spread_CLEAN(std::vector<Variant>&& args);
    Variant spread_SUBSTITUTE(std::vector<Variant>&& args);
    Variant spread_PROPER(std::vector<Variant>&& args);

    // Date and time.
    Variant spread_DATE(std::vector<Variant>&& args);
    Variant spread_DAY(std::vector<Variant>&& args);
    Variant spread_MONTH(std::vector<Variant>&& args);
    Variant spread_YEAR(std::vector<Variant>&& args);
    Variant spread_TIME(std::vector<Variant>&& args);
    Variant spread_HOUR(std::vector<Variant>&& args);
    Variant spread_MINUTE(std::vector<Variant>&& args);
    Variant spread_SECOND(std::vector<Variant>&& args);
    Variant spread_TODAY(std::vector<Variant>&& args);
    Variant spread_NOW(std::vector<Variant>&& args);
    Variant spread_WEEKDAY(std::vector<Variant>&& args);

    // Logical and information.
    Variant spread_ROW(std::vector<Variant>&& args);
    Variant spread_COLUMN(std::vector<Variant>&& args);
    Variant spread_FALSE(std::vector<Variant>&& args);
    Variant spread_TRUE(std::vector<Variant>&& args);
    Variant spread_NOT(std::vector<Variant>&& args);
    Variant spread_AND(std::vector<Variant>&& args);
    Variant spread_OR(std::vector<Variant>&& args);
    Variant spread_IF(std::vector<Variant>&& args);
    Variant spread_ISBLANK(std::vector<Variant>&& args);
    Variant spread_ISEVEN(std::vector<Variant>&& args);
    Variant spread_ISODD(std::vector<Variant>&& args);
    Variant spread_ISREF(std::vector<Variant>&& args);
    Variant spread_ISNUMBER(std::vector<Variant>&& args);
    Variant spread_ISTEXT(std::vector<Variant>&& args);
    Variant spread_ISNONTEXT(std::vector<Variant>&& args);

    // Financial.
    Variant spread_FV(std::vector<Variant>&& args);
    Variant spread_PMT(std::vector<Variant>&& args);
    Variant spread_NPER(std::vector<Variant>&& args);
    Variant spread_PV(std::vector<Variant>&& args);
    Variant spread_DB(std::vector<Variant>&& args);
    Variant spread_DDB(std::vector<Variant>&& args);
    Variant spread_SLN(std::vector<Variant>&& args);
    Variant spread_SYD(std::vector<Variant>&& args);

protected:
    // Raise a worksheet error; they never return.
    [[noreturn]] static void spreadError(constants::ErrorType type);
    [[noreturn]] static void errorNa();
    [[noreturn]] static void errorValue();
    [[noreturn]] static void errorRef();
    [[noreturn]] static void errorDiv0();
    [[noreturn]] static void errorNum();
    [[noreturn]] static void errorName();
    [[noreturn]] static void errorNull();

    // The warning line before most errors: "worksheet " and the text, written only when
    // warnings of the class-library category are on.
    static void warn(const char* text);

    // A value argument's primitive; an argument that carries an error (an error value, a cell
    // object on an error cell) raises that error instead, as every conversion below does.
    static Primitive argumentValue(Variant&& value);
    // The worksheet's conversions of a value argument; ok (when given) tells success.
    static double toExcelNumber(Variant&& value, bool* ok);
    static std::int64_t toExcelInteger(Variant&& value, bool* ok);
    static string_t toExcelString(Variant&& value);
    static date_t toExcelDate(Variant&& value, bool* ok);

    // COUNTIF and SUMIF criteria.
    static WorksheetCriterion parseCriterion(const QString& text, std::int64_t maxTwoDigitYear);
    static bool matchesCriterion(const SpreadCell& cell, const Primitive& value, constants::DataType type,
                                 CriterionOperator op);
};

} // namespace jex::objects::spread
