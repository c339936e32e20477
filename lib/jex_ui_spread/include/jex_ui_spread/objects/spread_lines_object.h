#pragma once

// What the row and column script classes share: a range whose bounds name whole lines, and
// the settings of the sheet's line records (size, visibility, locks, resizing, sorting,
// automatic merging, display style, id, tag, title with its font and colour, style) that such
// an object reads from its first line and writes to every line. The object stores none of
// them. The row class is the column class with rows for columns: one implementation serves
// both, told apart by the direction given at construction.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <QColor>
#include <QFont>

#include <cstdint>
#include <functional>

namespace jex::objects::spread {

class SpreadLine;

class SpreadLinesObject : public SpreadRangeObject {
public:
    using LineVisitor = std::function<void(const SpreadIndex&, SpreadLine*)>;

    SpreadLinesObject(ActorContext& context, const Class& cls, const symbol_t& name, bool rows);
    ~SpreadLinesObject() override;

    bool isRows() const { return mRows; }
    // The line at the loop range's first index; null outside the sheet.
    const SpreadLine* typicalLine() const;
    // Every line of the loop range that exists in the sheet, in order.
    void eachLine(const LineVisitor& visit) const;

    virtual bool defaultLockValue() const;
    virtual void setDefaultLockValue(bool value);
    std::int64_t length() const override;
    bool lock() const override;
    void setLock(bool lock) override;
    Reference::Local<SpreadStyleObject> style() const override;
    void setStyle(const Reference::Local<SpreadStyleObject>& style) override;

    std::int64_t autoMerge() const;
    void setAutoMerge(std::int64_t value);
    std::int64_t displayStyle() const;
    void setDisplayStyle(std::int64_t value);
    string_t id() const;
    void setId(const string_t& value);
    Primitive tag() const;
    void setTag(const Primitive& value);
    bool resizable() const;
    void setResizable(bool value);
    bool sortable() const;
    void setSortable(bool value);
    bool visible() const;
    void setVisible(bool value);
    // The width of a column, the height of a row.
    std::int64_t size() const;
    void setSize(std::int64_t value);
    string_t title() const;
    void setTitle(const string_t& value);
    // The Spread's own font until a title font is assigned.
    QFont titleFont() const;
    void setTitleFont(const QFont& value);
    QColor titleFgColor() const;
    void setTitleFgColor(const QColor& value);

    Variant fncAutoFit(std::vector<Variant>&& args) const;
    Variant fncCreateIterator(std::vector<Variant>&& args) const;
    Variant fncSubscGet(std::vector<Variant>&& args) const;

protected:
    // The declaration and binding of the members both classes share; `rows` picks the row
    // class's names and its own members.
    static ClassSpec lineClassSpec(const char16_t* name, bool rows);
    static void bindLineMembers(Class& cls, bool rows);

private:
    SpreadLine* line(const SpreadObject& spread, const SpreadIndex& index) const;
    // The line refreshes of a setter: the sizes of the stored lines, the header band.
    void updateLineSizes(SpreadObject& spread) const;
    void updateHeader(SpreadObject& spread) const;
    // After a title change: the band is rebuilt only while it has no fixed size of its own.
    void afterTitleChange(SpreadObject& spread) const;
    // A hidden active line hands the active cell to the nearest visible line.
    void moveActiveOffHiddenLine(SpreadObject& spread, std::int64_t hiddenLine) const;

    bool mRows;

    JEX_CORE_CLASS_GLUE(SpreadLinesObject)
};

} // namespace jex::objects::spread
