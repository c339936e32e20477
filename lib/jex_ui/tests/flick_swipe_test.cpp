// The flick and swipe gesture: the recogniser's states, directions and speeds from touch
// events, and the "Gesture" events a Form raises for a drag over it.

#include "ui_script_support.h"

#include <jex_ui/widgets/qjex_scroll_area_object.h>

#include <QScrollArea>
#include <QTest>
#include <QTouchDevice>
#include <QTouchEvent>

namespace jex::test {
namespace {

using objects::ui::QJEXFlickSwipeGesture;
using objects::ui::QJEXFlickSwipeGestureRecognizer;
using R = QGestureRecognizer;

QTouchDevice* device() {
    static QTouchDevice* const touch = QTest::createTouchDevice();
    return touch;
}

// A touch event of points at screen positions, each started at `start`.
QTouchEvent touch(QEvent::Type type, const QPointF& start, const std::vector<QPointF>& at) {
    QList<QTouchEvent::TouchPoint> points;
    for (std::size_t i = 0; i < at.size(); ++i) {
        QTouchEvent::TouchPoint point{int(i)};
        point.setStartScreenPos(start);
        point.setScreenPos(at[i]);
        points << point;
    }
    const Qt::TouchPointState state = type == QEvent::TouchBegin ? Qt::TouchPointPressed
                                      : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                                                 : Qt::TouchPointMoved;
    return QTouchEvent(type, device(), Qt::NoModifier, state, points);
}

TEST(FlickSwipeRecognizer, StartsWithItsFixedThresholdsAndAnEmptyGesture) {
    const QJEXFlickSwipeGestureRecognizer recognizer;
    EXPECT_EQ(recognizer.moveThreshold(), 10);
    EXPECT_EQ(recognizer.velocityWindow(), 100);
    EXPECT_EQ(recognizer.minSpeed(), 100);
    EXPECT_EQ(recognizer.maxReleasePause(), 200);
    const QJEXFlickSwipeGestureRecognizer copy(recognizer);
    EXPECT_EQ(copy.maxReleasePause(), 200);
    const QJEXFlickSwipeGesture gesture;
    EXPECT_EQ(gesture.state(), QJEXFlickSwipeGesture::NoResult);
    EXPECT_EQ(gesture.direction(), objects::ui::constants::DIRECTION_NONE);
    EXPECT_EQ(gesture.position(), QPointF());
    EXPECT_EQ(gesture.velocity(), QPointF());
    EXPECT_EQ(gesture.delta(), QPointF());
}

struct DragCase {
    QPointF step;
    objects::ui::constants::GestureDirection direction;
};

class FlickDirections : public ::testing::TestWithParam<DragCase> {};

// Moves made at once are fast: the release right after them flicks in their direction.
TEST_P(FlickDirections, AFastReleaseFlicksTheWayTheFingerWent) {
    QJEXFlickSwipeGestureRecognizer recognizer;
    QJEXFlickSwipeGesture gesture;
    const QPointF start(100, 100);
    QTouchEvent begin = touch(QEvent::TouchBegin, start, {start});
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &begin), R::TriggerGesture | R::ConsumeEventHint);
    EXPECT_EQ(gesture.position(), start);
    QPointF at = start;
    for (int i = 0; i < 3; ++i) {
        at += GetParam().step;
        QTouchEvent move = touch(QEvent::TouchUpdate, start, {at});
        EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &move), R::TriggerGesture);
        EXPECT_EQ(gesture.state(), QJEXFlickSwipeGesture::Swiping);
        EXPECT_EQ(gesture.delta(), GetParam().step);
        EXPECT_EQ(gesture.position(), at);
    }
    QTouchEvent end = touch(QEvent::TouchEnd, start, {at});
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &end), R::FinishGesture);
    EXPECT_EQ(gesture.direction(), GetParam().direction);
    EXPECT_EQ(gesture.state(), QJEXFlickSwipeGesture::Flicked);
    recognizer.reset(&gesture);
    EXPECT_EQ(gesture.state(), QJEXFlickSwipeGesture::NoResult);
    EXPECT_EQ(gesture.direction(), objects::ui::constants::DIRECTION_NONE);
}

