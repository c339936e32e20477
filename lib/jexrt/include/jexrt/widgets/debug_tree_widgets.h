#pragma once

// The trees of the debug pane and their helpers. A property tree copies item paths, carries
// a dragged item's path as text and names its last top-level entry after dropped text (the
// watch list's empty entry); the state holder remembers the expanded entries of a tree and
// re-expands them one per call after the tree was refilled; the delegate opens editors only on
// cells marked editable.
//
// The path of an item is the column-0 texts of its top-level ancestor, of every ancestor below
// it and of the item itself; joined by "." it is the item's path text. The editable mark is the
// cell's data under `kEditableRole`.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

class QKeyEvent;
class QMimeData;

namespace jex {

inline constexpr int kEditableRole = Qt::UserRole + 1;

// The column-0 texts from the item's top-level ancestor down to the item.
QStringList itemPath(const QTreeWidgetItem* item);
inline QString itemPathText(const QTreeWidgetItem* item) {
    return itemPath(item).join(QLatin1Char('.'));
}

class QPropertyTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit QPropertyTreeWidget(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction action) override;
    Qt::DropActions supportedDropActions() const override;
};

class QTreeStateHolder : public QObject {
    Q_OBJECT

public:
    // The parent is the tree whose state is kept.
    explicit QTreeStateHolder(QTreeWidget* tree);

    // Records the paths of the expanded entries, parents before their children.
    void saveExpandedState();
    // Expands the entry of the first recorded path and forgets the path; a path whose entry
    // is gone ends the step. Expanding asks the pane for the children, whose arrival calls this
    // again for the next path.
    void restoreNextExpandedState();
    void clear() { mPaths.clear(); }

private:
    QList<QStringList> mPaths;
};

class QJEXItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit QJEXItemDelegate(QObject* parent = nullptr);

    // None for a cell whose editable mark is not set, so the edit does not start.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace jex
