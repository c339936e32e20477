// The Spread object's side of its range, cell, row and column objects: making them, the cell
// style and button events their setters reach, and the properties that hand them out.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/method.h>

#include <algorithm>

namespace jex::objects::spread {
namespace {

template <class T>
Reference::Local<T> makeRangeObject(ActorContext& context, const Reference::Local<SpreadObject>& spread) {
    const Class& cls = Class::getClassFromSpec(context, T::spec());
    Reference::Local<T> object = Reference::Local<T>::make(context, cls, symbol_t());
    object->setSpread(spread);
    return object;
}

} // namespace

Reference::Local<SpreadRangeObject> SpreadObject::createRange() const {
    return makeRangeObject<SpreadRangeObject>(context(), self());
}

Reference::Local<SpreadCellObject> SpreadObject::createRangeCell() const {
    return makeRangeObject<SpreadCellObject>(context(), self());
}

Reference::Local<SpreadColumnObject> SpreadObject::createRangeColumn() const {
    return makeRangeObject<SpreadColumnObject>(context(), self());
}

Reference::Local<SpreadRowObject> SpreadObject::createRangeRow() const {
    return makeRangeObject<SpreadRowObject>(context(), self());
}

bool SpreadObject::isValidRange(const SpreadRange& r) {
    return r.row1() > 0 && r.column1() > 0 && r.row2() > 0 && r.column2() > 0;
}

bool SpreadObject::isValidRangeCell(const SpreadRange& r) {
    return r.row1() > 0 && r.column1() > 0 && r.row2() <= 0 && r.column2() <= 0;
}

bool SpreadObject::isValidRangeRow(const SpreadRange& r) {
    return r.row1() > 0 && r.column1() <= 0 && r.row2() > 0 && r.column2() <= 0;
}

bool SpreadObject::isValidRangeColumn(const SpreadRange& r) {
    return r.row1() <= 0 && r.column1() > 0 && r.row2() <= 0 && r.column2() > 0;
}

Reference::Local<SpreadStyleObject> SpreadObject::style(std::int64_t row, std::int64_t column) {
    SpreadCell* cell = mSheet.cell(row, column);
    if (!cell)
        return {};
    if (Reference::Local<SpreadStyleObject> own = cell->style())
        return own;
    Reference::Local<SpreadStyleObject> fresh = SpreadStyleObject::createObject(context(), constants::None, {});
    mSheet.setCellStyle(row, column, SpreadStyleObject::CStrongRef(*this, fresh));
    return fresh;
}

void SpreadObject::checkEditLocked() {
    if (!protect() || !editMode())
        return;
    const SpreadIndex active = mSheet.activeCellIndex();
    if (mSheet.isLocked(active.row() - 1, active.column() - 1, true))
        closeCellEditor();
}

void SpreadObject::jexButtonEvent(const symbol_t& name, std::int64_t row, std::int64_t column,
                                  const Primitive& buttonDown) {
    if (name.str().empty())
        return;
    raiseEvent(name.str().c_str(), {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(column + 1))},
                                    {symbol_t(string_t(u"row")), Variant(Primitive::Integer(row + 1))},
                                    {symbol_t(string_t(u"buttonDown")), Variant(buttonDown)}});
}

// The active index, lowered to the sheet's size where it lies beyond it.
Variant SpreadObject::activeCell() const {
    const Reference::Local<SpreadCellObject> cell = createRangeCell();
    const SpreadIndex& active = mSheet.activeCellIndex();
    cell->setRange(std::min(active.row(), maxRows()), std::min(active.column(), maxColumns()));
    return Variant(cell);
}

Variant SpreadObject::selection() const {
    const LocalReference array = context().makeArrayObject();
    const Method::Accessor store = array->method(symbol_t(string_t(u"[]=")), -1);
    std::int64_t at = 0;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        const Reference::Local<SpreadRangeObject> object = createRange();
        object->setRange(range);
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(at++));
        element.emplace_back(object);
        store.invoke(std::move(element), false);
    }
    return Variant(array);
}

} // namespace jex::objects::spread
