#pragma once

// A tool pane in a session (see tool_pane_support.h) on an X server of the test's own: the
// test is skipped without Xvfb.

#include "tool_pane_support.h"
#include "xvfb_app_support.h"

namespace jex::test {

class ToolPaneOnScreenTest : public ToolPaneTest {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ToolPaneTest::SetUp();
    }
    void TearDown() override {
        if (XvfbApp::available())
            ToolPaneTest::TearDown();
    }
};

} // namespace jex::test
