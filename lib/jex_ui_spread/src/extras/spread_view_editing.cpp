// A pane's side of in-cell editing: opening the editor so that the typed key replaces or
// extends the cell's text, and closing it with the focus back on the sheet.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace jex::objects::spread {

namespace {
// Empties the text of a text widget, or puts its caret at the end.
void spreadPrepareEditorText(QWidget* widget, bool clear) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (clear)
            line->clear();
        else
            line->end(false);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        if (clear)
            plain->clear();
        else
            plain->moveCursor(QTextCursor::End);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        if (clear)
            rich->clear();
        else
            rich->moveCursor(QTextCursor::End);
    }
}

// Making room for the typed key, or placing the caret, is part of opening: it is no change of
// the edit.
void spreadPrepareOpenedEditor(const JEXSpreadDelegate& delegate, bool clear) {
    QWidget* editor = delegate.openEditor();
    if (!editor)
        return;
    editor->setProperty("initializing", true);
    spreadPrepareEditorText(delegate.textWidget(), clear);
    editor->setProperty("initializing", false);
}
} // namespace

bool JEXSpreadViewBase::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The editor opens on the pane that shows the cell: a frozen cell's lies in its band.
    if (JEXSpreadView* whole = JEXSpreadView::of(this)) {
        JEXSpreadViewBase* shown = whole->viewOf(index, false);
        if (shown && shown != this)
            return shown->edit(index, trigger, event);
    }
    auto* delegate = qobject_cast<JEXSpreadDelegate*>(itemDelegate());
    // How the edit starts, as the sheet's "BeforeEditMode" tells it: keys, the mouse, or code
    // (which asks through every trigger at once).
    if (delegate)
        delegate->userAction = trigger == DoubleClicked || trigger == SelectedClicked ? 1
                               : trigger == AllEditTriggers                        ? 2
                                                                                   : 0;
    if (!delegate || trigger != AnyKeyPressed) {
        QWidget* const before = delegate ? delegate->openEditor() : nullptr;
        if (!QTableView::edit(index, trigger, event))
            return false;
        // The edit key, a double click and a script open a text with the caret after it, as
        // in every spreadsheet (a plain text edit would start before it, a line edit with the
        // whole selected); number and date editors keep their value selected.
        QWidget* const opened = delegate ? delegate->openEditor() : nullptr;
        if (opened && opened != before && !qobject_cast<QAbstractSpinBox*>(opened))
            spreadPrepareOpenedEditor(*delegate, false);
        return true;
    }
    // Typing opens the editor when the keyboard hook marked the key (spread_view_typing.cpp),
    // which then goes on to the editor; the base view's own typing trigger opens nothing.
    // Check boxes and buttons do not edit.
    if (event || !(index.flags() & Qt::ItemIsEditable))
        return false;
    // The base opens editors only for its own triggers: the edit key stands for the typing.
    if (!QTableView::edit(index, EditKeyPressed, nullptr))
        return false;
    spreadPrepareOpenedEditor(*delegate, mModel && mModel->sheet().editModeReplace());
    return true;
}

void JEXSpreadViewBase::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    auto* delegate = qobject_cast<JEXSpreadDelegate*>(itemDelegate());
    const bool own = delegate && (!editor || editor == delegate->openEditor());
    const QModelIndex edited = own ? QModelIndex(delegate->editingIndex()) : QModelIndex();
    if (own)
        delegate->forgetEditor();
    QTableView::closeEditor(editor, hint);
    if (edited.isValid())
        emit jexLeaveEditMode(edited.row(), edited.column());
    // The sheet keeps the keyboard once its editor is gone; a sheet being hidden, which ends
    // the edit as it passes the focus on, must not take the focus back.
    QWidget* whole = this;
    while (qobject_cast<JEXSpreadViewBase*>(whole->parentWidget()))
        whole = whole->parentWidget();
    if ((!delegate || own) && whole->isVisible())
        whole->setFocus();
    // Text that overflowed the edited cell's neighbours is drawn again along the whole row.
    if (edited.isValid()) {
        const QRect cell = visualRect(edited);
        viewport()->update(QRect(0, cell.y(), viewport()->width(), cell.height()));
    }
}

} // namespace jex::objects::spread
