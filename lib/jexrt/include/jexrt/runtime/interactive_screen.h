#pragma once

// Whether the runtime may open a modal box and wait for someone to close it.

namespace jex {

// True on the widget application's own thread on a platform someone looks at. Offscreen and
// minimal platforms (tests, services, the fallback when there is no display) and console
// runs get their reports in the log instead: nothing there ever waits for a click.
bool canShowModalDialog();

} // namespace jex
