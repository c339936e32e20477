// The worksheet error value class as scripts see it: its constructor keeps the low byte of
// the type, its name follows the sheet's table, clones carry the type, and the sheet hands
// out error values for cell errors and error literals.

#include "spread_script_case.h"

#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>

namespace jex::test {
namespace {

class SpreadErrorScript : public SpreadScriptCases {};

TEST_P(SpreadErrorScript, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadErrorScript,
    ::testing::Values(
        SpreadScriptCase{"var e = new SpreadError(); out.report(e.errorType, e.errorName == \"\");\n", {"0 true"}},
        SpreadScriptCase{"out.report(new SpreadError(4).errorName, new SpreadError(2).errorName);\n",
                         {"\"#DIV/0!\" \"#VALUE!\""}},
        SpreadScriptCase{"var e = new SpreadError(260); out.report(e.errorType, e.errorName);\n", {"4 \"#DIV/0!\""}},
        SpreadScriptCase{"var e = new SpreadError(255); out.report(e.errorType, e.errorName == \"\");\n", {"-1 true"}},
        SpreadScriptCase{"var e = new SpreadError(12); out.report(e.errorType, e.errorName == \"\");\n", {"12 true"}},
        SpreadScriptCase{"out.report(SpreadError.ERROR_DIV0, SpreadError.ERROR_UNSPT, SpreadError.ERROR_NONE);\n",
                         {"4 9 0"}},
        SpreadScriptCase{"var e = new SpreadError(9); e.errorType = 1;\n",
                         {"! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Spread::SpreadError, errorType)"}},
        // The sheet's error literals and its own error values.
        SpreadScriptCase{"var s = new Spread(); var e = s.cellError(9); out.report(e.errorType, e.errorName);\n",
                         {"9 \"#UNSPT!\""}},
        SpreadScriptCase{"var s = new Spread(); s.cellError(0);\n",
                         {"! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::Spread, cellError)"}},
        SpreadScriptCase{"var s = new Spread(); s.cellError(10);\n",
                         {"! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::Spread, cellError)"}}));

class SpreadErrorObjects : public UiScript {
protected:
    SpreadErrorObjects() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_F(SpreadErrorObjects, AClonedErrorValueCarriesItsTypeAndRaisesItsError) {
    using objects::spread::SpreadErrorObject;
    const Variant made = objects::spread::SpreadObject::spreadError(context(), objects::spread::constants::ERROR_NAME);
    const Reference::Local<IJEXObject> copy = made.getReference()->clone();
    const auto* error = dynamic_cast<const SpreadErrorObject*>(copy.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorType(), objects::spread::constants::ERROR_NAME);
    EXPECT_EQ(error->errorName(), string_t(u"#NAME?"));
    try {
        error->errorValue();
        ADD_FAILURE() << "an error value of a type raises it";
    } catch (const jex_exception& e) {
        const auto& extras = e.info()->extraInfo();
        const auto found = extras.find(qname_t::fromString(string_t(u"spread.errno")));
        ASSERT_NE(found, extras.end());
        EXPECT_EQ(std::any_cast<std::int64_t>(found->second), 6);
    }
    const Variant none = objects::spread::SpreadObject::spreadError(context(), objects::spread::constants::ERROR_NONE);
    EXPECT_TRUE(dynamic_cast<const SpreadErrorObject*>(none.object())->errorValue().isVoid());
}

} // namespace
} // namespace jex::test
