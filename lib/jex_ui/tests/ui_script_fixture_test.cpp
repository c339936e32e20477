// The UI script fixture itself: a run that fails leaves the actor running, so later runs and
// the handlers of its objects still run.

#include "ui_script_support.h"

#include <QPushButton>
#include <QTest>

namespace jex::test {
namespace {

class UiScriptFixture : public UiScript {
protected:
    QPushButton* button() { return qobject_cast<QPushButton*>(widget("f.b")); }
};

TEST_F(UiScriptFixture, AFailedRunLeavesLaterRunsAndHandlersRunning) {
    EXPECT_EQ(run("Form f { width = 300; height = 200;\n"
                  "  Button b { width = 100; height = 30; function OnTouch(e) { root.out.report(\"touch\"); } }\n"
                  "}\n"
                  "throw new Exception(\"App::Fatal\", 3, 0, \"boom\");\n"),
              std::vector<std::string>{"! App::Fatal-3 boom"});
    EXPECT_EQ(run("out.report(f.b.width);\n"), std::vector<std::string>{"100"});
    base().show();
    ASSERT_NE(button(), nullptr);
    lines.clear();
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\""});
}

} // namespace
} // namespace jex::test
