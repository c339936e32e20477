// The exception object "JEX::Common::Core::Exception": its declaration, the record a script
// makes with it, its text form with and without the stack, raising and catching in scripts
// (a thrown object is caught as itself, a runtime error arrives as an Exception), and the
// record's way through cloning and marshalling.

#include <jex_core/objects/exception_object.h>

#include "core_script_support.h"
#include "support/fatal_log.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/exception_keys.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ExceptionObject;

const qname_t& exceptionName() {
    static const qname_t name = qn(u"JEX::Common::Core::Exception");
    return name;
}

TEST(ExceptionDeclaration, IsACloneableMarshallableObjectWithReadOnlyViews) {
    const ClassSpec& spec = ExceptionObject::spec();
    EXPECT_EQ(&spec, &ExceptionObject::spec());
    EXPECT_EQ(spec.name(), exceptionName());
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(std::uint32_t(spec.features()), 3u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"message"));
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    const char16_t* const properties[][2] = {
        {u"code", u"int"},      {u"category", u"str"},     {u"subCode", u"int"},    {u"message", u"str"},
        {u"sourceURL", u"str"}, {u"sourceOffset", u"int"}, {u"sourceLine", u"int"}, {u"sourceCol", u"int"},
    };
    const std::vector<PropertySpec>& declared = spec.properties(false);
    ASSERT_EQ(declared.size(), std::size(properties));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        SCOPED_TRACE(str(string_t(properties[i][0])));
        EXPECT_EQ(declared[i].name(), sym(properties[i][0]));
        EXPECT_TRUE(declared[i].isReadable());
        EXPECT_FALSE(declared[i].isWritable());
        const string_t type(properties[i][1]);
        EXPECT_EQ(declared[i].type(), TypeInfo::fromStringLiteral(properties[i][1], type.size()));
    }

    const std::vector<MethodSpec>& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0].name(), sym(u"<init>"));
    EXPECT_FALSE(methods[0].isConstant());
    EXPECT_EQ(methods[0].minArgs(), 3u);
    EXPECT_EQ(methods[0].maxArgs(), 4u);
    EXPECT_EQ(methods[1].name(), sym(u"_toString"));
    EXPECT_TRUE(methods[1].isConstant());
    EXPECT_TRUE(methods[1].apiInfo().isHidden());
    EXPECT_EQ(methods[1].minArgs(), 0u);
    EXPECT_EQ(methods[1].maxArgs(), 1u);
}

