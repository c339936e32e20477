#include <jexrt/runtime/interactive_screen.h>

#include <QApplication>
#include <QThread>

namespace jex {

bool canShowModalDialog() {
    const QCoreApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace jex
