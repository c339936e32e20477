#pragma once

// Touch gestures wait for touch input. Qt hands every event of a widget and of everything
// below it to the recognisers of each gesture grabbed on the way up, and every scroll area
// grabs the two-finger pan on its viewport when it is made. While the machine has no touch
// device a display object's scroll area lets go of that pan, grabs none of its own gestures and
// accepts touch events instead; the first touch that reaches one of these areas (a device came
// up since) makes every waiting area grab its gestures, and is then delivered to its area
// again, so that the gestures see it from its start. An area made or shown once a device
// exists ends the waits too.

#include <QObject>

#include <functional>

class QAbstractScrollArea;

namespace jex::objects::ui {

class QJEXTouchArrival : public QObject {
    Q_OBJECT

public:
    // Whether Qt knows of a touch device.
    static bool touchInputExists();
    // A new area waits for the first touch unless touch input exists.
    static void waitForTouch(QAbstractScrollArea* area);
    // Calls the grab now unless the area waits, else when the first touch comes.
    static void grabWhenTouched(QAbstractScrollArea* area, std::function<void()> grab);

    ~QJEXTouchArrival() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QJEXTouchArrival(QAbstractScrollArea* area);
    static void endAllWaits();
    // Lets go of the area and gives the grab it kept.
    std::function<void()> stopWaiting();

    std::function<void()> mGrab;
};

} // namespace jex::objects::ui
