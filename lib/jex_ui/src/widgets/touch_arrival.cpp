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

void QJEXTouchArrival::waitForTouch(QAbstractScrollArea* area) {
    if (touchInputExists())
        return;
    area->viewport()->ungrabGesture(Qt::PanGesture);
    area->setAttribute(Qt::WA_AcceptTouchEvents);
    area->installEventFilter(new QJEXTouchArrival(area));
}

void QJEXTouchArrival::grabWhenTouched(QAbstractScrollArea* area, std::function<void()> grab) {
    if (auto* waiter = area->findChild<QJEXTouchArrival*>(QString(), Qt::FindDirectChildrenOnly))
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
// begins are consumed), and goes no further this time.
bool QJEXTouchArrival::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::TouchBegin)
        return false;
    const std::vector<QJEXTouchArrival*> all(waiting().begin(), waiting().end());
    waiting().clear();
    for (QJEXTouchArrival* waiter : all)
        waiter->arrive();
    QCoreApplication::sendEvent(watched, event);
    return true;
}

// An area not shown yet grabs its own gestures at its first show.
void QJEXTouchArrival::arrive() {
    auto* area = static_cast<QAbstractScrollArea*>(parent());
    area->removeEventFilter(this);
    area->viewport()->grabGesture(Qt::PanGesture);
    const std::function<void()> grab = std::move(mGrab);
    setParent(nullptr);
    deleteLater();
    if (grab)
        grab();
}

} // namespace jex::objects::ui
