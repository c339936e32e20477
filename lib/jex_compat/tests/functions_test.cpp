// The previous generation's global functions as static members.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using CompatFunctions = CompatWindowScript;

TEST_F(CompatFunctions, VoidIsTheOnlyVoidAndCacheCallsRaiseNothing) {
    EXPECT_EQ(run("var F = JEX::Compatible::V51::Global::Functions;\n"
                  "out.report(F.isVoid(F.deleteCache(\"never/cached.jex\")), F.isVoid(null), F.isVoid(0),"
                  " F.isVoid(\"\"));\n"
                  "out.report(F.cacheDate(\"a.jex\") != null);\n"),
              (std::vector<std::string>{"true false false false", "true"}));
}

// The runtime's texts in arrays of Strings: in compatibility mode a String object of the
// runtime's making is a UString, which such an array does not take, so each element is of the
// array's own class. A table of the roads that fill one: the class list in its three forms
// and a CSV row.
class CompatModeStringArrays : public CompatWindowScript {
protected:
    CompatModeStringArrays() : CompatWindowScript(ContextOptions::CompatMode) {}
};

TEST_F(CompatModeStringArrays, HoldTheTextsTheyAreGiven) {
    struct Case {
        const char* expression;
        const char* reported;
    };
    const Case cases[] = {
        {"JEX::Common::Core::Functions._enumClasses().length > 100", "1"},
        {"JEX::Common::Core::Functions._enumClasses(\"*\").length > 100", "1"},
        {"JEX::Common::Core::Functions._enumClasses(\"JEX::Common::Core::Map\")[0].value", "\"JEX::Common::Core::Map\""},
        {"JEX::Common::Core::Functions._enumClasses(\"JEX::Common::Core::Map\").length", "1"},
        {"JEX::Common::Core::Functions._enumClasses(\"no such class\").length", "0"},
        {"csv.getCells(0)[1].value", "\"b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(run(std::string("var csv = new JEX::Common::Core::CsvDocument(); csv.parse(\"a,b\\n\");\n"
                                  "out.report(") +
                      c.expression + ");\n"),
                  std::vector<std::string>{c.reported});
    }
}

} // namespace
} // namespace jex::test
