// The global functions of "JEX::Common::Core::Functions": the declaration, the conversions
// and bit operations as scripts call them by bare name, which members an API version has,
// the log entries of print and _engine_log, and _assert and _quit ending the run.

#include <jex_core/objects/functions_object.h>

#include "core_script_support.h"
#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <jex/logging/loggers.h>

#include <QStringList>
#include <QtGlobal>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::Functions;

TEST(FunctionsDeclaration, IsAnIndirectClassOfTwentyStaticMethods) {
    const ClassSpec& spec = Functions::spec();
    EXPECT_EQ(&spec, &Functions::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Functions"));
    EXPECT_EQ(spec.super(), qn(u"__builtin::__Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Indirect);
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.methods(false).empty());
    EXPECT_TRUE(spec.properties(true).empty());

    const char16_t* const order[] = {u"print",     u"str",       u"val",           u"int",
                                     u"or",        u"and",       u"xor",           u"rshl",
                                     u"rsha",      u"lsh",       u"_quit",         u"_engine_log",
                                     u"_assert",   u"_dumpTree", u"_dumpAllMemberProps", u"_getClassSpec",
                                     u"_varExport", u"_enumProps", u"_enumClasses", u"_dumpReflectDependency"};
    const std::vector<MethodSpec>& methods = spec.methods(true);
    ASSERT_EQ(methods.size(), std::size(order));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        SCOPED_TRACE(str(string_t(order[i])));
        EXPECT_EQ(methods[i].name(), sym(order[i]));
        // Only the conversions and bit operations depend on their arguments alone.
        EXPECT_EQ(methods[i].isConstant(), i >= 1 && i <= 9);
    }
    EXPECT_EQ(methods[11].minArgs(), 2u);
    EXPECT_EQ(methods[11].maxArgs(), MethodSignature::kUnbounded);
    EXPECT_EQ(methods[12].minArgs(), 1u);
    EXPECT_EQ(methods[12].maxArgs(), 2u);
    EXPECT_EQ(methods[10].maxArgs(), 0u);
}

class FunctionsScript : public CoreScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(FunctionsScript, Reports) {
    EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, FunctionsScript,
    ::testing::Values(ExpressionCase{"str(true)", "\"true\""}, ExpressionCase{"str(false)", "\"false\""},
                      ExpressionCase{"str(null)", "\"\""}, ExpressionCase{"str(-12)", "\"-12\""},
                      ExpressionCase{"str(0.5)", "\"0.5\""}, ExpressionCase{"str(\"x\")", "\"x\""},
                      ExpressionCase{"str(new Date(\"2024/01/02 03:04:05\"))", "\"2024/01/02 03:04:05\""},
                      ExpressionCase{"str(new ByteArray())", "\"\""},
                      ExpressionCase{"val(\"12abc\")", "12"}, ExpressionCase{"val(\"abc\")", "0"},
                      ExpressionCase{"val(\"\")", "0"}, ExpressionCase{"val(\" 3.5\")", "3.5"},
                      ExpressionCase{"val(true)", "1"}, ExpressionCase{"val(\"1e999\")", "nan"},
                      ExpressionCase{"int(3.99)", "3"}, ExpressionCase{"int(-3.99)", "-3"},
                      ExpressionCase{"int(\"12.7xyz\")", "12"}, ExpressionCase{"int(\" 5\")", "5"},
                      ExpressionCase{"int(1e20)", "100000000000000000000"},
                      ExpressionCase{"int(\"1e999\")", "nan"}));

INSTANTIATE_TEST_SUITE_P(
    BitOperations, FunctionsScript,
    ::testing::Values(ExpressionCase{"or(12, 3)", "15"}, ExpressionCase{"and(12, 10)", "8"},
                      ExpressionCase{"xor(12, 10)", "6"},
                      // Texts read as integers: a sign, then digits; no blanks skipped.
                      ExpressionCase{"or(\"12.7\", 0)", "12"}, ExpressionCase{"or(\" 5\", 0)", "0"},
                      ExpressionCase{"or(\"-7x\", 0)", "-7"}, ExpressionCase{"and(true, 3)", "1"},
                      ExpressionCase{"lsh(1, 63)", "-9223372036854775808"}, ExpressionCase{"lsh(1, 64)", "1"},
                      ExpressionCase{"lsh(3, 2)", "12"}, ExpressionCase{"rsha(-8, 1)", "-4"},
                      ExpressionCase{"rsha(-1, 63)", "-1"}, ExpressionCase{"rshl(-1, 1)", "9223372036854775807"},
                      ExpressionCase{"rshl(-1, -1)", "1"}, ExpressionCase{"rshl(-1, 0)", "-1"},
                      ExpressionCase{"rshl(256, 68)", "16"}));

INSTANTIATE_TEST_SUITE_P(
    Calls, FunctionsScript,
    ::testing::Values(
        ExpressionCase{"JEX::Common::Core::Functions.str(7)", "\"7\""},
        ExpressionCase{"_engine_log(\"d\")",
                   "! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Core::Functions, _engine_log)"},
        ExpressionCase{"_assert(true, \"x\", 3)",
                   "! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Core::Functions, _assert)"},
        ExpressionCase{"_varExport(1)", "\"(integer)'1'\""},
        ExpressionCase{"new JEX::Common::Core::Functions()",
                   "! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::Functions)"}));

using FunctionValues = CoreScript;

TEST_F(FunctionValues, ResultsHaveTheirDeclaredKinds) {
    run("out.report(str(1), val(\"2\"), int(3.5), or(1, 2), lsh(1, 1), print());\n");
    ASSERT_EQ(values.size(), 1u);
    const std::vector<Variant>& v = values.front();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_TRUE(v[0].isString());
    EXPECT_TRUE(v[1].isNumber());
    EXPECT_TRUE(v[2].isNumber()) << "int gives a number, not an integer";
    EXPECT_TRUE(v[3].isInteger());
    EXPECT_TRUE(v[4].isInteger());
    EXPECT_TRUE(v[5].isVoid());
}

TEST_F(FunctionValues, AssertOfATrueConditionGoesOnQuietly) {
    LogRecorder log;
    EXPECT_EQ(run("_assert(true);\n_assert(1 == 1, \"fine\");\nout.report(\"after\");\n"),
              std::vector<std::string>({"\"after\""}));
    EXPECT_FALSE(log.mentions(QStringLiteral("assertion failed")));
}

// A script of an actor below API version 4 has no shifts, but the older members.
class OlderApiFunctions : public CoreScript {
protected:
    OlderApiFunctions() : CoreScript(ContextOptions::None, ApiVersion(3)) {}
};

TEST_F(OlderApiFunctions, ShiftsAreUnknownBelowVersionFour) {
    EXPECT_EQ(run("out.report(or(1, 2));\nout.report(rshl(4, 1));\n"),
              std::vector<std::string>({"3", "! SYS-23:1 MethodAccess_MethodNotFound(rshl)"}));
}

// In compatibility mode a script declares the members it uses, and texts follow that mode.
class CompatFunctions : public CoreScript {
protected:
    CompatFunctions() : CoreScript(ContextOptions::CompatMode) {}
};

TEST_F(CompatFunctions, DeclaredMembersConvertInTheOldForms) {
    EXPECT_EQ(run("using function JEX::Common::Core::Functions.str;\n"
                  "out.report(str(true), str(false), str(null));\n"),
              std::vector<std::string>({"\"1\" \"0\" \"null\""}));
}

// What print and _engine_log write, entry by entry.
class FunctionLog : public CoreScript {
protected:
    // Only what the script's functions write: a class warning or two may come with boot-up.
    std::vector<LogEntry> entriesOf(LogType type) const {
        std::vector<LogEntry> found;
        for (const LogEntry& e : log.entries())
            if (e.type == type)
                found.push_back(e);
        return found;
    }

    LogRecorder log;
    std::deque<ClassSpec> mSpecs;
};

TEST_F(FunctionLog, PrintWritesOneFlushedDebugEntryOfItsArguments) {
    run("print(\"a\", 1, true);\nprint();\nprint(\"x\", null, 2.5);\n");
    const std::vector<LogEntry> entries = entriesOf(LogType::DbgLog);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, QStringLiteral("a1true"));
    EXPECT_EQ(entries[1].text, QString());
    EXPECT_EQ(entries[2].text, QStringLiteral("x2.5"));
    for (const LogEntry& e : entries) {
        EXPECT_EQ(e.level, LogLevel::Debug);
        EXPECT_TRUE(e.flushedAfter);
    }
}