const DragCase kDrags[] = {
    {QPointF(10, 2), objects::ui::constants::DIRECTION_RIGHT},
    {QPointF(-10, 3), objects::ui::constants::DIRECTION_LEFT},
    {QPointF(1, 12), objects::ui::constants::DIRECTION_DOWN},
    {QPointF(4, -12), objects::ui::constants::DIRECTION_UP},
};
INSTANTIATE_TEST_SUITE_P(Directions, FlickDirections, ::testing::ValuesIn(kDrags));

TEST(FlickSwipeRecognizer, ASecondFingerCancelsAndOtherEventsAreIgnored) {
    QJEXFlickSwipeGestureRecognizer recognizer;
    QJEXFlickSwipeGesture gesture;
    QTouchEvent begin = touch(QEvent::TouchBegin, QPointF(5, 5), {QPointF(5, 5)});
    recognizer.recognize(&gesture, nullptr, &begin);
    QTouchEvent two = touch(QEvent::TouchUpdate, QPointF(5, 5), {QPointF(6, 6), QPointF(50, 50)});
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &two), R::CancelGesture);
    QEvent other(QEvent::MouseMove);
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &other), R::Ignore);
}

// A release without speed has no direction and no result.
TEST(FlickSwipeRecognizer, AReleaseWithoutMovesIsNoFlick) {
    QJEXFlickSwipeGestureRecognizer recognizer;
    QJEXFlickSwipeGesture gesture;
    QTouchEvent begin = touch(QEvent::TouchBegin, QPointF(5, 5), {QPointF(5, 5)});
    recognizer.recognize(&gesture, nullptr, &begin);
    QTouchEvent end = touch(QEvent::TouchEnd, QPointF(5, 5), {QPointF(5, 5)});
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &end), R::FinishGesture);
    EXPECT_EQ(gesture.direction(), objects::ui::constants::DIRECTION_NONE);
    EXPECT_EQ(gesture.state(), QJEXFlickSwipeGesture::NoResult);
    EXPECT_EQ(gesture.delta(), QPointF());
}

class FormGestures : public UiScript {
protected:
    void open(const char* flags) {
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 200; height = 150; ") + flags +
                      "\n  function OnGesture(e) { root.out.report(\"gesture\", e.action, e.direction); }\n"
                      "  function OnMouseMove(e) { root.out.report(\"move\"); } }\n"),
                  std::vector<std::string>{});
        base().show();
        lines.clear();
    }
    // A fast one-finger drag to the right over the form.
    void drag() {
        QWidget* target = qobject_cast<QScrollArea*>(widget("f"))->viewport();
        QTest::touchEvent(target, device()).press(0, QPoint(20, 50), target);
        for (int i = 1; i <= 4; ++i)
            QTest::touchEvent(target, device()).move(0, QPoint(20 + 15 * i, 52), target);
        QTest::touchEvent(target, device()).release(0, QPoint(80, 52), target);
        QCoreApplication::processEvents();
    }
};

TEST_F(FormGestures, AFlickOnAFormWithTheFlickFlagRaisesGestureOne) {
    open("useGesture = Form.GESTURE_FLICK;");
    drag();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\"gesture\" 1 3");
    for (const std::string& line : lines)
        EXPECT_TRUE(line == "\"gesture\" 1 3" || line == "\"move\"") << line;
}

TEST_F(FormGestures, ASwipeRaisesGestureTwoWithTheSwipeFlagElseMouseMoves) {
    open("useGesture = Form.GESTURE_SWIPE; useMouseMove = DisplayObject.MOVE_ANYTIME;");
    drag();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"gesture\" 2 null"), 4) << "one for each move";
}

} // namespace
} // namespace jex::test
