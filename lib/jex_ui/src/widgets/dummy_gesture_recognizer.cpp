#include <jex_ui/widgets/dummy_gesture_recognizer.h>

#include <QGesture>
#include <QTouchEvent>

namespace jex::objects::ui {

Qt::GestureType QJEXDummyGestureRecognizer::mGestureType = Qt::GestureType(0);

Qt::GestureType QJEXDummyGestureRecognizer::gestureType() {
    if (mGestureType == Qt::GestureType(0))
        mGestureType = QGestureRecognizer::registerRecognizer(new QJEXDummyGestureRecognizer);
    return mGestureType;
}

bool QJEXDummyGestureRecognizer::isWebContentTouch(const QTouchEvent& event) {
    return event.target() &&
           qstrcmp(event.target()->metaObject()->className(), "QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget") == 0;
}

QGesture* QJEXDummyGestureRecognizer::create(QObject*) {
    return new QGesture;
}

QGestureRecognizer::Result QJEXDummyGestureRecognizer::recognize(QGesture*, QObject*, QEvent* event) {
    if (event->type() == QEvent::TouchBegin && !isWebContentTouch(*static_cast<QTouchEvent*>(event)))
        return Ignore | ConsumeEventHint;
    return Ignore;
}

} // namespace jex::objects::ui
