// The date-time cell editor in overwrite mode: Insert switches it, typed digits, pasted and
// composed text replace the characters after the caret when the result can still be a date,
// and the caret is as wide as the character it covers.

#include <jex_ui_spread/extras/spread_editors.h>

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace jex::objects::spread {

QJEXSpreadDateTimeEdit::QJEXSpreadDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {
    auto* edit = new objects::ui::QJEXSpinBoxEdit();
    setLineEdit(edit);
    mCaretStyle = edit->caretStyle();
    connect(edit, &QLineEdit::cursorPositionChanged, this, &QJEXSpreadDateTimeEdit::cursorPositionChanged);
    connect(edit, &objects::ui::QJEXSpinBoxEdit::onPaste, this, &QJEXSpreadDateTimeEdit::paste);
    connect(edit, &objects::ui::QJEXSpinBoxEdit::inputMethod, this, &QJEXSpreadDateTimeEdit::inputMethod);
}

void QJEXSpreadDateTimeEdit::cursorPositionChanged(int, int newPos) {
    const QString text = lineEdit()->text();
    const int width = overwrite && newPos < text.size() ? fontMetrics().horizontalAdvance(text.at(newPos)) : -1;
    if (mCaretStyle)
        mCaretStyle->setCaretWidth(width);
}

// True when the text may go in as it is: not overwriting, or the characters it replaces are
// selected because the result is still acceptable or intermediate.
bool QJEXSpreadDateTimeEdit::inputMethod(const QString& commit) {
    auto* edit = qobject_cast<objects::ui::QJEXSpinBoxEdit*>(lineEdit());
    if (!overwrite || !edit)
        return true;
    return edit->selectForOverwrite(commit, [this, at = edit->cursorPosition()](const QString& candidate) {
        QString copy = candidate;
        int pos = at;
        return validate(copy, pos) != QValidator::Invalid;
    });
}

void QJEXSpreadDateTimeEdit::paste() {
    if (inputMethod(QApplication::clipboard()->text()))
        lineEdit()->QLineEdit::paste();
}

void QJEXSpreadDateTimeEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit* edit = lineEdit();
    if (event->key() == Qt::Key_Insert) {
        overwrite = !overwrite;
        cursorPositionChanged(edit->cursorPosition(), edit->cursorPosition());
        update();
    }
    if (overwrite && event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (overwrite && !edit->text().isEmpty() && !edit->hasSelectedText() && !typed.isEmpty() &&
        typed.at(0).isDigit())
        inputMethod(typed.left(1));
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace jex::objects::spread
