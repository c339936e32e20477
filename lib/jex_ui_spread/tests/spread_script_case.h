#pragma once

// A table of scripts run on a window actor with the spreadsheet library, each with the lines
// it reports (an error that ends it reads "! " and the error).

#include "ui_script_support.h"
#include "support/case_names.h"

#include <string>
#include <vector>

namespace jex::test {

struct SpreadScriptCase {
    const char* source;
    std::vector<std::string> reported;
};

inline void PrintTo(const SpreadScriptCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class SpreadScriptCases : public UiScript, public ::testing::WithParamInterface<SpreadScriptCase> {
protected:
    SpreadScriptCases() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

} // namespace jex::test
