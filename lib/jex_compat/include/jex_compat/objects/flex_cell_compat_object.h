#pragma once

// The previous generation's flexible-grid cells, "JEX::Compatible::V51::Extension4::FlexCell"
// and its nine kinds: thin wrappers that hold one jex_ui cell object and carry every property
// out on it by name, converting colours between colour-table indices and colour values. A
// wrapper holds no cell state; an unbound one, or one whose jex_ui cell object stands for no
// cell any more, refuses every property with a script error.

#include <jex_ui/objects/flex_cell_object.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT FlexCellCompatObject : public core::Object {
public:
    FlexCellCompatObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexCellCompatObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // "<init>": binds the wrapper to the argument when it is a jex_ui cell, else unbinds it.
    Variant constructor(std::vector<Variant>&& args);
    void onCloning(IJEXObject& clone) const override;

    // The wrapped cell's property `name`, read and written unchanged; an unbound wrapper, or
    // one whose cell is gone, raises ObjectAccess_InvalidReference.
    Variant forwardedValue(const symbol_t& name) const;
    void forward(const symbol_t& name, Variant&& value) const;

    // Registers a property forwarded to the cell's property `cellName`, for API version 5.
    static void registerForwarded(Class& cls, const symbol_t& name, const symbol_t& cellName);

protected:
    Reference::Local<ui::FlexCellObject> cell() const;

private:
    // The cell, or ObjectAccess_InvalidReference when unbound or its cell is gone.
    Reference::Local<ui::FlexCellObject> boundCell() const;
    std::int64_t colorIndex(const symbol_t& cellName) const;
    void setColorIndex(const symbol_t& name, const symbol_t& cellName, const Variant& value) const;

    Reference::Strong<ui::FlexCellObject> mCell;

    JEX_CORE_CLASS_GLUE(FlexCellCompatObject)
};

// The kinds add only their class identity and the properties their declarations name.
#define JEX_COMPAT_FLEX_CELL_KIND(Cls, Base)                                                            \
    class Q_DECL_EXPORT Cls : public Base {                                                             \
    public:                                                                                             \
        using Base::Base;                                                                               \
        ~Cls() override;                                                                                \
        static const ClassSpec& spec();                                                                 \
        static std::unique_ptr<Class> makeClass(ActorContext& context);                                 \
        JEX_CORE_CLASS_GLUE(Cls)                                                                        \
    };

JEX_COMPAT_FLEX_CELL_KIND(FlexHeaderCellCompatObject, FlexCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexGroupHeaderCellCompatObject, FlexHeaderCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexTreeHeaderCellCompatObject, FlexGroupHeaderCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexLabelCellCompatObject, FlexCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexIndentLabelCellCompatObject, FlexLabelCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexButtonCellCompatObject, FlexCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexCheckButtonCellCompatObject, FlexCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexTextBoxCellCompatObject, FlexCellCompatObject)
JEX_COMPAT_FLEX_CELL_KIND(FlexListBoxCellCompatObject, FlexCellCompatObject)

#undef JEX_COMPAT_FLEX_CELL_KIND

} // namespace jex::objects::compatible
