// The open editor's text as the script reads and changes it: always through the widget that
// holds the text (the editor, a combo box's line, a spin box's or date edit's inner line).

#include <jex_ui_spread/extras/spread_delegate.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace jex::objects::spread {

namespace {
QTextCursor spreadEditorCursor(QWidget* widget) {
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return rich->textCursor();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->textCursor();
    return QTextCursor();
}

void spreadSetEditorCursor(QWidget* widget, const QTextCursor& cursor) {
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setTextCursor(cursor);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setTextCursor(cursor);
}
} // namespace

int JEXSpreadDelegate::editorSelectionStart() const {
    QWidget* widget = mTextWidget;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->hasSelectedText() ? std::min(line->cursorPosition(), line->selectionStart())
                                       : line->cursorPosition();
    const QTextCursor cursor = spreadEditorCursor(widget);
    return cursor.isNull() ? 0 : std::min(cursor.selectionStart(), cursor.selectionEnd());
}

QString JEXSpreadDelegate::editorSelectedText() const {
    QWidget* widget = mTextWidget;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->selectedText();
    const QTextCursor cursor = spreadEditorCursor(widget);
    return cursor.isNull() ? QString() : cursor.selectedText();
}

QString JEXSpreadDelegate::editorText() const {
    QWidget* widget = mTextWidget;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return QString();
}

// Start and length are cut to the text.
void JEXSpreadDelegate::setEditorSelection(int start, int length) {
    QWidget* widget = mTextWidget;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const int size = line->text().size();
        start = std::clamp(start, 0, size);
        line->setSelection(start, std::clamp(length, 0, size - start));
        return;
    }
    QTextCursor cursor = spreadEditorCursor(widget);
    if (cursor.isNull())
        return;
    cursor.movePosition(QTextCursor::End);
    const int end = cursor.position();
    start = std::clamp(start, 0, end);
    cursor.setPosition(start);
    cursor.setPosition(start + std::clamp(length, 0, end - start), QTextCursor::KeepAnchor);
    spreadSetEditorCursor(widget, cursor);
}

// The text replaces the selection and stays selected.
void JEXSpreadDelegate::setEditorSelectedText(const QString& text) {
    QWidget* widget = mTextWidget;
    const int start = editorSelectionStart();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->insert(text);
    } else {
        QTextCursor cursor = spreadEditorCursor(widget);
        if (cursor.isNull())
            return;
        cursor.insertText(text);
    }
    setEditorSelection(start, text.size());
}

void JEXSpreadDelegate::setEditorText(const QString& text) {
    QWidget* widget = mTextWidget;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(text);
        rich->moveCursor(QTextCursor::End);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    }
}

} // namespace jex::objects::spread
