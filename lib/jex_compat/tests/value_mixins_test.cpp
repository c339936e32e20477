// The small mixins and the compatibility record: stored values, their kinds and ranges, the
// data objects' "cache", and the record's own number.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kHolder =
    "namespace T {\n"
    "  class Holder extends JEX::Common::Core::Object mixin JEX::Compatible::V51::Global::GenericValue,\n"
    "      JEX::Compatible::V51::Global::GenericVerticalAlign { }\n"
    "}\n"
    "T::Holder h;\n";

class CompatValueMixins : public CompatWindowScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatValueMixins, Reports) {
    EXPECT_EQ(run(kHolder + GetParam().source), GetParam().expected);
}

const ScriptCase kCases[] = {
    {"a new host holds nothing and alignment 0", "out.report(h.value, h.verticalAlign);\n", {"null 0"}},
    {"a plain host stores every value as a native string", "h.value = 12; out.report(h.value, h.value + 1);\n",
     {"\"12\" 13"}},
    {"an alignment outside 0 to 3 is refused and the old one stays",
     "h.verticalAlign = 3; try { h.verticalAlign = 4; } catch (e) { out.report(e.message); }\n"
     "out.report(h.verticalAlign);\n",
     {"\"PropertyAccess_OutOfRange(T::Holder, verticalAlign)\"", "3"}},
    {"a record has its own number as its default property",
     "JEX::Compatible::V51::System::Record r { JEX::Common::Core::String a; }\n"
     "out.report(r.value); r.value = \"12.5\"; out.report(r.value); r.clear();\n"
     "out.report(r.value, r.a != null);\n",
     {"0", "12.5", "0 true"}},
    {"data objects carry the object mixin through the network mixin",
     "var n = new JEX::Compatible::V51::System::Number(1); out.report(n.className, n.hasMethod(n, \"cache\"));\n",
     {"Number true"}},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatValueMixins, ::testing::ValuesIn(kCases));

// Cloning copies the record's number but none of the mixins' stored values.
TEST_F(CompatWindowScript, ClonesKeepTheRecordsNumberAndStartMixinsAfresh) {
    ASSERT_EQ(run(kHolder + "JEX::Compatible::V51::System::Record r; r.value = 7; h.value = 5; h.verticalAlign = 2;\n"),
              std::vector<std::string>{});
    const Reference::Local<IJEXObject> record = context().rootObject()->getChild(sym(u"r"))->clone();
    EXPECT_EQ(record->property(sym(u"value"), -1).get().toNumber(), 7.0);
    const Reference::Local<IJEXObject> holder = context().rootObject()->getChild(sym(u"h"))->clone();
    EXPECT_TRUE(holder->property(sym(u"value"), -1).get().isVoid());
    EXPECT_EQ(holder->property(sym(u"verticalAlign"), -1).get().toInteger(), 0);
}

} // namespace
} // namespace jex::test
