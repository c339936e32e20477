// The CSV document's rows, column names and editing, its table interface and its cloning.

#include <jex_core/objects/csv_document_object.h>

#include "objects/member_names.h"

#include <jex_core/exceptions/core_errors.h>

#include <jex/types/assert.h>

#include <QString>
#include <QStringList>

#include <utility>

namespace jex::objects::core {

namespace {

// The text before its first U+0000.
string_t beforeNul(const string_t& text) {
    const QString& units = text.q_str();
    const int nul = units.indexOf(QChar(u'\0'));
    return nul < 0 ? text : string_t(units.left(nul));
}

} // namespace

bool CsvDocumentObject::CsvRow::getColumn(std::int64_t index, string_t& text) const {
    if (index < 0 || index >= getColumns()) {
        text = string_t();
        return false;
    }
    text = mCells[static_cast<std::size_t>(index)];
    return true;
}

bool CsvDocumentObject::CsvRow::setColumn(std::int64_t index, const string_t& text) {
    if (index < 0)
        return false;
    if (index >= getColumns())
        mCells.resize(static_cast<std::size_t>(index) + 1);
    mCells[static_cast<std::size_t>(index)] = beforeNul(text);
    return true;
}

bool CsvDocumentObject::CsvRow::addColumn(std::int64_t index) {
    if (index < 0 || index >= getColumns())
        mCells.emplace_back();
    else
        mCells.insert(mCells.begin() + index, string_t());
    return true;
}

bool CsvDocumentObject::CsvRow::delColumn(std::int64_t index) {
    if (mCells.empty() || static_cast<std::uint64_t>(index) >= mCells.size())
        return false;
    mCells.erase(mCells.begin() + index);
    return true;
}

CsvDocumentObject::CsvColumnName::CsvColumnName(const string_t& text) {
    const QStringList parts = text.q_str().split(QLatin1Char('.'));
    mName = symbol_t(string_t(parts.value(0)));
    mProperty = symbol_t(string_t(parts.value(1)));
}

CsvDocumentObject::CsvDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

CsvDocumentObject::~CsvDocumentObject() = default;

void CsvDocumentObject::addColumn(std::int64_t index) {
    for (CsvRow& row : mRows)
        row.addColumn(index);
    if (index >= 0 && index < static_cast<std::int64_t>(mColumnNames.size()))
        mColumnNames.insert(mColumnNames.begin() + index, string_t());
    ++mColumns;
    notifyChange(columnsName());
}

void CsvDocumentObject::addRow(std::int64_t index) {
    CsvRow row;
    for (std::int64_t i = 0; i < mColumns; ++i)
        row.addColumn(-1);
    if (index < 0 || index >= getRows())
        mRows.push_back(std::move(row));
    else
        mRows.insert(mRows.begin() + index, std::move(row));
    notifyChange(rowsName());
}

void CsvDocumentObject::delColumn(std::int64_t index) {
    if (mColumns == 0)
        throw exceptions::Core::CSV::Access_ColumnDeletionFailed();
    for (CsvRow& row : mRows)
        if (!row.delColumn(index))
            throw exceptions::Core::CSV::Access_ColumnDeletionFailed();
    if (index >= 0 && index < static_cast<std::int64_t>(mColumnNames.size()))
        mColumnNames.erase(mColumnNames.begin() + index);
    --mColumns;
    notifyChange(columnsName());
}

void CsvDocumentObject::delRow(std::int64_t index) {
    if (mRows.empty() || static_cast<std::uint64_t>(index) >= mRows.size())
        throw exceptions::Core::CSV::Access_RowDeletionFailed();
    mRows.erase(mRows.begin() + index);
    notifyChange(rowsName());
}

void CsvDocumentObject::clearAll() {
    if (!mRows.empty()) {
        mRows.clear();
        notifyChange(rowsName());
    }
    mColumnNames.clear();
    mColumns = 0;
    notifyChange(rowsName());
    notifyChange(columnsName());
}

void CsvDocumentObject::truncate(std::int64_t count) {
    if (mRows.empty() || count >= getRows())
        return;
    mRows.resize(count <= 0 ? 0 : static_cast<std::size_t>(count));
    notifyChange(rowsName());
}

void CsvDocumentObject::initialize(std::int64_t rows, std::int64_t columns) {
    clearAll();
    for (std::int64_t i = 0; i < columns; ++i)
        addColumn(-1);
    for (std::int64_t i = 0; i < rows; ++i)
        addRow(-1);
}

void CsvDocumentObject::setColumnName(std::int64_t column, const string_t& name) {
    JEX_ASSERT(column >= 0);
    if (column >= static_cast<std::int64_t>(mColumnNames.size()))
        mColumnNames.resize(static_cast<std::size_t>(column) + 1);
    mColumnNames[static_cast<std::size_t>(column)] = name;
}

void CsvDocumentObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    if (column < 0 || column >= mColumns || row < 0 || row >= getRows())
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    mRows[static_cast<std::size_t>(row)].setColumn(column, value);
}

std::int64_t CsvDocumentObject::appendRow() {
    addRow(-1);
    notifyChange(rowsName());
    return getRows() - 1;
}

string_t CsvDocumentObject::getColumnName(std::int64_t column) {
    if (static_cast<std::uint64_t>(column) >= mColumnNames.size())
        return string_t();
    return mColumnNames[static_cast<std::size_t>(column)];
}

bool CsvDocumentObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    if (column < 0 || column >= mColumns || row < 0 || row >= getRows())
        return false;
    return mRows[static_cast<std::size_t>(row)].getColumn(column, value);
}

void CsvDocumentObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<CsvDocumentObject*>(&target);
    JEX_ASSERT(clone != nullptr);
    clone->mColumns = mColumns;
    clone->mColumnNames = mColumnNames;
    clone->mRows = mRows;
    clone->mSeparator = mSeparator;
}

} // namespace jex::objects::core
