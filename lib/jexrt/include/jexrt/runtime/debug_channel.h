#pragma once

// The tool panes' name for the IDE's debug connection.

#include <jexrt/runtime/debug_connection.h>

namespace jex {

using DebugChannel = DebugConnection;

} // namespace jex
