#pragma once

namespace jex {

// Qt WebEngine refuses to start as root with its sandbox on, and aborts the process. Called
// before anything makes a web view: run as root it turns the sandbox off (logged once with the
// reason); for any other user the sandbox stays on. The engine reads the setting once, at its
// start.
void allowWebEngineUnderRoot();

} // namespace jex
