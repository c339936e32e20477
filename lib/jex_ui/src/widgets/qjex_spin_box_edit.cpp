// The inner edit of the number and date editors.

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QInputMethodEvent>

namespace jex::objects::ui {

QJEXSpinBoxEdit::QJEXSpinBoxEdit() : mCaretStyle(QCaretStyle::installOn(*this)) {}

QJEXSpinBoxEdit::~QJEXSpinBoxEdit() {
    mCaretStyle->outliveEdit();
}

bool QJEXSpinBoxEdit::selectForOverwrite(const QString& inserted, const std::function<bool(const QString&)>& accepts) {
    if (hasSelectedText())
        return true;
    const int at = cursorPosition();
    QString candidate = text();
    candidate.replace(at, inserted.size(), inserted);
    if (!accepts(candidate))
        return false;
    setSelection(at, inserted.size());
    return true;
}

void QJEXSpinBoxEdit::paste() {
    emit onPaste();
}

void QJEXSpinBoxEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty())
        emit inputMethod(event->commitString());
    QLineEdit::inputMethodEvent(event);
}

} // namespace jex::objects::ui
