#include <jex_ui_spread/extras/spread_editors.h>

#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui/widgets/input_mode.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace jex::objects::spread {

namespace {
QString spreadEditorCased(const QString& text, int autoCase) {
    if (autoCase == 0)
        return text.toLower();
    if (autoCase == 2)
        return text.toUpper();
    return text;
}

bool spreadEditorIsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

QJEXSpreadLineEdit::QJEXSpreadLineEdit() {
    setMinimumWidth(8);
    connect(this, &QLineEdit::textChanged, this, &QJEXSpreadLineEdit::applyCase);
}

void QJEXSpreadLineEdit::applyCase(const QString& text) {
    const QString cased = spreadEditorCased(text, autoCase);
    if (cased == text)
        return;
    const int position = cursorPosition();
    const QSignalBlocker blocker(this);
    setText(cased);
    setCursorPosition(position);
}

QJEXSpreadTextEdit::QJEXSpreadTextEdit(JEXSpreadDelegate* delegate) : mDelegate(delegate) {
    setMinimumSize(4, 4);
    connect(this, &QPlainTextEdit::textChanged, this, &QJEXSpreadTextEdit::filterText);
}

void QJEXSpreadTextEdit::filterText() {
    const QString text = toPlainText();
    QString filtered = text;
    if (validator)
        validator->fixup(filtered);
    filtered = spreadEditorCased(filtered, autoCase);
    // The characters over the limit go from just before the caret, where they were typed.
    QTextCursor cursor = textCursor();
    int position = cursor.position() + int(filtered.size() - text.size());
    if (maxLength > 0 && filtered.size() > maxLength) {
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
    }
    if (filtered != mLastText) {
        mLastText = filtered;
        if (!property("initializing").toBool())
            emit textFiltered();
    }
}

void QJEXSpreadTextEdit::keyPressEvent(QKeyEvent* event) {
    if (mDelegate && event->spontaneous() && spreadEditorIsReturn(event->key()) &&
        (event->modifiers() & Qt::AltModifier)) {
        // Alt+Enter is a line break, which the plain key types.
        QKeyEvent plain(QEvent::KeyPress, event->key(), Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&plain);
        event->accept();
        return;
    }
    if (mDelegate && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        emit mDelegate->commitData(this);
        emit mDelegate->closeEditor(this, QAbstractItemDelegate::SubmitModelCache);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QJEXSpreadTextEdit::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void QJEXSpreadComboBox::showPopup() {
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animate);
    emit jexListOpen();
}

void QJEXSpreadComboBox::hidePopup() {
    const bool shown = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (shown)
        emit jexListClose();
}

int QComboBoxValidator::find(const QString& text, Qt::MatchFlags how) const {
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (!combo)
        return -1;
    if (caseSensitive)
        how |= Qt::MatchCaseSensitive;
    return combo->findData(text, Qt::DisplayRole, how);
}

QValidator::State QComboBoxValidator::validate(QString& text, int& position) const {
    if (text.isEmpty())
        return Acceptable;
    if (!qobject_cast<const QComboBox*>(parent()))
        return Invalid;
    if (find(text, Qt::MatchExactly) >= 0) {
        position = int(text.size());
        return Acceptable;
    }
    return find(text, Qt::MatchStartsWith) >= 0 ? Intermediate : Invalid;
}

void QComboBoxValidator::fixup(QString& text) const {
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (text.isEmpty() || !combo)
        return;
    int item = find(text, Qt::MatchExactly);
    if (item < 0)
        item = find(text, Qt::MatchStartsWith);
    if (item >= 0)
        text = combo->itemText(item);
}

QValidator::State QJEXSpreadDoubleSpinBox::validate(QString& text, int& position) const {
    if (text.isEmpty())
        return QValidator::Acceptable;
    return QJEXDoubleSpinBoxObject::validate(text, position);
}

double QJEXSpreadDoubleSpinBox::valueFromText(const QString& text) const {
    return text.isEmpty() ? 0.0 : QJEXDoubleSpinBoxObject::valueFromText(text);
}

} // namespace jex::objects::spread
