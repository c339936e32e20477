// The converter stream base and the byte stream: the bytes written values become (checked
// against Python's struct module), reading in slices, the mode machine, deep close down a
// chain of streams, and the declarations of both classes.

#include <jex_core/objects/byte_stream_object.h>
#include <jex_core/objects/stream_object.h>

#include "core_script_support.h"
#include "objects/binary_limit.h"
#include "support/process.h"

#include <jexrt/runtime/class_spec.h>

#include <QProcess>

#include <limits>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ByteStreamObject;
using objects::core::StreamObject;

// The hexadecimal text ("01 00 ...") of the bytes a Python expression over struct gives.
std::string pythonHex(const char* expression) {
    QProcess process;
    const ProgramRun run =
        runProgram(process, QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import struct; print(' '.join('%02x' % b for b in (") +
                        QString::fromLatin1(expression) + QStringLiteral(")))")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    return "\"" + run.out.trimmed().toStdString() + "\"";
}

TEST(StreamDeclaration, IsAnAbstractBaseWithTheModeEnumHidden) {
    const ClassSpec& spec = StreamObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Convert::Stream"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(std::uint32_t(spec.features()), 0x100u);
    ASSERT_EQ(spec.enums().size(), 1u);
    EXPECT_EQ(spec.enums()[0].name(), sym(u"StreamMode"));
    const std::vector<MethodSpec>& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods[0].name(), sym(u"close"));
    EXPECT_EQ(methods[0].maxArgs(), 1u);
    EXPECT_EQ(methods[1].name(), sym(u"read"));
    EXPECT_EQ(methods[2].name(), sym(u"write"));
    EXPECT_EQ(methods[2].minArgs(), 1u);
    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name(), sym(u"mode"));
    EXPECT_EQ(std::uint8_t(properties[0].apiInfo().avail), ApiVersion::never);
    EXPECT_EQ(properties[1].name(), sym(u"isClosed"));

    const ClassSpec& bytes = ByteStreamObject::spec();
    EXPECT_EQ(bytes.super(), qn(u"JEX::Common::Convert::Stream"));
    ASSERT_EQ(bytes.methods(false).size(), 1u);
    EXPECT_EQ(bytes.methods(false)[0].signatures().size(), 3u);
}

TEST(BinaryLimit, GrowthPastTheLargestArrayIsRefusedWithoutWrapping) {
    using objects::core::binaryCanHold;
    using objects::core::kMaxBinaryBytes;
    EXPECT_LT(kMaxBinaryBytes, std::uint64_t(std::numeric_limits<int>::max()));
    EXPECT_TRUE(binaryCanHold(0, kMaxBinaryBytes));
    EXPECT_TRUE(binaryCanHold(kMaxBinaryBytes - 1, 1));
    EXPECT_FALSE(binaryCanHold(kMaxBinaryBytes, 1));
    EXPECT_FALSE(binaryCanHold(1u << 30, 1u << 30)) << "2^31 bytes in all";
    EXPECT_FALSE(binaryCanHold(10, std::numeric_limits<std::uint64_t>::max() - 5)) << "a sum that would wrap";
}

// Scripts on an actor of API version 7, where ByteArray.toHexString exists.
class ByteStreamScript : public CoreScript {
protected:
    explicit ByteStreamScript(ContextOptions options = ContextOptions::None) : CoreScript(options, ApiVersion(7)) {}
};

TEST_F(ByteStreamScript, WrittenValuesHaveStructsLayout) {
    EXPECT_EQ(run("var b = new ByteArray(); var s = new ByteStream(b);\n"
                  "s.write(1); s.write(2.5); s.write(\"A\"); s.write(true); s.write(null);\n"
                  "out.report(b.length); s.close(); out.report(b.length, b.toHexString(), s.isClosed);"),
              (std::vector<std::string>{"0", "17 " + pythonHex("struct.pack('<qd', 1, 2.5) + b'A'") + " true"}));
}

TEST_F(ByteStreamScript, NegativeAndFixedValuesAreEightBytes) {
    EXPECT_EQ(run("var b = new ByteArray(); var s = new ByteStream(b);\n"
                  "s.write(-2); s.write(0.1); s.close(); out.report(b.toHexString());"),
              (std::vector<std::string>{pythonHex("struct.pack('<qd', -2, 0.1)")}));
}

TEST(WriterParamToBinary, VoidNullAndBooleansGiveNoBytes) {
    // Through a plain context: the rule needs only the compatibility flag.
    ShellActor actor;
    const ActorContextScope scope = actor.context().enter();
    for (Primitive value : {Primitive(), Primitive::Null(), Primitive::Boolean(true), Primitive::Boolean(false)})
        EXPECT_EQ(StreamObject::writerParamToBinary(actor.context(), std::move(value)).size(), 0u);
    EXPECT_EQ(StreamObject::writerParamToBinary(actor.context(), Primitive::Binary(binary_t(QByteArray("\x01\x02"))))
                  .size(),
              2u);
}

class CompatByteStreamScript : public ByteStreamScript {
protected:
    CompatByteStreamScript() : ByteStreamScript(ContextOptions::CompatMode) {}
};

TEST_F(CompatByteStreamScript, TextsAreUtf16InCompatibilityMode) {
    // The compatibility mode brings no namespace into use, and its literals are native texts
    // (one byte each): a String object holds a text.
    EXPECT_EQ(run("var b = new JEX::Common::Core::ByteArray(); var s = new JEX::Common::Convert::ByteStream(b);\n"
                  "s.write(1); s.write(2.5); s.write(new JEX::Common::Core::String(\"A\")); s.close();\n"
                  "out.report(b.length, b.toHexString());"),
              (std::vector<std::string>{"18 " + pythonHex("struct.pack('<qd', 1, 2.5) + 'A'.encode('utf-16-le')")}));
}

class ByteStreamCases : public ByteStreamScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ByteStreamCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const char* const kTenBytes = "var b = new ByteArray(0, 1, 2, 3, 4, 5, 6, 7, 8, 9); var s = new ByteStream(b);\n";

const ScriptCase kCases[] = {
    {"ReadsInSlices",
     std::string(kTenBytes) + "out.report(s.read(4).toHexString(), s.read(4).toHexString(), s.read().toHexString());"
                              "out.report(s.read(), s.isClosed);",
     {"\"00 01 02 03\" \"04 05 06 07\" \"08 09\"", "null false"}},
    {"SizeZeroIsVoidAndMinusOneIsTheRest",
     std::string(kTenBytes) + "out.report(s.read(0)); out.report(s.read(-1).length);", {"null", "10"}},
    {"AnEmptyTargetIsAskedAgain",
     "var b = new ByteArray(); var s = new ByteStream(b); out.report(s.read()); b.resize(2);"
     "out.report(s.read().length); b.resize(5); out.report(s.read());",
     {"null", "2", "null"}},
    {"ReadNeverWritesBack", std::string(kTenBytes) + "s.read(3); s.close(); out.report(b.length);", {"10"}},
    {"WriteAfterReadIsRefused", std::string(kTenBytes) + "s.read(1); s.write(1);",
     {"! JEX::Common::Core::Stream-1:2 General_OperationError"}},
    {"ReadAfterWriteIsRefused", "var s = new ByteStream(new ByteArray()); s.write(1); s.read();",
     {"! JEX::Common::Core::Stream-1:2 General_OperationError"}},
    {"ReadAfterCloseIsRefused", std::string(kTenBytes) + "s.close(); s.read();",
     {"! JEX::Common::Core::Stream-1:2 General_OperationError"}},
    {"BinariesAppendInOrder",
     "var b = new ByteArray(); var s = new ByteStream(b);\n"
     "s.write(new ByteArray(1, 2)); s.write(new ByteArray(3)); s.write(new ByteArray(4, 5));\n"
     "s.close(); out.report(b.toHexString());",
     {"\"01 02 03 04 05\""}},
    {"CloseWithoutWritingLeavesTheTarget",
     "var b = new ByteArray(7); var s = new ByteStream(b); s.close(); s.close(true); out.report(b.toHexString());",
     {"\"07\""}},
    {"AStreamReadsAnotherStream",
     std::string(kTenBytes) + "var t = new ByteStream(s); out.report(t.read(2).toHexString(), s.read());",
     {"\"00 01\" null"}},
    {"DeepCloseRunsDownTheChain",
     "var b = new ByteArray(); var inner = new ByteStream(b); var outer = new ByteStream(inner);\n"
     "outer.write(\"xy\"); outer.close(true); out.report(inner.isClosed, b.toHexString());",
     {"true \"78 79\""}},
    {"PlainCloseLeavesTheInnerStreamOpen",
     "var b = new ByteArray(); var inner = new ByteStream(b); var outer = new ByteStream(inner);\n"
     "outer.write(\"xy\"); outer.close(); out.report(inner.isClosed, b.length);",
     {"false 0"}},
    {"ATargetMustBeAnObject", "new ByteStream(5);", {"! JEX::Common::Convert-1:1 General_InvalidObject"}},
    {"TheBaseIsAbstract", "new JEX::Common::Convert::Stream();",
     {"! SYS-21:3 ClassAccess_AbstractClassInstanciation(JEX::Common::Convert::Stream)"}},
};
INSTANTIATE_TEST_SUITE_P(Streams, ByteStreamCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
