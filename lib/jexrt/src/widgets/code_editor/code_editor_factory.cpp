#include <jexrt/widgets/code_editor/code_editor_factory.h>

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

} // namespace jex
