// The Form's own settings: scales announced once per change at the sync and reaching nested
// descendants' fonts, wheel and gesture flags with their checks, clones, and the scrolled
// content that covers every child and at least the viewport.

#include "ui_script_support.h"

#include <jex_ui/objects/form_object.h>

#include <QScrollArea>

namespace jex::test {
namespace {

using objects::ui::FormObject;

class Forms : public UiScript {};

TEST_F(Forms, NewFormsReportTheirDefaultsAndRefuseStrayFlags) {
    EXPECT_EQ(run("Form f; out.report(f.horizontalScale, f.verticalScale, f.fontScale, f.useMouseWheel, "
                  "f.useGesture, Form.WHEEL_ANYTIME, Form.GESTURE_PINCH);\n"
                  "f.useMouseWheel = 31; f.useGesture = 6; out.report(f.useMouseWheel, f.useGesture);\n"),
              (std::vector<std::string>{"1 1 1 0 0 31 4", "31 6"}));
    EXPECT_EQ(run("f.useGesture = 8;\n").front().substr(0, 9), "! SYS-22:");
}

TEST_F(Forms, AFontScaleReachesNestedDescendants) {
    run("Form f { Form g { Label l { font = \"DejaVu Sans\"; } } }\n");
    EXPECT_EQ(widget("f.g.l")->font().pointSizeF(), 10.0);
    run("f.fontScale = 2;\n");
    EXPECT_EQ(widget("f.g.l")->font().pointSizeF(), 20.0);
    run("f.g.fontScale = 1.5;\n");
    EXPECT_EQ(widget("f.g.l")->font().pointSizeF(), 30.0);
}

TEST_F(Forms, ScalesReadBackAfterEachChangeAndNestedScalesMultiply) {
    run("Form f { horizontalScale = 1.5; Form g { x = 0; y = 0; width = 100; height = 100; horizontalScale = 2;\n"
        "  Label l { x = 10; y = 0; width = 10; height = 10; } } }\n");
    EXPECT_EQ(object("f.g.l")->totalGeometryScale(), ScaleFactor(3.0, 1.0));
    EXPECT_EQ(widget("f.g.l")->geometry().left(), 30);
    EXPECT_EQ(run("f.verticalScale = 2; out.report(f.horizontalScale, f.verticalScale);\n"),
              std::vector<std::string>{"1.5 2"});
}

TEST_F(Forms, AClonesKeepsScalesAndFlags) {
    run("Form f { horizontalScale = 2; fontScale = 3; useMouseWheel = 4; useGesture = 1; }\n");
    const Reference::Local<IJEXObject> copy = object("f")->clone();
    auto& clone = dynamic_cast<FormObject&>(*copy);
    EXPECT_EQ(clone.unitGeometryScale(), ScaleFactor(2.0, 1.0));
    EXPECT_EQ(clone.unitFontScale(), 3.0);
    EXPECT_EQ(clone.useMouseWheel(), 4);
    EXPECT_EQ(clone.useGesture(), 1);
}

TEST_F(Forms, TheContentCoversEveryChildAndTheViewport) {
    run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
        "  Label far { x = 500; y = 400; width = 50; height = 30; }\n"
        "  Label near { x = 0; y = 0; width = 10; height = 10; } }\n");
    sync();
    auto* area = qobject_cast<QScrollArea*>(widget("f"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget()->size(), QSize(550, 430));
    run("f.far.x = 0; f.far.y = 0;\n");
    sync();
    // With every child inside it the viewport's size is what the content keeps.
    EXPECT_EQ(area->widget()->size(), area->maximumViewportSize());
}

} // namespace
} // namespace jex::test
