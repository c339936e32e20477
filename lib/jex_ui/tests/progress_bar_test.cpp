// The ProgressBar: a new bar, stepping, the chunk colour of the plain-colour style, the
// validator of the style, auto-stepping to the maximum and its stop on an inactive bar.

#include "ui_script_support.h"

#include <jex_ui/objects/progress_bar_object.h>

#include <QProgressBar>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::ProgressBarObject;

class ProgressBars : public UiScript {
protected:
    ProgressBarObject& bar(const char* path = "p") { return dynamic_cast<ProgressBarObject&>(*object(path)); }
    QProgressBar& widgetOf(const char* path = "p") { return *bar(path).bar(); }
};

TEST_F(ProgressBars, ANewBarIsAnEmptyHorizontalBarWithoutText) {
    EXPECT_EQ(run("ProgressBar p; out.report(p.minimum, p.maximum, p.value, p.barStyle);\n"),
              std::vector<std::string>{"0 1 0 0"});
    EXPECT_EQ(bar().barColorStyle(), QStringLiteral("background-color: #ff06b025; "));
    EXPECT_EQ(bar().barColor().rgba(), 0u);
    EXPECT_FALSE(widgetOf().isTextVisible());
    EXPECT_EQ(widgetOf().orientation(), Qt::Horizontal);
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class ProgressBarScripts : public ProgressBars, public ::testing::WithParamInterface<Case> {};

TEST_P(ProgressBarScripts, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    StepsStylesAndErrors, ProgressBarScripts,
    ::testing::Values(
        Case{"ProgressBar p; out.report(p.stepIt(), p.stepIt());\n", {"1 1"}},
        Case{"ProgressBar p { maximum = 10; value = 8; } out.report(p.stepIt(5));\n", {"10"}},
        Case{"ProgressBar p { maximum = 10; value = 3; } out.report(p.stepIt(4), p.value);\n", {"7 7"}},
        Case{"ProgressBar p { maximum = 10; value = 3; } out.report(p.stepIt(0));\n",
             {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        Case{"ProgressBar p { maximum = 10; value = 3; } try { p.stepIt(-1); } catch (e) {} out.report(p.value);\n",
             {"3"}},
        Case{"ProgressBar p; p.autoStep(0);\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        Case{"ProgressBar p; p.barStyle = 8;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::ProgressBar, barStyle)"}},
        Case{"ProgressBar p; try { p.barStyle = -1; } catch (e) {} out.report(p.barStyle);\n", {"0"}},
        Case{"ProgressBar p { barStyle = ProgressBar.BARSTYLE_VERTICAL + ProgressBar.BARSTYLE_INVERTED + "
             "ProgressBar.BARSTYLE_PLAINCOLOR; } out.report(p.barStyle);\n",
             {"7"}},
        // Outside the range the bar keeps its value.
        Case{"ProgressBar p { maximum = 10; value = 4; value = 11; } out.report(p.value);\n", {"4"}}));

TEST_F(ProgressBars, TheChunkColourShowsOnlyInThePlainColourStyle) {
    run("Form f { ProgressBar p { barColor = 0xFF112233; } }\n");
    EXPECT_EQ(bar("f.p").barColorStyle(), QStringLiteral("background-color: #ff112233; "));
    EXPECT_FALSE(widgetOf("f.p").styleSheet().contains(QStringLiteral("::chunk")));
    run("f.p.barStyle = ProgressBar.BARSTYLE_PLAINCOLOR;\n");
    EXPECT_TRUE(widgetOf("f.p").styleSheet().contains(QStringLiteral("::chunk {background-color: #ff112233; }")))
        << widgetOf("f.p").styleSheet().toStdString();
    // The all-zero colour brings back the default chunk.
    run("f.p.barColor = 0;\n");
    EXPECT_TRUE(widgetOf("f.p").styleSheet().contains(QStringLiteral("::chunk {background-color: #ff06b025; }")));
    EXPECT_EQ(bar("f.p").barColor().rgba(), 0u);
}

TEST_F(ProgressBars, AutoStepReachesTheMaximumAndStops) {
    run("ProgressBar p { maximum = 100; } p.autoStep(0.3);\n");
    EXPECT_TRUE(bar().isAutoStepping());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar().value() > 0; }, 2000));
    EXPECT_LT(bar().value(), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar().value() == 100; }, 2000));
    EXPECT_FALSE(bar().isAutoStepping());
    // At the maximum auto-stepping does not start.
    run("p.autoStep(1);\n");
    EXPECT_FALSE(bar().isAutoStepping());
}

TEST_F(ProgressBars, AnInactiveBarAndAutoStepOffStopWhereTheyAre) {
    run("ProgressBar p { maximum = 100; } p.autoStep(60); p.active = false;\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar().isAutoStepping(); }, 2000));
    const std::int64_t stopped = bar().value();
    run("p.active = true; p.autoStep(60); p.autoStepOff();\n");
    EXPECT_FALSE(bar().isAutoStepping());
    QTest::qWait(150);
    EXPECT_LT(bar().value(), stopped + 2);
}

TEST_F(ProgressBars, AClonePaintsTheSameAndDoesNotAutoStep) {
    run("ProgressBar p { maximum = 50; value = 20; barStyle = 5; barColor = 0xFF00FF00; } p.autoStep(60);\n");
    const Reference::Local<IJEXObject> copy = bar().clone();
    auto& clone = dynamic_cast<ProgressBarObject&>(*copy);
    EXPECT_EQ(clone.minimum(), 0);
    EXPECT_EQ(clone.maximum(), 50);
    EXPECT_EQ(clone.value(), 20);
    EXPECT_EQ(clone.barStyle(), 5);
    EXPECT_EQ(clone.barColor(), QColor(0, 255, 0));
    EXPECT_EQ(clone.barColorStyle(), QStringLiteral("background-color: #ff00ff00; "));
    EXPECT_FALSE(clone.isAutoStepping());
}

} // namespace
} // namespace jex::test
