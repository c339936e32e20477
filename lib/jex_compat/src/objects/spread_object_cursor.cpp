// The compatibility sheet's cursor: the current row "Value" and column "ColumnPosition"
// (0-based) kept in step with the library sheet's active cell (1-based) both ways, hidden lines
// skipped, the current cell reported through "AfterLeaveCell", and the twelve script methods.

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/spread_object.h>

#include <jexrt/runtime/actor_context.h>

#include <QVersionNumber>

#include <algorithm>
#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

bool strictProfile(const ActorContext& context) {
    return context.getCompatProfileVersion() >= QVersionNumber(4, 0, 0);
}

[[noreturn]] void throwCursorError(const ActorContext& context, bool rows) {
    ExceptionObject::throwException(context, string_t(u"pkg"), rows ? 33 : 53, string_t(), string_t(), string_t(),
                                    string_t());
}

std::int64_t argument(const std::vector<Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].toInteger() : 0;
}

} // namespace

std::int64_t SpreadObject::currentRow() const {
    return mValue >= 0 && mValue + 1 <= maxRows() ? mValue + 1 : 1;
}

std::int64_t SpreadObject::currentColumn() const {
    return mColumnPosition >= 0 && mColumnPosition + 1 <= maxColumns() ? mColumnPosition + 1 : 1;
}

void SpreadObject::moveCursor(bool rows, std::int64_t target, bool notify) {
    compatUpdateAllIfNeeded();
    const std::int64_t count = rows ? maxRows() : maxColumns();
    std::int64_t v = target;
    if (count > 0 && (v < 0 || v >= count)) {
        if (strictProfile(context()))
            throwCursorError(context(), rows);
        v = std::clamp<std::int64_t>(v, 0, count - 1);
    }
    const std::int64_t old = rows ? currentRow() : currentColumn();
    for (;;) {
        const spread::SpreadLine* line = rows ? sheet().row(v) : sheet().column(v);
        if (!line || line->visible())
            break;
        if (strictProfile(context()))
            throwCursorError(context(), rows);
        if (count < v + 2)
            return;
        ++v;
    }
    bool& guard = rows ? mValueGuard : mColumnPositionGuard;
    guard = true;
    if (rows) {
        mValue = v;
        activateCell(spread::SpreadIndex(v + 1, currentColumn()));
    } else {
        mColumnPosition = v;
        activateCell(spread::SpreadIndex(currentRow(), v + 1));
    }
    if (notify && v + 1 != old && !isBeforeFirstSync())
        notifyChange(rows ? sym(u"Value") : sym(u"ColumnPosition"));
    guard = false;
    regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
}

void SpreadObject::setCompatValue(std::int64_t row, bool notify) {
    moveCursor(true, row, notify);
}

void SpreadObject::setCompatColumnPosition(std::int64_t column, bool notify) {
    moveCursor(false, column, notify);
}

std::int64_t SpreadObject::compatColumnPosition() {
    adjustColumnPositionIfNeeded();
    return mColumnPosition;
}

void SpreadObject::adjustColumnPosition() {
    const std::int64_t b = currentColumn();
    const std::int64_t r = currentRow();
    const spread::SpreadLine* line = sheet().column(b - 1);
    if (!line || line->visible())
        return;
    std::int64_t visible = b;
    while (visible < maxColumns() && !sheet().column(visible)->visible())
        ++visible;
    if (visible >= maxColumns())
        return;
    mColumnPositionGuard = true;
    mColumnPosition = visible;
    activateCell(spread::SpreadIndex(r, mColumnPosition + 1));
    if (!isBeforeFirstSync())
        notifyChange(sym(u"ColumnPosition"));
    mColumnPositionGuard = false;
    regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
}

void SpreadObject::adjustColumnPositionIfNeeded() {
    if (!mAdjustColumn)
        return;
    mAdjustColumn = false;
    adjustColumnPosition();
}

void SpreadObject::regSyncAdjustColumnPosition() {
    if (mAdjustColumn)
        return;
    mAdjustColumn = true;
    regSync();
}

void SpreadObject::regSyncPostAfterLeaveCell(std::int64_t row, std::int64_t column) {
    mPostLeaveRow = row;
    mPostLeaveColumn = column;
    if (mPostLeave)
        return;
    mPostLeave = true;
    regSync();
}

void SpreadObject::setActiveCellIndex(const spread::SpreadIndex& index) {
    const bool inside = index.row() >= 0 && index.column() >= 0;
    const std::int64_t row = inside ? index.row() - 1 : mValue;
    const std::int64_t column = inside ? index.column() - 1 : mColumnPosition;
    spread::SpreadObject::setActiveCellIndex(index);
    if (mValueGuard || mColumnPositionGuard)
        return;
    if (row != mValue) {
        mValue = row;
        notifyChange(sym(u"Value"));
    }
    if (column != mColumnPosition) {
        mColumnPosition = column;
        notifyChange(sym(u"ColumnPosition"));
    }
}

