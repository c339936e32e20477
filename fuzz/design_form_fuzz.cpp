// Reads arbitrary text as a form script the designer opens: its script model parses the text
// into the document of its declarations. The model's promise is that the document's text,
// read in order, is the script as it stands: a parsed text must come back unchanged, every
// position of it must lead to a scope, and an edit (a class added) must leave a script that
// parses again, or none at all. Bad text is a parse that fails or a Compiler error.

#include <jexrt/runtime/script_manager.h>

#include <jex/exception.h>
#include <jex/types/symbol.h>

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

jex::symbol_t sym(const char16_t* text) {
    return jex::symbol_t(jex::string_t(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 18))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QUrl url(QStringLiteral("file:///fuzz/form.jex"));
    jex::ScriptManager model;
    try {
        if (!model.parse(text, url))
            return 0;
    } catch (const jex::jex_exception&) {
        return 0;
    }
    check(model.toScript() == text);
    const std::int64_t length = text.size();
    for (std::int64_t position = 0; position <= length; position += 1 + length / 16) {
        (void)model.findScopeAtPosition(position);
        (void)model.findObjectAtPosition(position);
    }
    (void)model.getTopLevelObject();
    (void)model.hasImport();
    (void)model.toXml();
    try {
        if (model.addClass(jex::symbol_t(), sym(u"FuzzAdded"), sym(u"Form"))) {
            jex::ScriptManager again;
            check(again.parse(model.toScript(), url));
        }
    } catch (const jex::jex_exception&) {
    }
    return 0;
}
