#pragma once

// For tests of the script pane: a debugging interface that records what the pane reports,
// and the pane's two views.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/script_debugging.h>
#include <jexrt/widgets/script_pane.h>

#include <QList>
#include <QPair>
#include <QString>

namespace jex::test {

class RecordedDebugging : public IScriptDebugging {
public:
    void setBreakPoint(int line, bool set) override { breakPoints.append({line, set}); }
    void clearBreakPoints() override { ++cleared; }
    symbol_t getCurrentDebuggerScope() override { return symbol_t(string_t(scope)); }
    QString getValueFromDebugger(const symbol_t& name) override { return name.str().q_str() + QStringLiteral("=1"); }

    QList<QPair<int, bool>> breakPoints;
    int cleared = 0;
    QString scope = QStringLiteral("root.form1");
};

// The main view (0) and the view of the split (1).
inline QCodeEditorScintilla* view(ScriptPane& pane, int which) {
    QWidget* main = pane.editorView()->widget();
    for (QCodeEditorScintilla* found : pane.findChildren<QCodeEditorScintilla*>())
        if ((found == main) == (which == 0))
            return found;
    return nullptr;
}

} // namespace jex::test
