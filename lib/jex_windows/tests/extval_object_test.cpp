// The typed external value: its type word rule, its parts, and its clones.

#include "windows_script_support.h"

#include <jex_windows/objects/extval_object.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ExtValScriptCases : public WindowsScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ExtValScriptCases, Run) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

const ScriptCase kCases[] = {
    {"PartsOfAnInt16", "var v = new ExtVal(5, ExtVal.INT16); out.report(v.value, v.type, v.library);",
     {"5 3 \"\""}},
    {"ByReferenceInt64", "var v = new ExtVal(1, 65536 + 19); out.report(v.type);", {"65555"}},
    {"HighBitsOfTheIntegerAreDropped", "var v = new ExtVal(1, 4294967299); out.report(v.type);", {"3"}},
    {"FifteenAndSixteenAreAccepted", "var v = new ExtVal(1, 15); v.setValue(\"Red\", 16, \"L\"); out.report(v.type, v.library);",
     {"16 \"L\""}},
    {"TwoArgumentsClearTheLibrary", "var v = new ExtVal(\"Red\", ExtVal.ENUME, \"L\"); v.setValue(2, ExtVal.INT32); "
                                   "out.report(v.library == \"\", v.value);",
     {"true 2"}},
    {"Bit17IsRefusedAndTheValueStays",
     "var v = new ExtVal(7, ExtVal.BYTE);\n"
     "try { v.setValue(9, 131072); } catch (e) { out.report(e.message); }\n"
     "out.report(v.value, v.type);",
     {"\"PropertyAccess_OutOfRange(JEX::Option::Windows::ExtVal, Type)\"", "7 5"}},
    {"TwentyOneIsRefused", "new ExtVal(1, 21);",
     {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Option::Windows::ExtVal, Type)"}},
    {"SeventeenIsRefused", "new ExtVal(1, 17);",
     {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Option::Windows::ExtVal, Type)"}},
    {"NegativeIsRefused", "new ExtVal(1, -1);",
     {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Option::Windows::ExtVal, Type)"}},
    {"OneArgumentIsRefused", "new ExtVal(1);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"NoArgumentsLeaveItEmpty", "var v = new ExtVal(); out.report(v.value, v.library == \"\");", {"null true"}},
};
INSTANTIATE_TEST_SUITE_P(Scripts, ExtValScriptCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

using ExtValClone = WindowsScript;

TEST_F(ExtValClone, TakesValueTypeAndLibraryAndStaysApart) {
    using objects::windows::ExtValObject;
    ASSERT_EQ(run("out.report(new ExtVal(5, ExtVal.INT16 + ExtVal.BYREF, \"L\"), new ExtVal());"),
              std::vector<std::string>{"<JEX::Option::Windows::ExtVal> <JEX::Option::Windows::ExtVal>"});
    auto* source = dynamic_cast<ExtValObject*>(values[0][0].object());
    auto* clone = dynamic_cast<ExtValObject*>(values[0][1].object());
    ASSERT_TRUE(source && clone);
    source->onCloning(*clone);
    EXPECT_EQ(clone->value().toInteger(), 5);
    EXPECT_EQ(clone->type(), 65539);
    EXPECT_EQ(clone->library().q_str(), QStringLiteral("L"));
    clone->setValue(Primitive::Integer(9));
    EXPECT_EQ(source->value().toInteger(), 5);
}

TEST(ExtValTypeWord, AcceptsTheTypesWithOrWithoutTheByReferenceMark) {
    using objects::windows::ExtValObject;
    for (std::int32_t kind = 0; kind < 64; ++kind) {
        const bool known = kind <= 16 || kind == 19 || kind == 20;
        EXPECT_EQ(ExtValObject::isAcceptedType(kind), known) << kind;
        EXPECT_EQ(ExtValObject::isAcceptedType(kind | 0x10000), known) << kind;
        EXPECT_FALSE(ExtValObject::isAcceptedType(kind | 0x20000)) << kind;
        EXPECT_FALSE(ExtValObject::isAcceptedType(kind | static_cast<std::int32_t>(0x80000000u))) << kind;
    }
}

} // namespace
} // namespace jex::test
