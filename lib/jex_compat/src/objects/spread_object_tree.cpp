// The compatibility sheet's object tree: its row objects by position, the full update that
// rebuilds the sheet from the tree, the one-row, one-cell and one-column updates, and the
// cursor following its row and column objects through changes of the tree.

#include <jex_compat/globals.h>
#include <jex_compat/objects/spread_object.h>

#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex/logging/log.h>

#include <jexrt/interfaces/array_interface.h>

namespace jex::objects::compatible {

namespace {

// The holder of a row array among the sheet's children, or null.
IJEXArrayHolder* rowHolderOf(const IJEXObject::LocalReference& child) {
    if (!child->isArrayHolder())
        return nullptr;
    auto* holder = static_cast<IJEXArrayHolder*>(child.get());
    const IJEXObject::LocalReference prototype = holder->getArrayPrototype();
    return dynamic_cast<SpreadRowObject*>(prototype.get()) ? holder : nullptr;
}

QColor tableColor(ActorContext& context, std::int64_t index) {
    return QColor::fromRgb(QRgb(colorTableValue(context, index)));
}

} // namespace

std::int64_t SpreadObject::getRowObjectCount() const {
    std::int64_t count = 0;
    enumChildren(
        [&](LocalReference&& child) {
            if (IJEXArrayHolder* holder = rowHolderOf(child))
                count += std::int64_t(holder->getArraySize());
            else if (dynamic_cast<SpreadRowObject*>(child.get()))
                ++count;
        },
        EnumChildrenMode::None);
    return count;
}

Reference::Local<SpreadRowObject> SpreadObject::getRowObjectFromIndexMain(std::int64_t row) {
    Reference::Local<SpreadRowObject> hit;
    std::int64_t counter = row;
    enumChildren(
        [&](LocalReference&& child) {
            if (hit)
                return;
            if (IJEXArrayHolder* holder = rowHolderOf(child)) {
                const auto size = std::int64_t(holder->getArraySize());
                if (counter < size) {
                    const LocalReference element = holder->getArrayItemAt(std::uint64_t(counter));
                    if (dynamic_cast<SpreadRowObject*>(element.get()))
                        hit = Reference::Local<SpreadRowObject>(element.handleId());
                    counter = -1;
                } else {
                    counter -= size;
                }
            } else if (dynamic_cast<SpreadRowObject*>(child.get())) {
                if (counter == 0)
                    hit = Reference::Local<SpreadRowObject>(child.handleId());
                --counter;
            }
        },
        EnumChildrenMode::None);
    if (hit && hit->rowIndex() != row)
        hit->setRowIndex(row);
    return hit;
}

Reference::Local<SpreadRowObject> SpreadObject::getRowObjectFromIndex(std::int64_t row) {
    if (row < 0)
        return {};
    compatUpdateAllIfNeeded();
    return row < maxRows() ? getRowObjectFromIndexMain(row) : Reference::Local<SpreadRowObject>();
}

Reference::Local<SpreadRowObject> SpreadObject::getHeaderRowObject() const {
    Reference::Local<SpreadRowObject> header;
    enumChildren(
        [&](LocalReference&& child) {
            if (header)
                return;
            if (IJEXArrayHolder* holder = rowHolderOf(child))
                header = Reference::Local<SpreadRowObject>(holder->getArrayPrototypeId());
            else if (dynamic_cast<SpreadRowObject*>(child.get()))
                header = Reference::Local<SpreadRowObject>(child.handleId());
        },
        EnumChildrenMode::None);
    return header;
}

Reference::Local<SpreadColumnObject> SpreadObject::getHeaderColumnObject(std::int64_t column) const {
    const Reference::Local<SpreadRowObject> header = getHeaderRowObject();
    return header ? header->getColumnObjectFromIndex(column) : Reference::Local<SpreadColumnObject>();
}

Reference::Local<SpreadColumnObject> SpreadObject::getColumnObjectFromIndex(std::int64_t row, std::int64_t column) {
    if (row < 0 || column < 0)
        return {};
    compatUpdateAllIfNeeded();
    if (row >= maxRows() || column >= maxColumns())
        return {};
    const Reference::Local<SpreadRowObject> rowObject = getRowObjectFromIndex(row);
    return rowObject ? rowObject->getColumnObjectFromIndex(column) : Reference::Local<SpreadColumnObject>();
}

std::vector<Reference::Local<SpreadRowObject>> SpreadObject::rowObjects() const {
    std::vector<Reference::Local<SpreadRowObject>> rows;
    enumChildren(
        [&](LocalReference&& child) {
            if (dynamic_cast<SpreadRowObject*>(child.get()))
                rows.emplace_back(child.handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return rows;
}

void SpreadObject::regSyncUpdateAll() {
    if (mUpdateAll)
        return;
    mUpdateAll = true;
    regSync();
}

bool SpreadObject::leaveToUpdateAll(bool force) {
    if (mUpdateAll)
        return true;
    if (!force && !isBeforeFirstSync())
        return false;
    regSyncUpdateAll();
    return true;
}

Reference::Local<SpreadObject> SpreadObject::asSheet(const LocalReference& object) {
    return dynamic_cast<SpreadObject*>(object.get()) ? Reference::Local<SpreadObject>(object.handleId())
                                                     : Reference::Local<SpreadObject>();
}

void SpreadObject::compatUpdateAllIfNeeded() {
    if (mUpdateAll) {
        mUpdateAll = false;
        compatUpdateAll();
    }
    if (mRestoreSelection) {
        mRestoreSelection = false;
        compatRestoreSelection();
    }
}

void SpreadObject::compatUpdateAll() {
    const std::int64_t oldRows = maxRows();
    const std::int64_t oldColumns = maxColumns();
    const std::vector<Reference::Local<SpreadRowObject>> rows = rowObjects();
    setMaxRows(std::int64_t(rows.size()));
    const Reference::Local<SpreadRowObject> header = getHeaderRowObject();
    const std::vector<Reference::Local<SpreadColumnObject>> headerColumns =
        header ? header->columnObjects() : std::vector<Reference::Local<SpreadColumnObject>>();
    const auto columns = std::int64_t(headerColumns.size());
    setMaxColumns(columns);
    sheet().invalidateCellStyleCache(-1, -1);

    for (std::int64_t k = 0; k < columns; ++k) {
        const Reference::Local<SpreadColumnObject>& column = headerColumns[std::size_t(k)];
        column->setRowIndex(-1);
        column->setColumnIndex(k);
        setColumn(column, ColumnAll, false);
    }
    for (std::int64_t n = 0; n < std::int64_t(rows.size()); ++n) {
        const Reference::Local<SpreadRowObject>& row = rows[std::size_t(n)];
        row->setRowIndex(n);
        setRow(row, RowAll, false);
        const std::vector<Reference::Local<SpreadColumnObject>> cells = row->columnObjects();
        for (std::int64_t k = 0; k < std::int64_t(cells.size()); ++k) {
            const Reference::Local<SpreadColumnObject>& cell = cells[std::size_t(k)];
            cell->setRowIndex(n);
            cell->setColumnIndex(k < columns ? k : -1);
            if (k < columns)
                setCell(cell, CellAll, false);
        }
        for (std::int64_t k = std::int64_t(cells.size()); k < columns; ++k)
            if (spread::SpreadCell* empty = sheet().cell(n, k))
                empty->setValue(Primitive::Null());
    }
    compatUpdateLockColumns();
    regSyncUpdateRowHeight();
    regSyncUpdateColumnWidth();
    regSyncUpdateRowHeader();
    regSyncUpdateColumnHeader();
    regSyncUpdate();
    const auto rowCount = std::int64_t(rows.size());
    if ((oldRows <= mValue && mValue < rowCount) || (oldColumns <= mColumnPosition && mColumnPosition < columns))
        regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
}

void SpreadObject::setRow(const Reference::Local<SpreadRowObject>& row, std::int64_t mode, bool refresh) {
    const std::int64_t i = row->rowIndex();
    spread::SpreadLine* line = i >= 0 && i < maxRows() ? sheet().editRow(i) : nullptr;
    if (!line)
        return;
    if (mode & RowHeight)
        line->setSize(row->Height());
    if (mode & RowTitle) {
        const string_t title = row->Title();
        line->setTitle(mRowLabelMode == 0 ? string_t() : title.empty() ? string_t(u" ") : title);
    }
    if (!refresh)
        return;
    if (mode & RowHeight)
        updateRowHeight(i, i);
    regSyncUpdateRowHeader();
    regSyncUpdate();
}

void SpreadObject::warnVerticalAlignOnce() {
    if (mVerticalAlignWarned)
        return;
    mVerticalAlignWarned = true;
    Log::w(LogType::Runtime, u"SpreadObject : a column object's VerticalAlign is not applied to its cell");
}

void SpreadObject::setCell(const Reference::Local<SpreadColumnObject>& column, std::int64_t mode, bool refresh) {
    const std::int64_t r = column->rowIndex();
    const std::int64_t c = column->columnIndex();
    if (r < 0 || r >= maxRows() || c < 0 || c >= maxColumns())
        return;
    // Only an alignment a script set is lost: rows loaded with unset alignments warn of nothing.
    if ((mode & CellVerticalAlign) && column->VerticalAlign() != 0)
        warnVerticalAlignOnce();
    if (mode & (CellBgColor | CellFgColor | CellHorizontalAlign)) {
        const std::int64_t align = column->HorizontalAlign();
        const Primitive::Type type = column->subType();
        const std::int64_t horizontal = align >= 1 && align <= 3                                               ? align
                                        : type == Primitive::Type::Number || type == Primitive::Type::Fixed ? 3
                                                                                                            : 1;
        // A cell without a style of its own that would get no colour and left alignment, as the
        // library shows a text cell anyway, gets none: a full update makes no style per cell.
        const spread::SpreadCell* cell = sheet().cell(r, c);
        const bool styled = cell && cell->style();
        const bool needed = styled || ((mode & CellBgColor) && column->BgColor() > 0) ||
                            ((mode & CellFgColor) && column->FgColor() > 0) ||
                            ((mode & CellHorizontalAlign) && horizontal != 1);
        if (const Reference::Local<spread::SpreadStyleObject> style =
                needed ? this->style(r, c) : Reference::Local<spread::SpreadStyleObject>()) {
            if (mode & CellBgColor) {
                if (column->BgColor() > 0)
                    style->setBgColor(tableColor(context(), column->BgColor()));
                else
                    style->clearBgColor();
            }
            if (mode & CellFgColor) {
                if (column->FgColor() > 0)
                    style->setFontColor(tableColor(context(), column->FgColor()));
                else
                    style->clearFontColor();
            }
            if (mode & CellHorizontalAlign)
                style->setHorizontalAlignment(horizontal);
        }
        sheet().invalidateCellStyleCache(r, c);
    }
    if (mode & (CellFormat | CellValue))
        if (spread::SpreadCell* cell = sheet().cell(r, c))
            cell->setValue(Primitive::String(column->formattedValue()));
    if (refresh)
        regSyncUpdate();
}

void SpreadObject::setColumn(const Reference::Local<SpreadColumnObject>& column, std::int64_t mode, bool refresh) {
    const std::int64_t c = column->columnIndex();
    spread::SpreadLine* line = c >= 0 && c < maxColumns() ? sheet().editColumn(c) : nullptr;
    if (!line)
        return;
    if (mode & ColumnTitle) {
        const string_t title = column->Title();
        line->setTitle(title.empty() ? string_t(u" ") : title);
    }
    if (mode & ColumnVisible) {
        const bool wasVisible = line->visible();
        line->setVisible(column->Visible());
        if (wasVisible && !column->Visible())
            regSyncAdjustColumnPosition();
    }
    if (mode & ColumnWidth)
        line->setSize(column->Width());
    if (!refresh)
        return;
    if (mode & (ColumnVisible | ColumnWidth))
        updateColumnWidth(c, c);
    if (mode & ColumnVisible)
        compatUpdateLockColumns();
    regSyncUpdateColumnHeader();
    regSyncUpdate();
}

void SpreadObject::registerSelectedObject() {
    if (mRestoreSelection)
        return;
    mRestoreSelection = true;
    mSavedRow = Handle::Id();
    mSavedColumn = Handle::Id();
    if (mValue >= 0 && mValue < maxRows()) {
        for (const Reference::Local<SpreadRowObject>& row : rowObjects()) {
            if (row->rowIndex() != mValue)
                continue;
            mSavedRow = row.handleId();
            if (mColumnPosition >= 0 && mColumnPosition < maxColumns())
                for (const Reference::Local<SpreadColumnObject>& column : row->columnObjects())
                    if (column->columnIndex() == mColumnPosition) {
                        mSavedColumn = column.handleId();
                        break;
                    }
            break;
        }
    }
    regSyncUpdateAll();
}

void SpreadObject::compatRestoreSelection() {
    std::int64_t newRow = mValue;
    std::int64_t newColumn = mColumnPosition;
    Reference::Local<SpreadRowObject> found;
    for (const Reference::Local<SpreadRowObject>& row : rowObjects())
        if (row.handleId() == mSavedRow) {
            found = row;
            break;
        }
    if (found) {
        newRow = found->rowIndex();
        for (const Reference::Local<SpreadColumnObject>& column : found->columnObjects())
            if (column.handleId() == mSavedColumn) {
                newColumn = column->columnIndex();
                break;
            }
    } else {
        postAfterLeaveCell(-1, -1);
        regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
    }
    if (newRow != mValue || newColumn != mColumnPosition)
        activateCell(spread::SpreadIndex(newRow + 1, newColumn + 1));
}

} // namespace jex::objects::compatible
