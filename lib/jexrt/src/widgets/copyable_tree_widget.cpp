#include <jexrt/widgets/copyable_tree_widget.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace jex {

QCopyableTreeWidget::QCopyableTreeWidget(QWidget* parent) : QFilterTreeWidget(parent) {}

QCopyableTreeWidget::~QCopyableTreeWidget() = default;

void QCopyableTreeWidget::copy() {
    QString text;
    for (const QFilterTreeWidgetItem* item : selectedItems()) {
        QString line;
        for (int column = 0; column < item->columnCount(); ++column) {
            // Empty leading columns leave no tabs; an empty column after a filled one does.
            if (!line.isEmpty())
                line += QLatin1Char('\t');
            line += item->data(column, Qt::DisplayRole).toString();
        }
        text += line;
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QCopyableTreeWidget::keyPressEvent(QKeyEvent* event) {
    // The view's own copy key would copy the current cell only.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QFilterTreeWidget::keyPressEvent(event);
}

void QCopyableTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (selectedItems().isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(tr("Copy"));
    if (menu.exec(mapToGlobal(event->pos()), nullptr) != nullptr)
        copy();
}

} // namespace jex
