// The external automation object against the automation host vantor4: the requests it writes
// (as the host records them), the replies it reads, remote objects and exceptions, by-reference
// results, the permission, and a host that fails, hangs, breaks the framing or ends.

#include "windows_script_support.h"

#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using Level = ContextProperty::Level;

const std::string kMake = "var o = new ExternalObject(\"Calc\");\n";

std::string invokeRequest(std::int32_t id, const char* method, const std::vector<std::string>& values) {
    std::string bytes = hexText("#INVOKE") + hexInt(id) + hexText(method) + hexInt(std::int32_t(values.size()));
    for (const std::string& value : values)
        bytes += value;
    return bytes;
}

using ExternalObjectScript = WindowsScript;

TEST_F(ExternalObjectScript, CreateSendsTheNamesAndANegativeCountAndBindsTheHostsId) {
    EXPECT_EQ(run(kMake + "out.report(o.objectId, o.type);"), (std::vector<std::string>{"1 \"Calc\""}));
    const std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], hexText("#CREATE") + hexText("Calc") + hexInt(0) + hexInt(-1));
}

struct EncodingCase {
    const char* what;
    const char* argument;
    std::string bytes;
};

TEST_F(ExternalObjectScript, ArgumentsGoAsTaggedValues) {
    const EncodingCase cases[] = {
        {"whole number", "3.0", hexInt(0) + hexInt(3)},
        {"fraction", "3.5", hexInt(8) + hexDouble(3.5)},
        {"beyond 32 bits", "3.0e9", hexInt(8) + hexDouble(3.0e9)},
        {"integer keeps its low bits", "4294967301", hexInt(0) + hexInt(5)},
        {"boolean", "true", hexInt(2) + hexInt(1)},
        {"null", "null", hexInt(18)},
        {"void", "nothing()", hexInt(17)},
        {"text", "\"ab\"", hexInt(12) + hexText("ab")},
        {"date", "new Date(2024, 2, 5, 7, 8, 9)", hexInt(14) + hexText("2024/03/05 07:08:09")},
        {"by-reference INT16",
         "new ExtVal(5, ExtVal.INT16 + ExtVal.BYREF)",
         hexInt(65539) + hexInt(5)},
        {"enumeration member", "new ExtVal(\"Red\", ExtVal.ENUME, \"L\")",
         hexInt(16) + hexText("Red") + hexText("L")},
        {"INT64", "new ExtVal(4294967301, ExtVal.INT64)",
         hexInt(19) + hexInt64(4294967301LL)},
        {"remote object", "o", hexInt(15) + hexInt(1)},
    };
    std::string source = "function nothing() {}\n" + kMake;
    for (const EncodingCase& c : cases)
        source += std::string("o.invoke(\"none\", ") + c.argument + ");\n";
    ASSERT_EQ(run(source), std::vector<std::string>{});
    const std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 1 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i + 1], invokeRequest(1, "none", {cases[i].bytes})) << cases[i].what;
}

TEST_F(ExternalObjectScript, AnUnsendableValueFailsTheCallBeforeAnyByteIsWritten) {
    EXPECT_EQ(run(kMake + "try { o.invoke(\"echo\", Hash.convert(\"abc\", 2)); }\n"
                          "catch (e) { out.report(e.message); }\n"
                          // The conversation stays in step: the next call is answered.
                          "out.report(o.invoke(\"add\", 2, 5));"),
              (std::vector<std::string>{"\"General_UnsupportedDataType\"", "7"}));
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(ExternalObjectScript, RepliesBecomeScriptValues) {
    const ExpressionCase cases[] = {
        {"o.invoke(\"echo\", 42)", "42"},
        {"o.invoke(\"echo\", 2.25)", "2.25"},
        {"o.invoke(\"echo\", \"text\")", "\"text\""},
        // A null reply shows as the empty text; void would show as null.
        {"o.invoke(\"echo\", null)", ""},
        {"o.invoke(\"none\", 1)", ""},
        {"o.invoke(\"echo\", new ExtVal(-7, ExtVal.INT64))", "-7"},
        {"o.invoke(\"child\").type", "\"Calc\""},
        {"o.invoke(\"\")", ""},
    };
    std::string source = kMake;
    std::vector<std::string> expected;
    for (const ExpressionCase& c : cases) {
        source += std::string("out.report(") + c.expression + ");\n";
        expected.push_back(c.expected);
    }
    EXPECT_EQ(run(source), expected);
}

TEST_F(ExternalObjectScript, PropertiesAndClassMembersTravel) {
    EXPECT_EQ(run(kMake + "o.setProperty(\"size\", 12);\n"
                          "ExternalObject.setPropStatic(\"Calc\", \"\", \"mode\", \"fast\");\n"
                          "out.report(o.getProperty(\"size\"), "
                          "ExternalObject.getPropStatic(\"Calc\", \"\", \"mode\"), "
                          "ExternalObject.invokeStatic(\"Calc\", \"\", \"add\", 1, 2));"),
              std::vector<std::string>{"12 \"fast\" 3"});
    const std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1], hexText("#SETPROP") + hexInt(1) + hexText("size") + hexInt(0) + hexInt(0) + hexInt(12));
    EXPECT_EQ(seen[2], hexText("#SETPROPS") + hexText("Calc") + hexText("") + hexText("mode") + hexInt(0) +
                           hexInt(12) + hexText("fast"));
}

