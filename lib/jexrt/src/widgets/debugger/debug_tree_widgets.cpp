#include <jexrt/widgets/debug_tree_widgets.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

namespace jex {

QStringList itemPath(const QTreeWidgetItem* item) {
    QStringList path;
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

QPropertyTreeWidget::QPropertyTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

void QPropertyTreeWidget::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    if (!item) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy) && currentColumn() == 0) {
        QGuiApplication::clipboard()->setText(itemPathText(item));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Delete) && (item->flags() & Qt::ItemIsEditable)) {
        if (item->data(0, kEditableRole).toBool()) {
            item->setText(0, QString());
            event->accept();
        } else {
            QTreeWidget::keyPressEvent(event);
        }
        return;
    }
    // Return opens the editor of a cell that takes one. The Return that commits an open editor
    // comes here too, once the editor let it pass: the editor closes after it, and asking for
    // another then would only fail ("edit: editing failed" on the terminal).
    const int column = currentColumn();
    if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier) && state() != EditingState &&
        (item->flags() & Qt::ItemIsEditable) && item->data(column, kEditableRole).toBool())
        editItem(item, column);
    QTreeWidget::keyPressEvent(event);
}

QStringList QPropertyTreeWidget::mimeTypes() const {
    return {QStringLiteral("text/plain")};
}

QMimeData* QPropertyTreeWidget::mimeData(const QList<QTreeWidgetItem*> items) const {
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setText(itemPathText(items.first()));
    return data;
}

bool QPropertyTreeWidget::dropMimeData(QTreeWidgetItem*, int, const QMimeData* data, Qt::DropAction) {
    if (!data || !data->hasText())
        return false;
    if (QTreeWidgetItem* last = topLevelItem(topLevelItemCount() - 1))
        last->setText(0, data->text());
    return true;
}

Qt::DropActions QPropertyTreeWidget::supportedDropActions() const {
    return Qt::CopyAction;
}

QTreeStateHolder::QTreeStateHolder(QTreeWidget* tree) : QObject(tree) {}

void QTreeStateHolder::saveExpandedState() {
    mPaths.clear();
    auto* tree = static_cast<QTreeWidget*>(parent());
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::HasChildren); *it; ++it) {
        if ((*it)->isExpanded())
            mPaths.append(itemPath(*it));
    }
}

void QTreeStateHolder::restoreNextExpandedState() {
    if (mPaths.isEmpty())
        return;
    const QStringList path = mPaths.takeFirst();
    QTreeWidgetItem* current = static_cast<QTreeWidget*>(parent())->invisibleRootItem();
    for (int depth = 0; depth < path.size(); ++depth) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            if (current->child(i)->text(0) == path.at(depth))
                next = current->child(i);
        }
        if (!next)
            return;
        current = next;
    }
    if (!path.isEmpty())
        current->setExpanded(true);
}

QJEXItemDelegate::QJEXItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* QJEXItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (!index.data(kEditableRole).toBool())
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

} // namespace jex
