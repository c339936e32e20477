// Variables and parameters declared as one of the core value classes (Number, String, Fixed,
// Date, ByteArray) under scripts: a stored primitive is the object the declared type makes of
// it wherever the script looks (its value, its class, its identity, the conversion errors),
// while arithmetic on it alone makes no object.

#include "core_script_support.h"

#include <jexrt/runtime/variant.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ValueTypedVariables : public CoreScript {
protected:
    // The lines a script reports where `{T}` is the declared type and `{V}` the stored value.
    std::vector<std::string> runWith(std::string source, const std::string& type, const std::string& value) {
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{T}", type}, {"{V}", value}}) {
            for (std::size_t at = source.find(mark); at != std::string::npos; at = source.find(mark, at))
                source.replace(at, mark.size(), text);
        }
        return run(source);
    }
};

// What a script sees of a value held as the declared type: arithmetic and negation on it, the
// whole value handed on (its class and text), that two readings are the same object, that a
// change through one reading shows through the variable, and a second store over the first.
const char* const kLooks =
    "  out.report(x * 1, -x, x + 0);\n"
    "  var y = x;\n"
    "  var z = x;\n"
    "  out.report(y, \"\" + y, y ==& z);\n"
    "  if (y instanceOf Number) { y.value = 7; out.report(x * 1); }\n"
    "  x = v;\n"
    "  out.report(x - 0, x);\n"
    "  return x;\n";

// The three ways a value comes to be held as the declared type: a typed local variable and a
// typed parameter (the roads under test), and the declared result of a function, whose
// conversion is the reference.
std::string localRoad() {
    return std::string("function held(v) {\n  var x: {T} = v;\n") + kLooks + "}\nout.report(held({V}));\n";
}

std::string parameterRoad() {
    return std::string("function held(x: {T}, v) {\n") + kLooks + "}\nvar w = {V};\nout.report(held(w, w));\n";
}

std::string resultRoad() {
    return std::string("function fitted(v): {T} { return v; }\n"
                       "function held(w) {\n  var x = fitted(w);\n  var v = fitted(w);\n") +
           kLooks + "}\nout.report(held({V}));\n";
}

TEST_F(ValueTypedVariables, AStoredValueIsWhatTheDeclaredTypeMakesOfIt) {
    const char* const types[] = {"Number", "number", "String", "Fixed", "Date", "ByteArray", "Object"};
    const char* const values[] = {"5",        "-2.5",          "true",           "false", "\"12\"",
                                  "\"abc\"",  "\"\"",          "null",           "nothing",
                                  "new Number(3)", "new String(\"4\")", "9223372036854775807"};
    for (const char* type : types) {
        for (const char* value : values) {
            SCOPED_TRACE(std::string(type) + " = " + value);
            const std::string prelude = "var nothing;\n";
            const std::vector<std::string> reference = runWith(prelude + resultRoad(), type, value);
            ASSERT_FALSE(reference.empty());
            ASSERT_EQ(reference.front().rfind("! Compiler", 0), std::string::npos) << reference.front();
            EXPECT_EQ(runWith(prelude + localRoad(), type, value), reference);
            EXPECT_EQ(runWith(prelude + parameterRoad(), type, value), reference);
        }
    }
}

// Handle serials only grow, so the serials of two objects made around the loop count the
// objects made in between.
TEST_F(ValueTypedVariables, ArithmeticOnANumberVariableMakesNoObject) {
    const std::vector<std::string> seen = run("function sum(n, w: Number) {\n"
                                              "  var total = 0;\n"
                                              "  for (var i = 0; i < n; i++) {\n"
                                              "    var x: Number = i;\n"
                                              "    w = i + 1;\n"
                                              "    total = total + x * 2 - w;\n"
                                              "  }\n"
                                              "  return total;\n"
                                              "}\n"
                                              "var before = new Number(0);\n"
                                              "var total = sum(100, 0);\n"
                                              "var after = new Number(0);\n"
                                              "out.report(total, before, after);\n");
    ASSERT_EQ(seen, std::vector<std::string>({"4850 <JEX::Common::Core::Number> <JEX::Common::Core::Number>"}));
    const std::uint64_t before = values[0][1].getReference().handleId().id();
    const std::uint64_t after = values[0][2].getReference().handleId().id();
    EXPECT_LT(after - before, 10u);
}

} // namespace
} // namespace jex::test