class ExceptionScriptCases : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ExceptionScriptCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kCases[] = {
    {"TextWithoutMessageHasNoTrailingBlank", "out.report(new Exception(\"App\", 10, 2)._toString());",
     {"\"App-10:2\""}},
    {"TextWithMessage", "out.report(new Exception(\"App\", 10, 2, \"Disk full\")._toString());",
     {"\"App-10:2 Disk full\""}},
    {"NegativeCodeGivesTwoHyphens", "out.report(new Exception(\"App\", -1, 0)._toString());", {"\"App--1:0\""}},
    {"PropertiesShowTheRecord",
     "var e = new Exception(\"App::Net\", 7, 3, \"lost\");\n"
     "out.report(e.category, e.code, e.subCode, e.message);",
     {"\"App::Net\" 7 3 \"lost\""}},
    {"ArgumentsAreConverted",
     "var e = new Exception(\"App\", \"12\", 2.9, 5); out.report(e.code, e.subCode, e.message);",
     {"12 2 \"5\""}},
    {"SourcePositionIsWhereItWasMade",
     "var e = new Exception(\"App\", 1, 0, \"x\");\n"
     "out.report(e.sourceURL, e.sourceLine);\n"
     "try {\n"
     "  throw e;\n"
     "} catch (c) { out.report(c ==& e, c.sourceLine, c.className); }",
     {"\"file:///test/start.jex\" 1", "true 1 \"JEX::Common::Core::Exception\""}},
    {"CaughtByItsCategoryAndCode",
     "try { throw new Exception(\"App::Io\", 4, 1, \"disk\"); }\n"
     "catch App::Io-3 (e) { out.report(\"wrong\"); }\n"
     "catch App::Io-4:1 (e) { out.report(\"caught\", e.message); }",
     {"\"caught\" \"disk\""}},
    {"RuntimeErrorArrivesAsAnException",
     "try {\n"
     "  undefinedName();\n"
     "} catch (e) { out.report(e.className, e.category, e.code, e.subCode, e.message, e.sourceLine); }",
     {"\"JEX::Common::Core::Exception\" \"SYS\" 23 1 \"MethodAccess_MethodNotFound(undefinedName)\" 2"}},
    {"UncaughtKeepsTheIdentity", "out.report(1);\nthrow new Exception(\"App::Fatal\", 3, 0, \"boom\");",
     {"1", "! App::Fatal-3 boom"}},
    {"MoreThanFourArgumentsAreRefused", "new Exception(\"App\", 1, 2, \"m\", 5);",
     {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Core::Exception, <init>)"}},
};
INSTANTIATE_TEST_SUITE_P(Scripts, ExceptionScriptCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

using ExceptionScript = CoreScript;

// With the flag, one line per traced frame follows, innermost first, each ending in a newline.
TEST_F(ExceptionScript, TextWithStacksListsTheFramesInnermostFirst) {
    const std::vector<std::string> seen = run("function inner() { return new Exception(\"App\", 1, 0, \"deep\"); }\n"
                                              "function outer() { return inner(); }\n"
                                              "var e = outer();\n"
                                              "out.report(e._toString(true), e._toString(false), e._toString());\n");
    ASSERT_EQ(values.size(), 1u);
    const std::string withStacks = str(values[0][0].toString());
    EXPECT_EQ(str(values[0][1].toString()), "App-1:0 deep");
    EXPECT_EQ(str(values[0][2].toString()), "App-1:0 deep");
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t nl; (nl = withStacks.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(withStacks.substr(from, nl - from));
    EXPECT_EQ(from, withStacks.size()) << "the last frame line ends in a newline";
    ASSERT_EQ(lines.size(), 4u) << withStacks;
    EXPECT_EQ(lines[0], "App-1:0 deep");
    const char* const frameLines[] = {"[1, ", "[2, ", "[3, "};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i + 1]);
        EXPECT_NE(lines[i + 1].find("file:///test/start.jex " + std::string(frameLines[i])), std::string::npos);
    }
}

// Native use: the records the runtime hands over and the objects it makes of them.
class ExceptionNative : public CoreScript {
protected:
    Reference::Local<ExceptionObject> make(const char16_t* category, std::int64_t code, std::int64_t subCode,
                                           const char16_t* message) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::String(category));
        args.emplace_back(Primitive::Integer(code));
        args.emplace_back(Primitive::Integer(subCode));
        args.emplace_back(Primitive::String(message));
        return exceptionClass().instantiation(std::move(args), symbol_t(), symbol_t(), false).cast<ExceptionObject>();
    }
    const Class& exceptionClass() { return context().classManager().get(exceptionName()); }
    static Variant read(IJEXObject& object, const char16_t* property) {
        return object.property(sym(property), -1).get();
    }
    static std::string textOf(IJEXObject& object, bool withStacks = false) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::Boolean(withStacks));
        return str(object.method(sym(u"_toString"), -1).invoke(std::move(args), false).toString());
    }
};

