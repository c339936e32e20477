#pragma once

// The flexible grid's internal records: one FlexRow per data row in a doubly linked list, one
// FlexCell per data-kind item of the record template in each row, the handle FlexCellPtr that
// names a cell position, and the scale the grid's geometry is drawn at. Scripts never see these
// records; row and cell objects are made on demand and point back into them.

#include <jexrt/runtime/handle.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class ActorContext;
class Variant;
namespace objects::builtin {
class SimpleObject;
}
} // namespace jex

namespace jex::objects::ui {

class FlexGrid;
class FlexTemplateItem;

// Bits of FlexRow::flags.
enum FlexRowFlag : std::uint8_t {
    RowMapped = 1 << 0,  // placed in the grid by a relayout
    RowRemoved = 1 << 1, // deleted; the next relayout unlinks it
    RowNew = 1 << 2,     // created and not laid out yet
    RowHidden = 1 << 3,  // hidden, height 0
    RowPlaced = 1 << 4,  // temporary mark of the tree sort
};

// Bits of the first byte of a row's group state at one grouping level.
enum FlexGroupFlag : std::uint8_t {
    GroupStart = 1 << 0,
    GroupEnd = 1 << 1,
    TreeLine = 1 << 2,
};

// The kinds of template item: the record, the two sets, and the nine that have a cell in
// each row (a cell has its item's kind).
enum class FlexItemKind : std::uint8_t {
    Record,
    RowSet,
    ColumnSet,
    Button,
    CheckBox,
    Header,
    GroupHeader,
    TreeHeader,
    Label,
    IndentLabel,
    ListBox,
    TextBox,
};

// The sum of the first 32 UTF-16 code units of a key; the tree sort's quick filter.
std::int32_t flexKeyHash(const QString& key) noexcept;

class FlexCell {
public:
    explicit FlexCell(FlexItemKind kind) noexcept : mKind(kind) {}
    virtual ~FlexCell() = default;
    FlexCell& operator=(const FlexCell&) = delete;
    // A new cell equal to this one: the rows made in one insertion copy one cell per item.
    virtual std::unique_ptr<FlexCell> copy() const { return std::unique_ptr<FlexCell>(new FlexCell(*this)); }

    FlexItemKind kind() const noexcept { return mKind; }

    // Applies one property by name; true when the name belongs to the kind and was applied.
    // A value is converted to the item's sub-type, a colour that names none becomes
    // transparent black, the bracketed colours take ARGB integers.
    virtual bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value);
    // Copies the item's current settings into the cell: the base names, then the kind's own.
    void loadProperties(ActorContext& context, objects::builtin::SimpleObject& source);
    // "value" and "data" as primitives, an empty primitive for any other name.
    Primitive propertyValue(const symbol_t& name) const;

    QString name;       // the item's object name
    Handle::Id itemId;  // the item's handle; the item is found again through it
    bool dirty = false; // changed through its column or cell object; the next relayout applies it
    Primitive value;
    QString data;
    QColor fgColor, bgColor; // invalid: the item's colour applies
    QString toolTip;

protected:
    FlexCell(const FlexCell&) = default;
    // The names loadProperties reads after the base's, in order.
    virtual std::vector<const char16_t*> ownPropertyNames() const { return {}; }

private:
    FlexItemKind mKind;
};

class FlexButtonCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexButtonCell(*this)); }
    FlexButtonCell() noexcept : FlexCell(FlexItemKind::Button) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    bool pressed = false;
    bool active = true;
    std::int32_t icon = 0;

protected:
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"active", u"icon"}; }
};

class FlexCheckBoxCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexCheckBoxCell(*this)); }
    FlexCheckBoxCell() noexcept : FlexCell(FlexItemKind::CheckBox) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    bool active = true;
    bool selected = true;

protected:
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"active", u"selected"}; }
};

class FlexHeaderCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexHeaderCell(*this)); }
    FlexHeaderCell() noexcept : FlexCell(FlexItemKind::Header) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    std::int32_t icon = 0;

protected:
    explicit FlexHeaderCell(FlexItemKind kind) noexcept : FlexCell(kind) {}
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"icon"}; }
};

class FlexGHeaderCell : public FlexHeaderCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexGHeaderCell(*this)); }
    FlexGHeaderCell() noexcept : FlexHeaderCell(FlexItemKind::GroupHeader) {}

protected:
    explicit FlexGHeaderCell(FlexItemKind kind) noexcept : FlexHeaderCell(kind) {}
};

class FlexTHeaderCell : public FlexGHeaderCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexTHeaderCell(*this)); }
    FlexTHeaderCell() noexcept : FlexGHeaderCell(FlexItemKind::TreeHeader) {}
};

class FlexLabelCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexLabelCell(*this)); }
    FlexLabelCell() noexcept : FlexCell(FlexItemKind::Label) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    std::int32_t icon = 0;

protected:
    explicit FlexLabelCell(FlexItemKind kind) noexcept : FlexCell(kind) {}
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"icon"}; }
};

class FlexILabelCell : public FlexLabelCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexILabelCell(*this)); }
    FlexILabelCell() noexcept : FlexLabelCell(FlexItemKind::IndentLabel) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;

    // The key setters keep the hashes in step with the keys.
    void setKey(const QString& k) { key = k; keyHash = flexKeyHash(k); }
    void setParentKey(const QString& k) { parentKey = k; parentKeyHash = flexKeyHash(k); }

    std::int32_t indentLevel = 0; // depth in the key/parentKey tree, computed by relayout
    QString treeLines;            // "1" where a connecting line passes an ancestor level
    QString key;
    std::int64_t keyHash = 0;
    QString parentKey;
    std::int64_t parentKeyHash = 0;
    bool folding = false;

protected:
    std::vector<const char16_t*> ownPropertyNames() const override {
        return {u"icon", u"folding", u"key", u"parentKey"};
    }
};

class FlexListCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexListCell(*this)); }
    FlexListCell() noexcept : FlexCell(FlexItemKind::ListBox) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    bool active = true;

protected:
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"active"}; }
};

class FlexTextCell : public FlexCell {
public:
    std::unique_ptr<FlexCell> copy() const override { return std::unique_ptr<FlexCell>(new FlexTextCell(*this)); }
    FlexTextCell() noexcept : FlexCell(FlexItemKind::TextBox) {}
    bool setProperty(ActorContext& context, const symbol_t& name, const Variant& value) override;
    bool editable = true;
    bool copyable = true; // written through the cell object only

protected:
    std::vector<const char16_t*> ownPropertyNames() const override { return {u"editable"}; }
};

// The colours a data cell is painted in: its own where it has one set (not transparent black),
// else the item's `base`. The background is always opaque.
QColor flexCellBgColor(QColor base, const FlexCell* cell);
QColor flexCellFgColor(QColor base, const FlexCell* cell);

// A new empty cell of a kind; null for the record and the sets.
std::unique_ptr<FlexCell> makeFlexCell(FlexItemKind kind);

// One data row. Made with one reference (the grid's); each script row object on it adds one.
struct FlexRow {
    std::uint8_t flags = RowNew;
    std::int16_t groupLines = 0;
    std::int16_t height = 0;
    std::int32_t top = 0;
    std::int32_t refCount = 1;
    std::vector<std::unique_ptr<FlexCell>> cells;
    // Two bytes per grouping level: the FlexGroupFlag bits, then the Folded byte.
    std::vector<std::uint8_t> groupState;
    FlexRow* next = nullptr;
    FlexRow* prev = nullptr;

    bool has(FlexRowFlag f) const noexcept { return (flags & f) != 0; }
    void set(FlexRowFlag f, bool on) noexcept { flags = on ? (flags | f) : (flags & ~f); }
    bool groupStart(int level) const noexcept { return (groupState[2 * level] & GroupStart) != 0; }
    bool groupEnd(int level) const noexcept { return (groupState[2 * level] & GroupEnd) != 0; }
    bool folded(int level) const noexcept { return groupState[2 * level + 1] != 0; }

    // The first cell that belongs to the item (same name and handle), or null; its index, or -1.
    FlexCell* cellOf(const FlexTemplateItem& item) const noexcept;
    int cellIndexOf(const FlexTemplateItem& item) const noexcept;

    // Drops one reference; the last one destroys the row. Dropping from 0 is a broken invariant.
    void release();
};

// Names one cell position. Kind 0 nothing, 1 a data cell or column, 2 a header cell, 3 a title.
struct FlexCellPtr {
    std::uint32_t kind = 0;
    const FlexGrid* view = nullptr;
    const FlexTemplateItem* item = nullptr;
    std::int32_t mappedRow = 0;
    std::int32_t activeRow = 0;
    FlexRow* row = nullptr;
    std::int32_t column = 0;
    FlexCell* cell = nullptr;
};

// Geometry scale x and y and font scale; geometry is kept unscaled and scaled only to draw.
struct FlexScaler {
    double x = 1.0;
    double y = 1.0;
    double font = 1.0;

    // Below 1.0 a scale is shrunk a little further, so that scaled text still fits its cell.
    static double effective(double s) noexcept { return s >= 1.0 ? s : double(0.995f) * s; }
    double effX() const noexcept { return effective(x); }
    double effY() const noexcept { return effective(y); }
};

// A view-space rectangle scaled up to widget pixels, edge by edge, truncated.
void scaleRect(const FlexScaler& scaler, QRect& rect) noexcept;

} // namespace jex::objects::ui
