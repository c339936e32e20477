#include <jex_ui/widgets/touch_arrival.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTouchDevice>
#include <QWidget>

#include <unordered_set>
#include <vector>

namespace jex::objects::ui {

namespace {

// The areas still waiting, of every actor: one touch ends the wait of all.
std::unordered_set<QJEXTouchArrival*>& waiting() {
    static std::unordered_set<QJEXTouchArrival*> areas;
    return areas;
}

} // namespace

bool QJEXTouchArrival::touchInputExists() {
    return !QTouchDevice::devices().isEmpty();
}

void QJEXTouchArrival::grabWhenTouched(QWidget* area, std::function<void()> grab) {
    if (touchInputExists()) {
        grab();
        return;
    }
    area->setAttribute(Qt::WA_AcceptTouchEvents);
    area->installEventFilter(new QJEXTouchArrival(area, std::move(grab)));
}

QJEXTouchArrival::QJEXTouchArrival(QWidget* area, std::function<void()> grab) : QObject(area), mGrab(std::move(grab)) {
    waiting().insert(this);
}

QJEXTouchArrival::~QJEXTouchArrival() {
    waiting().erase(this);
}

// The touch is delivered again through the gestures now grabbed, which take it (their
// touch begins are consumed), and goes no further this time.
bool QJEXTouchArrival::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::TouchBegin)
        return false;
    const std::vector<QJEXTouchArrival*> all(waiting().begin(), waiting().end());
    waiting().clear();
    for (QJEXTouchArrival* waiter : all) {
        waiter->parent()->removeEventFilter(waiter);
        const std::function<void()> grab = std::move(waiter->mGrab);
        waiter->deleteLater();
        grab();
    }
    QCoreApplication::sendEvent(watched, event);
    return true;
}

} // namespace jex::objects::ui
