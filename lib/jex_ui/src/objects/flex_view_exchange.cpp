// The FlexView as a table: "<<" fills the rows from another table, by column name where the
// source names its columns and else by position; ">>" writes the rows into one; and the table
// interface through which the runtime's generic copy reads and writes the view.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/flex_data_items.h>

#include "flex_declaration.h"

#include <jex_core/objects/csv_document_object.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>

namespace jex::objects::ui {

namespace {

// The file name of the warnings' source location.
QString sourceFile() { return QString::fromLatin1(__FILE__).section(QLatin1Char('/'), -1); }

IJEXTableObject* flexTableOperand(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? dynamic_cast<IJEXTableObject*>(args[0].object()) : nullptr;
}

} // namespace

Variant FlexViewObject::fncInputOperator(std::vector<Variant>&& args) {
    IJEXTableObject* table = flexTableOperand(args);
    if (!table)
        return FocusObject::fncInputOperator(std::move(args));
    // A view filled from itself would read the rows it has just removed.
    if (table != this)
        importFromTable(*table);
    return Variant(LocalReference(self()));
}

Variant FlexViewObject::fncOutputOperator(std::vector<Variant>&& args) const {
    IJEXTableObject* table = flexTableOperand(args);
    if (!table)
        return FocusObject::fncOutputOperator(std::move(args));
    if (table != this)
        exportToTable(*table);
    return Variant(Reference::Local<IJEXObject>(self()));
}

FlexRow* FlexViewObject::replaceRows(const Reference::Local<FlexRecordObject>& record, std::int64_t rows) {
    mTableWalk.row = nullptr;
    truncateRow();
    FlexRow* first = insertRow(record, -1, int(std::clamp<std::int64_t>(rows, 0, INT32_MAX)));
    // The removed rows no longer count, though the next relayout unlinks them.
    mGrid.rowCount = first ? std::int32_t(std::min<std::int64_t>(rows, INT32_MAX)) : 0;
    notifyChange(sym(u"rowCount"));
    return first;
}

void FlexViewObject::importFromTable(const IJEXTableObject& source) {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        return;
    std::vector<FlexTemplateItem*> candidates;
    record->node().getAllItemObjects(candidates);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const FlexTemplateItem* c) { return !c->hasCells(); }),
                     candidates.end());
    const std::int32_t before = mGrid.rowCount;
    const std::int64_t rows = source.getRows();
    const std::int64_t columns = source.getColumns();
    FlexRow* first = replaceRows(record, rows);

    // Per source column, the item it fills and the property, or no item.
    struct Entry {
        const FlexTemplateItem* item = nullptr;
        symbol_t property;
    };
    std::vector<Entry> entries(std::size_t(std::max<std::int64_t>(columns, 0)));
    bool named = false;
    // Reading a column name changes nothing; the interface reads names through a mutable table.
    auto& names = const_cast<IJEXTableObject&>(source);
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const string_t name = names.getColumnName(std::int64_t(j));
        if (name.empty())
            continue;
        named = true;
        const core::CsvDocumentObject::CsvColumnName split(name);
        for (const FlexTemplateItem* c : candidates) {
            if (c->deleted || symbol_t(string_t(c->name)) != split.mName)
                continue;
            entries[j].item = c;
            entries[j].property = sym(u"value");
            if (!split.mProperty.empty()) {
                entries[j].property = split.mProperty;
                if (!flexItemHasProperty(*c, split.mProperty))
                    entries[j].item = nullptr;
            }
            break;
        }
    }
    if (!named) {
        std::size_t j = 0;
        for (const FlexTemplateItem* c : candidates) {
            if (j == entries.size())
                break;
            if (c->deleted || c->skipDataColumn)
                continue;
            entries[j].item = c;
            entries[j++].property = sym(u"value");
        }
    }
    // The new rows share one cell layout: each item's cell index comes from the first.
    std::vector<int> cellIndex(entries.size(), -1);
    if (first)
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (entries[j].item)
                cellIndex[j] = first->cellIndexOf(*entries[j].item);

    string_t text;
    FlexRow* r = first;
    for (std::int64_t i = 0; i < rows && r; ++i, r = r->next) {
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const int k = cellIndex[j];
            if (k < 0 || std::size_t(k) >= r->cells.size())
                continue;
            text = string_t();
            source.getCell(i, std::int64_t(j), text);
            r->cells[std::size_t(k)]->setProperty(context(), entries[j].property, Variant(Primitive::String(text)));
        }
    }

    if (rows > 0) {
        mRowPosition = first ? 0 : -1;
        if (getColCount() > 0)
            mColumnPosition = 0;
        mPositionChanged = true;
    } else if (before > 0) {
        mRowPosition = mColumnPosition = -1;
        mPositionChanged = true;
    }
    regSyncRecord();
}

