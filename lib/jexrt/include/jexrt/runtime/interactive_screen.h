#pragma once

// Whether the runtime may open a modal box and wait for someone to close it, and whether a
// window is where someone can close it.

class QWidget;

namespace jex {

// True on the widget application's own thread on a platform someone looks at. Offscreen and
// minimal platforms (tests, services, the fallback when there is no display) and console
// runs get their reports in the log instead: nothing there ever waits for a click.
bool canShowModalDialog();

// True when the window is shown on a platform someone looks at: its user can close it.
bool isShownOnScreen(const QWidget& window);

} // namespace jex
