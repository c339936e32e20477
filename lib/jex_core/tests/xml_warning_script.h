#pragma once

// Scripts of the XML classes whose warnings the test reads: those of the node members
// ("XmlNode." and the member's name) that the ClsLib category logs while the test runs.

#include "core_script_support.h"
#include "support/log_capture.h"

#include <vector>

namespace jex::test {

class XmlWarningScript : public CoreScript {
protected:
    XmlWarningScript() : CoreScript(ContextOptions::None, ApiVersion(8)) {}

    std::vector<QString> warnings() { return log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("XmlNode.")); }

    LogRecorder log;
};

} // namespace jex::test
