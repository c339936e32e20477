#include "objects/list_box_row.h"

#include <jex_ui/objects/list_item_object.h>

namespace jex::objects::ui {

QVariant ListBoxRow::data(int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QVariant(mItem->shownTitle());
    return QListWidgetItem::data(role);
}

void ListBoxRow::setData(int role, const QVariant& value) {
    mOwnData = true;
    QListWidgetItem::setData(role, value);
}

const QString* ListBoxRow::plainTitleOf(const QListWidgetItem* row) {
    if (!row || row->type() != kType)
        return nullptr;
    const auto* own = static_cast<const ListBoxRow*>(row);
    return own->mOwnData ? nullptr : &own->mItem->shownTitle();
}

} // namespace jex::objects::ui
