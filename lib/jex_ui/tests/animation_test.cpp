// Animations driven by their frame timer in a window actor: the events of a run, the time of
// each frame, and the values their parameters write into properties and pass to methods.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui/objects/animation_parameter_object.h>
#include <jex_ui/objects/label_object.h>

#include <QTest>

#include <algorithm>

namespace jex::test {
namespace {

class Animations : public UiScript {
protected:
    // Runs the source, then lets the timers run until a line starts with "Finish".
    std::vector<std::string> runToFinish(const std::string& source) {
        run(source);
        const bool done = QTest::qWaitFor(
            [this] {
                return std::any_of(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("\"Finish\"", 0) == 0; });
            },
            5000);
        EXPECT_TRUE(done);
        return lines;
    }
};

// One step a frame: the tenth frame reaches the end and finishes at exactly 1, with no
// "Proceed" after it.
TEST_F(Animations, ARunStartsProceedsEachFrameAndFinishesAtOne) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { x = 0; width = 10;\n"
        "  Animation a { interval = 0.01; duration = 0.1; frameSkip = false;\n"
        "    AnimationParameter p { propertyName = \"x\"; from = 0; to = 100; }\n"
        "    function OnStart(e) { root.out.report(\"Start\", time, isAnimating); }\n"
        "    function OnProceed(e) { root.out.report(\"Proceed\", root.l.x); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\", time, isAnimating, root.l.x); }\n"
        "  }\n"
        "}\n"
        "l.a.start();\n");
    std::vector<std::string> expected{"\"Start\" 0 true"};
    for (int x = 0; x < 100; x += 10)
        expected.push_back("\"Proceed\" " + std::to_string(x));
    expected.push_back("\"Finish\" 1 false 100");
    EXPECT_EQ(seen, expected);
}

// A frame writes its parameters and leaves the objects it changed to the actor's one
// synchronisation after the timer pass, so animations whose frames fall due together move their
// objects in one pass: the labels of three runs are still queued, each once, after every frame.
TEST_F(Animations, FramesLeaveTheirObjectsToOneSynchronisationOfTheActor) {
    std::string source;
    for (int i = 0; i < 3; ++i)
        source += "Label l" + std::to_string(i) + " { x = 0; width = 10;\n"
                  "  Animation a { interval = 0.01; duration = 0.1; frameSkip = false;\n"
                  "    AnimationParameter p { propertyName = \"x\"; from = 0; to = 100; }\n"
                  "    function OnFinish(e) { root.out.report(\"Finish\"); }\n"
                  "  }\n"
                  "}\n";
    run(source);
    loginScript(context(), "l0.a.start(); l1.a.start(); l2.a.start();\n", lines);
    ASSERT_TRUE(QTest::qWaitFor([this] { return std::count(lines.begin(), lines.end(), "\"Finish\"") == 3; }, 5000));
    EXPECT_EQ(context().objectManager().getSyncTargetObjectCount(), 3u);
    EXPECT_EQ(widget("l2")->x(), 0);
    sync();
    EXPECT_EQ(context().objectManager().getSyncTargetObjectCount(), 0u);
    for (const char* name : {"l0", "l1", "l2"})
        EXPECT_EQ(widget(name)->x(), 100) << name;
}

TEST_F(Animations, IntegersRoundHalvesAwayFromZero) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { x = 0; y = 0;\n"
        "  Animation a { interval = 0.025; duration = 0.1; frameSkip = false;\n"
        "    AnimationParameter px { propertyName = \"x\"; from = 0; to = 10; }\n"
        "    AnimationParameter py { propertyName = \"y\"; from = 10; to = 0; }\n"
        "    function OnProceed(e) { root.out.report(time, root.l.x, root.l.y); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\"); }\n"
        "  }\n"
        "}\n"
        "l.a.start();\n");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1], "0.25 3 8");
}

// Red to blue goes the short way round the hue circle: through magenta.
TEST_F(Animations, ColoursTravelThroughHue) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { fgColor = 0xFFFF0000;\n"
        "  Animation a { interval = 0.05; duration = 0.1; frameSkip = false;\n"
        "    AnimationParameter p { propertyName = \"fgColor\"; from = new Color(0xFFFF0000); to = new Color(0xFF0000FF); }\n"
        "    function OnProceed(e) { var c = root.l.fgColor; root.out.report(time, c.r, c.g, c.b); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\"); }\n"
        "  }\n"
        "}\n"
        "l.a.start();\n");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1], "0.5 255 0 255");
}

// Every colour property, the text's and the background's, runs from a Color, an ARGB number or
// a colour name, through hue; a value it does not take (a text that names no colour, a Font) is
// skipped, the run going on.
struct ColourRun {
    const char* name;
    const char* property; // the Label's colour, green at first
    const char* read;     // the expression that reads its colour
    const char* from;
    const char* to;
    // The colour at the start, at the first frame and half way, and at the finish.
    std::vector<std::string> seen;
};

