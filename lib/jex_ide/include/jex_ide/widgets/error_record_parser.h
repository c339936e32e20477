#pragma once

// What the error view reads from one log record: the runtime's and the IDE's messages taken
// apart into "code", "text", "url", "line" and "index" by a fixed cascade of patterns
// (compiler messages, script exceptions with their stack, designer traces, unhandled
// exceptions). A record that gives no row gives an empty map.

#include <jex/logging/log.h>

#include <QString>
#include <QVariantMap>

namespace jex::objects::ide {

// Any thread; the patterns are built once, at first use.
QVariantMap parseErrorRecord(LogType type, const QString& message);

} // namespace jex::objects::ide