TEST_F(ExternalObjectScript, ByReferenceResultsAreWrittenBackIntoTheExtVal) {
    EXPECT_EQ(run(kMake + "var v = new ExtVal(5, 65539, \"L\");\n"
                          "o.invoke(\"bump\", 1, v);\n"
                          "out.report(v.value, v.type, v.library);"),
              std::vector<std::string>{"6 65539 \"L\""});
}

TEST_F(ExternalObjectScript, FailedRepliesRaiseTheirErrors) {
    const ScriptCase cases[] = {
        {"host error", "o.invoke(\"fail\");", {"! JEX::Option::Windows-1:2 General_InvokerError(boom)"}},
        {"unknown class", "new ExternalObject(\"Nope\");",
         {"! JEX::Option::Windows-1:2 General_InvokerError(unknown class Nope)"}},
        {"empty class name", "new ExternalObject(\"\");", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        {"by-reference index past the list", "o.invoke(\"badIndex\", new ExtVal(1, 65536));",
         {"! JEX::Option::Windows-1:5 General_DataMismatch"}},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(run(kMake + c.source), c.expected) << c.what;
    }
}

TEST_F(ExternalObjectScript, AnExceptionInsideTheHostArrivesWithItsObject) {
    EXPECT_EQ(run(kMake + "try { o.invoke(\"raise\"); }\n"
                          "catch (e) { out.report(e.message, e.extException.type, e.extException.objectId); }"),
              std::vector<std::string>{"\"General_ExternalUserException(bad thing)\" \"Calc.Error\" 2"});
}

// Each on an actor of its own, whose host is gone afterwards and is not started again.
class BrokenHostScript : public WindowsScript, public ::testing::WithParamInterface<ScriptCase> {
protected:
    BrokenHostScript() {
        context().property().set(Level::PerActorDefault, qname_t::fromString(string_t(u"app.windows.invoker_timeout")),
                                 Primitive::Number(0.3));
    }
};

TEST_P(BrokenHostScript, EndsTheHost) {
    std::vector<std::string> expected = GetParam().expected;
    expected.push_back("\"Invoker_InvokerStartFailed\"");
    EXPECT_EQ(run(kMake + "try { " + GetParam().source + " } catch (e) { out.report(e.message); }\n"
                  "try { o.invoke(\"add\", 1); } catch (e) { out.report(e.message); }"),
              expected);
}

const ScriptCase kBrokenHosts[] = {
    {"NoReplyInTime", "o.invoke(\"hang\");", {"\"General_WindowsError(Connection timed out)\""}},
    {"LengthBelowZero", "o.invoke(\"badLength\");", {"\"General_InvokerError(invalid length -5)\""}},
    {"LengthAbove64MiB", "o.invoke(\"hugeLength\");", {"\"General_InvokerError(invalid length 67108865)\""}},
    {"HostEnds", "o.invoke(\"exit\");", {"\"Invoker_InvokerUnexpectedlyStopped\""}},
};
INSTANTIATE_TEST_SUITE_P(Replies, BrokenHostScript, ::testing::ValuesIn(kBrokenHosts),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ExternalObjectPermission, OnlyTheUsersStoreOrTheSettingsFileAllowsIt) {
    struct Refused : WindowsScript {
        Refused() : WindowsScript(false) {}
        void TestBody() override {}
        using WindowsScript::context;
        using WindowsScript::run;
    } refused;
    const std::vector<std::string> notPermitted{"! SYS-80:1 SecurityControl_ExecuteNotPermitted"};
    EXPECT_EQ(refused.run(kMake), notPermitted);
    // An actor's own values do not count.
    refused.context().property().set(Level::PerActorDefault, externalExecutionKey(), Primitive::True());
    EXPECT_EQ(refused.run(kMake), notPermitted);
    EXPECT_EQ(refused.run("ExternalObject.invokeStatic(\"Calc\", \"\", \"add\", 1);"),
              notPermitted);
    EXPECT_TRUE(refused.context().property().get(Level::Script, externalExecutionKey(), Primitive()).isVoid());
}

TEST_F(ExternalObjectScript, AWithdrawnPermissionHoldsForObjectsMadeBefore) {
    ASSERT_EQ(run(kMake + "out.report(o, o.invoke(\"add\", 1));"),
              std::vector<std::string>{"<JEX::Option::Windows::ExternalObject> 1"});
    IJEXObject* made = values[0][0].object();
    ASSERT_NE(made, nullptr);
    const auto add = [made] {
        return made->method(sym(u"invoke"), -1).invoke({Variant(Primitive::String(u"add")), Variant(Primitive::Integer(2))},
                                                         false);
    };
    EXPECT_EQ(add().toInteger(), 2);
    context().property().set(Level::SettingsFile, externalExecutionKey(), Primitive::False());
    try {
        add();
        ADD_FAILURE() << "the call went through";
    } catch (const jex_exception& e) {
        EXPECT_EQ(shownException(e), "! SYS-80:1 SecurityControl_ExecuteNotPermitted");
    }
    EXPECT_EQ(requests().size(), 3u);
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

struct StandaloneScript : WindowsScript {
    void TestBody() override {}
    using WindowsScript::run;
};

// The actor's end ends its host: the last request the host reads is "#QUIT".
TEST(ExternalObjectConnection, TheActorsEndQuitsItsHost) {
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("requests"));
    {
        StandaloneScript script;
        ::setenv("VANTOR4_RECORD", QFile::encodeName(record).constData(), 1);
        ASSERT_EQ(script.run(kMake + "out.report(o.invoke(\"add\", 1, 2));"), std::vector<std::string>{"3"});
    }
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.back().toStdString(), hexText("#QUIT"));
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// A remote object is released in the host when its script object goes.
TEST_F(ExternalObjectScript, AReleasedObjectIsDeletedInTheHost) {
    EXPECT_EQ(run(kMake + "out.report(o.invoke(\"child\").objectId);"), std::vector<std::string>{"2"});
    values.clear();
    context().referenceManager().fullGC(false);
    const std::vector<std::string> seen = requests();
    ASSERT_EQ(seen.size(), 4u);
    // The script's own object is released as well, the child first or second.
    EXPECT_TRUE(seen[2] == hexText("#DELETE") + hexInt(2) || seen[3] == hexText("#DELETE") + hexInt(2));
}

// Each actor has its own host; the end of one quits only its own.
TEST(ExternalObjectConnection, TwoActorsHaveTwoHosts) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    StandaloneScript b;
    {
        StandaloneScript a;
        ::setenv("VANTOR4_RECORD", QFile::encodeName(first).constData(), 1);
        ASSERT_EQ(a.run(kMake + "out.report(o.objectId);"), std::vector<std::string>{"1"});
        ::setenv("VANTOR4_RECORD", QFile::encodeName(second).constData(), 1);
        // The other actor's first object is the first of its own host.
        ASSERT_EQ(b.run(kMake + "out.report(o.objectId);"), std::vector<std::string>{"1"});
    }
    const auto lastLine = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split('\n').back().toStdString() : std::string();
    };
    EXPECT_EQ(lastLine(first), hexText("#QUIT"));
    EXPECT_NE(lastLine(second), hexText("#QUIT"));
}

} // namespace
} // namespace jex::test
