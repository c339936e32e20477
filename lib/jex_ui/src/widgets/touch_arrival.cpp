#include <jex_ui/widgets/touch_arrival.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QTouchDevice>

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

// Ends every wait before any grab of an object's own runs, so that nothing a grab does can
// meet an area still waiting.
void QJEXTouchArrival::endAllWaits() {
    std::vector<std::function<void()>> grabs;
    grabs.reserve(waiting().size());
    for (QJEXTouchArrival* waiter : waiting())
        grabs.push_back(waiter->stopWaiting());
    waiting().clear();
    for (const std::function<void()>& grab : grabs) {
        if (grab)
            grab();
    }
}

// A device that came up after areas began to wait may send its touches only where they never
// reach one of them: an area made or shown once it exists ends the waits.
void QJEXTouchArrival::waitForTouch(QAbstractScrollArea* area) {
    if (touchInputExists()) {
        if (!waiting().empty())
            endAllWaits();
        return;
    }
    area->viewport()->ungrabGesture(Qt::PanGesture);
    area->setAttribute(Qt::WA_AcceptTouchEvents);
    area->installEventFilter(new QJEXTouchArrival(area));
}

void QJEXTouchArrival::grabWhenTouched(QAbstractScrollArea* area, std::function<void()> grab) {
    auto* waiter = area->findChild<QJEXTouchArrival*>(QString(), Qt::FindDirectChildrenOnly);
    if (waiter && touchInputExists()) {
        endAllWaits();
        waiter = nullptr;
    }
    if (waiter)
        waiter->mGrab = std::move(grab);
    else
        grab();
}

QJEXTouchArrival::QJEXTouchArrival(QAbstractScrollArea* area) : QObject(area) {
    waiting().insert(this);
}

QJEXTouchArrival::~QJEXTouchArrival() {
    waiting().erase(this);
}

// The touch is delivered again through the gestures now grabbed, which take it (their touch
// begins are consumed), and goes no further this time: no area has this filter any more.
bool QJEXTouchArrival::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::TouchBegin)
        return false;
    endAllWaits();
    QCoreApplication::sendEvent(watched, event);
    return true;
}

// An area not shown yet grabs its own gestures at its first show.
std::function<void()> QJEXTouchArrival::stopWaiting() {
    auto* area = static_cast<QAbstractScrollArea*>(parent());
    area->removeEventFilter(this);
    area->viewport()->grabGesture(Qt::PanGesture);
    setParent(nullptr);
    deleteLater();
    return std::move(mGrab);
}

} // namespace jex::objects::ui
