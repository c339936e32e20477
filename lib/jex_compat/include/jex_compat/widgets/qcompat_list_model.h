#pragma once

// The table model of the compatibility list view over its owner's items: rows are items,
// columns the item's text and its sub-items. The model reads the owner only through the narrow
// interface below, which the list view object implements.

#include <QAbstractTableModel>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace jex::objects::compatible {

// What the model asks of the list view that owns it.
class ListItemsSource {
public:
    virtual ~ListItemsSource() = default;
    virtual int itemCount() const = 0;
    virtual int itemColumnCount() const = 0;
    // The role's value of an item's column (0 the item itself, then its sub-items).
    virtual QVariant itemData(int row, int column, int role) const = 0;
    virtual QVariant headerData(int column, int role) const = 0;
    // The flags of a cell (a negative row and column: the root), from the model's own.
    virtual Qt::ItemFlags itemFlags(int /*row*/, int /*column*/, Qt::ItemFlags base) const { return base; }
    // A check state or an edited value the user gave a cell.
    virtual void setItemData(int /*row*/, int /*column*/, const QVariant& /*value*/, int /*role*/) {}
    // Moves rows of the display order; false refuses.
    virtual bool moveItemRows(int /*sourceRow*/, int /*count*/, int /*destination*/) { return false; }
    virtual Qt::DropActions itemDropActions(Qt::DropActions base) const { return base; }
};

class Q_DECL_EXPORT QCompatListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QCompatListModel(QWidget* parent, const ListItemsSource& owner);
    // An owner that also takes the user's changes and moves.
    QCompatListModel(QWidget* parent, ListItemsSource& owner);
    ~QCompatListModel() override;

    // The owner's change of its row or column count from the old to the new one, which the
    // views see as the rows or columns past the smaller count inserted or removed.
    void changeRowCount(int oldCount, int newCount, const std::function<void()>& change);
    void changeColumnCount(int oldCount, int newCount, const std::function<void()>& change);
    // Every cell and header may show something else.
    void reportAllChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // True whether or not anything changed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    Qt::DropActions supportedDropActions() const override;

private:
    const ListItemsSource& mOwner;
    ListItemsSource* mWritableOwner = nullptr;
};

} // namespace jex::objects::compatible
