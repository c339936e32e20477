// Script methods that make Column objects and copy columns, rows or blocks (1-based
// arguments). The copies commit an open editor and drop the undo history first; the sheet
// records nothing for them, so scripts' copies are never undoable.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_column_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>

#include <utility>

namespace jex::objects::spread {

namespace {

[[noreturn]] void copyArgumentError() {
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

bool lineInSheet(std::int64_t value, std::int64_t count) {
    return 1 <= value && value <= count;
}

} // namespace

Variant SpreadObject::fncColumns(std::vector<Variant>&& args) {
    SpreadRange range;
    if (args.size() == 2) {
        range.setColumn(args[0].toInteger(), args[1].toInteger());
    } else if (args.size() == 1) {
        range.set(std::move(args[0]).toString());
        if (range.column1() >= 0 && range.row1() < 0 && range.column2() < 0)
            range.setColumn(range.column1(), range.column1());
        // A number alone reads as a row: here it names that column.
        else if (range.row1() >= 0 && range.column1() < 0 && range.row2() < 0)
            range.setColumn(range.row1(), range.row1());
    }
    range.setRow(-1, -1);
    if (!isValidRangeColumn(range))
        copyArgumentError();
    const Reference::Local<SpreadColumnObject> object = createRangeColumn();
    object->setRange(range);
    return Variant(object);
}

// The sort indicator goes when the sorted column (0-based) received copied cells.
void SpreadObject::clearSortInColumns(std::int64_t first, std::int64_t last) {
    const std::int64_t sorted = lastSortIndex();
    if (sorted >= 0 && first <= sorted && sorted <= last)
        clearLastSort(UNDOPUSH_CLEAR);
}

Variant SpreadObject::fncCopyColumns(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const std::int64_t first = args[0].toInteger(), last = args[1].toInteger(), destination = args[2].toInteger();
    if (!lineInSheet(first, maxColumns()) || first > last || !lineInSheet(last, maxColumns()) ||
        !lineInSheet(destination, maxColumns()))
        copyArgumentError();
    if (!copyColumns(first - 1, last - 1, destination - 1, UNDOPUSH_CLEAR))
        copyArgumentError();
    clearSortInColumns(destination - 1, destination - 1 + (last - first));
    regSyncMerge();
    return Variant();
}

Variant SpreadObject::fncCopyRows(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const std::int64_t first = args[0].toInteger(), last = args[1].toInteger(), destination = args[2].toInteger();
    if (!lineInSheet(first, maxRows()) || first > last || !lineInSheet(last, maxRows()) || !lineInSheet(destination, maxRows()))
        copyArgumentError();
    if (!copyRows(first - 1, last - 1, destination - 1, UNDOPUSH_CLEAR))
        copyArgumentError();
    // Copied rows break any sort order.
    clearLastSort(UNDOPUSH_CLEAR);
    regSyncMerge();
    return Variant();
}

Variant SpreadObject::fncCopyRange(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    std::int64_t top, left, bottom, right, dTop, dLeft;
    if (args.size() == 6) {
        top = args[0].toInteger();
        left = args[1].toInteger();
        bottom = args[2].toInteger();
        right = args[3].toInteger();
        dTop = args[4].toInteger();
        dLeft = args[5].toInteger();
    } else if (args.size() == 2) {
        SpreadRange source;
        source.set(std::move(args[0]).toString());
        SpreadIndex destination;
        destination.set(std::move(args[1]).toString());
        top = source.row1();
        left = source.column1();
        // One cell named alone.
        bottom = source.row2() < 0 && source.column2() < 0 ? top : source.row2();
        right = source.row2() < 0 && source.column2() < 0 ? left : source.column2();
        dTop = destination.row();
        dLeft = destination.column();
    } else {
        copyArgumentError();
    }
    if (!lineInSheet(left, maxColumns()) || left > right || !lineInSheet(right, maxColumns()) || !lineInSheet(dLeft, maxColumns()) ||
        !lineInSheet(top, maxRows()) || top > bottom || !lineInSheet(bottom, maxRows()) || !lineInSheet(dTop, maxRows()))
        copyArgumentError();
    if (top == dTop && left == dLeft) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "Spread.copyRange: " << SpreadRange(top, left, bottom, right).text().q_str()
              << " copied onto itself is refused";
        });
        copyArgumentError();
    }
    if (!copyRange(top - 1, left - 1, bottom - 1, right - 1, dTop - 1, dLeft - 1, UNDOPUSH_CLEAR))
        copyArgumentError();
    clearSortInColumns(dLeft - 1, dLeft - 1 + (right - left));
    regSyncMerge();
    return Variant();
}

} // namespace jex::objects::spread
