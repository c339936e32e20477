#pragma once

// For test programs that make widgets (windows, tabs, the clipboard): the widget application
// is registered before the context world, whose own Qt set-up then keeps it. Include this
// header before every other test support header.

#include "widgets_app_support.h"

#include <gtest/gtest.h>

namespace jex::test {

inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

} // namespace jex::test
