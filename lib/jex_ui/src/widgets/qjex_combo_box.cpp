// The combo box widget, its style, its rows' delegate, its list-mode validator and its list's
// key filter.

#include <jex_ui/widgets/qjex_combo_box.h>

#include <jex/types/assert.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace jex::objects::ui {

QJEXComboBox::QJEXComboBox() = default;

QSize QJEXComboBox::sizeHint() const {
    return QComboBox::sizeHint() + QSize(8, 0);
}

void QJEXComboBox::showPopup() {
    QWidget* top = window();
    top->setProperty("jex_ignore_focus", true);
    QComboBox::showPopup();
    top->setProperty("jex_ignore_focus", QVariant());
    if (isEditable() || !mFusionLook)
        return;
    // The list hangs from the box's lower edge, as wide as the box, one row per visible entry.
    QAbstractItemView* list = view();
    QWidget* container = list->parentWidget();
    JEX_ASSERT_X(container, "container");
    container->move(container->x(), mapToGlobal(QPoint(0, height())).y());
    const int visible = maxVisibleItems() > 0 ? maxVisibleItems() : 1;
    container->resize(width(), list->sizeHintForRow(0) * std::min(visible, count()) + 3);
    list->scrollTo(list->currentIndex(), QAbstractItemView::EnsureVisible);
}

int QJEXComboBox::exactMatch(const QString& text) const {
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

int QJEXComboBox::prefixMatch(const QString& text, bool caseSensitive) const {
    return findText(text, caseSensitive ? Qt::MatchStartsWith | Qt::MatchCaseSensitive : Qt::MatchStartsWith);
}

void QJEXComboBox::setCompletionListsEveryEntry(bool every) {
    if (QCompleter* completer = this->completer())
        completer->setCompletionMode(every ? QCompleter::UnfilteredPopupCompletion : QCompleter::PopupCompletion);
}

void QJEXComboBox::keyPressEvent(QKeyEvent* event) {
    QComboBox::keyPressEvent(event);
    event->accept();
}

void QJEXComboBox::keyReleaseEvent(QKeyEvent* event) {
    QComboBox::keyReleaseEvent(event);
    event->accept();
}

void QJEXComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit focusIn(int_t(event->reason()));
}

void QJEXComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    emit focusOut(int_t(event->reason()));
}

// Without the focus the wheel changes the entry only when allowed; an open list keeps it.
void QJEXComboBox::wheelEvent(QWheelEvent* event) {
    const QWidget* list = view() ? view()->parentWidget() : nullptr;
    if ((list && list->isVisible()) || (!hasFocus() && !mSelectOnWheel)) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void QJEXComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    plain.decorationSize = QSize();
    QStyledItemDelegate::paint(painter, plain, index);
}

int QJEXComboBoxStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QComboBoxValidator::QComboBoxValidator(QJEXComboBox* box, bool caseSensitive)
    : QValidator(box), mCaseSensitive(caseSensitive) {}

QValidator::State QComboBoxValidator::validate(QString& text, int& pos) const {
    if (text.isEmpty())
        return Acceptable;
    const auto* box = qobject_cast<const QJEXComboBox*>(parent());
    if (!box)
        return Invalid;
    if (box->exactMatch(text) >= 0) {
        pos = text.size();
        return Acceptable;
    }
    return box->prefixMatch(text, mCaseSensitive) >= 0 ? Intermediate : Invalid;
}

void QComboBoxValidator::fixup(QString& text) const {
    const auto* box = qobject_cast<const QJEXComboBox*>(parent());
    if (text.isEmpty() || !box)
        return;
    int row = box->exactMatch(text);
    if (row < 0)
        row = box->prefixMatch(text, mCaseSensitive);
    if (row >= 0)
        text = box->itemText(row);
}

bool QComboEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return emit keyPress(int_t(key->key()), key->modifiers());
}

} // namespace jex::objects::ui
