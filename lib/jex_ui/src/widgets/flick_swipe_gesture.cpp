// The flick and swipe gesture of forms and its recogniser.

#include <jex_ui/widgets/qjex_scroll_area_object.h>

#include <jex_ui/widgets/dummy_gesture_recognizer.h>

#include <QTouchEvent>

#include <cmath>

namespace jex::objects::ui {

Qt::GestureType QJEXFlickSwipeGesture::registeredGestureType = Qt::GestureType(0);

// Qt owns the recogniser once registered.
Qt::GestureType QJEXFlickSwipeGesture::gestureType() {
    if (registeredGestureType == Qt::GestureType(0))
        registeredGestureType = QGestureRecognizer::registerRecognizer(new QJEXFlickSwipeGestureRecognizer);
    return registeredGestureType;
}

QGesture* QJEXFlickSwipeGestureRecognizer::create(QObject*) {
    return new QJEXFlickSwipeGesture;
}

QGestureRecognizer::Result QJEXFlickSwipeGestureRecognizer::recognize(QGesture* state, QObject*, QEvent* event) {
    auto* gesture = static_cast<QJEXFlickSwipeGesture*>(state);
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // Touches on embedded web content are that content's.
        if (QJEXDummyGestureRecognizer::isWebContentTouch(*touch))
            return Ignore;
        gesture->mMoved = false;
        gesture->mTimer.start();
        if (!touch->touchPoints().isEmpty())
            gesture->mPosition = touch->touchPoints().first().screenPos();
        return TriggerGesture | ConsumeEventHint;
    }
    case QEvent::TouchUpdate: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->touchPoints().size() != 1) {
            gesture->mMoved = false;
            return CancelGesture;
        }
        const std::int64_t ms = std::max<std::int64_t>(1, gesture->mTimer.restart());
        const QTouchEvent::TouchPoint& point = touch->touchPoints().first();
        const QPointF travelled = point.screenPos() - point.startScreenPos();
        if (std::abs(travelled.x()) > mMoveThreshold || std::abs(travelled.y()) > mMoveThreshold)
            gesture->mMoved = true;
        const QPointF step = point.screenPos() - gesture->mPosition;
        gesture->mPosition = point.screenPos();
        for (std::size_t i = gesture->mSamples.size() - 1; i > 0; --i)
            gesture->mSamples[i] = gesture->mSamples[i - 1];
        gesture->mSamples[0] = {step, ms};
        gesture->mState = QJEXFlickSwipeGesture::Swiping;
        gesture->mVelocity = step * 1000.0 / double(ms);
        gesture->mDelta = step;
        return TriggerGesture;
    }
    case QEvent::TouchEnd: {
        const std::int64_t pause = gesture->mTimer.isValid() ? gesture->mTimer.elapsed() : 0;
        QPointF moved;
        std::int64_t time = 0;
        for (const QJEXFlickSwipeGesture::Sample& sample : gesture->mSamples) {
            if (time > mVelocityWindow || sample.ms == 0)
                break;
            moved += sample.offset;
            time += sample.ms;
        }
        const QPointF speed = time < 1 ? QPointF() : moved * 1000.0 / double(time);
        const double ax = std::abs(speed.x());
        const double ay = std::abs(speed.y());
        constants::GestureDirection direction = constants::DIRECTION_NONE;
        if (ax + ay > mMinSpeed) {
            if (ax > ay)
                direction = speed.x() > 0 ? constants::DIRECTION_RIGHT : constants::DIRECTION_LEFT;
            else
                direction = speed.y() > 0 ? constants::DIRECTION_DOWN : constants::DIRECTION_UP;
        }
        gesture->mDirection = direction;
        if (direction == constants::DIRECTION_NONE || pause >= mMaxReleasePause) {
            gesture->mState = QJEXFlickSwipeGesture::NoResult;
            gesture->mDelta = QPointF();
        } else {
            gesture->mState = QJEXFlickSwipeGesture::Flicked;
            gesture->mDelta = speed * double(pause) / 1000.0;
        }
        return FinishGesture;
    }
    default: return Ignore;
    }
}

void QJEXFlickSwipeGestureRecognizer::reset(QGesture* state) {
    auto* gesture = static_cast<QJEXFlickSwipeGesture*>(state);
    gesture->mDirection = constants::DIRECTION_NONE;
    gesture->mState = QJEXFlickSwipeGesture::NoResult;
    gesture->mPosition = QPointF();
    gesture->mVelocity = QPointF();
    gesture->mDelta = QPointF();
    gesture->mMoved = false;
    gesture->mSamples.fill({});
    QGestureRecognizer::reset(state);
}

} // namespace jex::objects::ui
