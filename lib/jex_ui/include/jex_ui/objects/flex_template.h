#pragma once

// The record template of the flexible grid as the layout sees it: the record, its row sets and
// column sets, its header and data items, with the settings that shape the geometry. Layout
// gives each item a title rectangle in the title band and a cell rectangle in a row's data band,
// both relative to the band, in unscaled pixels with inclusive right and bottom edges, so that
// neighbours share their border line. The script item objects keep one node each.

#include <jex_ui/objects/flexctl.h>

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

// Why a container refuses a child.
enum class FlexLinkRefusal : std::uint8_t {
    None,
    InvalidLayout,          // a header in a place headers may not stand, or data among headers
    MultipleIndentLabel,    // a second indent label directly under the record
};

// Bits of the lock flags.
enum FlexLockFlag : std::uint8_t {
    LockWidth = 1 << 0,  // the title border cannot be dragged
    LockColumn = 1 << 1, // laid out at the left and not scrolled horizontally
};

class FlexTemplateItem {
public:
    explicit FlexTemplateItem(FlexItemKind kind, QString name = QString());
    virtual ~FlexTemplateItem() = default;
    FlexTemplateItem(const FlexTemplateItem&) = delete;
    FlexTemplateItem& operator=(const FlexTemplateItem&) = delete;

    FlexItemKind kind() const noexcept { return mKind; }
    bool isHeaderKind() const noexcept;
    bool isGroupHeaderKind() const noexcept;
    bool isSet() const noexcept { return mKind == FlexItemKind::RowSet || mKind == FlexItemKind::ColumnSet; }
    // An item that is neither a set nor a header: one data column.
    bool isPlainData() const noexcept { return mKind != FlexItemKind::Record && !isSet() && !isHeaderKind(); }
    // An item that has a cell in each row (headers and plain data items).
    bool hasCells() const noexcept { return mKind != FlexItemKind::Record && !isSet(); }
    bool isSlide() const noexcept { return mKind == FlexItemKind::TreeHeader; }
    bool hasTitle() const noexcept { return titleVisible; }
    bool isLockWidth() const noexcept { return (lockFlags & LockWidth) != 0; }
    bool isLockColumn() const noexcept { return (lockFlags & LockColumn) != 0; }
    // The name of the item's script class without its qualification, as layout errors show it.
    const char* className() const noexcept;

    // Links a child at the end; the caller checks validateLinkeableChild first.
    void append(FlexTemplateItem* child);
    void remove(FlexTemplateItem* child);
    // Replaces the children, in order; children left out lose their parent.
    void setChildren(std::vector<FlexTemplateItem*> children);
    FlexTemplateItem* parent() const noexcept { return mParent; }
    const std::vector<FlexTemplateItem*>& children() const noexcept { return mChildren; }

    int getTitleRows() const noexcept;
    int getCellRows() const noexcept;
    int getChildColCount() const noexcept;
    void layoutCell(const QRect& title, const QRect& cell) noexcept;

    // Whether this container takes the child; only records and sets take children.
    FlexLinkRefusal validateLinkeableChild(const FlexTemplateItem& child) const;

    // The record above, or null.
    const FlexTemplateItem* findRecord() const noexcept;
    // Every item below this one in depth-first pre-order (the template order).
    void getAllItemObjects(std::vector<FlexTemplateItem*>& out) const;

    // A new cell of this item's kind carrying its name and handle.
    virtual std::unique_ptr<FlexCell> createCell() const;

    QString name;
    Handle::Id itemId;
    std::int32_t width = 100;
    std::int32_t titleRows = 1;
    bool titleVisible = true;
    std::uint8_t lockFlags = LockWidth;
    bool deleted = false;
    bool skipDataColumn = false;
    QRect titleRect;
    QRect cellRect;

private:
    int ownTitleRows() const noexcept { return titleVisible ? (titleRows < 1 ? 1 : titleRows) : 0; }
    bool containsPlainData() const;
    void layoutRowSet(const QRect& title, const QRect& cell) noexcept;
    void layoutColumnSet(const QRect& title, const QRect& cell) noexcept;

    FlexItemKind mKind;
    FlexTemplateItem* mParent = nullptr;
    std::vector<FlexTemplateItem*> mChildren;
};

} // namespace jex::objects::ui
