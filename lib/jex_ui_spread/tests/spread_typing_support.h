#pragma once

// A key typed as the window system delivers it: to the widget's window, where the runtime's
// keyboard hook sees it before the focus widget does (typing on a sheet opens its editor there).

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace jex::test {

inline void typeThroughWindow(QWidget* focus, char key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    focus->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(focus->window())) << "the window never became active";
    focus->setFocus();
    QTest::keyClick(focus->window()->windowHandle(), key, mods);
}

} // namespace jex::test
