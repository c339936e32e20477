#pragma once

namespace jex {

// Makes the application's windows active as a window manager would, also where none runs (a
// kiosk, a remote session, a test display). Without one, the X server hands keys and clicks to
// the window under the pointer without ever focusing it, and a dialog that closes gives the
// keyboard back to nobody: Qt then never makes the window active, so what is typed lands in the
// window's focus widget while the application says no widget has the keyboard (a text box that
// shows the typed text reads as not being edited). Installed once on the application.
void activateWindowsOnInput();

} // namespace jex