// The terminal sink of the launcher passes entries to Qt's message handler as debug messages.
QStringList gQtMessages;

TEST_F(FunctionLog, PrintReachesQtsMessageHandler) {
    gQtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtDebugMsg)
                gQtMessages << message;
        });
    {
        QDebugLogger terminal(false, {}, true);
        run("print(\"to the \", \"terminal\");\n");
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gQtMessages.contains(QStringLiteral("to the terminal"))) << gQtMessages.join(u'|').toStdString();
}

TEST_F(FunctionLog, PrintIsDroppedWhileDebugLogIsAboveDebug) {
    Log::setLogLevel(LogType::DbgLog, LogLevel::Info);
    run("print(\"hidden\");\n");
    EXPECT_TRUE(entriesOf(LogType::DbgLog).empty());
}

TEST_F(FunctionLog, EngineLogWritesAtTheNamedLevelAndCategory) {
    run("_engine_log(\"d\", \"Other\");\n"
        "_engine_log(\"W\", \"clslib\", \"a\", 2, false);\n"
        "_engine_log(\"loud\", \"nowhere\", \"x\");\n"
        "_engine_log(\"Info\", \"Compiler\", \"Unit Test : \", \"compat.grammar\");\n");
    const std::vector<LogEntry> other = entriesOf(LogType::Other);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0].level, LogLevel::Debug);
    EXPECT_EQ(other[0].text, QString());
    EXPECT_EQ(other[1].level, LogLevel::Verbose);
    EXPECT_EQ(other[1].text, QStringLiteral("x"));
    // Compiling and loading may log in these categories too: only the entries of the script.
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("a2false")),
              std::vector<QString>({QStringLiteral("a2false")}));
    EXPECT_EQ(log.find(LogLevel::Info, LogType::Compiler, QStringLiteral("Unit Test")),
              std::vector<QString>({QStringLiteral("Unit Test : compat.grammar")}));
}

