// The debug interface of a debugged actor as the IDE sees it through the receiver: the
// network log, the stack of an abort, and which breakable point a line selects.

#include "context_support.h"
#include "debug_receiver_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_digest.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class DebugInterfaceTest : public ::testing::Test {
protected:
    DebugInterfaceTest() {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
        ContextWorld::app().setDebugReceiver(&mIde);
    }
    ~DebugInterfaceTest() override {
        ContextWorld::app().setDebugReceiver(nullptr);
        mActor.context().dispose();
        mScope.reset();
    }

    DebugInterface& debug() { return mActor.context().debugInterface(); }

    ShellActor mActor{ContextOptions::DebuggingEnabled};
    std::optional<ActorContextScope> mScope;
    RecordingDebugReceiver mIde;
};

TEST_F(DebugInterfaceTest, TheNetworkLogHidesSecretsAndCutsBodies) {
    loader::Request request(QUrl(QStringLiteral("http://example.test/a")));
    request.setHeader(symbol_t(string_t(u"Authorization")), binary_t(QByteArray("Basic c2VjcmV0")));
    request.setHeader(symbol_t(string_t(u"cookie")), binary_t(QByteArray("session=1")));
    request.setHeader(symbol_t(string_t(u"Accept")), binary_t(QByteArray("text/plain")));
    request.setBody(binary_t(QByteArray(65536, 'b')));
    debug().postRequestLog(request);
    EXPECT_EQ(mIde.count("requestLog"), 0) << "the log is off";

    debug().enableNetworkLog(true);
    debug().postRequestLog(request);
    const QJsonObject logged = mIde.last("requestLog");
    const QJsonObject headers = logged.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("Authorization")).toString(), QStringLiteral("***"));
    EXPECT_EQ(headers.value(QStringLiteral("cookie")).toString(), QStringLiteral("***"));
    EXPECT_EQ(headers.value(QStringLiteral("Accept")).toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(QByteArray::fromBase64(logged.value(QStringLiteral("body")).toString().toLatin1()),
              QByteArray(65535, 'b'));

    request.setBody(binary_t(QByteArray(65535, 'c')));
    debug().postUpdateRequestLog(request);
    EXPECT_EQ(QByteArray::fromBase64(mIde.last("updateRequestLog").value(QStringLiteral("body")).toString().toLatin1()),
              QByteArray(65535, 'c'))
        << "a body at the limit goes whole";
}

// The variables of an aborted run come from the stack kept at the abort, until the next run.
TEST_F(DebugInterfaceTest, TheStackOfAnAbortServesOnlyUntilTheNextExecution) {
    vm::StackDigest frame;
    frame.frameId = 99;
    frame.variables.push_back({true, symbol_t(string_t(u"kept")), vm::VariantDigest(Primitive::Integer(41))});
    jex_exception error = exceptions::SYS::Script_StackOverFlow();
    error.info()->extraInfo()[vm::stackTraceKey()] = std::vector<vm::StackDigest>{frame};
    debug().onAborted(error);
    const QJsonObject aborted = mIde.last("actorAborted");
    EXPECT_EQ(aborted.value(QStringLiteral("stackTrace")).toArray().at(0).toObject().value(QStringLiteral("id")),
              QJsonValue(QStringLiteral("99")));
    EXPECT_EQ(debug().getStackVariables(99).value(QStringLiteral("kept")).toObject().value(QStringLiteral("value")),
              QJsonValue(QStringLiteral("41")));

    debug().onExecute();
    EXPECT_TRUE(debug().getStackVariables(99).isEmpty()) << "a new run reads its own frames";

    // An abort without a stack reports no place.
    debug().onAborted(exceptions::SYS::Script_StackOverFlow());
    EXPECT_EQ(mIde.last("actorAborted").value(QStringLiteral("line")), QJsonValue(QJsonValue::Null));
}

// A line covered by a point of the main section and by a point of a function defined within
// it selects the function's; a line of no statement selects nothing.
TEST_F(DebugInterfaceTest, ALineSelectsTheLastPointOfTheInnermostSection) {
    const std::shared_ptr<vm::Executable> unit = mActor.context().engine().compile(
        binary_t(QByteArray("function f() {\n    return 1;\n}\nvar y = 2;\n\n")),
        QUrl(QStringLiteral("file:///lines.jex")), string_t(u"UTF-8"), string_t(), CompileOption::BreakPoints);
    const BreakPointInfo inner = DebugInterface::findBreakPointInfoFromLine(unit, compiler::jex5::code_section_id_t(0), 2);
    ASSERT_FALSE(inner.empty());
    EXPECT_NE(inner.sectionId.id(), 0u) << "the function's section";
    EXPECT_EQ(inner->line, 2);
    const BreakPointInfo main = DebugInterface::findBreakPointInfoFromLine(unit, compiler::jex5::code_section_id_t(0), 4);
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main.sectionId.id(), 0u);
    EXPECT_TRUE(DebugInterface::findBreakPointInfoFromLine(unit, compiler::jex5::code_section_id_t(0), 5).empty());
    EXPECT_TRUE(DebugInterface::findBreakPointInfoFromLine(unit, inner.sectionId, 4).empty())
        << "another section than the one asked for";
}

// A breakpoint on a line that runs nothing (a comment, a blank line, a function's head) stops at
// the next line that runs, never at the line above: also inside an if's body.
TEST_F(DebugInterfaceTest, ALineThatRunsNothingSelectsTheNextLineThatRuns) {
    const std::shared_ptr<vm::Executable> unit = mActor.context().engine().compile(
        binary_t(QByteArray("var a = 1;\n"            // 1
                            "# a comment\n"            // 2
                            "\n"                       // 3
                            "var b = 2;\n"             // 4
                            "if (a == 1) {\n"          // 5
                            "    # inside\n"           // 6
                            "    function count() {\n" // 7
                            "        # first\n"        // 8
                            "        var i = 1;\n"     // 9
                            "    }\n"                  // 10
                            "    count();\n"           // 11
                            "}\n"                      // 12
                            "b = 3;\n")),              // 13
        QUrl(QStringLiteral("file:///next.jex")), string_t(u"UTF-8"), string_t(), CompileOption::BreakPoints);
    // A function's head stops at its first line that runs, once the function is called.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 4},  {3, 4},   {4, 4},   {5, 5},
                                         {6, 11}, {7, 9}, {8, 9}, {9, 9}, {11, 11}, {13, 13}};
    for (const auto& [asked, stopped] : cases) {
        const BreakPointInfo info =
            DebugInterface::findBreakPointInfoFromLine(unit, compiler::jex5::code_section_id_t(0), asked);
        ASSERT_FALSE(info.empty()) << "line " << asked;
        EXPECT_EQ(info->line, stopped) << "line " << asked;
    }
}

} // namespace
} // namespace jex::test
