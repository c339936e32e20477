// The script fixture itself: each run stands on its own, whatever the run before it left.

#include "core_script_support.h"

#include <jexrt/runtime/actor_context.h>

namespace jex::test {
namespace {

class ScriptFixture : public CoreScript {};

TEST_F(ScriptFixture, ARunAfterAFailedRunStillRuns) {
    EXPECT_EQ(run("out.report(1);\nthrow new Exception(\"App::Fatal\", 3, 0, \"boom\");\nout.report(9);\n"),
              (std::vector<std::string>{"1", "! App::Fatal-3 boom"}));
    EXPECT_EQ(run("out.report(2);\nnobody.x = 1;\n"),
              (std::vector<std::string>{"2", "! SYS-100:2 Script_AssignToNullReference(nobody.x)"}));
    EXPECT_EQ(run("out.report(3);\n"), std::vector<std::string>{"3"});
    EXPECT_FALSE(context().engine().isAborted());
}

// A script's own "onException" takes the place of the fixture's and decides as in any actor.
TEST_F(ScriptFixture, AScriptsOwnExceptionHandlerDecides) {
    run("function onException(e) { out.report(\"seen \" + e.message); return false; }\n");
    EXPECT_EQ(run("throw new Exception(\"App::Fatal\", 3, 0, \"boom\");\n"),
              (std::vector<std::string>{"\"seen boom\"", "! App::Fatal-3 boom"}));
    EXPECT_TRUE(context().engine().isAborted());
}

} // namespace
} // namespace jex::test