// An object whose value cannot be read: its conversion's error reaches the script (not the
// log's writer, which must not throw), and no entry is written.
TEST_F(FunctionLog, AFailingConversionReachesTheScript) {
    std::unique_ptr<Class> cls = Class::make(context(),
                                             mSpecs.emplace_back(SpecDraft(u"T::Unreadable")
                                                                     .base(u"__builtin::__Object")
                                                                     .property(u"value", TypeInfo::Any(),
                                                                               PropertyModifier::Readable)
                                                                     .defaultProperty(u"value")
                                                                     .build()),
                                             testFactory(), {});
    cls->registerMemberProperty(
        sym(u"value"), ApiVersion::undefined,
        [](IJEXObject*) -> Variant { throw exceptions::SYS::Internal_NotImplemented(string_t(u"value")); }, {},
        TypeInfo::Unspecified(), NodeType::Normal);
    const Class& unreadable = context().classManager().registerClass(std::move(cls), false);
    context().rootObject()->appendChild(unreadable.allocate(sym(u"bad"), symbol_t()), sym(u"bad"), Handle::Id());

    EXPECT_EQ(run("print(\"a\", bad);\n"),
              std::vector<std::string>({"! SYS-500:3 Internal_NotImplemented(value)"}));
    EXPECT_TRUE(entriesOf(LogType::DbgLog).empty());
}

// A false assertion ends the process through the fatal log, after the script's Error entry.
class FailedAssertion : public CoreScript {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FailedAssertion, EndsTheProcessWithBothEntries) {
    EXPECT_DEATH(
        {
            routeLogLinesToStderr();
            run("out.report(1);\n_assert(1 == 2, \"boom\");");
        },
        "assertion failed at file:///test/start\\.jex \\[2, [0-9]+\\]\\(Section=[0-9]+, PC=[0-9]+\\)"
        ".*_assert\\(1 == 2, \"boom\"\\); \\[boom\\]"
        ".*functions_object\\.cpp:[0-9]+ - assert\\(false\\) failed \\[assertion failed at "
        "file:///test/start\\.jex \\[2, [0-9]+\\]\\(Section=[0-9]+, PC=[0-9]+\\)_assert\\(1 == 2, \"boom\"\\); "
        "\\[boom\\]\\]\\.");
}

TEST_F(FailedAssertion, WithoutAMessageStillEndsTheProcess) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            run("_assert(0);");
        },
        "assert\\(false\\) failed \\[assertion failed at file:///test/start\\.jex \\[1, [0-9]+\\]"
        "\\(Section=[0-9]+, PC=[0-9]+\\)_assert\\(0\\);\\]\\.");
}

// _quit asks the application to quit (the test actor, registered with no actor manager, has
// no group to receive its own quit message); in a child process, since the test world's
// application must go on.
class QuitFunction : public CoreScript {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitFunction, AsksTheApplicationToQuit) {
    EXPECT_EXIT(
        {
            const bool before = context().appContext().isQuitting();
            run("_quit();\n");
            std::_Exit(!before && context().appContext().isQuitting() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// In a design-time actor of the IDE, _quit ends that actor and leaves the application running.
class DesignTimeQuitFunction : public CoreScript {
protected:
    DesignTimeQuitFunction() : CoreScript(ContextOptions::IdeMode) {}
};

TEST_F(DesignTimeQuitFunction, LeavesTheApplicationRunning) {
    ASSERT_FALSE(context().appContext().isQuitting());
    EXPECT_EQ(run("_quit();\n"), std::vector<std::string>{});
    EXPECT_FALSE(context().appContext().isQuitting());
}

} // namespace
} // namespace jex::test
