// The call log's storage and its C functions.

#include "call_log.h"

#include <jex_compat/vendor/spread_api.h>

#include <algorithm>
#include <cstring>

namespace jex::vendor {

namespace {

struct CallLog {
    bool enabled = false;
    std::string text;
};

CallLog& callLog() {
    static CallLog log;
    return log;
}

} // namespace

bool callLogEnabled() {
    return callLog().enabled;
}

void appendCallLine(const std::string& line) {
    callLog().text += line;
}

} // namespace jex::vendor


extern "C" {

Q_DECL_EXPORT void SSCallLogEnable(int on) {
    jex::vendor::callLog().enabled = on != 0;
}

Q_DECL_EXPORT std::int64_t SSCallLogRead(char* buffer, std::int64_t size) {
    const std::string& text = jex::vendor::callLog().text;
    if (buffer && size > 0)
        std::memcpy(buffer, text.data(), std::size_t(std::min<std::int64_t>(size, std::int64_t(text.size()))));
    return std::int64_t(text.size());
}

Q_DECL_EXPORT void SSCallLogClear(void) {
    jex::vendor::callLog().text.clear();
}

} // extern "C"
