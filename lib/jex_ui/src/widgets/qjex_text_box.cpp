// The text box widget and its caret style.

#include <jex_ui/widgets/qjex_text_box.h>

#include <jex_ui/widgets/input_mode.h>

#include <jexrt/widgets/line_edit_length.h>

#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QAbstractItemView>

namespace jex {

QCaretStyle::QCaretStyle(QStyle* base) : QProxyStyle(base) {}

int QCaretStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_TextCursorWidth && mCaretWidth >= 0)
        return mCaretWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

namespace {

// Restores the two key-event flags however the handler ends.
class FlagsScope {
public:
    FlagsScope(bool& pasting, bool& selected)
        : mPasting(pasting), mSelected(selected), mWasPasting(pasting), mWasSelected(selected) {}
    ~FlagsScope() {
        mPasting = mWasPasting;
        mSelected = mWasSelected;
    }

private:
    bool& mPasting;
    bool& mSelected;
    bool mWasPasting;
    bool mWasSelected;
};

} // namespace

QCaretStyle* QCaretStyle::installOn(QWidget& edit) {
    auto* style = new QCaretStyle(nullptr);
    style->setParent(&edit);
    edit.setStyle(style);
    QObject::connect(&edit, &QObject::destroyed, style, [style] { delete style; });
    return style;
}

QJEXTextBox::QJEXTextBox() : mCaretStyle(QCaretStyle::installOn(*this)) {
    // A text of any length goes in and out whole; owners set the limit their maxLength asks.
    setMaxLength(lineEditLengthLimit(0));
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) { updateCaretWidth(position); },
            Qt::DirectConnection);
}

QJEXTextBox::~QJEXTextBox() {
    if (mCaretStyle)
        mCaretStyle->outliveEdit();
}

QVariant QJEXTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    return QLineEdit::inputMethodQuery(query);
}

// In overwrite mode the caret covers the character the next key replaces.
void QJEXTextBox::updateCaretWidth(int position) {
    int width = -1;
    if (mCaretHidden)
        width = 0;
    else if (mOverwrite && position < text().size())
        width = fontMetrics().horizontalAdvance(text().at(position));
    if (mCaretStyle)
        mCaretStyle->setCaretWidth(width);
}

void QJEXTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusIn(int_t(event->reason()));
    if (mCaretHidden && mCaretStyle)
        mCaretStyle->setCaretWidth(0);
}

void QJEXTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusOut(int_t(event->reason()));
}

QString QJEXTextBox::textWithReplacement(const QString& inserted) const {
    QString result = text();
    return result.replace(cursorPosition(), inserted.size(), inserted);
}

void QJEXTextBox::selectForOverwrite(int length) {
    if (mOverwrite && inputMask().isEmpty() && !hasSelectedText() && length > 0)
        setSelection(cursorPosition(), length);
}

void QJEXTextBox::keyPressEvent(QKeyEvent* event) {
    const FlagsScope scope(mPastingDuringKeyEvent, mTextSelectedDuringKeyEvent);
    const bool isPaste = event->matches(QKeySequence::Paste);
    if (isPaste)
        mPastingDuringKeyEvent = true;
    if (selectionLength() > 0)
        mTextSelectedDuringKeyEvent = true;
    if (event->key() == Qt::Key_Insert) {
        mOverwrite = !mOverwrite;
        emit overwriteModeChanged();
        emit cursorPositionChanged(cursorPosition(), cursorPosition());
        update();
    }
    if (isPaste && inputMask().isEmpty()) {
        paste();
        event->accept();
        return;
    }
    if (mOverwrite && inputMask().isEmpty() && !mTextSelectedDuringKeyEvent && cursorPosition() < text().size()) {
        QString typed = event->text();
        int at = 0;
        if (!typed.isEmpty() && typed.at(0).category() != QChar::Other_Control &&
            (!validator() || validator()->validate(typed, at) == QValidator::Acceptable))
            setSelection(cursorPosition(), 1);
    }
    QLineEdit::keyPressEvent(event);
    event->accept();
    if (QCompleter* c = completer(); c && c->completionMode() != QCompleter::UnfilteredPopupCompletion &&
                                     c->popup() && c->popup()->isVisible() &&
                                     (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                                      event->key() == Qt::Key_F4))
        c->popup()->hide();
}

void QJEXTextBox::keyReleaseEvent(QKeyEvent* event) {
    const FlagsScope scope(mPastingDuringKeyEvent, mTextSelectedDuringKeyEvent);
    if (event->matches(QKeySequence::Paste))
        mPastingDuringKeyEvent = true;
    if (selectionLength() > 0)
        mTextSelectedDuringKeyEvent = true;
    QWidget::keyReleaseEvent(event);
    event->accept();
}

void QJEXTextBox::paste() {
    QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (const QValidator* v = validator()) {
        if (const auto* modes = qobject_cast<const QInputModeValidator*>(v)) {
            modes->fixup(pasted);
        } else {
            QString result = textWithReplacement(pasted);
            int at = 0;
            if (v->validate(result, at) == QValidator::Invalid)
                return;
        }
    }
    selectForOverwrite(pasted.size());
    insert(pasted);
}

void QJEXTextBox::inputMethodEvent(QInputMethodEvent* event) {
    emit inputMethod(event->preeditString(), event->commitString());
    QString commit = event->commitString();
    if (!commit.isEmpty() && validator()) {
        if (const auto* modes = qobject_cast<const QInputModeValidator*>(validator())) {
            modes->fixup(commit);
            if (commit != event->commitString())
                event->setCommitString(commit);
        } else {
            QString result = textWithReplacement(commit);
            int at = 0;
            if (validator()->validate(result, at) == QValidator::Invalid) {
                commit.clear();
                event->setCommitString(QString());
            }
        }
    }
    selectForOverwrite(commit.size());
    QLineEdit::inputMethodEvent(event);
}

} // namespace jex
