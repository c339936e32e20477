#pragma once

// The previous generation's flexible-grid row, "JEX::Compatible::V51::Extension4::FlexRow": a
// wrapper around one jex_ui row cursor that forwards its moves and state, and presents the
// row's cells as the compatibility cell wrappers, once as its own children when bound and anew
// on each "GetColumn". An unbound wrapper refuses every member with a script error.

#include <jex_ui/objects/flex_cell_object.h>
#include <jex_ui/objects/flex_row_object.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT FlexRowCompatObject : public core::Object {
public:
    FlexRowCompatObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexRowCompatObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A bound cell wrapper of the kind made for the cell's exact class; empty for an empty
    // reference or a class no kind is made for.
    Reference::Local<IJEXObject> createCell(const Reference::Local<ui::FlexCellObject>& cell);

    void onCloning(IJEXObject& clone) const override;

private:
    using Args = std::vector<Variant>;
    Variant constructor(Args&& args);
    Variant fncMoveNext(Args&& args);
    Variant fncMovePrev(Args&& args);
    Variant fncGetColumn(Args&& args);
    Variant fncGetHeaderColumn(Args&& args);

    // The row, or ObjectAccess_InvalidReference when unbound.
    Reference::Local<ui::FlexRowObject> boundRow() const;
    Variant rowProperty(const symbol_t& name) const;
    Variant invokeRow(const symbol_t& name, Args&& args) const;
    Variant columnWrapper(const symbol_t& rowMethod, Args&& args);

    Reference::Strong<ui::FlexRowObject> mRow;

    JEX_CORE_CLASS_GLUE(FlexRowCompatObject)
};

} // namespace jex::objects::compatible
