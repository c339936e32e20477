// An error raised while a window actor handles a timer, at any depth of the handler's calls, by
// a binding that the handler's change sets off, that the root's onException takes up: the
// handler's run ends where it failed, the page says so and the actor goes on handling.

#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/engine.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// A page whose list follows its message's height down to below zero once the message is 500
// high: the timer's handler sets it so through `road`, a call chain of the root's functions
// (`deep` nests as many calls as asked before it sets the height).
std::string page(const std::string& road) {
    return "Form page { x = 0; y = 0; width = 400; height = 300;\n"
           "  Label message { x = 0; y = 120; width = 300; height = 32; }\n"
           "  ListBox recent { x = 0; y &= page.message.y + page.message.height + 22; width = 300;\n"
           "    height &= 300 - page.message.y - page.message.height - 42; }\n"
           "  function OnTimer(e) { var n = 1; " + road + " }\n"
           "}\n"
           "function fit(h) { var label = page.message; label.height = h; }\n"
           "function show(h) { var words = [h, h]; fit(h); }\n"
           "function deep(n, h) { if (n == 0) root.fit(h); else root.deep(n - 1, h); }\n"
           "function onException(e) { root.out.report(\"onException \" + e._toString(false)); return true; }\n"
           "page.setTimer(2);\n";
}

struct Road {
    const char* what;
    const char* handler; // the timer handler's body
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.what; }

const Road kRoads[] = {
    {"a set, last in the handler", "page.message.height = 500 + n;"},
    {"a call that sets, last in the handler", "root.fit(500 + n);"},
    {"two calls deep, last in the handler", "root.show(500 + n);"},
    {"two calls deep, then more", "root.show(500 + n); root.out.report(\"never\");"},
    {"fifty calls deep, last in the handler", "root.deep(50, 500 + n);"},
};

class HandlerFailure : public UiScript, public ::testing::WithParamInterface<Road> {
protected:
    void fire() {
        objects::ui::DisplayObject* form = object("page");
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->timerId(), 0);
        QTimerEvent event(form->timerId());
        QCoreApplication::sendEvent(widget("page"), &event);
    }
};

TEST_P(HandlerFailure, IsTheRootHandlersAndTheActorGoesOn) {
    ASSERT_EQ(run(page(GetParam().handler)), std::vector<std::string>{});
    const std::vector<std::string> reported = {
        "\"onException SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::DisplayObject, height)\""};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lines.clear();
        ASSERT_NO_FATAL_FAILURE(fire());
        EXPECT_EQ(lines, reported);
        EXPECT_FALSE(context().engine().isAborted());
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
        // Back to a height the list fits under, the next failure is a new one.
        EXPECT_EQ(run("page.message.height = 32;\nout.report(page.recent.height);\n"),
                  std::vector<std::string>{"106"});
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, HandlerFailure, ::testing::ValuesIn(kRoads));

} // namespace
} // namespace jex::test
