#pragma once

// The table model of the compatibility list view over its owner's items: rows are items,
// columns the item's text and its sub-items. The model reads the owner only through the narrow
// interface below, which the list view object implements.

#include <QAbstractTableModel>
#include <QVariant>
#include <QtGlobal>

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
};

class Q_DECL_EXPORT QCompatListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QCompatListModel(QWidget* parent, const ListItemsSource& owner);
    ~QCompatListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ListItemsSource& mOwner;
};

} // namespace jex::objects::compatible