void PrintTo(const ColourRun& c, std::ostream* os) {
    printCaseName(os, c.name);
}

class ColourRuns : public Animations, public ::testing::WithParamInterface<ColourRun> {};

TEST_P(ColourRuns, MoveTheColour) {
    const ColourRun& c = GetParam();
    const std::string read = std::string("var c = ") + c.read + "; ";
    const std::vector<std::string> seen = runToFinish(
        std::string("Label l { ") + c.property + " = 0xFF00FF00;\n"
        "  Animation a { interval = 0.05; duration = 0.1; frameSkip = false;\n"
        "    AnimationParameter p { propertyName = \"" + c.property + "\"; from = " + c.from + "; to = " + c.to +
        "; }\n"
        "    function OnStart(e) { " + read + "root.out.report(time, c.r, c.g, c.b); }\n"
        "    function OnProceed(e) { " + read + "root.out.report(time, c.r, c.g, c.b); }\n"
        "    function OnFinish(e) { " + read + "root.out.report(\"Finish\", c.r, c.g, c.b, c.a); }\n"
        "  }\n"
        "}\n"
        "l.a.start();\n");
    EXPECT_EQ(seen, c.seen);
}

#define BG "bgColor", "root.l.bgColor.color"
#define FG "fgColor", "root.l.fgColor"
#define RED_TO_BLUE {"0 0 255 0", "0 255 0 0", "0.5 255 0 255", "\"Finish\" 0 0 255 255"}

INSTANTIATE_TEST_SUITE_P(
    Runs, ColourRuns,
    ::testing::Values(
        ColourRun{"BackgroundFromColors", BG, "new Color(0xFFFF0000)", "new Color(0xFF0000FF)", RED_TO_BLUE},
        ColourRun{"BackgroundFromNumbers", BG, "0xFFFF0000", "0xFF0000FF", RED_TO_BLUE},
        ColourRun{"BackgroundFromNames", BG, "\"red\"", "\"blue\"", RED_TO_BLUE},
        ColourRun{"BackgroundFromABrush", BG, "new Brush(new Color(0xFFFF0000))", "new Color(0xFF0000FF)", RED_TO_BLUE},
        ColourRun{"BackgroundFromNoColour", BG, "new Font(\"DejaVu Sans\", 9)", "new Font(\"DejaVu Sans\", 12)",
                  {"0 0 255 0", "0 0 255 0", "0.5 0 255 0", "\"Finish\" 0 255 0 255"}},
        ColourRun{"TextFromColors", FG, "new Color(0xFFFF0000)", "new Color(0xFF0000FF)", RED_TO_BLUE},
        ColourRun{"TextFromNumbers", FG, "0xFFFF0000", "0xFF0000FF", RED_TO_BLUE},
        ColourRun{"TextFromNames", FG, "\"red\"", "\"blue\"", RED_TO_BLUE},
        ColourRun{"TextFromNoColour", FG, "\"no such colour\"", "new Font(\"DejaVu Sans\", 12)",
                  {"0 0 255 0", "0 0 255 0", "0.5 0 255 0", "\"Finish\" 0 255 0 255"}}));

// While a colour runs the Label's text takes it through its palette; once the run is over its
// widget carries the sheet a Label given the last colour directly carries.
TEST_F(Animations, AColourRunEndsWithTheSheetsOfAPlainWrite) {
    run("Label plain { fgColor = 0xFF0000FF; }\n"
        "Label moved { fgColor = 0xFF00FF00;\n"
        "  Animation a { interval = 0.01; duration = 0.2; frameSkip = false;\n"
        "    AnimationParameter p { propertyName = \"fgColor\"; from = new Color(0xFFFF0000); to = new Color(0xFF0000FF); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\"); }\n"
        "  }\n"
        "}\n"
        "moved.a.start();\n");
    // The object's style text and its widget's sheet, its own name taken out.
    const auto sheets = [this](const char* name) {
        auto* label = static_cast<objects::ui::LabelObject*>(object(name));
        const QString id = label->computedStyleSheetIdentifier();
        return std::vector<std::string>{label->makeStyleSheet().replace(id, QStringLiteral("id")).toStdString(),
                                        label->widget()->styleSheet().replace(id, QStringLiteral("id")).toStdString()};
    };
    EXPECT_TRUE(object("moved")->fgColorOnPalette());
    EXPECT_EQ(sheets("moved")[1].find("color:"), std::string::npos) << sheets("moved")[1];
    ASSERT_TRUE(QTest::qWaitFor([this] { return std::count(lines.begin(), lines.end(), "\"Finish\"") == 1; }, 5000));
    sync();
    EXPECT_FALSE(object("moved")->fgColorOnPalette());
    EXPECT_EQ(sheets("moved"), sheets("plain"));
}

