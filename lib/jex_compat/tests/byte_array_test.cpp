// The compatibility byte array: bytes from numbers and texts by the previous generation's
// widths, and its texts back as a native string and as UTF-16.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CompatByteArray : public CompatValueScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(CompatByteArray, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

#define BA "new JEX::Compatible::V51::System::ByteArray"

const ExpressionCase kCases[] = {
    {BA "(65, 66, 67).toHexString()", "\"41 42 43\""},
    {BA "(256).toHexString()", "\"00 01\""},
    {BA "(65535).toHexString()", "\"ff ff\""},
    {BA "(65536).toHexString()", "\"00 00 01 00\""},
    {BA "(4294967295).toHexString()", "\"ff ff ff ff\""},
    {BA "(4294967296).ToString()", "4294967296"},
    {BA "(-1).toHexString()", "\"2d 31\""},
    {BA "(0).toHexString()", "\"00\""},
    {BA "(3.9).toHexString()", "\"03\""},
    {BA "(256.0).toHexString()", "\"00 01\""},
    {BA "(-0.5).ToString()", "-0.5"},
    {BA "(1, \"AB\", 300).toHexString()", "\"01 41 42 2c 01\""},
    {BA "(" BA "(1, 2)).toHexString()", "\"01 02\""},
    {BA "(65, 66, 67).ToString()", "ABC"},
    {BA "(65, 0, 66, 0).ToUString()", "\"AB\""},
    {BA "(65, 0, 0, 0, 66, 0).ToUString()", "\"A\""},
    {BA "(65, 0, 66).ToUString()", "\"A\""},
    {BA "().ToUString()", "\"\""},
    {BA "().length", "0"},
};
INSTANTIATE_TEST_SUITE_P(Values, CompatByteArray, ::testing::ValuesIn(kCases));

// The zero byte stays inside the native string.
TEST_F(CompatValueScript, ByteArrayTextKeepsEveryByte) {
    ASSERT_EQ(run("out.report(new JEX::Compatible::V51::System::ByteArray(65, 0, 66).ToString());\n").size(), 1u);
    const Primitive& text = values.front().front().getPrimitive();
    ASSERT_EQ(text.type(), Primitive::Type::NativeString);
    EXPECT_EQ(text.getNativeString(), std::string("A\0B", 3));
}

// Each construction starts from no bytes.
TEST_F(CompatValueScript, ByteArrayConstructionReplacesTheBytes) {
    ASSERT_EQ(run("JEX::Compatible::V51::System::ByteArray b;\n"), std::vector<std::string>{});
    const Reference::Local<IJEXObject> b = context().rootObject()->getChild(sym(u"b"));
    EXPECT_EQ(b->property(sym(u"length"), -1).get().toInteger(), 0);
    for (int round = 0; round < 2; ++round) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::Integer(65));
        args.emplace_back(Primitive::NativeString("BC"));
        b->method(sym(u"<init>"), -1).invoke(std::move(args), false);
        EXPECT_EQ(b->property(sym(u"value"), -1).get().toBinary(), binary_t(QByteArray("ABC"))) << round;
    }
}

} // namespace
} // namespace jex::test
