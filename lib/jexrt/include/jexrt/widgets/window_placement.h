#pragma once

// Where a new window goes and that it takes the keyboard: a display without a window manager
// puts a new window exactly over the one it was opened from and leaves the keys with that one.

#include <QRect>

class QWidget;

namespace jex {

class AppContext;
class MainWindow;

// The frame of a window of the outer size `frame` opened from the window whose frame is `from`,
// as a window manager cascades it: `step` right of and below it, no larger than the screen's
// room (`room`), and in each direction in which it would leave the room back at the room's
// start (its left or top edge). Pressed against the room's edge instead, each window would
// stand on from the other in one direction only, and soon exactly over it.
QRect cascadedFrame(const QRect& from, const QSize& frame, const QRect& room, int step);

// A new window of the normal kind, placed as cascadedFrame says a title bar's height on from the
// newest window of the run that shows (else from `from`, when given), shown over the other
// windows and with the keyboard.
MainWindow* showNewWindow(AppContext& context, const QWidget* from);

} // namespace jex
