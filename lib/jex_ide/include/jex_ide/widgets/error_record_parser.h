#pragma once

// What the error view reads from one log record: the runtime's and the IDE's messages taken
// apart into code, text, url, line and index by a fixed cascade of patterns (compiler
// messages, script exceptions with their stack, designer traces, unhandled exceptions).

#include <jex/logging/log.h>

#include <QString>

#include <optional>

namespace jex::objects::ide {

struct ErrorRecordFields {
    // False for a record that gives no row.
    bool row = false;
    QString code;
    QString text;
    QString url;
    // Unset where the message's shape gives none.
    std::optional<int> line;
    std::optional<int> index;
};

// Any thread; the patterns are built once, at first use.
ErrorRecordFields parseErrorRecord(LogType type, const QString& message);

} // namespace jex::objects::ide
