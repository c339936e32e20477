// Function keys that scripts register with their root: numbers from 128 on, refused for a
// key that already is one, matched only with exactly the registered modifiers; and the root's
// decision of the edited value when nothing decidable has the focus.

#include "ui_script_support.h"

#include <jex_ui/objects/root_object.h>

#include <QApplication>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;

class RootKeys : public UiScript {
protected:
    objects::ui::RootObject& root() { return dynamic_cast<objects::ui::RootObject&>(*context().rootObject()); }
};

TEST_F(RootKeys, RegisteredKeysCountOnFrom128) {
    EXPECT_EQ(run("out.report(root.registerFunctionKey(65, false, true));\n"
                  "out.report(root.registerFunctionKey(65, true, true, true));\n"),
              (std::vector<std::string>{"128", "129"}));
    EXPECT_EQ(DisplayObject::functionKeyFromKeyCode(context(), Qt::Key_A, Qt::ControlModifier), 128);
    EXPECT_EQ(DisplayObject::functionKeyFromKeyCode(context(), Qt::Key_A, Qt::NoModifier), 0);
    EXPECT_EQ(DisplayObject::functionKeyFromKeyCode(
                  context(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
              129);
}

// A failed registration ends its script: one case a test.
TEST_F(RootKeys, AKeyRegisteredBeforeIsRefusedAndTheCounterStays) {
    EXPECT_EQ(run("out.report(root.registerFunctionKey(66, false, true));\n"
                  "root.registerFunctionKey(66, false, true);\n"),
              (std::vector<std::string>{"128", "! SYS-23:5 MethodAccess_InvalidArgs"}));
    EXPECT_EQ(root().registerFunctionKey(Qt::Key_C, Qt::NoModifier), 129);
}

TEST_F(RootKeys, CtrlF1IsRefusedAsF1IsBuiltIn) {
    EXPECT_EQ(run("root.registerFunctionKey(16777264, false, true);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(root().registerFunctionKey(Qt::Key_C, Qt::NoModifier), 128);
}

TEST_F(RootKeys, DecidingWithAButtonFocusedDoesNothing) {
    run("Form f { Button b { width = 80; height = 30; } }\n");
    base().show();
    QApplication::setActiveWindow(&base());
    widget("f.b")->setFocus();
    EXPECT_EQ(run("root.decideValue(); out.report(root.getFocus() == f.b);\n"), std::vector<std::string>{"true"});
}

} // namespace
} // namespace jex::test
