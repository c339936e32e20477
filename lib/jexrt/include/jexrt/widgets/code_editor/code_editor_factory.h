#pragma once

// The one way the IDE's panes make a code editor: a new editor widget of the given kind under a
// parent widget, seen through its interface. The parent owns the widget.

#include <jexrt/widgets/code_editor/code_editor.h>

class QWidget;

namespace jex {

class QCodeEditorFactory {
public:
    // PlainTextEdit or Scintilla; any other value is a broken invariant that ends the process.
    static ICodeEditor* createCodeEditor(constants::CodeEditorType type, QWidget* parent);
};

} // namespace jex
