#include <jex_ui/objects/flexctl.h>
#include <jex_ui/objects/flex_template.h>

#include <jex/types/assert.h>

namespace jex::objects::ui {

std::int32_t flexKeyHash(const QString& key) noexcept {
    std::int32_t sum = 0;
    const int n = key.size() < 32 ? key.size() : 32;
    for (int i = 0; i < n; ++i)
        sum += key.at(i).unicode();
    return sum;
}

std::unique_ptr<FlexCell> makeFlexCell(FlexItemKind kind) {
    switch (kind) {
    case FlexItemKind::Button: return std::make_unique<FlexButtonCell>();
    case FlexItemKind::CheckBox: return std::make_unique<FlexCheckBoxCell>();
    case FlexItemKind::Header: return std::make_unique<FlexHeaderCell>();
    case FlexItemKind::GroupHeader: return std::make_unique<FlexGHeaderCell>();
    case FlexItemKind::TreeHeader: return std::make_unique<FlexTHeaderCell>();
    case FlexItemKind::Label: return std::make_unique<FlexLabelCell>();
    case FlexItemKind::IndentLabel: return std::make_unique<FlexILabelCell>();
    case FlexItemKind::ListBox: return std::make_unique<FlexListCell>();
    case FlexItemKind::TextBox: return std::make_unique<FlexTextCell>();
    default: return nullptr;
    }
    return nullptr;
}

QColor flexCellBgColor(QColor base, const FlexCell* cell) {
    if (cell && cell->bgColor.isValid() && cell->bgColor.rgba() != 0)
        base = cell->bgColor;
    base.setAlphaF(1.0);
    return base;
}

QColor flexCellFgColor(QColor base, const FlexCell* cell) {
    // An invalid colour means the cell has none of its own: painting never gets one. The cell's
    // alpha is kept.
    if (cell && cell->fgColor.isValid() && cell->fgColor.rgba() != 0)
        return cell->fgColor;
    return base;
}

FlexCell* FlexRow::cellOf(const FlexTemplateItem& item) const noexcept {
    const int index = cellIndexOf(item);
    return index < 0 ? nullptr : cells[std::size_t(index)].get();
}

int FlexRow::cellIndexOf(const FlexTemplateItem& item) const noexcept {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->itemId == item.itemId && cells[i]->name == item.name)
            return int(i);
    return -1;
}

void FlexRow::release() {
    JEX_ASSERT_X(refCount >= 1, "a flex row released more often than it was referenced");
    if (--refCount == 0)
        delete this;
}

void scaleRect(const FlexScaler& scaler, QRect& rect) noexcept {
    const double ex = scaler.effX(), ey = scaler.effY();
    rect.setLeft(int(rect.left() * ex));
    rect.setTop(int(rect.top() * ey));
    rect.setRight(int(rect.right() * ex));
    rect.setBottom(int(rect.bottom() * ey));
}

} // namespace jex::objects::ui
