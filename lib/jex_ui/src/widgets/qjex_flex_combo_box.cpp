// The grid's drop-down list, its item model's search and its style.

#include <jex_ui/widgets/qjex_flex_combo_box.h>

#include <jex_core/objects/string_object.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace jex::objects::ui {

QJEXFlexComboBox::QJEXFlexComboBox(QWidget* parent) : QComboBox(parent) {
    view()->installEventFilter(this);
}

void QJEXFlexComboBox::openedByPress() {
    QWidget* popup = view()->window();
    if (popup == window() || !popup->isVisible())
        return;
    popup->installEventFilter(this);
    mOpeningPress.start();
}

bool QJEXFlexComboBox::eventFilter(QObject* watched, QEvent* event) {
    // The popup closes on a release that reaches it outside the list, unless the release is
    // that of the press which opened it.
    if (mOpeningPress.isValid() && watched == view()->window() && event->type() == QEvent::MouseButtonRelease) {
        const bool opening = mOpeningPress.elapsed() < QApplication::doubleClickInterval();
        mOpeningPress.invalidate();
        if (opening)
            return true;
    }
    if (watched == view() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// A popup still open is hidden first (without telling it), and its list gives up the focus
// while everything is whole: deleting the list with the focus would send the focus change
// through the event filters of a half-destroyed widget.
QJEXFlexComboBox::~QJEXFlexComboBox() {
    if (view()->isVisible())
        QComboBox::hidePopup();
    view()->clearFocus();
    setStyle(nullptr);
}

void QJEXFlexComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closed();
}

QModelIndexList QJEXFlexComboItemModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                              Qt::MatchFlags) const {
    QModelIndexList found;
    const QString wanted = value.toString();
    const int rows = rowCount(start.parent());
    const int first = start.isValid() ? start.row() : 0;
    for (int n = 0; n < rows && (hits < 0 || found.size() < hits); ++n) {
        const QModelIndex at = index((first + n) % rows, start.column(), start.parent());
        const QString half = core::StringObject::halfp(string_t(at.data(role).toString()), false).q_str();
        if (string_t::equals_nocase(half.left(wanted.size()), wanted))
            found << at;
    }
    return found;
}

} // namespace jex::objects::ui

int QJEXFlexComboBoxStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                     QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
