// The inner edit of the number and date editors.

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QInputMethodEvent>

namespace jex::objects::ui {

QJEXSpinBoxEdit::QJEXSpinBoxEdit() : mCaretStyle(new QCaretStyle(nullptr)) {
    mCaretStyle->setParent(this);
    setStyle(mCaretStyle);
}

QJEXSpinBoxEdit::~QJEXSpinBoxEdit() {
    setStyle(nullptr);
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
