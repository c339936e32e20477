#include <jex_ui/objects/flex_template.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::ui {

FlexTemplateItem::FlexTemplateItem(FlexItemKind kind, QString itemName) : name(std::move(itemName)), mKind(kind) {
    if (isHeaderKind())
        lockFlags |= LockColumn;
}

bool FlexTemplateItem::isHeaderKind() const noexcept {
    return mKind == FlexItemKind::Header || isGroupHeaderKind();
}

bool FlexTemplateItem::isGroupHeaderKind() const noexcept {
    return mKind == FlexItemKind::GroupHeader || mKind == FlexItemKind::TreeHeader;
}

const char* FlexTemplateItem::className() const noexcept {
    switch (mKind) {
    case FlexItemKind::Record: return "FlexRecord";
    case FlexItemKind::RowSet: return "FlexRowSet";
    case FlexItemKind::ColumnSet: return "FlexColumnSet";
    case FlexItemKind::Button: return "FlexButton";
    case FlexItemKind::CheckBox: return "FlexCheckBox";
    case FlexItemKind::Header: return "FlexHeader";
    case FlexItemKind::GroupHeader: return "FlexGroupHeader";
    case FlexItemKind::TreeHeader: return "FlexTreeHeader";
    case FlexItemKind::Label: return "FlexLabel";
    case FlexItemKind::IndentLabel: return "FlexIndentLabel";
    case FlexItemKind::ListBox: return "FlexListBox";
    case FlexItemKind::TextBox: return "FlexTextBox";
    }
    return "";
}

void FlexTemplateItem::append(FlexTemplateItem* child) {
    child->mParent = this;
    mChildren.push_back(child);
}

void FlexTemplateItem::remove(FlexTemplateItem* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    child->mParent = nullptr;
}

void FlexTemplateItem::setChildren(std::vector<FlexTemplateItem*> children) {
    for (FlexTemplateItem* old : mChildren)
        if (old->mParent == this)
            old->mParent = nullptr;
    mChildren = std::move(children);
    for (FlexTemplateItem* c : mChildren)
        c->mParent = this;
}

int FlexTemplateItem::getTitleRows() const noexcept {
    if (!isSet())
        return ownTitleRows();
    int rows = 0;
    for (const FlexTemplateItem* c : mChildren) {
        if (c->deleted)
            continue;
        rows = mKind == FlexItemKind::RowSet ? rows + c->getTitleRows() : std::max(rows, c->getTitleRows());
    }
    return ownTitleRows() + rows;
}

int FlexTemplateItem::getCellRows() const noexcept {
    if (!isSet())
        return 1;
    int rows = 0;
    for (const FlexTemplateItem* c : mChildren) {
        if (c->deleted)
            continue;
        rows = mKind == FlexItemKind::RowSet ? rows + c->getCellRows() : std::max(rows, c->getCellRows());
    }
    return rows;
}

int FlexTemplateItem::getChildColCount() const noexcept {
    if (!isSet())
        return 1;
    int count = 0;
    for (const FlexTemplateItem* c : mChildren)
        if (!c->deleted && !c->isHeaderKind())
            count += c->getChildColCount();
    return count;
}

void FlexTemplateItem::layoutCell(const QRect& title, const QRect& cell) noexcept {
    if (mKind == FlexItemKind::RowSet)
        layoutRowSet(title, cell);
    else if (mKind == FlexItemKind::ColumnSet)
        layoutColumnSet(title, cell);
    else {
        titleRect = title;
        cellRect = cell;
    }
}

// Children share the set's width; title rows and sub-lines are shared out in proportion to the
// children's counts, the child completing a count ending on the set's own bottom edge.
void FlexTemplateItem::layoutRowSet(const QRect& title, const QRect& cell) noexcept {
    titleRect = title;
    const int totalTitles = getTitleRows();
    const double titleUnit = double(title.bottom() - title.top()) / totalTitles;
    QRect t = title;
    int titlesSoFar = 0;
    if (titleVisible) {
        const int own = ownTitleRows();
        titleRect.setBottom(int(title.top() + own * titleUnit));
        t.setTop(titleRect.bottom());
        titlesSoFar = own;
    }
    const int totalCells = getCellRows();
    const double cellUnit = double(cell.height()) / totalCells;
    QRect c = cell;
    int cellsSoFar = 0;
    for (FlexTemplateItem* child : mChildren) {
        if (child->deleted)
            continue;
        const int l = child->getTitleRows();
        titlesSoFar += l;
        t.setBottom(titlesSoFar < totalTitles ? t.top() + int(l * titleUnit) : title.bottom());
        const int n = child->getCellRows();
        cellsSoFar += n;
        c.setBottom(cellsSoFar < totalCells ? c.top() + int(n * cellUnit) : cell.bottom());
        child->layoutCell(t, c);
        t.setTop(t.bottom());
        c.setTop(c.bottom());
    }
}

