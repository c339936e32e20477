#pragma once

// What the sheet's screen tests share: the Fusion style they are drawn in, and the whole
// screen taken once the actor's root widget is shown at its corner and drawn.

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace jex::test {

inline void useSpreadScreenStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

inline QImage shownSpreadScreen(QWidget& base) {
    base.move(0, 0);
    base.show();
    if (!QTest::qWaitForWindowExposed(&base))
        return QImage();
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

} // namespace jex::test
