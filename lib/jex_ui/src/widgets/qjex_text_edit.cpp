// The edit box widget: overwrite mode, its caret and the selection flag of the current key.

#include <jex_ui/widgets/qjex_text_edit.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace jex::objects::ui {

QJEXTextEdit::QJEXTextEdit() {
    connect(this, &QTextEdit::cursorPositionChanged, this, &QJEXTextEdit::updateCaretWidth);
}

void QJEXTextEdit::setCaretHidden(bool hidden) {
    mCaretHidden = hidden;
    updateCaretWidth();
}

void QJEXTextEdit::updateCaretWidth() {
    int width = -1;
    if (mCaretHidden) {
        width = 0;
    } else if (overwriteMode()) {
        const QTextCursor cursor = textCursor();
        const QString line = cursor.block().text();
        const int at = cursor.positionInBlock();
        if (at < line.size())
            width = fontMetrics().horizontalAdvance(line.at(at));
        if (width == 0)
            width = -1;
    }
    // The style's default width when none of ours applies.
    setCursorWidth(width < 0 ? style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this) : width);
}

void QJEXTextEdit::selectForOverwrite(int length) {
    QTextCursor cursor = textCursor();
    if (!overwriteMode() || cursor.hasSelection() || length <= 0)
        return;
    const int left = cursor.block().length() - 1 - cursor.positionInBlock();
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, std::min(left, length));
    setTextCursor(cursor);
}

void QJEXTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool had = std::exchange(mHadSelection, textCursor().hasSelection());
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        emit overwriteModeChanged();
        updateCaretWidth();
        viewport()->update();
        mHadSelection = had;
        return;
    }
    if (event->matches(QKeySequence::Paste))
        selectForOverwrite(QApplication::clipboard()->text().size());
    QTextEdit::keyPressEvent(event);
    mHadSelection = had;
}

void QJEXTextEdit::keyReleaseEvent(QKeyEvent* event) {
    const bool had = std::exchange(mHadSelection, textCursor().hasSelection());
    QTextEdit::keyReleaseEvent(event);
    mHadSelection = had;
}

void QJEXTextEdit::paste() {
    selectForOverwrite(QApplication::clipboard()->text().size());
    QTextEdit::paste();
}

void QJEXTextEdit::focusInEvent(QFocusEvent* event) {
    updateCaretWidth();
    QTextEdit::focusInEvent(event);
}

// A commit reaching a widget without the focus is dropped.
void QJEXTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (QApplication::focusWidget() != this && !event->commitString().isEmpty())
        event->setCommitString(QString());
    emit inputMethod(event->preeditString(), event->commitString());
    selectForOverwrite(event->commitString().size());
    QTextEdit::inputMethodEvent(event);
}

void QJEXTextEdit::dropEvent(QDropEvent* event) {
    if (canInsertFromMimeData(event->mimeData()))
        QTextEdit::dropEvent(event);
}

} // namespace jex::objects::ui
