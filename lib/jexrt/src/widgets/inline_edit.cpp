// The design surface's in-place editor: Return confirms, Escape cancels, losing the focus
// confirms; Ctrl+Return breaks the line of the multi-line editor.

#include <jexrt/widgets/inline_edit.h>

#include <jexrt/widgets/line_edit_length.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>

namespace jex {

QInlineEdit::QInlineEdit(QWidget* parent)
    : QObject(parent), mLine(new QLineEdit(parent)), mText(new QPlainTextEdit(parent)) {
    // The property's whole text, however long: Qt's default would cut it at 32,767 units.
    mLine->setMaxLength(lineEditLengthLimit(0));
    for (QWidget* editor : {static_cast<QWidget*>(mLine), static_cast<QWidget*>(mText)}) {
        editor->installEventFilter(this);
        editor->hide();
    }
}

void QInlineEdit::startEdit(const QRect& globalRect, const QString& text, bool multiLine) {
    QWidget* editor = multiLine ? static_cast<QWidget*>(mText) : static_cast<QWidget*>(mLine);
    if (multiLine)
        mText->setPlainText(text);
    else
        mLine->setText(text);
    QWidget* parent = editor->parentWidget();
    if (!parent)
        return;
    editor->setGeometry(QRect(parent->mapFromGlobal(globalRect.topLeft()), globalRect.size()));
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

QWidget* QInlineEdit::currentEditor() const {
    if (mLine->isVisible())
        return mLine;
    if (mText->isVisible())
        return mText;
    return nullptr;
}

QString QInlineEdit::currentText() const {
    QWidget* editor = currentEditor();
    if (editor == mLine)
        return mLine->text();
    if (editor == mText)
        return mText->toPlainText();
    return {};
}

void QInlineEdit::finish(bool confirm) {
    QWidget* editor = currentEditor();
    if (confirm) {
        emit confirmed(currentText());
        editor->hide();
    } else {
        editor->hide();
        emit cancelled();
    }
}

bool QInlineEdit::eventFilter(QObject* watched, QEvent* event) {
    QWidget* editor = currentEditor();
    if (!editor || watched != editor)
        return false;
    if (event->type() == QEvent::FocusOut) {
        finish(true);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        finish(false);
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (ctrl) {
        if (editor != mText)
            return false;
        mText->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
    if (shift)
        return false;
    finish(true);
    return true;
}

} // namespace jex
