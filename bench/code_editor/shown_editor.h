#pragma once

// A Scintilla code editor of 800 by 600 pixels in a shown window, with a text and the cursor
// on a line in view: what the editor benchmarks measure on.

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QWidget>

struct ShownEditor {
    ShownEditor(const QString& text, bool scriptLexer, int cursorLine, int cursorIndex) {
        using namespace jex;
        window.resize(800, 600);
        editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &window);
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        scintilla->resize(800, 600);
        if (scriptLexer)
            editor->setJexLexer();
        editor->setPlainText(text);
        window.show();
        edit = scintilla->editingWidget();
        edit->setCursorPosition(cursorLine, cursorIndex);
        edit->ensureCursorVisible();
    }
    QWidget window;
    jex::ICodeEditor* editor;
    jex::QCodeEditorScintilla* scintilla;
    jex::QsciScintillaGlobalComplete* edit;
};
