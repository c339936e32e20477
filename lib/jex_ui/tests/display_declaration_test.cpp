// What every display object has from its declaration on: its first frame.

#include "ui_script_support.h"

#include <QWidget>

namespace jex::test {
namespace {

class DisplayDeclaration : public UiScript {};

// Declared without a size, a control is 100 x 100 at the origin: visible, not a dot.
TEST_F(DisplayDeclaration, ANewObjectIsAHundredSquareAtTheOrigin) {
    EXPECT_EQ(run("var b = new Button(); out.report(b.x, b.y, b.width, b.height);\n"
                  "Form f { width = 300; height = 200; Label l; }\n"
                  "out.report(f.l.x, f.l.y, f.l.width, f.l.height);\n"),
              (std::vector<std::string>{"0 0 100 100", "0 0 100 100"}));
    EXPECT_EQ(widget("f.l")->geometry(), QRect(0, 0, 100, 100));
}

} // namespace
} // namespace jex::test
