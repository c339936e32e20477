// The row object as a table: a whole table loaded into the sheet's row objects with "<<",
// with the key-break events on the column objects, and the rows read out as a table.

#include <jex_compat/objects/spread_row_object.h>

#include <jex_compat/objects/spread_object.h>
#include <jex_compat/objects/spread_row_feed.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/array_interface.h>

#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

IJEXTableObject* tableOf(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? dynamic_cast<IJEXTableObject*>(args[0].object()) : nullptr;
}

SpreadRowFeed* feedOf(const Reference::Weak<IJEXObject>& document) {
    const IJEXObject::LocalReference alive = document.toLocal();
    return alive ? dynamic_cast<SpreadRowFeed*>(alive.get()) : nullptr;
}

} // namespace

Variant SpreadRowObject::fncInputOperator(std::vector<Variant>&& args) {
    IJEXTableObject* source = tableOf(args);
    if (!source)
        return core::Object::fncInputOperator(std::move(args));
    if (source != static_cast<IJEXTableObject*>(this)) {
        // A source with column names is a document of named fields: the generic operator
        // places them by name.
        for (std::int64_t c = 0, columns = source->getColumns(); c < columns; ++c)
            if (!source->getColumnName(c).empty())
                return core::Object::fncInputOperator(std::move(args));
        IJEXTableObject::copyTable(this, source);
    }
    return Variant(LocalReference(self()));
}

void SpreadRowObject::beginSetCell() {
    mPrinting = false;
    mPrintDocument.reset();
    if (isArrayPrototype()) {
        for (LocalReference up = getParent(); up; up = up->getParent()) {
            if (dynamic_cast<SpreadRowFeed*>(up.get())) {
                mPrintDocument.assign(up);
                mPrinting = true;
                break;
            }
        }
    }
    if (SpreadRowFeed* feed = mPrinting ? feedOf(mPrintDocument) : nullptr)
        feed->outputSpreadRowBegin(self());
    const Reference::Local<SpreadObject> sheet = getSpread();
    mKeyBreaks = sheet && sheet->compatUseKeyBreak();
}

void SpreadRowObject::initialize(std::int64_t rows, std::int64_t columns) {
    regSyncUpdateAll(true);
    if (!isArrayPrototype()) {
        initializeColumns(columns);
        return;
    }
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    JEX_ASSERT_X(holder, "array holder");
    // Printing and key breaks grow the array row by row instead.
    if (!mKeyBreaks && !mPrinting)
        while (std::int64_t(holder->getArraySize()) < rows)
            appendAtEnd(*holder);
    for (const Reference::Local<SpreadRowObject>& element : elements())
        element->initializeColumns(columns);
}

void SpreadRowObject::setColumnName(std::int64_t column, const string_t& name) {
    if (name.empty())
        return;
    if (const Reference::Local<SpreadColumnObject> object = getColumnObjectFromIndexMain(column))
        object->setTitle(name, true);
}

void SpreadRowObject::beginSetCellRow(std::int64_t& row, std::int64_t columns) {
    if (isArrayPrototype()) {
        if (SpreadRowFeed* feed = mPrinting ? feedOf(mPrintDocument) : nullptr)
            feed->outputSpreadRow(self(), row);
        const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
        JEX_ASSERT_X(holder, "array holder");
        while (row >= 0 && std::int64_t(holder->getArraySize()) <= row) {
            appendAtEnd(*holder);
            if (const Reference::Local<SpreadRowObject> added =
                    getRowObjectFromIndex(std::int64_t(holder->getArraySize()) - 1))
                added->initializeColumns(columns);
        }
    }
    if (mKeyBreaks && !mPrinting)
        if (const Reference::Local<SpreadObject> sheet = getSpread())
            sheet->compatUpdateAllIfNeeded();
}

void SpreadRowObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    if (const Reference::Local<SpreadColumnObject> object = getColumnObjectFromIndex(row, column))
        object->setValue(Primitive::String(value), true);
}

void SpreadRowObject::endSetCellRow(std::int64_t&, std::int64_t) {}

bool SpreadRowObject::getBreakKey(std::int64_t column, std::int64_t& key, KeyBreakTiming& timing) const {
    const Reference::Local<SpreadColumnObject> object = getColumnObjectFromIndexMain(column);
    if (!object)
        return false;
    const std::int64_t n = object->BreakKey();
    key = n < 0 ? -n : n;
    timing = n > 0 ? KeyBreakTiming::Trailing : n < 0 ? KeyBreakTiming::Leading : KeyBreakTiming::NoBreak;
    return n != 0;
}

void SpreadRowObject::sendBreak(const char16_t* event, std::int64_t& row, std::int64_t column) {
    Reference::Local<SpreadColumnObject> target = getColumnObjectFromIndexMain(column);
    if (!target)
        return;
    IJEXObject::EventArguments arguments{{sym(u"column"), Variant(Primitive::Integer(column))},
                                         {sym(u"row"), Variant(Primitive::Integer(row))}};
    IJEXObject::EventArguments extra{{sym(u"currentIndex"), Variant(Primitive::Integer(row))}};
    const EventResult result = IJEXObject::issueEvent(LocalReference(std::move(target)), symbol_t(string_t(event)),
                                                      std::move(arguments), &extra, EventModel::Send);
    if (result.first)
        row = extra[sym(u"currentIndex")].toInteger();
}

void SpreadRowObject::sendBeginBreak(std::int64_t& row, std::int64_t column) {
    sendBreak(u"BeginBreak", row, column);
}

void SpreadRowObject::sendKeyBreak(std::int64_t& row, std::int64_t column) {
    sendBreak(u"KeyBreak", row, column);
}

void SpreadRowObject::sendEndBreak(std::int64_t& row, std::int64_t column) {
    sendBreak(u"EndBreak", row, column);
}

void SpreadRowObject::endSetCell() {
    IJEXObject::issueEvent(LocalReference(self()), sym(u"LoadBreak"), {}, nullptr, EventModel::Send);
    if (SpreadRowFeed* feed = mPrinting ? feedOf(mPrintDocument) : nullptr)
        feed->outputSpreadRowEnd(self());
    mPrinting = false;
    mPrintDocument.reset();
    mKeyBreaks = false;
    regSyncUpdateAll(true);
}

string_t SpreadRowObject::getColumnName(std::int64_t column) {
    const Reference::Local<SpreadColumnObject> object = getColumnObjectFromIndexMain(column);
    return object ? object->Title() : string_t();
}

bool SpreadRowObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    const Reference::Local<SpreadColumnObject> object =
        const_cast<SpreadRowObject*>(this)->getColumnObjectFromIndex(row, column);
    if (!object)
        return false;
    value = object->formattedValue();
    return true;
}

} // namespace jex::objects::compatible
