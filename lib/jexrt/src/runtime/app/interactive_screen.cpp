#include <jexrt/runtime/interactive_screen.h>

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace jex {

namespace {

bool platformIsLookedAt() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool canShowModalDialog() {
    const QCoreApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return false;
    return platformIsLookedAt();
}

bool isShownOnScreen(const QWidget& window) {
    return window.isVisible() && platformIsLookedAt();
}

} // namespace jex
