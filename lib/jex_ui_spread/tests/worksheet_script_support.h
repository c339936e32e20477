#pragma once

// Worksheet functions called from a script on a Spread "s": what the call reports, and the
// warning lines it writes. An expected result beginning with "#" is the worksheet error the
// call raises.

#include "ui_script_support.h"
#include "support/case_names.h"
#include "support/log_capture.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace jex::test {

struct WorksheetCase {
    const char* call;     // an expression over the Spread "s"
    const char* reported; // the reported result, or the worksheet error's name
    const char* warning;  // the one worksheet warning line, or null for none
};

inline void PrintTo(const WorksheetCase& c, std::ostream* os) {
    printCaseName(os, c.call);
}

inline std::string reportedWorksheetResult(const char* reported) {
    if (reported[0] != '#')
        return reported;
    return std::string("! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(") + reported + ")";
}

class WorksheetScript : public UiScript {
protected:
    WorksheetScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // Exactly the one worksheet warning line, or none.
    static void expectWarning(LogRecorder& log, const char* warning) {
        std::vector<QString> warnings;
        if (warning)
            warnings.push_back(QString::fromLatin1(warning));
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("worksheet ")), warnings);
    }

    // The lines the setup and then the reported call give, with the worksheet warnings.
    void expectCall(const std::string& setup, const WorksheetCase& c) {
        LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
        const std::vector<std::string> lines = run(setup + "out.report(" + c.call + ");\n");
        EXPECT_EQ(lines, std::vector<std::string>{reportedWorksheetResult(c.reported)});
        expectWarning(log, c.warning);
    }

    // As expectCall, but a result that is a number matches within a relative 1e-12, for values
    // that another program printed to fifteen digits.
    void expectCallNear(const std::string& setup, const WorksheetCase& c) {
        LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
        const std::vector<std::string> lines = run(setup + "out.report(" + c.call + ");\n");
        ASSERT_EQ(lines.size(), 1u);
        char* end = nullptr;
        const double expected = std::strtod(c.reported, &end);
        if (c.reported[0] != '\0' && *end == '\0') {
            char* ourEnd = nullptr;
            const double ours = std::strtod(lines[0].c_str(), &ourEnd);
            EXPECT_TRUE(!lines[0].empty() && *ourEnd == '\0') << lines[0];
            EXPECT_NEAR(ours, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << lines[0];
        } else {
            EXPECT_EQ(lines[0], reportedWorksheetResult(c.reported));
        }
        expectWarning(log, c.warning);
    }

    objects::spread::SpreadObject* spread() { return dynamic_cast<objects::spread::SpreadObject*>(object("s")); }
};

} // namespace jex::test
