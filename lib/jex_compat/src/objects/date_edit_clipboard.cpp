// The compatibility date edit's clipboard, single-level undo, context menu, double click and
// calendar pop-up. Like the keys they change only the widget's text.

#include <jex_compat/objects/date_edit_object.h>

#include "objects/date_edit_eras.h"
#include "objects/date_edit_field.h"

#include <jex_compat/widgets/qjex_line_edit.h>

#include <jex_ui/widgets/calendar_dialog.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace jex::objects::compatible {

namespace {

const QString kEmptyMarker = QStringLiteral("empty");

} // namespace

void DateEditObject::showParts(DateEditField& field, const DateParts& parts) {
    field.writeParts(parts);
    field.splitText(field.composeText(mDefaultDate));
    const int length = field.composeText(mDefaultDate).size();
    field.selectionStart = 0;
    field.selectionEnd = length;
    setWindowText(field);
}

QString DateEditObject::editOnCopy() const { return mLineEdit ? mLineEdit->selectedText() : QString(); }

QString DateEditObject::editOnCut() {
    const QString text = editOnCopy();
    editOnClear();
    return text;
}

void DateEditObject::editOnClear() {
    if (!mLineEdit)
        return;
    QString text = mLineEdit->text();
    if (!mLineEdit->hasSelectedText()) {
        text.clear();
    } else {
        const int start = mLineEdit->selectionStart();
        for (int i = start; i < start + mLineEdit->selectedText().size() && i < text.size(); ++i)
            text[i] = u'_';
    }
    const std::unique_ptr<DateEditField> field = newField();
    field->splitText(text);
    field->splitText(field->composeText(mDefaultDate));
    field->selectionStart = 0;
    field->selectionEnd = field->composeText(mDefaultDate).size();
    setWindowText(*field);
}

void DateEditObject::editOnPaste(const QString& text) {
    const std::unique_ptr<DateEditField> field = newField();
    const date_t pasted = date_t::fromString(string_t(text));
    const DateParts asDate = datePartsWithEra(pasted);
    if (pasted.valid() && asDate.year != 0 && asDate.month != 0 && asDate.day != 0)
        field->writeParts(asDate);
    else
        field->splitText(text);
    DateParts parts;
    field->readParts(parts, mDefaultDate, 0);
    showParts(*field, parts);
}

void DateEditObject::editOnUndo() {
    if (!mLineEdit)
        return;
    const std::unique_ptr<DateEditField> field = newField();
    if (mUndoText.isEmpty()) {
        mUndoText = mLineEdit->text().isEmpty() ? kEmptyMarker : mLineEdit->text();
        if (mCommittedDate.valid())
            field->writeParts(datePartsWithEra(mCommittedDate));
        setWindowText(*field);
    } else {
        mLineEdit->setText(mUndoText == kEmptyMarker ? QString() : mUndoText);
        mUndoText.clear();
    }
    mLineEdit->selectAll();
}

bool DateEditObject::onCopy() {
    if (isCopyable())
        QGuiApplication::clipboard()->setText(editOnCopy(), QClipboard::Clipboard);
    return true;
}

bool DateEditObject::onCut() {
    if (!isEditable())
        return true;
    if (!isCopyable()) {
        editOnClear();
        return true;
    }
    const QString text = editOnCut();
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return true;
}

bool DateEditObject::onPaste() {
    if (!isEditable())
        return true;
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!text.isEmpty())
        editOnPaste(text);
    return true;
}

bool DateEditObject::onClear() {
    if (isEditable())
        editOnClear();
    return true;
}

