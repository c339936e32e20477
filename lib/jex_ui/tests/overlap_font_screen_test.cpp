// Overlapping controls and Label fonts on an X server of the test's own: where controls
// overlap, the one first in its Form's order shows (a Button over any Label), also once the
// order changes; a Label's text takes each font the Label is given, with no sheet and under
// its Form's.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/label_object.h>

#include <QLabel>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 255, 0);

class OnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
    void show() {
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    // The screen's pixels of a control once the screen shows what the window paints.
    QImage shown(const char* path) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        QWidget& at = *widget(path);
        return screenArea(QRect(at.mapToGlobal(QPoint(0, 0)), at.size()));
    }
    // The screen's pixel at a point given from Label a's corner.
    QRgb at(QPoint point) {
        const QImage image = shown("f");
        return image.pixel(widget("f")->mapFromGlobal(widget("f.a")->mapToGlobal(point)));
    }
    // The Button's own pixel there, as it paints itself alone (its face is shaded).
    QRgb buttonAt(QPoint point) {
        QWidget& button = *widget("f.b");
        return button.grab().toImage().pixel(button.mapFromGlobal(widget("f.a")->mapToGlobal(point)));
    }
};

// Three Labels stepping down over each other and a Button over two of them; the points lie in
// exactly two controls each.
const char* const kOverlaps =
    "Form f { x = 0; y = 0; width = 640; height = 480;\n"
    "  Label a { x = 10; y = 10; width = 200; height = 200; bgColor = 0xFFFF0000; }\n"
    "  Button b { x = 150; y = 10; width = 150; height = 150; }\n"
    "  Label c { x = 110; y = 110; width = 200; height = 200; bgColor = 0xFF0000FF; }\n"
    "  Label d { x = 210; y = 210; width = 200; height = 200; bgColor = 0xFF00FF00; }\n"
    "}\n";

TEST_F(OnScreen, TheControlFirstInOrderShowsWhereControlsOverlap) {
    ASSERT_EQ(run(kOverlaps), std::vector<std::string>{});
    show();
    // Points from Label a's corner (the Form's 10, 10).
    const QPoint aAndB(170, 40), cAndB(240, 120), aAndC(120, 170), cAndD(250, 250);
    struct Expected {
        const char* order;
        QRgb aAndC;
        QRgb cAndD;
    };
    const Expected cases[] = {
        {"", kRed, kBlue},                                                // by place: a, c, d
        {"f.a.tabIndex = 3; f.c.tabIndex = 2; f.d.tabIndex = 1;\n", kBlue, kGreen}, // d, c, a
        {"f.c.tabIndex = 0;\n", kBlue, kBlue},                            // c, d, a
    };
    for (const Expected& c : cases) {
        ASSERT_EQ(run(c.order), std::vector<std::string>{});
        EXPECT_EQ(at(aAndB), buttonAt(aAndB)) << c.order;
        EXPECT_EQ(at(cAndB), buttonAt(cAndB)) << c.order;
        EXPECT_NE(at(cAndB), kBlue) << c.order;
        EXPECT_EQ(at(aAndC), c.aAndC) << c.order;
        EXPECT_EQ(at(cAndD), c.cAndD) << c.order;
        // The stacking is the order's reverse: the first lies highest.
        const auto& tabOrder = dynamic_cast<objects::ui::ContainerObject&>(*object("f")).tabOrder();
        const QObjectList& stack = widget("f.a")->parentWidget()->children();
        for (std::size_t i = 1; i < tabOrder.size(); ++i)
            EXPECT_GT(stack.indexOf(tabOrder[i - 1].widget), stack.indexOf(tabOrder[i].widget)) << c.order << i;
    }
}

// A Form with one blue Label in the font, under the sheet given as the Form's own.
std::string labelForm(const std::string& name, int x, int size, const std::string& sheet) {
    return "Form " + name + " { x = " + std::to_string(x) + "; y = 0; width = 300; height = 200; _optionalStyle = \"" +
           sheet + "\";\n  Label a { x = 0; y = 0; width = 280; height = 120; title = \"Ag\"; fgColor = 0xFF0000FF; " +
           "font = new Font(\"DejaVu Sans\", " + std::to_string(size) + "); }\n}\n";
}

int bluePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == kBlue;
    }
    return count;
}

// One Label's font changed step by step, with no sheet and then under its Form's: its text
// takes each font, is drawn anew in it and keeps the Label's colour, and a Label given the
// font at once draws its text in that font too.
TEST_F(OnScreen, ALabelsTextTakesEachFontItIsGiven) {
    const std::string sheet = "QLabel { margin: 2px; }";
    ASSERT_EQ(run(labelForm("f", 0, 20, "")), std::vector<std::string>{});
    show();
    ASSERT_GT(bluePixels(shown("f.a")), 0) << "the text is drawn in its colour";
    struct Step {
        std::string sheet;
        int size;
    };
    const Step steps[] = {{"", 10}, {"", 30}, {sheet, 14}, {sheet, 26}};
    QImage previous = shown("f.a");
    for (const Step& step : steps) {
        const std::string font = "new Font(\"DejaVu Sans\", " + std::to_string(step.size) + ")";
        const std::string change = "f._optionalStyle = \"" + step.sheet + "\"; f.a.font = " + font + ";\n";
        ASSERT_EQ(run(change + labelForm("g", 320, step.size, step.sheet)), std::vector<std::string>{});
        const QImage changed = shown("f.a");
        EXPECT_GT(bluePixels(changed), 0) << change;
        EXPECT_TRUE(changed != previous) << change << "nothing changed on the screen";
        for (const char* path : {"f.a", "g.a"}) {
            const QLabel& text = *dynamic_cast<objects::ui::LabelObject&>(*object(path)).labelWidget();
            EXPECT_EQ(text.font().pointSize(), step.size) << change << path;
            EXPECT_EQ(text.font(), widget(path)->font()) << change << path;
        }
        ASSERT_EQ(run("g.delete();\n"), std::vector<std::string>{});
        previous = changed;
    }
}

} // namespace
} // namespace jex::test
