// The CSV document's table exchange: the operators "<<" and ">>" with other tables and with
// script arrays.

#include <jex_core/objects/csv_document_object.h>

#include "objects/script_values.h"
#include "objects/member_names.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::core {

namespace {

// The text of an object's "<default>" property; the empty text for an object without one.
string_t defaultTextOf(IJEXObject& object) {
    const Property::Accessor value = object.property(defaultName(), -1);
    return value ? value.get().toString() : string_t();
}

constexpr IJEXObject::EnumChildrenMode kChildren = IJEXObject::EnumChildrenMode::SkipArrayHolders |
                                                   IJEXObject::EnumChildrenMode::WithArrayElements;

} // namespace

void CsvDocumentObject::copyTableFrom(const CsvDocumentObject& source) {
    mColumns = source.mColumns;
    mColumnNames = source.mColumnNames;
    mRows = source.mRows;
}

void CsvDocumentObject::fillFromArray(IJEXArrayHolder& array) {
    clearAll();
    const std::uint64_t size = array.getArraySize();
    if (size == 0)
        return;
    const Reference::Local<IJEXObject> first = array.getArrayItemAt(0);
    const auto* firstObject = dynamic_cast<builtin::SimpleObject*>(first.get());
    const std::size_t width = firstObject != nullptr ? firstObject->getChildren(kChildren).size() : 0;
    if (width == 0) {
        addColumn(-1);
        for (std::uint64_t k = 0; k < size; ++k) {
            addRow(-1);
            const Reference::Local<IJEXObject> element = array.getArrayItemAt(k);
            if (element)
                setCell(static_cast<std::int64_t>(k), 0, defaultTextOf(*element));
        }
        return;
    }
    for (std::size_t i = 0; i < width; ++i)
        addColumn(-1);
    for (std::uint64_t k = 0; k < size; ++k) {
        addRow(-1);
        const Reference::Local<IJEXObject> element = array.getArrayItemAt(k);
        auto* object = dynamic_cast<builtin::SimpleObject*>(element.get());
        if (object == nullptr)
            continue;
        std::int64_t i = 0;
        for (const Reference::Local<IJEXObject>& child : object->getChildren(kChildren)) {
            if (i >= mColumns)
                throw exceptions::Core::CSV::Access_InvalidColumnPosition();
            setCell(static_cast<std::int64_t>(k), i++, defaultTextOf(*child));
        }
    }
}

Variant CsvDocumentObject::fncInputOperator(std::vector<Variant>&& args) {
    IJEXObject* object = operand(args);
    if (auto* table = dynamic_cast<IJEXTableObject*>(object)) {
        if (auto* csv = dynamic_cast<CsvDocumentObject*>(table)) {
            if (csv != this) {
                copyTableFrom(*csv);
                notifyChange(rowsName());
                notifyChange(columnsName());
            }
        } else {
            IJEXTableObject::copyTable(this, table);
        }
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    if (object != nullptr && object->isArrayHolder()) {
        fillFromArray(*dynamic_cast<IJEXArrayHolder*>(object));
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncInputOperator(std::move(args));
}

Variant CsvDocumentObject::fncOutputOperator(std::vector<Variant>&& args) const {
    IJEXObject* object = operand(args);
    if (auto* table = dynamic_cast<IJEXTableObject*>(object)) {
        if (auto* csv = dynamic_cast<CsvDocumentObject*>(table)) {
            if (csv != this)
                csv->copyTableFrom(*this);
        } else {
            IJEXTableObject::copyTable(table, this);
        }
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::core
