#pragma once

// Actors booted with the compatibility library's unnamed group after the libraries it builds
// on: a window actor as the UI library's script tests have it, and a console actor as the
// core library's. Scripts report with "out.report(...)".

#include "ui_script_support.h"

#include <jexrt/runtime/class_manager.h>

#include <string>

namespace jex::test {

class CompatWindowScript : public UiScript {
protected:
    CompatWindowScript()
        : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")}) {}

    bool hasClass(const char16_t* name) { return context().classManager().find(qn(name)) != nullptr; }
};

class CompatConsoleScript : public CoreScript {
protected:
    CompatConsoleScript() { context().engine().importFromPlugin(string_t(u"jex_compat"), symbol_t()); }

    bool hasClass(const char16_t* name) { return context().classManager().find(qn(name)) != nullptr; }
};

} // namespace jex::test
