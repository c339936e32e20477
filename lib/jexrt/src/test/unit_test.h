#pragma once

// The engine's self-check suite: native checks of the runtime's value types and services,
// then check scripts run in actors of the running application. Every check is a JEX_ASSERT:
// the first one that fails ends the process with its assertion line, so returning at all
// means that every check held. Main thread only, before the application's event loop.

#include <jex/types/codepage.h>

namespace jex::unit_test {

// The type sizes of this build, then the six native groups in order.
void unitTestNative();
// The five check scripts, each in an actor of its own on the main looper.
void unitTestScripts();

// The native groups, one source file each.
void testStrings();
void testTypes();
void testPrimitive();
void testReference();
void testParcel();
void testOther();

// The rows of 8-bit texts name code page 932's bytes: they run only where it is the local
// code page (the one a Japanese locale implies, or the one the environment chooses).
inline bool localCodePageIs932() { return ansiCodePage() == 932; }

} // namespace jex::unit_test
