#pragma once

// The start of the process's web engine (Qt WebEngine), which reads its switches once, as its
// first profile is made: every road that shows web pages (the HTML views, the browser, the
// print preview) starts it here before its first page. It may then run as root (without its
// sandbox, jex/platform/web_engine_sandbox.h), and its connections take the proxies of every
// request: the process's network set-up is made first, and Chromium is given the routes of the
// network module (network_services.h) for the time its first profile is made.

#include <functional>

namespace jex {

class ActorContext;

namespace web_engine {

// Starts the engine once per process: `makeFirstProfile` makes its first profile (the default
// one) while its switches are in QTWEBENGINE_CHROMIUM_FLAGS, which holds them for that time
// only, so that no program the process starts inherits them. The context's settings judge an
// https:// proxy's certificate; the first caller's count. Main thread.
void start(const ActorContext* context, const std::function<void()>& makeFirstProfile);

} // namespace web_engine
} // namespace jex
