// The Form's mouse wheel and pinch: a plain wheel scrolls three single steps a notch, a wheel
// with what the wheel flags ask for raises "MouseWheel", and a pinch without the pinch flag
// arrives as a Control-wheel of 128. Its scroll area also draws the designer's grid.

#include "ui_script_support.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTouchDevice>
#include <QWheelEvent>

namespace jex::test {
namespace {

class FormWheel : public UiScript {
protected:
    void open(const char* flags) {
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 100; height = 100; ") + flags +
                      "\n  function OnMouseWheel(e) { root.out.report(\"wheel\", e.delta, e.ctrlKey, e.shiftKey, "
                      "e.leftButton, e.xPos, e.yPos); }\n"
                      "  function OnGesture(e) { root.out.report(\"gesture\", e.action, e.delta); }\n"
                      "  Label big { x = 0; y = 0; width = 80; height = 2000; } }\n"),
                  std::vector<std::string>{});
        base().show();
        lines.clear();
        bar()->setSingleStep(10);
        bar()->setValue(500);
    }
    QScrollArea* area() { return qobject_cast<QScrollArea*>(widget("f")); }
    QScrollBar* bar() { return area()->verticalScrollBar(); }
    // Whether the Form accepted the wheel.
    bool wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent event(QPointF(10, 20), area()->mapToGlobal(QPoint(10, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QCoreApplication::sendEvent(area()->viewport(), &event);
        return event.isAccepted();
    }
};

struct WheelCase {
    int delta;
    int value; // the bar's value after the wheel, from 500
};

class PlainWheel : public FormWheel, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(PlainWheel, ScrollsThreeSingleStepsAWholeNotch) {
    open("");
    EXPECT_TRUE(wheel(GetParam().delta));
    EXPECT_EQ(bar()->value(), GetParam().value);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

const WheelCase kWheels[] = {{120, 470}, {-240, 560}, {60, 500}, {-119, 500}, {360, 410}};
INSTANTIATE_TEST_SUITE_P(Deltas, PlainWheel, ::testing::ValuesIn(kWheels));

TEST_F(FormWheel, WithoutAUsableBarTheWheelGoesOn) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; }\n"), std::vector<std::string>{});
    base().show();
    EXPECT_FALSE(wheel(120));
}

TEST_F(FormWheel, AWheelWithAModifierNoFlagAsksForGoesOn) {
    open("");
    EXPECT_FALSE(wheel(120, Qt::ControlModifier));
    EXPECT_EQ(bar()->value(), 500);
}

TEST_F(FormWheel, ControlWheelRaisesMouseWheelWithTheCtrlFlag) {
    open("useMouseWheel = Form.WHEEL_CTRLKEY;");
    EXPECT_TRUE(wheel(120, Qt::ControlModifier | Qt::ShiftModifier));
    // The position is in the scrolled content.
    EXPECT_EQ(lines, std::vector<std::string>{"\"wheel\" 120 true false false 10 520"});
    EXPECT_EQ(bar()->value(), 500) << "no scroll";
    lines.clear();
    EXPECT_TRUE(wheel(120));
    EXPECT_EQ(bar()->value(), 470) << "a plain wheel still scrolls";
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(FormWheel, WithAnytimeAPlainWheelRaisesMouseWheel) {
    open("useMouseWheel = Form.WHEEL_ANYTIME;");
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(lines, std::vector<std::string>{"\"wheel\" -120 false false false 10 520"});
    EXPECT_EQ(bar()->value(), 500);
}

// Two fingers spreading apart or coming together over the Form.
class Pinch : public FormWheel, public ::testing::WithParamInterface<bool> {
protected:
    void pinch(bool spread) {
        static QTouchDevice* const device = QTest::createTouchDevice();
        QWidget* target = area()->viewport();
        const int from = spread ? 20 : 40;
        const int step = spread ? 10 : -6;
        QTest::touchEvent(target, device).press(0, QPoint(50 - from, 50), target).press(1, QPoint(50 + from, 50), target);
        for (int i = 1; i <= 6; ++i)
            QTest::touchEvent(target, device)
                .move(0, QPoint(50 - from - i * step, 50), target)
                .move(1, QPoint(50 + from + i * step, 50), target);
        QTest::touchEvent(target, device).release(0, QPoint(50 - from - 6 * step, 50), target).release(1, QPoint(50 + from + 6 * step, 50), target);
        QCoreApplication::processEvents();
    }
};

// The "delta" each report carries, after the given prefix.
std::vector<long> deltas(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<long> out;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.substr(0, prefix.size()), prefix) << line;
        out.push_back(std::stol(line.substr(prefix.size())));
    }
    return out;
}

// A step that leaves the scale as it was counts as spreading.
TEST_P(Pinch, WithoutThePinchFlagIsAControlWheelOf128) {
    open("useMouseWheel = Form.WHEEL_CTRLKEY;");
    pinch(GetParam());
    const std::vector<long> seen = deltas(lines, "\"wheel\" ");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), GetParam() ? 128 : -128);
    for (const long delta : seen)
        EXPECT_TRUE(delta == 128 || delta == -128) << delta;
    for (const std::string& line : lines)
        EXPECT_NE(line.find(" true false false "), std::string::npos) << "ctrlKey only: " << line;
    EXPECT_EQ(bar()->value(), 500);
}

TEST_P(Pinch, WithThePinchFlagIsAGestureOfTheStepsScaleChange) {
    open("useMouseWheel = Form.WHEEL_CTRLKEY; useGesture = Form.GESTURE_PINCH;");
    pinch(GetParam());
    const std::vector<long> seen = deltas(lines, "\"gesture\" 4 ");
    int changed = 0;
    for (const long delta : seen) {
        if (delta != 0) {
            ++changed;
            EXPECT_EQ(delta > 0, GetParam()) << delta;
        }
    }
    EXPECT_GE(changed, 3);
}

INSTANTIATE_TEST_SUITE_P(SpreadOrNot, Pinch, ::testing::Bool());

// The designer's grid on the Form's scroll area: points every 8 pixels from (8, 8) of the
// outermost viewport, shown only once asked for.
TEST_F(FormWheel, TheDesignersGridPutsAPointEveryEightPixels) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; bgColor = 0xFFFFFFFF; }\n"),
              std::vector<std::string>{});
    base().show();
    const auto black = [&](int x, int y) {
        return area()->grab().toImage().pixelColor(area()->viewport()->mapTo(area(), QPoint(x, y))) == Qt::black;
    };
    EXPECT_FALSE(black(8, 8));
    ASSERT_TRUE(QMetaObject::invokeMethod(area(), "showGrid", Q_ARG(bool, true)));
    EXPECT_TRUE(black(8, 8));
    EXPECT_TRUE(black(16, 24));
    EXPECT_FALSE(black(9, 8));
    EXPECT_FALSE(black(0, 0));
    ASSERT_TRUE(QMetaObject::invokeMethod(area(), "setGridSize", Q_ARG(QSize, QSize(10, 5))));
    EXPECT_TRUE(black(10, 5));
    EXPECT_FALSE(black(8, 8));
}

} // namespace
} // namespace jex::test
