// The FlexRow script class: a row cursor over the view's rows, with one cell object per cell.

#include <jex_ui/objects/flex_row_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/flex_cell_object.h>
#include <jex_ui/objects/flex_view_object.h>

#include "flex_declaration.h"

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::ui {

FlexRowObject::FlexRowObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

FlexRowObject::~FlexRowObject() {
    holdRow(nullptr);
}

const ClassSpec& FlexRowObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::FlexRow"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::AccessorClass | ClassFeature::Indirect, {ParentRuleSet(Condition())}, {}, {},
        {}, {},
        {
            flexProperty(ApiInfo(1), u"end", PropertyModifier::Readable, u"bool"),
            flexProperty(ApiInfo(1), u"isValid", PropertyModifier::Readable, u"bool"),
            flexProperty(ApiInfo(1), u"position", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"getColumn", MethodModifier::None, signature(u"FlexCell ? (int col)")),
            declareMethod(ApiInfo(1), u"getHeaderColumn", MethodModifier::None, signature(u"FlexCell ? (int col)")),
            declareMethod(ApiInfo(1), u"moveNext", MethodModifier::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"movePrev", MethodModifier::None, signature(u"bool ()")),
        },
        {}, sym(u"position"), {});
    return spec;
}

std::unique_ptr<Class> FlexRowObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using T = FlexRowObject;
    flexBindReadOnly<T>(*cls, u"end", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.end()); });
    flexBindReadOnly<T>(*cls, u"isValid", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.isValid()); });
    flexBindReadOnly<T>(*cls, u"position", TypeInfo::Integer(false), [](T& o) { return flexInt(o.position()); });
    flexBindMethod<T>(*cls, u"getColumn", &T::fncGetColumn);
    flexBindMethod<T>(*cls, u"getHeaderColumn", &T::fncGetHeaderColumn);
    flexBindMethod<T>(*cls, u"moveNext", &T::fncMoveNext);
    flexBindMethod<T>(*cls, u"movePrev", &T::fncMovePrev);
    return cls;
}

void FlexRowObject::holdRow(FlexRow* row) {
    if (mRow)
        mRow->release();
    mRow = row;
    if (mRow)
        ++mRow->refCount;
}

void FlexRowObject::setReference(const Reference::Local<FlexViewObject>& view, FlexRow* row) {
    mViewRef.assign(view);
    mViewMagic = view ? view->grid().getMagic() : 0;
    holdRow(row);
    if (!row)
        mRowState = kPastLast;
}

Reference::Local<FlexViewObject> FlexRowObject::getValidView(bool noThrow) const {
    const Reference::Local<FlexViewObject> view = mViewRef.toLocal();
    if (!view)
        return {};
    if (mViewMagic == view->grid().getMagic() && view->getParent())
        return view;
    if (!mRow || noThrow)
        return {};
    throw exceptions::UI::FlexView::General_InvalidAccessor();
}

void FlexRowObject::mapColumns() {
    if (!mRow)
        return;
    for (std::size_t i = 0; i < mRow->cells.size(); ++i) {
        const FlexCell& cell = *mRow->cells[i];
        const symbol_t name{string_t(cell.name)};
        const LocalReference child = FlexCellObject::createCellObject(context(), cell, std::int64_t(i));
        appendChild(child, getChild(name) ? symbol_t() : name, Handle::Id());
    }
}

bool FlexRowObject::end() const {
    if (!getValidView(false))
        throw exceptions::UI::FlexView::General_InvalidAccessor();
    return mRowState == kPastLast || mRowState == kBeforeFirst;
}

bool FlexRowObject::isValid() const {
    return getValidView(true) && mRow && !mRow->has(RowRemoved);
}

std::int64_t FlexRowObject::position() const {
    const Reference::Local<FlexViewObject> view = getValidView(false);
    if (mRowState == kPastLast || mRowState == kBeforeFirst)
        return mRowState;
    if (!view || !mRow || mRow->has(RowRemoved))
        throw exceptions::UI::FlexView::General_InvalidAccessor();
    std::int64_t index = 0;
    for (const FlexRow* r = view->grid().getRowTop(); r; r = r->next) {
        if (r == mRow)
            return index;
        if (!r->has(RowRemoved))
            ++index;
    }
    return -999;
}

Variant FlexRowObject::cellChild(std::int64_t col, bool headersToo) const {
    getValidView(false);
    if (col < 0)
        return Variant(Primitive::Null());
    std::int64_t index = 0;
    Variant found(Primitive::Null());
    enumChildren(
        [&](const LocalReference& child) {
            if (!child->cls().inheritsFrom(FlexCellObject::spec()))
                return true;
            if (!headersToo && child->cls().inheritsFrom(FlexHeaderCellObject::spec()))
                return true;
            if (index++ == col) {
                found = Variant(child);
                return false;
            }
            return true;
        },
        IJEXObject::EnumChildrenMode(3));
    return found;
}

Variant FlexRowObject::fncGetColumn(Args&& args) {
    return cellChild(args.at(0).toInteger(), false);
}

Variant FlexRowObject::fncGetHeaderColumn(Args&& args) {
    return cellChild(args.at(0).toInteger(), true);
}

bool FlexRowObject::move(bool forward) {
    const Reference::Local<FlexViewObject> view = getValidView(false);
    const std::int32_t endState = forward ? kPastLast : kBeforeFirst;
    if (mRowState == endState)
        return false;
    // A view gone while the object holds no row leaves nothing to start from.
    if (!view && !mRow)
        throw exceptions::UI::FlexView::General_InvalidAccessor();
    mRowState = 0;
    FlexRow* r = mRow ? (forward ? mRow->next : mRow->prev)
                      : (forward ? view->grid().getRowTop() : view->grid().getRowBottom());
    while (r && r->has(RowRemoved))
        r = forward ? r->next : r->prev;
    holdRow(r);
    if (r)
        return true;
    mRowState = endState;
    return false;
}

Variant FlexRowObject::fncMoveNext(Args&&) {
    return Variant(flexBool(move(true)));
}

Variant FlexRowObject::fncMovePrev(Args&&) {
    return Variant(flexBool(move(false)));
}

} // namespace jex::objects::ui
