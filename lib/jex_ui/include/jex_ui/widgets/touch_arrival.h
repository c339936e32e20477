#pragma once

// The touch gestures of the scroll areas wait for touch input: Qt hands every event of a widget
// and of everything below it to the recognisers of each gesture grabbed on the way up, once
// anything has grabbed one. While the machine has no touch device the areas grab nothing and
// accept touch events instead; the first touch that reaches one of them (a device came up
// since) makes every waiting area grab its gestures, and is then delivered to its area again,
// so that the gestures see it from its start.

#include <QObject>

#include <functional>

class QWidget;

namespace jex::objects::ui {

class QJEXTouchArrival : public QObject {
public:
    // Whether Qt knows of a touch device.
    static bool touchInputExists();
    // Calls the grab for the area now if touch input exists, else when the first touch comes.
    static void grabWhenTouched(QWidget* area, std::function<void()> grab);

    ~QJEXTouchArrival() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QJEXTouchArrival(QWidget* area, std::function<void()> grab);

    std::function<void()> mGrab;
};

} // namespace jex::objects::ui
