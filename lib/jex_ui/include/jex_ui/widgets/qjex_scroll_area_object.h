#pragma once

// The Form's widget: a scroll area that never scrolls on the wheel itself but hands the wheel
// and the gestures recognised on it to the Form, and can paint the designer's grid of points.
// The flick and swipe gesture it reports carries the touch's state, direction and speed.

#include <QElapsedTimer>
#include <QGesture>
#include <QGestureRecognizer>
#include <QPointF>
#include <QScrollArea>
#include <QSize>

#include <array>
#include <cstdint>

class QGestureEvent;
class QPinchGesture;
class QWheelEvent;

namespace jex::objects::ui {

namespace constants {
// The direction of a flick: none, up, down, left, right.
enum GestureDirection : std::int64_t { DIRECTION_NONE = -1, DIRECTION_UP = 0, DIRECTION_DOWN = 1, DIRECTION_LEFT = 2, DIRECTION_RIGHT = 3 };
} // namespace constants

class QJEXFlickSwipeGesture : public QGesture {
    Q_OBJECT

public:
    enum State : std::int32_t { NoResult = 0, Swiping = 1, Flicked = 2 };

    QJEXFlickSwipeGesture() = default;

    // The gesture type Qt gave the recogniser, registered on the first call.
    static Qt::GestureType gestureType();

    const State& state() const { return mState; }
    void setState(const State& state) { mState = state; }
    QPointF position() const { return mPosition; }
    void setPosition(const QPointF& position) { mPosition = position; }
    constants::GestureDirection direction() const { return mDirection; }
    void setDirection(constants::GestureDirection direction) { mDirection = direction; }
    QPointF velocity() const { return mVelocity; }
    void setVelocity(const QPointF& velocity) { mVelocity = velocity; }
    QPointF delta() const { return mDelta; }
    void setDelta(const QPointF& delta) { mDelta = delta; }

private:
    friend class QJEXFlickSwipeGestureRecognizer;

    struct Sample {
        QPointF offset;
        std::int64_t ms = 0;
    };

    static Qt::GestureType registeredGestureType;

    State mState = NoResult;
    QPointF mPosition;
    constants::GestureDirection mDirection = constants::DIRECTION_NONE;
    QPointF mVelocity;
    QPointF mDelta;
    bool mMoved = false;
    std::array<Sample, 10> mSamples{};
    QElapsedTimer mTimer;
};

// Recognises a one-finger drag (swiping) and its fast release (a flick with a direction).
class QJEXFlickSwipeGestureRecognizer : public QGestureRecognizer {
public:
    QGesture* create(QObject* target) override;
    Result recognize(QGesture* gesture, QObject* watched, QEvent* event) override;
    void reset(QGesture* gesture) override;

    int moveThreshold() const { return mMoveThreshold; }
    int velocityWindow() const { return mVelocityWindow; }
    int minSpeed() const { return mMinSpeed; }
    int maxReleasePause() const { return mMaxReleasePause; }

private:
    // Pixels the finger may drift before it counts as moved.
    int mMoveThreshold = 10;
    // Milliseconds of the latest moves that make the release speed.
    int mVelocityWindow = 100;
    // Pixels a second a release must pass to have a direction.
    int mMinSpeed = 100;
    // Milliseconds after the last move from which a release is no flick.
    int mMaxReleasePause = 200;
};

class QJEXScrollAreaObject : public QScrollArea {
    Q_OBJECT

public:
    explicit QJEXScrollAreaObject(QWidget* parent = nullptr) : QScrollArea(parent) {}

signals:
    void swiped(QJEXFlickSwipeGesture* e);
    void pinched(QPinchGesture* e);
    void wheeled(QWheelEvent* e);

protected:
    bool event(QEvent* event) override;
    // Reports the event's flick or swipe and its pinch; true when no gesture is active.
    virtual bool gestureEvent(QGestureEvent* event);
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    // Invoked by name by the designer; neither repaints.
    void showGrid(bool show) { mShowGrid = show; }
    void setGridSize(QSize size) { mGridSize = size; }

private:
    bool mShowGrid = false;
    QSize mGridSize{8, 8};
};

} // namespace jex::objects::ui