void FlexViewObject::exportToTable(IJEXTableObject& target) const {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record) {
        target.initialize(0, 0);
        return;
    }
    std::vector<FlexTemplateItem*> columns;
    record->node().getAllItemObjects(columns);
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [](const FlexTemplateItem* c) { return !c->hasCells() || c->skipDataColumn; }),
                  columns.end());
    if (columns.empty())
        throw exceptions::UI::FlexView::Operator_OperatorError();
    std::int64_t rows = 0;
    for (const FlexRow* r = mGrid.rowTop; r; r = r->next)
        rows += r->has(RowRemoved) ? 0 : 1;
    target.initialize(rows, std::int64_t(columns.size()));
    std::int64_t i = 0;
    for (const FlexRow* r = mGrid.rowTop; r; r = r->next) {
        if (r->has(RowRemoved))
            continue;
        std::int64_t j = 0;
        for (const auto& cell : r->cells) {
            const bool exported = std::any_of(columns.begin(), columns.end(), [&](const FlexTemplateItem* c) {
                return c->itemId == cell->itemId && c->name == cell->name;
            });
            if (!exported)
                continue;
            if (!cell->value.isNull())
                target.setCell(i, j, cell->value.toString());
            ++j;
        }
        ++i;
    }
}

// --- the table interface ---

void FlexViewObject::initialize(std::int64_t rows, std::int64_t) {
    if (const Reference::Local<FlexRecordObject> record = findRecord())
        replaceRows(record, rows);
}

void FlexViewObject::setColumnName(std::int64_t, const string_t&) {
    Log::w(LogType::Other, [](QTextStream& s) {
        s << sourceFile() << ":" << __LINE__ << " - FlexViewObject::setColumnName is not implemented";
    });
}

string_t FlexViewObject::getColumnName(std::int64_t) {
    Log::w(LogType::Other, [](QTextStream& s) {
        s << sourceFile() << ":" << __LINE__ << " - FlexViewObject::getColumnName is not implemented";
    });
    return string_t();
}

std::int64_t FlexViewObject::appendRow() {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        return -1;
    const std::int64_t index = mGrid.rowCount;
    mTableWalk.row = nullptr;
    insertRow(record, -1, 1);
    regSyncRecord();
    return index;
}

FlexRow* FlexViewObject::tableRow(std::int64_t row) const noexcept {
    if (row < 0)
        return nullptr;
    // Within a copy nothing but the copy changes the rows, and it clears the walk when it
    // does: the walk goes on from the row found last.
    const bool resume = mTableWalk.on && mTableWalk.row && mTableWalk.index <= row;
    FlexRow* r = resume ? mTableWalk.row : mGrid.rowTop;
    std::int64_t index = resume ? mTableWalk.index : 0;
    for (; r; r = r->next) {
        if (r->has(RowRemoved))
            continue;
        if (index == row)
            break;
        ++index;
    }
    if (r && mTableWalk.on) {
        mTableWalk.index = index;
        mTableWalk.row = r;
    }
    return r;
}

FlexCell* FlexViewObject::tableCell(const FlexRow* row, std::int64_t column) const {
    if (!row || column < 0 || std::size_t(column) >= mTableColumns.size())
        return nullptr;
    const Reference::Local<FlexDataObject> item = mTableColumns[std::size_t(column)].toLocal();
    return item ? row->cellOf(item->node()) : nullptr;
}

void FlexViewObject::setCell(std::int64_t row, std::int64_t column, const string_t& text) {
    // The cell of the table column, as getCell reads it: headers and skipped items hold
    // cells of their own that table columns do not count.
    if (FlexCell* cell = tableCell(tableRow(row), column)) {
        cell->setProperty(context(), sym(u"value"), Variant(Primitive::String(text)));
        invalidate();
    }
}

bool FlexViewObject::getCell(std::int64_t row, std::int64_t column, string_t& text) const {
    if (const FlexCell* cell = tableCell(tableRow(row), column)) {
        text = cell->value.toString();
        return true;
    }
    text = string_t();
    return false;
}

} // namespace jex::objects::ui
