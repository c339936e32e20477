// The date edit widget: the nullable editor, overwrite typing checked against the range, and
// the range-keeping changes of date-time and format.

#include <jex_ui/widgets/qjex_date_time_edit.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QtWidgets/private/qdatetimeedit_p.h>

namespace jex::objects::ui {

namespace {

// A plain editor of the same locale and format, whose reading and validation a nullable editor
// borrows: it supplies today for the sections a text lacks.
class QTmpDateTimeEdit : public QDateTimeEdit {
public:
    explicit QTmpDateTimeEdit(const QDateTimeEdit& like) : QDateTimeEdit(QDateTime::currentDateTime()) {
        setLocale(like.locale());
        setDisplayFormat(like.displayFormat());
    }
    using QDateTimeEdit::dateTimeFromText;
    using QDateTimeEdit::validate;
};

// The toolkit's own state of a date editor: its flag that suspends cursor-move handling, and the
// cursor-move handling that chooses the current section.
QDateTimeEditPrivate* dateTimeEditPrivate(QDateTimeEdit* edit) {
    return static_cast<QDateTimeEditPrivate*>(QObjectPrivate::get(edit));
}

} // namespace

QJEXDateTimeEdit::QJEXDateTimeEdit() {
    auto* edit = new QJEXSpinBoxEdit();
    setLineEdit(edit);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &QJEXDateTimeEdit::cursorPositionChanged);
    connect(edit, &QJEXSpinBoxEdit::onPaste, this, &QJEXDateTimeEdit::paste);
    connect(edit, &QJEXSpinBoxEdit::inputMethod, this, &QJEXDateTimeEdit::inputMethod);
}

void QJEXDateTimeEdit::applyDateTime(const QDateTime& dateTime) {
    const QDate minimum = minimumDate();
    const QDate maximum = maximumDate();
    if (mNullable && !dateTime.isValid()) {
        lineEdit()->setCursorPosition(0);
        // The whole text, not the current section as the date editor's clear does.
        QAbstractSpinBox::clear();
    } else {
        setDateTime(dateTime);
    }
    setMinimumDate(minimum);
    setMaximumDate(maximum);
}

void QJEXDateTimeEdit::applyDisplayFormat(const QString& format, bool suspend) {
    const QDate minimum = minimumDate();
    const QDate maximum = maximumDate();
    QDateTimeEditPrivate* d = dateTimeEditPrivate(this);
    const bool raise = suspend && !d->ignoreCursorPositionChanged;
    if (raise)
        d->ignoreCursorPositionChanged = true;
    setDisplayFormat(format);
    if (raise)
        d->ignoreCursorPositionChanged = false;
    setMinimumDate(minimum);
    setMaximumDate(maximum);
}

bool QJEXDateTimeEdit::readsInRange(const QString& text) const {
    QTmpDateTimeEdit reader(*this);
    QString copy = text;
    int pos = 0;
    if (reader.validate(copy, pos) == QValidator::Invalid)
        return false;
    const QDateTime read = reader.dateTimeFromText(copy);
    return read.isValid() && read >= minimumDateTime() && read <= maximumDateTime();
}

QValidator::State QJEXDateTimeEdit::validate(QString& input, int& pos) const {
    if (!mNullable)
        return QDateTimeEdit::validate(input, pos);
    if (input.isEmpty())
        return QValidator::Acceptable;
    // A first character typed into the empty editor starts the first section of a full text.
    if (input.size() == 1) {
        const QDateTime base = dateTime().isValid() ? dateTime() : QDateTime::currentDateTime();
        const QString full = QDateTimeEdit::textFromDateTime(base);
        const int firstSection = sectionCount() > 0 ? full.indexOf(QRegularExpression(QStringLiteral("\\D"))) : 1;
        input += full.mid(firstSection < 0 ? full.size() : firstSection);
        pos = 1;
    }
    QTmpDateTimeEdit reader(*this);
    return reader.validate(input, pos);
}

QDateTime QJEXDateTimeEdit::dateTimeFromText(const QString& text) const {
    if (!mNullable)
        return QDateTimeEdit::dateTimeFromText(text);
    if (text.isEmpty())
        return QDateTime();
    if (!dateTime().isValid()) {
        QTmpDateTimeEdit reader(*this);
        return reader.dateTimeFromText(text);
    }
    return QDateTimeEdit::dateTimeFromText(text);
}

QString QJEXDateTimeEdit::textFromDateTime(const QDateTime& dateTime) const {
    if (mNullable && !dateTime.isValid())
        return QString();
    return QDateTimeEdit::textFromDateTime(dateTime);
}

void QJEXDateTimeEdit::keyPressEvent(QKeyEvent* event) {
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
    const bool digit = !event->text().isEmpty() && event->text().at(0).isNumber();
    if (mOverwrite && digit && !edit->text().isEmpty() && !edit->hasSelectedText()) {
        const int at = edit->cursorPosition();
        QString candidate = edit->text();
        candidate.replace(at, 1, event->text());
        if (readsInRange(candidate))
            edit->setSelection(at, 1);
    }
    // A digit typed with the caret inside a part of the date (where a click left it) starts that
    // part anew, as after Tab into it, where the toolkit's editor would refuse it in a full part.
    // At the end of a part the digit goes on with what is typed there.
    if (!mOverwrite && digit && !edit->hasSelectedText() && currentSectionIndex() >= 0 && !edit->text().isEmpty()) {
        const int at = edit->cursorPosition();
        setSelectedSection(currentSection());
        const int start = edit->selectionStart();
        if (start < 0 || at < start || at >= start + edit->selectedText().size())
            edit->setCursorPosition(at);
    }
    // A digit typed over the whole text starts the first section, as a cursor moved to the start
    // would choose it; the selection stays for the digit to replace.
    if (digit && edit->hasSelectedText() && edit->selectedText() == edit->text() && currentSectionIndex() > 0)
        dateTimeEditPrivate(this)->_q_editorCursorPositionChanged(-1, 0);
    QDateTimeEdit::keyPressEvent(event);
    event->accept();
}

void QJEXDateTimeEdit::keyReleaseEvent(QKeyEvent* event) {
    QDateTimeEdit::keyReleaseEvent(event);
    event->accept();
}

void QJEXDateTimeEdit::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    emit focusOut(event->reason());
}

bool QJEXDateTimeEdit::inputMethod(const QString& commit) {
    auto* edit = qobject_cast<QJEXSpinBoxEdit*>(lineEdit());
    return !mOverwrite || !edit ||
           edit->selectForOverwrite(commit, [this](const QString& candidate) { return readsInRange(candidate); });
}

void QJEXDateTimeEdit::paste() {
    if (inputMethod(QApplication::clipboard()->text()))
        lineEdit()->QLineEdit::paste();
}

void QJEXDateTimeEdit::cursorPositionChanged(int, int newPos) {
    // An emptied editor parses its format again, which starts it at the first section. Setting
    // the format shows the value again; the editor stays empty, without a new cursor move.
    if (lineEdit()->text().isEmpty()) {
        const QString format = displayFormat();
        applyDisplayFormat(QStringLiteral("yyyy"));
        applyDisplayFormat(format, true);
        const QSignalBlocker blocker(lineEdit());
        QAbstractSpinBox::clear();
    }
    const QString text = lineEdit()->text();
    int width = -1;
    if (mOverwrite && newPos < text.size())
        width = fontMetrics().horizontalAdvance(text.at(newPos));
    if (auto* edit = qobject_cast<QJEXSpinBoxEdit*>(lineEdit()))
        edit->caretStyle()->setCaretWidth(width);
}

} // namespace jex::objects::ui
