#include <jexrt/widgets/code_editor/code_editor_factory.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/widgets/code_editor/code_editor_plain_text_edit.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jex/types/assert.h>

namespace jex {

ICodeEditor* QCodeEditorFactory::createCodeEditor(constants::CodeEditorType type, QWidget* parent) {
    using constants::CodeEditorType;
    JEX_ASSERT(type == CodeEditorType::PlainTextEdit || type == CodeEditorType::Scintilla);
    if (type == CodeEditorType::PlainTextEdit)
        return new QCodeEditorPlainTextEdit(parent);
    return new QCodeEditorScintilla(parent);
}

std::vector<const ClassSpec*> QCodeEditorFactory::allLibraryClassSpecs(AppContext& app) {
    app.loadAllPlugins();
    std::vector<const ClassSpec*> specs;
    for (const auto& [name, loader] : app.getAllPluginLoaders())
        for (const plugin::SpecEntry& entry : loader->getAllSpecs())
            specs.push_back(entry.first);
    return specs;
}

} // namespace jex
