#include <jex_ui/widgets/qjex_style_edit.h>

#include <jexrt/widgets/code_editor/scintilla_folding.h>

#include <QStringList>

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

QString QJEXStyleEdit::wrappedText() {
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const auto y = [this](long pos) { return SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos); };
    // The component keeps its last wrap width until it paints: without wrapping no line splits.
    const bool wrapping = SendScintilla(SCI_GETWRAPMODE) != SC_WRAP_NONE;
    QStringList pieces;
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        // Each further displayed line starts at the first byte laid out below the previous
        // start; every byte of a character lies on its character's line.
        while (wrapping && start < end && y(end) > y(start)) {
            const long top = y(start);
            long low = start + 1;
            long high = end;
            while (low < high) {
                const long middle = low + (high - low) / 2;
                if (y(middle) > top)
                    high = middle;
                else
                    low = middle + 1;
            }
            pieces << QString::fromUtf8(bytes + start, int(low - start));
            start = low;
        }
        pieces << QString::fromUtf8(bytes + start, int(end - start));
    }
    return pieces.join(QStringLiteral("\r\n"));
}

void QJEXStyleEdit::setLineSpacing(int spacing) {
    if (spacing == mLineSpacing)
        return;
    mLineSpacing = spacing;
    SendScintilla(SCI_SETEXTRADESCENT, spacing);
    viewport()->update();
}

} // namespace jex::objects::ui
