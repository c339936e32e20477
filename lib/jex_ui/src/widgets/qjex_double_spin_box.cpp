// The number edit's spin box: overwrite typing, the decimal-point rules, the sign toggle,
// zero suppression, the empty number read as 0, and the step signal.

#include <jex_ui/widgets/qjex_double_spin_box.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace jex::objects::ui {

QJEXDoubleSpinBoxObject::QJEXDoubleSpinBoxObject() {
    auto* edit = new QJEXSpinBoxEdit();
    setLineEdit(edit);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &QJEXDoubleSpinBoxObject::cursorPositionChanged);
    connect(edit, &QLineEdit::selectionChanged, this, &QJEXDoubleSpinBoxObject::selectionChanged);
    connect(edit, &QJEXSpinBoxEdit::onPaste, this, &QJEXDoubleSpinBoxObject::paste);
    connect(edit, &QJEXSpinBoxEdit::inputMethod, this, &QJEXDoubleSpinBoxObject::inputMethod);
}

QJEXSpinBoxEdit* QJEXDoubleSpinBoxObject::editWidget() const {
    return qobject_cast<QJEXSpinBoxEdit*>(lineEdit());
}

QCaretStyle* QJEXDoubleSpinBoxObject::caretStyle() const {
    const QJEXSpinBoxEdit* edit = editWidget();
    return edit ? edit->caretStyle() : nullptr;
}

void QJEXDoubleSpinBoxObject::setZeroSuppress(bool on) {
    mZeroSuppress = on;
    if (value() == 0.0)
        setValue(0.0);
}

int QJEXDoubleSpinBoxObject::suffixStart() const {
    return lineEdit()->text().size() - suffix().size();
}

QString QJEXDoubleSpinBoxObject::textFromValue(double value) const {
    if (mZeroSuppress && value == 0.0)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

void QJEXDoubleSpinBoxObject::fixup(QString& input) const {
    QDoubleSpinBox::fixup(input);
    if (input == prefix() + suffix())
        input = QStringLiteral("0");
}

void QJEXDoubleSpinBoxObject::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    emit stepTrigger();
}

void QJEXDoubleSpinBoxObject::keyPressEvent(QKeyEvent* event) {
    QLineEdit* edit = lineEdit();
    if (event->key() == Qt::Key_Insert) {
        mOverwrite = !mOverwrite;
        emit overwriteModeChanged();
        cursorPositionChanged(edit->cursorPosition(), edit->cursorPosition());
        update();
    }
    if (mOverwrite && event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    const QString text = edit->text();
    const QChar point = locale().decimalPoint();
    if (!edit->hasSelectedText() && (mOverwrite || (mShowDecimals && decimals() > 0))) {
        const int b = edit->cursorPosition();
        const int r = text.indexOf(point);
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isNumber()) {
            if (mOverwrite && prefix().size() <= b && b < suffixStart() && b != r)
                edit->setSelection(b, 1);
            else if (r >= 0 && r < b && b < suffixStart())
                edit->setSelection(b, 1);
        } else if (!typed.isEmpty() && typed.at(0) == point && b == r) {
            edit->setCursorPosition(b + 1);
            event->accept();
            return;
        } else if (typed.isEmpty() && event->key() == Qt::Key_Delete && b < text.size() && text.at(b) == point) {
            edit->setCursorPosition(b + 1);
        } else if (typed.isEmpty() && event->key() == Qt::Key_Backspace && b >= 1 && text.at(b - 1) == point) {
            edit->setCursorPosition(b - 1);
        }
    }
    if ((event->key() == Qt::Key_Minus || event->key() == Qt::Key_plusminus) && !edit->hasSelectedText() && negation()) {
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
    event->accept();
}

void QJEXDoubleSpinBoxObject::keyReleaseEvent(QKeyEvent* event) {
    QDoubleSpinBox::keyReleaseEvent(event);
    event->accept();
}

bool QJEXDoubleSpinBoxObject::negation() {
    if (maximum() < 0 || minimum() >= 0)
        return false;
    QLineEdit* edit = lineEdit();
    const QString whole = edit->text();
    QString body = whole.mid(prefix().size(), whole.size() - prefix().size() - suffix().size());
    if (body.isEmpty())
        return false;
    int p = edit->cursorPosition();
    const QChar minus = locale().negativeSign();
    if (body.startsWith(minus)) {
        body.remove(0, 1);
        if (p > 0)
            --p;
    } else if (valueFromText(body) == 0.0) {
        body = minus;
        p = prefix().size() + 1;
    } else {
        body.prepend(minus);
        if (p < prefix().size() + body.size())
            ++p;
    }
    QString candidate = prefix() + body + suffix();
    int at = p;
    if (validate(candidate, at) == QValidator::Invalid)
        return false;
    const QSignalBlocker blocker(this);
    edit->setText(candidate);
    edit->setCursorPosition(p);
    return true;
}

bool QJEXDoubleSpinBoxObject::inputMethod(const QString& commit) {
    QJEXSpinBoxEdit* edit = editWidget();
    const int at = edit ? edit->cursorPosition() : 0;
    return !mOverwrite || !edit || edit->selectForOverwrite(commit, [this, at](const QString& candidate) {
        QString copy = candidate;
        int pos = at;
        return validate(copy, pos) != QValidator::Invalid;
    });
}

void QJEXDoubleSpinBoxObject::paste() {
    if (inputMethod(QApplication::clipboard()->text()))
        lineEdit()->QLineEdit::paste();
}

void QJEXDoubleSpinBoxObject::cursorPositionChanged(int, int newPos) {
    if (isGroupSeparatorShown() && adjustCursorPosition(newPos))
        return;
    if (!prefix().isEmpty() && newPos < prefix().size())
        return;
    const QString text = lineEdit()->text();
    int width = -1;
    if (!(suffix().size() > 0 && newPos >= suffixStart()) && mOverwrite && newPos < text.size())
        width = fontMetrics().horizontalAdvance(text.at(newPos));
    if (QCaretStyle* caret = caretStyle())
        caret->setCaretWidth(width);
}

bool QJEXDoubleSpinBoxObject::adjustCursorPosition(int position) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    if (text.isEmpty() || edit->hasSelectedText())
        return false;
    const int end = suffixStart();
    const int point = text.indexOf(locale().decimalPoint());
    const int lower = decimals() > 0 && point >= 0 ? point : end;
    int target = position;
    if (position < lower)
        target = lower;
    else if (position > end)
        target = end;
    if (target == position)
        return false;
    const QSignalBlocker blocker(edit);
    edit->setCursorPosition(target);
    return true;
}

void QJEXDoubleSpinBoxObject::selectionChanged() {
    QLineEdit* edit = lineEdit();
    if (!isGroupSeparatorShown() || edit->text().isEmpty() || edit->hasSelectedText())
        return;
    {
        const QSignalBlocker blocker(edit);
        edit->setCursorPosition(suffixStart());
    }
    if (QCaretStyle* caret = caretStyle(); mOverwrite && caret)
        caret->setCaretWidth(-1);
}

} // namespace jex::objects::ui
