// The multi-line cell editor: its text held to the validator, the case and the length limit,
// its size fitted to the text, Tab and Enter ending the edit, Alt+Enter breaking the line, and
// overwrite typing, pasting and composing.

#include <jex_ui_spread/extras/spread_editors.h>

#include <jex_ui_spread/extras/spread_delegate.h>

#include "spread_editor_text.h"

#include <jex_ui/widgets/input_mode.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace jex::objects::spread {

namespace {
bool spreadTextEditIsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

QJEXSpreadTextEdit::QJEXSpreadTextEdit(JEXSpreadDelegate* delegate) : mDelegate(delegate) {
    setMinimumSize(4, 4);
    connect(this, &QPlainTextEdit::textChanged, this, &QJEXSpreadTextEdit::resizeToContents);
}

void QJEXSpreadTextEdit::resizeToContents() {
    if (mPreeditText.isEmpty())
        filterText();
    if (originalWidth < 0) {
        originalWidth = width();
        originalHeight = height();
    }
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Laid out without room limits first, so that the document tells its natural size.
    resize(9999, 9999);
    document()->adjustSize();
    const QSizeF natural = document()->size();
    const int lines = std::max(1, document()->lineCount());
    const int wide = std::min(int(natural.width()) + minimumWidth(), parent->width() - x());
    const int high = std::min(minimumHeight() + lines * fontMetrics().lineSpacing(), parent->height() - y());
    resize(std::max(originalWidth, wide), std::max(originalHeight, high));
}

void QJEXSpreadTextEdit::filterText() {
    const QString text = toPlainText();
    QString filtered = text;
    QTextCursor cursor = textCursor();
    int position = cursor.position();
    if (validator) {
        validator->fixup(filtered);
        position += int(filtered.size() - text.size());
    }
    filtered = spreadEditorCased(filtered, autoCase, locale);
    // The characters over the limit go from just before the caret, where they were typed.
    if (maxLength > 0 && nativeString) {
        position = spreadCutToNativeBytes(filtered, position, maxLength);
    } else if (maxLength > 0 && filtered.size() > maxLength) {
        const int excess = int(filtered.size()) - maxLength;
        const int from = std::max(0, position - excess);
        filtered.remove(from, excess);
        position = from;
    }
    if (filtered != text) {
        const QSignalBlocker blocker(this);
        setPlainText(filtered);
        cursor = textCursor();
        cursor.setPosition(std::clamp(position, 0, int(filtered.size())));
        setTextCursor(cursor);
        document()->adjustSize();
    }
    if (filtered != mLastText) {
        mLastText = filtered;
        if (!property("initializing").toBool())
            emit textFiltered();
    }
}

void QJEXSpreadTextEdit::selectForOverwrite(int length) {
    QTextCursor cursor = textCursor();
    const int rest = cursor.block().position() + cursor.block().length() - 1 - cursor.position();
    cursor.setPosition(cursor.position() + std::clamp(length, 0, std::max(rest, 0)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void QJEXSpreadTextEdit::paste() {
    if (overwriteMode() && !textCursor().hasSelection()) {
        QString pasted = QApplication::clipboard()->text();
        if (validator)
            validator->fixup(pasted);
        selectForOverwrite(pasted.size());
    }
    QPlainTextEdit::paste();
}

void QJEXSpreadTextEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (mDelegate && event->spontaneous() && spreadTextEditIsReturn(key) && (event->modifiers() & Qt::AltModifier)) {
        // Alt+Enter is a line break, which the plain key types.
        QKeyEvent plain(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->accept();
        return;
    }
    if (mDelegate && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        // The key then moves the sheet's cursor as it does outside the editor.
        QWidget* parent = parentWidget();
        emit mDelegate->commitData(this);
        emit mDelegate->closeEditor(this, QAbstractItemDelegate::SubmitModelCache);
        if (parent && event->spontaneous())
            QCoreApplication::postEvent(parent, new QKeyEvent(QEvent::KeyPress, key, event->modifiers()));
        event->accept();
        return;
    }
    if (key == Qt::Key_Insert) {
        setOverwriteMode(!overwriteMode());
        // The caret is redrawn in the new mode's width.
        const int width = cursorWidth();
        setCursorWidth(30);
        setCursorWidth(width);
    }
    if (overwriteMode() && !textCursor().hasSelection()) {
        if (event->matches(QKeySequence::Paste)) {
            paste();
            event->accept();
            return;
        }
        QString typed = event->text();
        int at = 0;
        if (!typed.isEmpty() && typed.at(0).category() != QChar::Other_Control && validator &&
            validator->validate(typed, at) != QValidator::Acceptable) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QJEXSpreadTextEdit::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

// The caret stays where it is when the context menu opens.
void QJEXSpreadTextEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void QJEXSpreadTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    mPreeditText = event->preeditString();
    if (overwriteMode() && !event->commitString().isEmpty() && !textCursor().hasSelection()) {
        QString commit = event->commitString();
        if (validator) {
            validator->fixup(commit);
            if (commit != event->commitString())
                event->setCommitString(commit, event->replacementStart(), event->replacementLength());
        }
        selectForOverwrite(commit.size());
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// The menu's paste entry pastes as the paste key does.
void QJEXSpreadTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    const int horizontal = isRightToLeft() ? horizontalScrollBar()->maximum() - horizontalScrollBar()->value()
                                           : horizontalScrollBar()->value();
    QMenu* menu = createStandardContextMenu(event->pos() + QPoint(horizontal, verticalScrollBar()->value()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (action->text().contains(QStringLiteral("&P"))) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, &QJEXSpreadTextEdit::paste);
            break;
        }
    }
    menu->popup(event->globalPos());
}

void QJEXSpreadTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::ContentsRectChange)
        setMinimumSize(4, 4);
}

} // namespace jex::objects::spread
