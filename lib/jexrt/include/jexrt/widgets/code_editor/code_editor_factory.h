#pragma once

// The one way the IDE's panes make a code editor: a new editor widget of the given kind under a
// parent widget, seen through its interface. The parent owns the widget.

#include <jexrt/widgets/code_editor/code_editor.h>

#include <vector>

class QWidget;

namespace jex {

class AppContext;

class QCodeEditorFactory {
public:
    // PlainTextEdit or Scintilla; any other value is a broken invariant that ends the process.
    static ICodeEditor* createCodeEditor(constants::CodeEditorType type, QWidget* parent);
    // The declarations of every available class library, libraries in the order of their
    // loading: what an editor's completion is given (setClassSpecs). Loads those that actors
    // have not needed yet.
    static std::vector<const ClassSpec*> allLibraryClassSpecs(AppContext& app);
};

} // namespace jex
