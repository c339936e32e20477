#include <jex_ui/widgets/qjex_style_edit.h>

#include <jexrt/widgets/code_editor/scintilla_folding.h>

namespace jex::objects::ui {

QJEXStyleEdit::QJEXStyleEdit(QWidget* parent) : QsciScintilla(parent) {}

void QJEXStyleEdit::contextMenuEvent(QContextMenuEvent* e) { emit sigContextMenuEvent(e); }

void QJEXStyleEdit::setWrapValue(int value) {
    mWrapValue = value;
    SendScintilla(SCI_SETWRAPMODE, value & 0x3);
    // A cache of the whole text would be laid out again for every styled run of the text
    // (seconds for a megabyte); the page's lines are all that wrapping needs kept.
    SendScintilla(SCI_SETLAYOUTCACHE, value ? SC_CACHE_PAGE : SC_CACHE_CARET);
}

void QJEXStyleEdit::foldAllExpand(bool children) { foldAllHeaders(*this, true, children); }

void QJEXStyleEdit::foldAllContract(bool children) { foldAllHeaders(*this, false, children); }

void QJEXStyleEdit::foldLineExpand(int line) { SendScintilla(SCI_FOLDLINE, line, SC_FOLDACTION_EXPAND); }

void QJEXStyleEdit::foldLineContract(int line) { SendScintilla(SCI_FOLDLINE, line, SC_FOLDACTION_CONTRACT); }

void QJEXStyleEdit::relayout() {
    // Changing the wrap indent makes the component lay every line out again.
    const long indent = SendScintilla(SCI_GETWRAPSTARTINDENT);
    SendScintilla(SCI_SETWRAPSTARTINDENT, indent + 1);
    SendScintilla(SCI_SETWRAPSTARTINDENT, indent);
    viewport()->update();
}

} // namespace jex::objects::ui
