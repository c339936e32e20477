// The Slider: a new slider, the validators of orientation and ticks, the widget's own rules
// for values and bounds, and the "value" notices.

#include "ui_script_support.h"

#include <jex_ui/objects/slider_object.h>

#include <jexrt/runtime/property_value_observer.h>

namespace jex::test {
namespace {

using objects::ui::SliderObject;

class Sliders : public UiScript {
protected:
    SliderObject& slider() { return dynamic_cast<SliderObject&>(*object("s")); }
    // Whether setting the property notified a change of the slider's "value".
    bool notifiesValue(const char16_t* property, std::int64_t value) {
        slider().setMonitorable();
        context().pvo().reflect();
        slider().property(symbol_t(string_t(property)), -1).set(Variant(Primitive::Integer(value)), false);
        return context().pvo().pendingKeys().count(reflect::Key(&slider(), sym(u"value"))) == 1;
    }
};

TEST_F(Sliders, ANewSliderIsHorizontalWithoutTicks) {
    EXPECT_EQ(run("JEX::Experimental::UI::Slider s; out.report(s.orientation, s.tickPosition, s.minimum, s.maximum, s.value);\n"),
              std::vector<std::string>{"1 0 0 99 0"});
    run("s.orientation = JEX::Experimental::UI::Slider.SLIDER_VERTICAL; s.tickPosition = 3;\n");
    EXPECT_EQ(slider().slider()->orientation(), Qt::Vertical);
    EXPECT_EQ(slider().slider()->tickPosition(), QSlider::TicksBothSides);
}

class SliderRanges : public Sliders, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(SliderRanges, FailAndChangeNothing) {
    const auto& [source, name] = GetParam();
    EXPECT_EQ(run(std::string("JEX::Experimental::UI::Slider s; ") + source),
              std::vector<std::string>{std::string("! SYS-22:5 PropertyAccess_OutOfRange(JEX::Experimental::UI::Slider, ") +
                                       name + ")"});
    EXPECT_EQ(slider().slider()->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider().slider()->tickPosition(), QSlider::NoTicks);
}

INSTANTIATE_TEST_SUITE_P(OrientationAndTicks, SliderRanges,
                         ::testing::Values(std::make_pair("s.orientation = 0;\n", "orientation"),
                                           std::make_pair("s.orientation = 3;\n", "orientation"),
                                           std::make_pair("s.tickPosition = 4;\n", "tickPosition")));

TEST_F(Sliders, TheWidgetBoundsTheValueAndNotifiesItsChanges) {
    run("JEX::Experimental::UI::Slider s { maximum = 100; }\n");
    EXPECT_TRUE(notifiesValue(u"value", 150));
    EXPECT_EQ(run("out.report(s.value);\n"), std::vector<std::string>{"100"});
    run("s.value = 50;\n");
    EXPECT_TRUE(notifiesValue(u"maximum", 5));
    EXPECT_EQ(run("out.report(s.value);\n"), std::vector<std::string>{"5"});
}

} // namespace
} // namespace jex::test
