#pragma once

// A script's windows on the test's own X server, clicked and typed as a person does (xdotool),
// and made active as the launcher makes them. Included after ui_script_support.h and
// xvfb_app_support.h.

#include "xdotool.h"

#include <jexrt/runtime/window_activation.h>

namespace jex::test {

class TypedScript : public UiScript {
protected:
    // A fixture's own SetUp calls this first and returns when the test is skipped.
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        static const bool activating = (activateWindowsOnInput(), true);
        (void)activating;
    }
};

} // namespace jex::test