TEST_F(Animations, MethodsTakeInterpolatedArrayElements) {
    const std::vector<std::string> seen = runToFinish(
        "Label l {\n"
        "  function place(a, b) { root.out.report(\"place\", a, b); }\n"
        "  Animation a { interval = 0.05; duration = 0.1; frameSkip = false;\n"
        "    AnimationParameter p { methodName = \"place\"; from = [0, 0]; to = [100, 50, 7]; }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\"); }\n"
        "  }\n"
        "}\n"
        "l.a.start();\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"place\" 0 0", "\"place\" 50 25", "\"place\" 100 50", "\"Finish\""}));
}

TEST_F(Animations, AbortWithFinishEndsAtTheEndAndAbortAloneSendsNothing) {
    EXPECT_EQ(run("Label l { x = 0;\n"
                  "  Animation a { duration = 10;\n"
                  "    AnimationParameter p { propertyName = \"x\"; from = 0; to = 40; }\n"
                  "    function OnFinish(e) { root.out.report(\"Finish\", root.l.x); }\n"
                  "  }\n"
                  "}\n"
                  "l.a.start(); l.a.abort(); root.out.report(l.a.isAnimating, l.x);\n"
                  "l.a.abort(true);\n"
                  "l.a.start(); l.a.abort(true); root.out.report(l.a.isAnimating);\n"
                  "l.a.easing = 7;\n"),
              (std::vector<std::string>{"false 0", "\"Finish\" 40", "false",
                                        "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::Animation, easing)"}));
}

TEST_F(Animations, AFadeHidesAndRestoresTheOpacity) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { opacity = 0.8;\n"
        "  AnimationVisible v { interval = 0.01; duration = 0.1;\n"
        "    function OnStart(e) { root.out.report(\"Start\", root.l.visible); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\", root.l.visible, root.l.opacity); }\n"
        "  }\n"
        "}\n"
        "l.v.toggle(); l.v.toggle();\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"Start\" true", "\"Finish\" false 0.8"}));
    EXPECT_EQ(run("root.out.report(l.visible, l.opacity, l.v.direction);\n"),
              (std::vector<std::string>{"false 0.8 0"}));
    EXPECT_FALSE(widget("l")->isVisible());
    // The run's parameters are gone with its finish.
    int parameters = 0;
    object("l")->getChild(symbol_t(string_t(u"v")))->enumChildren([&parameters](IJEXObject::LocalReference&& child) {
            parameters += dynamic_cast<objects::ui::AnimationParameterObject*>(child.get()) != nullptr;
        },
                                                                  IJEXObject::EnumChildrenMode::None);
    EXPECT_EQ(parameters, 0);
}

TEST_F(Animations, AShowFadesInFromTransparent) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { visible = false;\n"
        "  AnimationVisible v { interval = 0.01; duration = 0.1;\n"
        "    function OnStart(e) { root.out.report(\"Start\", root.l.visible); }\n"
        "    function OnProceed(e) { if (time == 0) root.out.report(\"first\", root.l.visible, root.l.opacity); }\n"
        "    function OnFinish(e) { root.out.report(\"Finish\", root.l.visible, root.l.opacity); }\n"
        "  }\n"
        "}\n"
        "l.v.toggle();\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"Start\" false", "\"first\" true 0", "\"Finish\" true 1"}));
}

TEST_F(Animations, TheClassMethodsUseATemporaryAnimation) {
    const std::vector<std::string> seen = runToFinish(
        "Label l { x = 10; width = 80; }\n"
        "AnimationVisible.show(l, 12);\n"
        "AnimationVisible.hide(l, 2, 0.1, 0, 0.01);\n"
        "AnimationVisible.hide(l, 2, 0.1, 0, 0.01);\n"
        "Animation watch { interval = 0.01; duration = 0.2;\n"
        "  function OnFinish(e) { root.out.report(\"Finish\", root.l.visible, root.l.x, root.l.clipLeft); } }\n"
        "watch.start();\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"Finish\" false 10 0"}));
}

struct RefusedCase {
    const char* source;
    const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class RefusedVisibility : public Animations, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedVisibility, Fails) {
    const std::vector<std::string> seen = run(std::string("Label l; AnimationVisible v;\n") + GetParam().source);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(GetParam().error), std::string::npos) << seen[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedVisibility,
    ::testing::Values(RefusedCase{"v.effect = 10;", "PropertyAccess_OutOfRange(JEX::Common::UI::AnimationVisible, effect)"},
                      RefusedCase{"v.direction = 1;", "PropertyAccess_NonWritableProperty"},
                      RefusedCase{"l.visible = false; AnimationVisible.show(l, 12);", "MethodAccess_InvalidArgs"},
                      RefusedCase{"Animation a { AnimationVisible w; } a.w.toggle();", "MethodAccess_InvalidArgs"}));

} // namespace
} // namespace jex::test
