// Functions declared inside an object declaration answer the native callers that call a script
// object's "read", "write" or "close" by name, as they answer a script's own call: documents
// and streams write into such an object and read from it, and the readable and writable
// argument types accept it.

#include "core_script_support.h"

#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/typeinfo.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class DeclaredFunctionCallers : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {
protected:
    DeclaredFunctionCallers() : CoreScript(ContextOptions::None, ApiVersion(7)) {}
};

TEST_P(DeclaredFunctionCallers, Report) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// A writer and a reader made by object declarations, each reporting the calls it takes.
const std::string kObjects =
    "Object sink { function write(b) { root.out.report(\"write\", \"\" + new String(b)); }\n"
    "  function close(deep) { root.out.report(\"close\", deep); } }\n"
    "Object source { function read() { root.out.report(\"read\"); return new ByteArray(\"[7]\"); } }\n";

const ScriptCase kCases[] = {
    {"AScriptCallReachesTheFunction", kObjects + "sink.write(new ByteArray(\"x\"));", {"\"write\" \"x\""}},
    {"CsvSaveWritesIntoIt", kObjects + "var c = new CsvDocument(); c.parse(\"a,b\"); c.save(sink);",
     {"\"write\" \"a,b\n\""}},
    {"JsonSaveWritesIntoIt", kObjects + "var j = new JsonDocument(); j.parse(\"[1]\"); j.save(sink);",
     {"\"write\" \"[\n    1\n]\n\""}},
    {"JsonLoadReadsFromIt", kObjects + "var j = new JsonDocument(); j.load(source); out.report(j.getObject()[0]);",
     {"\"read\"", "7"}},
    {"XmlSaveWritesIntoIt", kObjects + "var x = new XmlDocument(); x.parse(\"<a/>\"); x.save(sink);",
     {"\"write\" \"<a/>\n\""}},
    {"AStreamWritesAndClosesIt",
     kObjects + "var s = new ByteStream(sink); s.write(new ByteArray(\"hi\")); s.close(true);",
     {"\"write\" \"hi\"", "\"close\" true"}},
    {"AStreamReadsFromIt", kObjects + "var s = new ByteStream(source); out.report(\"\" + new String(s.read()));",
     {"\"read\"", "\"[7]\""}},
    {"AnObjectWithoutTheFunctionIsStillRefused", "Object none { } new CsvDocument().save(none);",
     {"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}},
};
INSTANTIATE_TEST_SUITE_P(Natives, DeclaredFunctionCallers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A native caller's type check: the argument types "readable" and "writable" take the object
// that declares the function, and only that one.
TEST_F(DeclaredFunctionCallers, TheReadableAndWritableTypesAcceptIt) {
    run(kObjects + "out.report(sink, source);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const auto accepts = [this](const Variant& value, const TypeInfo& type) {
        return TypeEstimator::Estimate(context(), Variant(value), type, [](Variant&&) {},
                                       TypeEstimator::Config::None) == 0;
    };
    const Variant& sink = values[0][0];
    const Variant& source = values[0][1];
    EXPECT_TRUE(accepts(sink, TypeInfo::Writable(false)));
    EXPECT_FALSE(accepts(sink, TypeInfo::Readable(false)));
    EXPECT_TRUE(accepts(source, TypeInfo::Readable(false)));
    EXPECT_FALSE(accepts(source, TypeInfo::Writable(false)));
}

} // namespace
} // namespace jex::test
