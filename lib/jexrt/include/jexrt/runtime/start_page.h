#pragma once

// The start page of the user's setting (AppContext::defaultLoginJEX) wherever it opens: at a
// start without an address, in a new tab or a new window of the main menu, and for a script
// that opens it in a new tab or window. A page of the user's own that fails at its start, at
// once or when its script has come, gives way in its tab to the built-in login page, which
// says why: the user can open something else, or change the setting, from there.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>

#include <QUrl>

#include <functional>

namespace jex {

class AppContext;
class BaseWidget;

namespace start_page {

// The start parameters of the page at the URL: the runtime's own pages get the core and UI
// libraries only, an application of the user's every library, as anywhere else.
Actor::InitParams entry(const QUrl& page);

// What follows a start of the page at `page` in the tab that `tab` gives (made, when the page
// made none, by the call): the login page there when the start fails. None for a page of the
// runtime's own, whose failure is reported as any other.
ActorManager::StartObserver fallback(AppContext& app, const QUrl& page, std::function<BaseWidget*()> tab);

// The start page of the entry (made by `entry`) in the tab that `makeTab` makes when the page
// first needs it, or in the tab given.
void start(AppContext& app, Actor::InitParams&& page, std::function<BaseWidget*()> makeTab);
void start(AppContext& app, Actor::InitParams&& page, BaseWidget* tab);

} // namespace start_page
} // namespace jex
