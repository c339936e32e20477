#pragma once

// Actors booted with the compatibility library's unnamed group after the libraries it builds
// on: a window actor as the UI library's script tests have it, and a console actor as the
// core library's. Scripts report with "out.report(...)".

#include "ui_script_support.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>

#include <string>
#include <vector>

namespace jex::test {

class CompatWindowScript : public UiScript {
protected:
    // A test of the previous generation's rules runs its actor in compatibility mode.
    // Beside its class index the library waits for a script's first use of one of its classes,
    // except in a compatibility-mode actor: the tests have its globals from the start.
    explicit CompatWindowScript(ContextOptions options = ContextOptions::None)
        : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")},
                   false, options) {
        if (!context().isCompatMode())
            context().engine().importFromPlugin(string_t(u"jex_compat"), symbol_t());
    }

    bool hasClass(const char16_t* name) { return context().classManager().find(qn(name)) != nullptr; }
};

class CompatConsoleScript : public CoreScript {
protected:
    explicit CompatConsoleScript(ApiVersion version = ApiVersion(5), ContextOptions options = ContextOptions::None)
        : CoreScript(options, version) {
        context().engine().importFromPlugin(string_t(u"jex_compat"), symbol_t());
    }

    bool hasClass(const char16_t* name) { return context().classManager().find(qn(name)) != nullptr; }
};

// The groups of the standard controls and of the fourth extension, with the scripts' own
// mixin that the latter names.
inline const std::string kExtension4Groups =
    "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "import \"plugin://jex_compat/Extension4/Prepare\";\n";

// Every group of the library imported in its order, the scripts' mixin that the fourth
// extension names first.
inline const std::string kEveryGroup =
    "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "import \"plugin://jex_compat/Extension3/Prepare\";\n"
    "import \"plugin://jex_compat/Extension4/Prepare\";\n"
    "import \"plugin://jex_compat/Extension4/FlexView/Stage2\";\n"
    "import \"plugin://jex_compat/Extension5/Prepare\";\n"
    "import \"plugin://jex_compat/PrintStream/Prepare\";\n";

// The compatibility scripts' File class, which wraps a dropped core file.
inline const std::string kCompatFileClass =
    "namespace JEX::Compatible::V51::Runtime {\n"
    "  class File extends JEX::Common::Core::Object {\n"
    "    property source { get { return s; } set(v) { s = v; } var s = null; }\n"
    "    function File(f) { source = f; }\n"
    "  }\n"
    "}\n";

// The source with each `shortForm` written out as `full`.
inline std::string writtenOut(std::string source, const std::string& shortForm, const std::string& full) {
    for (std::size_t at = source.find(shortForm); at != std::string::npos; at = source.find(shortForm, at + full.size()))
        source.replace(at, shortForm.size(), full);
    return source;
}

// The source with "RegexPattern." written out as the compatibility class.
inline std::string qualified(std::string source) {
    return writtenOut(std::move(source), "RegexPattern.", "JEX::Compatible::V51::System::RegexPattern.");
}

// Errors as "! <namespace>-<code>", without the loaded message text.
inline std::vector<std::string> shortenedErrors(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (line.rfind("! ", 0) == 0)
            line = line.substr(0, line.find_first_of(" :", 2));
    return lines;
}

// A console actor of the API version that publishes the compatibility value classes.
class CompatValueScript : public CompatConsoleScript {
protected:
    CompatValueScript() : CompatConsoleScript(ApiVersion(8)) {}
};

} // namespace jex::test
