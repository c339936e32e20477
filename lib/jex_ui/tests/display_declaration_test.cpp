// What every display object has from its declaration on: its first frame; and that a frame
// given again is laid out again.

#include "ui_script_support.h"

#include <jexrt/runtime/property_value_observer.h>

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

// A frame given again is laid out again: the widget returns to it after it was moved.
TEST_F(DisplayDeclaration, TheSameFrameAgainIsLaidOutAgain) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; Label l { x = 10; y = 20; width = 30; height = 40; } }\n"),
              std::vector<std::string>{});
    widget("f.l")->move(50, 60);
    ASSERT_EQ(run("f.l.x = 10;\n"), std::vector<std::string>{});
    EXPECT_EQ(widget("f.l")->geometry(), QRect(10, 20, 30, 40));
}

// The edges that changed are announced at each assignment; the same frame again announces
// nothing.
TEST_F(DisplayDeclaration, AChangedFrameAnnouncesTheEdgesThatChanged) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; Label l { x = 10; y = 20; width = 30; height = 40; } }\n"),
              std::vector<std::string>{});
    std::vector<std::string> changed;
    for (const char16_t* name : {u"x", u"y", u"width", u"height"}) {
        context().pvo().addChangeHandler(
            reflect::Key(object("f.l"), symbol_t(string_t(name))),
            [&changed, name](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant& now) {
                changed.push_back(QString::fromUtf16(name).toStdString() + "=" + std::to_string(now.toInteger()));
            });
    }
    run("f.l.x = 11; f.l.width = 31; f.l.x = 11; f.l.height = 40;\n");
    context().pvo().reflect();
    EXPECT_EQ(changed, (std::vector<std::string>{"x=11", "width=31"}));
}

} // namespace
} // namespace jex::test
