#pragma once

// The worksheet functions that translated formulas call: one hidden script method of the sheet
// class per function, "spread_" and the function's name in lower case, each with the argument
// counts the worksheet allows, so that the runtime refuses a wrong count before a body runs.

#include <jexrt/runtime/member_spec.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class Class;
} // namespace jex

namespace jex::objects::spread {

class SpreadObject;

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
};

} // namespace jex::objects::spread