bool DateEditObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool handled = ui::EditObject::performOnContextMenu(pos, mods, reason);
    if (!isContextMenuEnable() || handled)
        return isContextMenuEnable() ? true : handled;
    if (!mLineEdit)
        return true;
    const std::unique_ptr<QMenu> menu(mLineEdit->createStandardContextMenu());
    if (!isCopyable())
        customizeMenu(menu.get());
    for (QAction* action : menu->actions()) {
        action->disconnect();
        if (action->text().startsWith(QLineEdit::tr("&Redo")))
            menu->removeAction(action);
    }
    const QAction* chosen = menu->exec(mLineEdit->mapToGlobal(pos));
    if (!chosen)
        return true;
    const QString text = chosen->text();
    if (text.startsWith(QLineEdit::tr("&Undo")))
        editOnUndo();
    else if (text.startsWith(QLineEdit::tr("Cu&t")))
        onCut();
    else if (text.startsWith(QLineEdit::tr("&Copy")))
        onCopy();
    else if (text.startsWith(QLineEdit::tr("&Paste")))
        onPaste();
    else if (text.startsWith(QLineEdit::tr("Delete")))
        onClear();
    else if (text.startsWith(QLineEdit::tr("Select All")))
        setSelection(0, -1);
    return true;
}

bool DateEditObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    if (mDisableToday) {
        ui::EditObject::performOnLButtonDblClick(pos, mods);
        setSelection(0, -1);
    } else if (isEditable()) {
        const std::unique_ptr<DateEditField> field = newField();
        field->writeParts(datePartsWithEra(date_t::now()));
        mUndoText.clear();
        field->selectionStart = field->selectionEnd = 0;
        setWindowText(*field);
    }
    return true;
}

bool DateEditObject::onCalendar(const date_t& given) {
    if (!mLineEdit || !isEditable() || !isActive() || !isVisible())
        return false;
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    if (!field->has(u'D'))
        return true;
    if ((field->has(u'Y') || field->has(u'W')) && !field->hasMonth())
        return false;
    QDate shown = given.valid() ? given->date() : QDate();
    if (!shown.isValid()) {
        date_t typed;
        if (field->readDate(typed, mDefaultDate) && typed.valid())
            shown = typed->date();
    }
    if (!shown.isValid())
        shown = QDate::currentDate();
    QDate first(1900, 1, 1), last(2099, 12, 31);
    if (field->yearDigitCount() == 2)
        first = QDate(1950, 1, 1), last = QDate(2049, 12, 31);
    const std::shared_ptr<const EraTable> table = eraTable();
    if (field->has(u'W') && !field->hasEraSymbol()) {
        const std::size_t era = table->eraAt(shown.year(), shown.month(), shown.day());
        if (era == 0)
            return true;
        const WarekiSpec& spec = table->eras[era];
        first = QDate(int(spec.startYear), int(spec.startMonth), int(spec.startDay));
        if (era + 1 < table->eras.size()) {
            const WarekiSpec& next = table->eras[era + 1];
            last = QDate(int(next.startYear), int(next.startMonth), int(next.startDay)).addDays(-1);
        }
    }
    if (!field->has(u'Y') && !field->has(u'W')) {
        first = QDate(shown.year(), 1, 1);
        last = QDate(shown.year(), 12, 31);
        if (!field->hasMonth()) {
            first = QDate(shown.year(), shown.month(), 1);
            last = QDate(shown.year(), shown.month(), shown.daysInMonth());
        }
    }
    CalendarDialog dialog(mLineEdit);
    dialog.setWindowTitle(QStringLiteral(" "));
    dialog.move(mLineEdit->mapToGlobal(QPoint(0, mLineEdit->height())));
    dialog.setDateRange(first, last);
    dialog.setDate(shown);
    if (dialog.exec() != QDialog::Accepted)
        return true;
    const QDate picked = dialog.selectedDate();
    mLastFieldKind = 0;
    DateParts parts = datePartsWithEra(date_t(QDateTime(picked, QTime(0, 0))));
    const bool noTime = [&field] {
        for (const QString* t : {&field->hourText, &field->minuteText, &field->secondText})
            if (!t->isEmpty() && !t->startsWith(QStringLiteral("__")))
                return false;
        return true;
    }();
    const QString hour = field->hourText, minute = field->minuteText, second = field->secondText;
    field->writeParts(parts);
    field->hourText = noTime ? QStringLiteral("00") : hour;
    field->minuteText = noTime ? QStringLiteral("00") : minute;
    field->secondText = noTime ? QStringLiteral("00") : second;
    mUndoText.clear();
    setWindowText(*field);
    return true;
}

} // namespace jex::objects::compatible
