#include "animation_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QtCore/private/qabstractanimation_p.h>

namespace jex::test {
namespace {

bool anyClearButton() {
    for (QWidget* widget : QApplication::allWidgets())
        if (const auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->isClearButtonEnabled())
            return true;
    return false;
}

// The animations that Qt's animation timer drives.
bool animationsRun() {
    QUnifiedTimer* timer = QUnifiedTimer::instance(false);
    return timer && timer->runningAnimationCount() > 0;
}

} // namespace

// Only the short fades are waited for: an animation that still runs at the deadline is left.
void letClearButtonFadesEnd() {
    if (!anyClearButton())
        return;
    // A fade reaches the timer in two queued steps: the animation's start, then the timer's.
    for (int step = 0; step < 2; ++step)
        QCoreApplication::processEvents();
    const QDeadlineTimer deadline(5000);
    while (animationsRun() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace jex::test
