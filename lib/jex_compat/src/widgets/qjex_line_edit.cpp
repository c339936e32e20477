#include <jex_compat/widgets/qjex_line_edit.h>

#include <QFocusEvent>
#include <QInputMethodEvent>

namespace jex::objects::compatible {

QJEXLineEdit::QJEXLineEdit(QWidget* parent) : QLineEdit(parent) {}

QJEXLineEdit::~QJEXLineEdit() = default;

std::int64_t QJEXLineEdit::scriptSelection(bool lengthMode) const {
    if (lengthMode)
        return selectedText().size();
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void QJEXLineEdit::setScriptSelection(std::int64_t start, std::int64_t length) {
    if (start == 0 && length == -1)
        selectAll();
    else if (start == -1)
        deselect();
    else
        setSelection(static_cast<int>(start), static_cast<int>(length));
}

void QJEXLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusIn(static_cast<int_t>(event->reason()));
}

void QJEXLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusOut(static_cast<int_t>(event->reason()));
}

void QJEXLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // A signal without a receiver answers false.
    if (emit inputMethod(event->preeditString(), event->commitString())) {
        if (!event->commitString().isEmpty())
            event->setCommitString(QString(), 0, 0);
        event->accept();
    }
    QLineEdit::inputMethodEvent(event);
}

} // namespace jex::objects::compatible
