#pragma once

// What the format tests share: the library serves window actors, so the program is a widget
// application (the colour palette reads the application's colours), made before the context
// world; the formatter is called with the context of a LocaleActor in the locale whose eras it
// shows.

#include "widgets_app_support.h"

#include "context_support.h"
#include "spread_test_support.h"

namespace jex::test {

inline const auto* const kFormatWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
inline const auto* const kFormatContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

} // namespace jex::test
