#pragma once

// Whether the web engine can draw in this process: it needs an OpenGL context, which the
// offscreen platform cannot make, and without one the engine ends the process when it first
// draws. Asked once, on the GUI thread.
bool webEngineCanDraw();
