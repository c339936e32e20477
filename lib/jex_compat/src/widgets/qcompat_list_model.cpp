#include <jex_compat/widgets/qcompat_list_model.h>

#include <QWidget>

namespace jex::objects::compatible {

QCompatListModel::QCompatListModel(QWidget* parent, const ListItemsSource& owner)
    : QAbstractTableModel(parent), mOwner(owner) {}

QCompatListModel::~QCompatListModel() = default;

// A table: no item has rows of its own.
int QCompatListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mOwner.itemCount();
}

int QCompatListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mOwner.itemColumnCount();
}

QVariant QCompatListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return mOwner.itemData(index.row(), index.column(), role);
}

QVariant QCompatListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= mOwner.itemColumnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return mOwner.headerData(section, role);
}

} // namespace jex::objects::compatible