TEST_F(ExceptionNative, ARuntimeErrorBecomesAnObjectSharingItsRecord) {
    const jex_exception error(namespace_t::fromString(string_t(u"App::Db")), 5, 1, string_t(u"locked"), string_t(),
                              {});
    const Reference::Local<IJEXObject> object = context().makeExceptionObject(error.info());
    const Reference::Local<ExceptionObject> exception = object.cast<ExceptionObject>();
    ASSERT_TRUE(exception);
    EXPECT_EQ(exception->exceptionInfo(), error.info());
    EXPECT_EQ(textOf(*exception), "App::Db-5:1 locked");
    EXPECT_EQ(read(*exception, u"category").toString(), string_t(u"App::Db"));
    // The message is the default property.
    EXPECT_EQ(Variant(object).toString(), string_t(u"locked"));
    // Without a trace there is no source position and nothing follows the first line.
    EXPECT_EQ(read(*exception, u"sourceURL").toString(), string_t());
    EXPECT_EQ(read(*exception, u"sourceOffset").toInteger(), 0);
    EXPECT_EQ(read(*exception, u"sourceLine").toInteger(), 0);
    EXPECT_EQ(read(*exception, u"sourceCol").toInteger(), 0);
    EXPECT_EQ(textOf(*exception, true), "App::Db-5:1 locked");
}

TEST_F(ExceptionNative, AnObjectWithoutARecordReadsAsEmpty) {
    const Reference::Local<IJEXObject> bare = exceptionClass().allocate(symbol_t(), symbol_t());
    EXPECT_EQ(read(*bare, u"code").toInteger(), 0);
    EXPECT_EQ(read(*bare, u"category").toString(), string_t());
    EXPECT_EQ(read(*bare, u"message").toString(), string_t());
    EXPECT_EQ(read(*bare, u"sourceLine").toInteger(), 0);
    EXPECT_EQ(textOf(*bare, true), "");
}

TEST(ExceptionRecordless, AskingForTheMissingRecordIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            ShellActor actor(ContextOptions::None, ApiVersion(5), {string_t(u"jex_core")});
            ActorContextScope scope(actor.context().enter());
            actor.context().setup();
            const Reference::Local<IJEXObject> bare =
                actor.context().classManager().get(exceptionName()).allocate(symbol_t(), symbol_t());
            (void)bare.cast<ExceptionObject>()->exceptionInfo();
        },
        "mInfo != nullptr");
}

TEST_F(ExceptionNative, CloneHasItsOwnCopyOfTheRecord) {
    const Reference::Local<ExceptionObject> source = make(u"App", 9, 2, u"nine");
    const Reference::Local<ExceptionObject> clone = source->clone().cast<ExceptionObject>();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->exceptionInfo(), source->exceptionInfo());
    for (const char16_t* property : {u"category", u"code", u"subCode", u"message", u"sourceURL", u"sourceLine"}) {
        SCOPED_TRACE(str(string_t(property)));
        EXPECT_EQ(read(*clone, property).toString(), read(*source, property).toString());
    }
    EXPECT_GT(read(*clone, u"sourceLine").toInteger(), -1);
    // Marking the clone's record, as a throw does, leaves the source's alone.
    clone->exceptionInfo()->extraInfo()[vm::exceptionObjectKey()] = clone.handleId();
    EXPECT_FALSE(source->exceptionInfo()->hasExtraInfo(vm::exceptionObjectKey()));
}

TEST_F(ExceptionNative, MarshalledObjectCarriesTheRecord) {
    const Reference::Local<ExceptionObject> source = make(u"App::Net", 2, 7, u"timeout");
    ObjectManager& objects = context().objectManager();
    const Reference::Local<ExceptionObject> copy =
        objects.unmarshal(objects.marshal(Reference::Local<IJEXObject>(source))).cast<ExceptionObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(textOf(*copy), "App::Net-2:7 timeout");
    // The receiving side holds its own copy, so neither side's later entries reach the other.
    EXPECT_NE(copy->exceptionInfo(), source->exceptionInfo());
    copy->exceptionInfo()->extraInfo()[vm::exceptionObjectKey()] = copy.handleId();
    EXPECT_FALSE(source->exceptionInfo()->hasExtraInfo(vm::exceptionObjectKey()));
}

} // namespace
} // namespace jex::test
