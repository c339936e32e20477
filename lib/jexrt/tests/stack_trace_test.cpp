// Script stack traces as text: the plain and the numbered form, the stack of the actor that
// runs on the calling thread, and the script stack in the details of the fatal report.

#include "class_support.h"

#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/fatal_log_handler.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/stack_digest.h>

#include <jexc/common/source_holder.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace jex::test {
namespace {


using vm::StackDigest;

// Digests told apart by their line: " [<line>, 1]".
std::vector<StackDigest> digestsAtLines(int count) {
    std::vector<StackDigest> digests(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        digests[static_cast<std::size_t>(i)].position = compiler::common::LinePosition(i + 1, 1);
    return digests;
}

TEST(StackTraceText, InnermostFirstAndNumberedByDepth) {
    struct Row {
        const char* what;
        int frames;
        bool numbered;
        const char* text;
    };
    const Row rows[] = {
        {"no frame", 0, true, ""},
        {"no frame, plain", 0, false, ""},
        {"one frame", 1, true, "1 :  [1, 1]\n"},
        {"three frames: the innermost carries the count", 3, true, "3 :  [3, 1]\n2 :  [2, 1]\n1 :  [1, 1]\n"},
        {"three frames, plain", 3, false, " [3, 1]\n [2, 1]\n [1, 1]\n"},
        {"ten frames: numbers grow in width", 10, true,
         "10 :  [10, 1]\n9 :  [9, 1]\n8 :  [8, 1]\n7 :  [7, 1]\n6 :  [6, 1]\n5 :  [5, 1]\n4 :  [4, 1]\n"
         "3 :  [3, 1]\n2 :  [2, 1]\n1 :  [1, 1]\n"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(str(AppContext::formatStackTrace(digestsAtLines(r.frames), r.numbered)), r.text) << r.what;
}

// A digest that stands for frames the trace left out is followed by their count, and the
// numbers of the frames outside them count them too.
TEST(StackTraceText, FramesLeftOutAreCountedAfterTheirDigest) {
    std::vector<StackDigest> digests = digestsAtLines(3);
    digests[1].repeats = 5;
    EXPECT_EQ(str(AppContext::formatStackTrace(digests, false)),
              " [3, 1]\n [2, 1]\n[the frame above repeated 5 more times]\n [1, 1]\n");
    EXPECT_EQ(str(AppContext::formatStackTrace(digests, true)),
              "8 :  [3, 1]\n7 :  [2, 1]\n[the frame above repeated 5 more times]\n1 :  [1, 1]\n");
    digests[1].repeats = 1;
    EXPECT_EQ(str(AppContext::formatStackTrace(digests, true)),
              "4 :  [3, 1]\n3 :  [2, 1]\n[the frame above repeated 1 more time]\n1 :  [1, 1]\n");
}

TEST(StackTraceText, ARecordShowsItsAttachedTraceUnnumbered) {
    jex_exception e(namespace_t::fromString(string_t(u"T")), 1, 0, string_t(), string_t());
    EXPECT_TRUE(AppContext::formatStackTrace(e.info()).empty()) << "no trace attached";
    e.info()->extraInfo()[vm::stackTraceKey()] = std::string("not a trace");
    EXPECT_TRUE(AppContext::formatStackTrace(e.info()).empty()) << "a value of another type";
    e.info()->extraInfo()[vm::stackTraceKey()] = digestsAtLines(2);
    EXPECT_EQ(str(AppContext::formatStackTrace(e.info())), " [2, 1]\n [1, 1]\n");
}

TEST(StackTraceText, FatalDetailsCarryTheScriptStackBeforeTheNativeOne) {
    const QString native = QStringLiteral("\n\nC++ ");
    const std::vector<void*> stack = Log::getStackTrace();
    struct Row {
        const char* what;
        std::optional<std::vector<StackDigest>> script;
        bool withNative;
        QString start; // the details begin so
    };
    const Row rows[] = {
        {"neither", std::nullopt, false, QStringLiteral("\n\n")},
        {"native only", std::nullopt, true, QStringLiteral("\n\nC++ Stack Trace :")},
        {"script only", digestsAtLines(2), false, QStringLiteral("\n\nJEX Stack Trace : \n2 :  [2, 1]\n1 :  [1, 1]\n\n")},
        {"both", digestsAtLines(1), true, QStringLiteral("\n\nJEX Stack Trace : \n1 :  [1, 1]\n\nC++ Stack Trace :")},
        {"an actor without frames", std::vector<StackDigest>(), false, QStringLiteral("\n\nJEX Stack Trace : \n\n")},
    };
    for (const Row& r : rows) {
        const QString details = FatalLogHandler::detailsText(r.script, r.withNative ? &stack : nullptr);
        EXPECT_TRUE(details.startsWith(r.start)) << r.what << ": " << details.toStdString();
        if (!r.withNative) {
            EXPECT_EQ(details, r.start) << r.what;
        }
    }
}

// A booted actor whose generic root object's "probe" takes the calling thread's stack while
// a script runs.
class SimpleStackTrace : public ClassModelTest {
protected:
    SimpleStackTrace() {
        std::unique_ptr<Class> cls =
            Class::make(context(),
                        keep(SpecDraft(u"T::Root").base(u"__builtin::__Object").method(u"probe", MethodModifier::None,
                                                                                        0, 0)),
                        &objects::builtin::SimpleObject::factory, {});
        cls->registerMemberMethod(
            sym(u"probe"), ApiVersion::undefined,
            [this](IJEXObject*, std::vector<Variant>&&) {
                seen = ContextWorld::app().getSimpleStackTraceSafely();
                return Variant();
            },
            NodeType::Normal);
        const Class& rootClass = manager().registerClass(std::move(cls), false);
        context()._setRootObject(rootClass.allocate(sym(u"root"), symbol_t()));
    }

    std::optional<std::vector<StackDigest>> seen;
};

TEST_F(SimpleStackTrace, GivesTheFramesOfTheRunningScript) {
    context().engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/program.jex")),
                                                            string_t(u"function inner() { probe(); }\n"
                                                                     u"function outer() { inner(); }\n"
                                                                     u"outer();\n")));
    ASSERT_TRUE(seen);
    EXPECT_EQ(str(AppContext::formatStackTrace(*seen, true)), "3 : root.inner() - file:///test/program.jex [1, 20]\n"
                                                              "2 : root.outer() - file:///test/program.jex [2, 20]\n"
                                                              "1 : file:///test/program.jex [3, 1]\n");
    for (const StackDigest& digest : *seen)
        EXPECT_TRUE(digest.variables.empty()) << "simple digests";
}

TEST_F(SimpleStackTrace, NothingWithoutAnActorOnTheCallingThread) {
    // This thread's actor runs no script: an empty stack, but a stack.
    const auto here = ContextWorld::app().getSimpleStackTraceSafely();
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->empty());

    std::optional<std::vector<StackDigest>> elsewhere = std::vector<StackDigest>(1);
    std::thread([&elsewhere] { elsewhere = ContextWorld::app().getSimpleStackTraceSafely(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(SimpleStackTrace, NothingWhenTheCurrentActorRunsOnAnotherThread) {
    // The thread's current context belongs to an actor of the main looper.
    ShellActor other;
    std::optional<std::vector<StackDigest>> seenHere;
    std::thread([&] {
        const ActorContextScope scope(other.context().enter());
        seenHere = ContextWorld::app().getSimpleStackTraceSafely();
    }).join();
    EXPECT_FALSE(seenHere) << "the current actor runs on another thread";
}

} // namespace
} // namespace jex::test
