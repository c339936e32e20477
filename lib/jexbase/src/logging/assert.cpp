#include <jex/types/assert.h>

#include <jex/logging/log.h>

namespace jex {

void assertion_failed(const char* file, int line, const char* expr, const char* explanation) noexcept {
    // Only the file's own name: build paths differ between machines and say nothing.
    const char* name = file ? file : "";
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    Log::f(LogType::Assertion, [&](QTextStream& s) {
        s << QString::fromUtf8(name) << ':' << line << " - assert(" << QString::fromUtf8(expr ? expr : "");
        if (explanation)
            s << ") failed [" << QString::fromUtf8(explanation) << "].";
        else
            s << ") failed.";
    });
}

} // namespace jex
