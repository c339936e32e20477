#include <jex_ui/widgets/completion_list_keys.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace jex::objects::ui {

namespace {

constexpr const char* kName = "jex_completion_list_keys";

// The line edit that shows the completer's text: its widget, or the edit line of a combo box.
QLineEdit* lineOf(const QCompleter* completer) {
    if (auto* box = qobject_cast<QComboBox*>(completer->widget()))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(completer->widget());
}

class CompletionListKeys : public QObject {
public:
    CompletionListKeys(QCompleter* completer, QWidget* focused) : QObject(completer), mFocused(focused) {
        setObjectName(QLatin1String(kName));
    }

    // Installed after the completer's own filter, so it sees the list's keys first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* completer = static_cast<QCompleter*>(parent());
        QAbstractItemView* list = completer->popup();
        if (event->type() != QEvent::KeyPress || watched != list || !list->isVisible() || !mFocused)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QModelIndex marked = list->currentIndex();
        QLineEdit* line = lineOf(completer);
        if (line && marked.isValid() && list->selectionModel()->isSelected(marked))
            line->setText(marked.data(completer->completionRole()).toString());
        list->hide();
        QCoreApplication::sendEvent(mFocused, key);
        return true;
    }

private:
    QPointer<QWidget> mFocused;
};

} // namespace

void watchCompletionListKeys(QCompleter* completer, QWidget* focused) {
    if (!completer || completer->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    completer->popup()->installEventFilter(new CompletionListKeys(completer, focused));
}

} // namespace jex::objects::ui
