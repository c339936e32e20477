#include <jexrt/widgets/code_editor/scintilla_folding.h>

#include <Qsci/qsciscintilla.h>

namespace jex {

void foldAllHeaders(QsciScintilla& editor, bool expand, bool children) {
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    const int count = int(editor.SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    for (int line = 0; line < count; ++line) {
        const int level = int(editor.SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line));
        if (!expand && children && (level & QsciScintilla::SC_FOLDLEVELHEADERFLAG) &&
            (level & QsciScintilla::SC_FOLDLEVELNUMBERMASK) != QsciScintilla::SC_FOLDLEVELBASE)
            editor.SendScintilla(QsciScintilla::SCI_SETFOLDEXPANDED, line, 0L);
        if (!(level & QsciScintilla::SC_FOLDLEVELHEADERFLAG) ||
            (level & QsciScintilla::SC_FOLDLEVELNUMBERMASK) != QsciScintilla::SC_FOLDLEVELBASE)
            continue;
        const int last = int(editor.SendScintilla(QsciScintilla::SCI_GETLASTCHILD, line, -1));
        if (expand) {
            editor.SendScintilla(QsciScintilla::SCI_FOLDCHILDREN, line, QsciScintilla::SC_FOLDACTION_EXPAND);
        } else {
            editor.SendScintilla(QsciScintilla::SCI_SETFOLDEXPANDED, line, 0L);
            if (last > line)
                editor.SendScintilla(QsciScintilla::SCI_HIDELINES, line + 1, last);
        }
        if (!children || expand)
            line = qMax(line, last);
    }
}

} // namespace jex
