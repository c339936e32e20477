#pragma once

// The dialog that asks the user for a site's credentials, installed by the desktop layer that
// owns it and used by every actor's network access.

#include <QString>

#include <functional>

namespace jex::credentials_prompt {

// Asks for the credentials of a site ("host:port" of a proxy when `proxy`); false when the
// user declines. Runs on the GUI thread.
using Prompt = std::function<bool(const QString& site, bool proxy, QString& user, QString& password)>;

// Returns the prompt it replaces.
Prompt install(Prompt prompt);

// Runs the installed prompt on the GUI thread while the calling thread waits; false without
// a prompt, or when the user gives neither a user nor a password.
bool ask(const QString& site, bool proxy, QString& user, QString& password);

} // namespace jex::credentials_prompt