void SpreadObject::performOnShow() {
    spread::SpreadObject::performOnShow();
    regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
}

void SpreadObject::performOnHide() {
    spread::SpreadObject::performOnHide();
    postAfterLeaveCell(-1, -1);
}

void SpreadObject::performOnGetFocus(std::int64_t reason) {
    spread::SpreadObject::performOnGetFocus(reason);
    compatUpdateSelectedBgColor();
}

void SpreadObject::performOnLostFocus(std::int64_t reason) {
    spread::SpreadObject::performOnLostFocus(reason);
    compatUpdateSelectedBgColor();
}

Variant SpreadObject::fncCompatClear(std::vector<Variant>&&) {
    setCompatValue(0, true);
    return Variant();
}

Variant SpreadObject::fncCompatGetCell(std::vector<Variant>&& args) {
    const Reference::Local<SpreadColumnObject> cell = getColumnObjectFromIndex(argument(args, 0), argument(args, 1));
    return cell ? Variant(cell->Value()) : Variant(Primitive::String(string_t()));
}

Variant SpreadObject::fncCompatGetColumnWidth(std::vector<Variant>&& args) {
    const std::int64_t c = argument(args, 0);
    const spread::SpreadLine* line = c >= 0 ? sheet().column(c) : nullptr;
    return line ? Variant(Primitive::Integer(line->size())) : Variant();
}

Variant SpreadObject::fncCompatGetLabel(std::vector<Variant>&& args) {
    const std::int64_t c = argument(args, 0);
    const spread::SpreadLine* line = c >= 0 ? sheet().column(c) : nullptr;
    return line ? Variant(Primitive::String(line->title())) : Variant();
}

Variant SpreadObject::fncCompatGetScrollPos(std::vector<Variant>&&) {
    const std::int64_t column = lockColumns() + fncGetScrollPos({Variant(Primitive::Integer(2))}).toInteger();
    const std::int64_t row = lockRows() + fncGetScrollPos({Variant(Primitive::Integer(4))}).toInteger();
    Reference::Local<IJEXObject> result = context().makeNumberObject(double(row));
    for (const auto& [name, value] : {std::pair{u"row", row}, std::pair{u"col", column}}) {
        const symbol_t field{string_t(name)};
        Reference::Local<IJEXObject> number = context().makeNumberObject(double(value));
        result->appendChild(number, field, Handle::Id());
    }
    return Variant(result);
}

Variant SpreadObject::fncCompatSetCell(std::vector<Variant>&& args) {
    if (const Reference::Local<SpreadColumnObject> cell =
            getColumnObjectFromIndex(argument(args, 0), argument(args, 1)))
        cell->setCompatValue(args.size() > 2 ? std::move(args[2]) : Variant(), true);
    return Variant();
}

Variant SpreadObject::fncCompatSetColumnWidth(std::vector<Variant>&& args) {
    if (const Reference::Local<SpreadColumnObject> column = getHeaderColumnObject(argument(args, 0)))
        column->setWidth(argument(args, 1), true);
    return Variant();
}

Variant SpreadObject::fncCompatSetLabel(std::vector<Variant>&& args) {
    if (const Reference::Local<SpreadColumnObject> column = getHeaderColumnObject(argument(args, 0)))
        column->setTitle(args.size() > 1 ? args[1].toString() : string_t(), true);
    return Variant();
}

Variant SpreadObject::fncCompatSetRowHeight(std::vector<Variant>&& args) {
    if (const Reference::Local<SpreadRowObject> row = getRowObjectFromIndex(argument(args, 0)))
        row->setHeight(argument(args, 1), true);
    return Variant();
}

// The library scrolls past scrollable lines: the frozen ones come first.
Variant SpreadObject::fncCompatSetScrollPos(std::vector<Variant>&& args) {
    if (isBeforeFirstSync())
        return Variant();
    const std::int64_t row = argument(args, 0);
    const std::int64_t column = args.size() > 1 ? argument(args, 1) : -1;
    if (row >= 0)
        fncSetScrollPos({Variant(Primitive::Integer(row - lockRows())), Variant(Primitive::Integer(4))});
    if (column >= 0)
        fncSetScrollPos({Variant(Primitive::Integer(column - lockColumns())), Variant(Primitive::Integer(2))});
    return Variant();
}

Variant SpreadObject::fncCompatGetRowObjectFromIndex(std::vector<Variant>&& args) {
    return Variant(LocalReference(getRowObjectFromIndex(argument(args, 0))));
}

Variant SpreadObject::fncCompatGetColumnObjectFromIndex(std::vector<Variant>&& args) {
    return Variant(LocalReference(getColumnObjectFromIndex(argument(args, 0), argument(args, 1))));
}

} // namespace jex::objects::compatible
