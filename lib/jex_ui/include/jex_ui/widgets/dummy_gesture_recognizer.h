#pragma once

// The gesture that every scroll area of a display object grabs: it never recognises anything,
// it only keeps touch begins from reaching the widget as mouse input while Qt's kinetic
// scroller drives the touch. Touches on embedded web content are left to that content.

#include <QGestureRecognizer>

class QTouchEvent;

namespace jex::objects::ui {

class QJEXDummyGestureRecognizer : public QGestureRecognizer {
public:
    // Registered with Qt on the first call, which owns the one recogniser of the process.
    static Qt::GestureType gestureType();
    // Whether a touch lands on the web engine's render widget.
    static bool isWebContentTouch(const QTouchEvent& event);

    QGesture* create(QObject* target) override;
    Result recognize(QGesture* gesture, QObject* watched, QEvent* event) override;
    void reset(QGesture*) override {}

private:
    static Qt::GestureType mGestureType;
};

} // namespace jex::objects::ui
