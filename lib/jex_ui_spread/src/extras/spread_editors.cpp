#include <jex_ui_spread/extras/spread_editors.h>

#include <jex_ui_spread/extras/spread_delegate.h>

#include "spread_editor_text.h"

#include <jex_ui/widgets/input_mode.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace jex::objects::spread {

QJEXSpreadLineEdit::QJEXSpreadLineEdit() {
    setMinimumWidth(8);
    connect(this, &QLineEdit::textChanged, this, &QJEXSpreadLineEdit::resizeToContents);
}

void QJEXSpreadLineEdit::resizeToContents(const QString& text) {
    QString filtered = spreadEditorCased(text, autoCase, locale);
    int caret = cursorPosition();
    if (nativeString && byteLimit > 0)
        caret = spreadCutToNativeBytes(filtered, caret, byteLimit);
    if (filtered != text) {
        const QSignalBlocker blocker(this);
        setText(filtered);
        setCursorPosition(caret);
    }
    if (originalWidth < 0)
        originalWidth = width();
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int wanted = minimumWidth() + fontMetrics().horizontalAdvance(displayText());
    const int room = isRightToLeft() ? x() + width() : parent->width() - x();
    const int fitted = std::max(std::min(wanted, room), originalWidth);
    if (widgetOwnsGeometry)
        setMaximumWidth(fitted);
    // A right-to-left editor keeps its right edge.
    const int left = isRightToLeft() ? x() + width() - fitted : x();
    setGeometry(left, y(), fitted, height());
}

// A validator of its own (not the input modes') judges the whole text as it would read after
// the overwrite; the text box handles the rest.
void QJEXSpreadLineEdit::keyPressEvent(QKeyEvent* event) {
    const QValidator* check = validator();
    const QString typed = event->text();
    if (isOverwrite() && check && !qobject_cast<const QInputModeValidator*>(check) && inputMask().isEmpty() &&
        !hasSelectedText() && cursorPosition() < text().size() && !typed.isEmpty() &&
        typed.at(0).category() != QChar::Other_Control) {
        QString after = text();
        after.replace(cursorPosition(), 1, typed);
        int at = cursorPosition() + typed.size();
        if (check->validate(after, at) != QValidator::Invalid)
            setSelection(cursorPosition(), 1);
    }
    QJEXTextBox::keyPressEvent(event);
}

void QJEXSpreadLineEdit::changeEvent(QEvent* event) {
    QJEXTextBox::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::ContentsRectChange)
        setMinimumWidth(8);
}

void QJEXSpreadComboBox::showPopup() {
    QAbstractItemView* list = view();
    if (popupFitContents && list) {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(itemText(i)));
        list->setMinimumWidth(list->autoScrollMargin() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + widest);
    }
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animate);
    if (popupAlignRight && list && list->window() != window()) {
        QWidget* container = list->window();
        const int excess = std::max(width(), list->minimumWidth()) - width();
        container->move(std::max(0, container->x() - excess), container->y());
    }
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