// Children stand side by side at their own widths, cut at the set's right edge.
void FlexTemplateItem::layoutColumnSet(const QRect& title, const QRect& cell) noexcept {
    titleRect = title;
    cellRect = cell;
    QRect t(QPoint(title.left(), title.top()), QPoint(title.left() - 1, title.bottom()));
    if (titleVisible) {
        const double titleUnit = double(title.bottom() - title.top()) / getTitleRows();
        titleRect.setBottom(int(title.top() + ownTitleRows() * titleUnit));
        t.setTop(titleRect.bottom());
    }
    QRect c(QPoint(cell.left(), cell.top()), QPoint(cell.left() - 1, cell.bottom()));
    const auto clip = [](QRect& r, int right) {
        if (r.right() > right) {
            r.setRight(right);
            if (r.left() >= r.right())
                r.setRight(r.left());
        }
    };
    for (FlexTemplateItem* child : mChildren) {
        if (child->deleted)
            continue;
        t.setRight(t.left() + child->width);
        c.setRight(c.left() + child->width);
        clip(t, title.right());
        clip(c, cell.right());
        child->layoutCell(t, c);
        t.setLeft(t.right());
        c.setLeft(c.right());
    }
}

const FlexTemplateItem* FlexTemplateItem::findRecord() const noexcept {
    for (const FlexTemplateItem* p = mParent; p; p = p->mParent)
        if (p->mKind == FlexItemKind::Record)
            return p;
    return nullptr;
}

void FlexTemplateItem::getAllItemObjects(std::vector<FlexTemplateItem*>& out) const {
    for (FlexTemplateItem* c : mChildren) {
        out.push_back(c);
        c->getAllItemObjects(out);
    }
}

bool FlexTemplateItem::containsPlainData() const {
    for (const FlexTemplateItem* c : mChildren)
        if (c->isPlainData() || c->containsPlainData())
            return true;
    return false;
}

FlexLinkRefusal FlexTemplateItem::validateLinkeableChild(const FlexTemplateItem& child) const {
    const auto anyDirect = [this](auto pred) {
        return std::any_of(mChildren.begin(), mChildren.end(), [&](const FlexTemplateItem* c) { return pred(*c); });
    };
    // Headers stand before every data item of the record.
    const auto dataInRecord = [this] {
        const FlexTemplateItem* record = findRecord();
        return record && record->containsPlainData();
    };
    switch (mKind) {
    case FlexItemKind::Record:
        if (child.isHeaderKind() && anyDirect([](const FlexTemplateItem& c) { return c.isPlainData(); }))
            return FlexLinkRefusal::InvalidLayout;
        if (child.mKind == FlexItemKind::IndentLabel
            && anyDirect([](const FlexTemplateItem& c) { return c.mKind == FlexItemKind::IndentLabel; }))
            return FlexLinkRefusal::MultipleIndentLabel;
        return FlexLinkRefusal::None;
    case FlexItemKind::RowSet:
        if (child.isGroupHeaderKind() || (child.isHeaderKind() && dataInRecord()))
            return FlexLinkRefusal::InvalidLayout;
        return FlexLinkRefusal::None;
    case FlexItemKind::ColumnSet:
        if (child.isGroupHeaderKind()) {
            for (const FlexTemplateItem* p = mParent; p && p->mKind != FlexItemKind::Record; p = p->mParent)
                if (p->mKind == FlexItemKind::RowSet)
                    return FlexLinkRefusal::InvalidLayout;
        }
        if (child.isHeaderKind())
            return dataInRecord() ? FlexLinkRefusal::InvalidLayout : FlexLinkRefusal::None;
        {
            // Once the top-level set holds a header directly, only headers join its column sets.
            const FlexTemplateItem* top = this;
            while (top->mParent && top->mParent->mKind != FlexItemKind::Record)
                top = top->mParent;
            const auto& siblings = top->mChildren;
            if (std::any_of(siblings.begin(), siblings.end(), [](const FlexTemplateItem* c) { return c->isHeaderKind(); }))
                return FlexLinkRefusal::InvalidLayout;
        }
        return FlexLinkRefusal::None;
    default:
        return FlexLinkRefusal::None;
    }
}

std::unique_ptr<FlexCell> FlexTemplateItem::createCell() const {
    std::unique_ptr<FlexCell> cell = makeFlexCell(mKind);
    if (cell) {
        cell->name = name;
        cell->itemId = itemId;
    }
    return cell;
}

} // namespace jex::objects::ui
