#include "objects/list_box_row.h"

#include <jex_ui/objects/list_item_object.h>

namespace jex::objects::ui {

QVariant ListBoxRow::data(int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QVariant(mItem->shownTitle());
    return QListWidgetItem::data(role);
}

} // namespace jex::objects::ui
