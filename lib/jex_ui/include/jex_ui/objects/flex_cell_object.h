#pragma once

// The script cell objects: "JEX::Common::UI::FlexCell" and its nine kinds. A cell object is a
// child of a FlexRow object and stands for cell number colIndex of whatever row its parent
// stands on at each access; it keeps no cell data of its own. A write marks the cell and
// asks the view for a relayout (a value: a record synchronisation).

#include <jex_ui/objects/flexctl.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <cstdint>

namespace jex::objects::ui {

class FlexRowObject;

class FlexCellObject : public core::Object {
public:
    FlexCellObject(ActorContext& context, const Class& cls, const symbol_t& name, std::int64_t column);
    ~FlexCellObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t colIndex() const noexcept { return mColIndex; }
    // The parent row object; empty without a parent; a parent of another class raises
    // General_RowNotFound.
    Reference::Local<FlexRowObject> getParentRowObejct() const;
    // The view's relayout, record synchronisation or repaint.
    void relayout() const;
    void syncRecord() const;
    void invalidateView() const;

    // The cell the object stands for now, or null (no parent, no row, a row with fewer cells).
    FlexCell* cell() const;

    // A new cell object of the cell's kind for column `column` of a row.
    static Reference::Local<IJEXObject> createCellObject(ActorContext& context, const FlexCell& cell,
                                                         std::int64_t column);

protected:
    // Registers the five properties every kind has, then a kind's own.
    static void registerCellProperties(Class& cls);

private:
    std::int64_t mColIndex;

    JEX_CORE_CLASS_GLUE(FlexCellObject)
};

#define JEX_FLEX_CELL_KIND(Cls)                                                                         \
    class Cls : public FlexCellObject {                                                                 \
    public:                                                                                             \
        using FlexCellObject::FlexCellObject;                                                           \
        static const ClassSpec& spec();                                                                 \
        static std::unique_ptr<Class> makeClass(ActorContext& context);                                 \
        JEX_CORE_CLASS_GLUE(Cls)                                                                        \
    };

JEX_FLEX_CELL_KIND(FlexButtonCellObject)
JEX_FLEX_CELL_KIND(FlexCheckBoxCellObject)
JEX_FLEX_CELL_KIND(FlexHeaderCellObject)
JEX_FLEX_CELL_KIND(FlexGroupHeaderCellObject)
JEX_FLEX_CELL_KIND(FlexTreeHeaderCellObject)
JEX_FLEX_CELL_KIND(FlexLabelCellObject)
JEX_FLEX_CELL_KIND(FlexIndentLabelCellObject)
JEX_FLEX_CELL_KIND(FlexListBoxCellObject)
JEX_FLEX_CELL_KIND(FlexTextBoxCellObject)

#undef JEX_FLEX_CELL_KIND

} // namespace jex::objects::ui
