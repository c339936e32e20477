// The sheet object's settings: what each setter stores in the sheet and which refresh it raises,
// the styles it holds, the cell editor it opens and closes, and the operation-mode tests.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex/logging/log.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/method.h>

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <cmath>

namespace jex::objects::spread {
namespace {

// Stores through the setter only when the value differs; true when it stored.
template <typename T, typename Set>
bool storeChangedSpreadSetting(const T& current, const T& value, Set set) {
    if (current == value)
        return false;
    set(value);
    return true;
}

} // namespace

#define JEX_SPREAD_STORE_CHANGED(name, setter, value) storeChangedSpreadSetting(mSheet.name(), value, [this](const auto& v) { mSheet.setter(v); })

void SpreadObject::setCursorColor(std::int64_t color) {
    mCursorColor = color;
    updateCellLook();
}

void SpreadObject::setActiveCellIndex(const SpreadIndex& index) {
    mSheet.setActiveCellIndex(index);
}

// --- the cell classes the properties hand out are not built yet



// --- plain settings

void SpreadObject::setActiveCellHighlightStyle(std::int64_t value) {
    if (JEX_SPREAD_STORE_CHANGED(activeCellHighlightStyle, setActiveCellHighlightStyle, value))
        regSyncUpdate();
}

void SpreadObject::setAllowColumnMove(bool value) {
    mSheet.setAllowColumnMove(value);
    mView->setAllowColumnMove(value);
}

void SpreadObject::setAllowRowMove(bool value) {
    mSheet.setAllowRowMove(value);
    mView->setAllowRowMove(value);
}

void SpreadObject::setArrowsExitEditMode(bool value) {
    JEX_SPREAD_STORE_CHANGED(arrowsExitEditMode, setArrowsExitEditMode, value);
}

void SpreadObject::setBackColorStyle(std::int64_t value) {
    if (JEX_SPREAD_STORE_CHANGED(backColorStyle, setBackColorStyle, value))
        regSyncUpdate();
}

void SpreadObject::setComboBoxArrowsExitEditMode(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(comboBoxArrowsExitEditMode, setComboBoxArrowsExitEditMode, value);
}

// The flag is the one that copying and cutting follow (the clipboard's roads read the sheet's):
// read and written without a word, as every working property is; the designer reads it at each
// placing, save, selection and paste.
bool SpreadObject::copyable() const {
    return mSheet.copyable();
}

void SpreadObject::setCopyable(bool value) {
    JEX_SPREAD_STORE_CHANGED(copyable, setCopyable, value);
}

void SpreadObject::setChangeMade(bool value, bool notify) {
    if (JEX_SPREAD_STORE_CHANGED(changeMade, setChangeMade, value) && notify)
        notifyChange(symbol_t(string_t(u"changeMade")));
}

void SpreadObject::setColumnHeaderClickAction(std::int64_t value) {
    if (columnHeaderClickAction() == value)
        return;
    mView->columnHeaderClickAction = !(value & 8);
    mSheet.setColumnHeaderClickAction(value);
    updateColumnHeaderSortIndicator();
    regSyncUpdateColumnHeader();
    regSyncUpdate();
}

void SpreadObject::setCornerClickAction(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(cornerClickAction, setCornerClickAction, value);
}

void SpreadObject::setDefaultLock(bool value) {
    mSheet.setDefaultLock(value);
    regSyncUpdate();
}

void SpreadObject::setDragEnabled(std::int64_t value) {
    mSheet.setDragEnabled(value);
    mView->setCellDragEnabled(value != 0);
}

void SpreadObject::setEditEnterAction(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(editEnterAction, setEditEnterAction, value);
}

void SpreadObject::setEditModeReplace(bool value) {
    JEX_SPREAD_STORE_CHANGED(editModeReplace, setEditModeReplace, value);
}

void SpreadObject::setShowHorizontalGrid(bool value) {
    if (JEX_SPREAD_STORE_CHANGED(showHorizontalGrid, setShowHorizontalGrid, value))
        regSyncUpdate();
}

void SpreadObject::setShowVerticalGrid(bool value) {
    if (JEX_SPREAD_STORE_CHANGED(showVerticalGrid, setShowVerticalGrid, value))
        regSyncUpdate();
}

void SpreadObject::setLockColumns(std::int64_t value) {
    if (!JEX_SPREAD_STORE_CHANGED(lockColumns, setLockColumns, value))
        return;
    mView->setLockColumns(value);
    regSyncUpdateGeometry();
}

void SpreadObject::setLockRows(std::int64_t value) {
    if (!JEX_SPREAD_STORE_CHANGED(lockRows, setLockRows, value))
        return;
    mView->setLockRows(value);
    regSyncUpdateGeometry();
}

void SpreadObject::setMaxTwoDigitYear(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(maxTwoDigitYear, setMaxTwoDigitYear, value);
}

void SpreadObject::setMoveActiveOnFocus(bool value) {
    JEX_SPREAD_STORE_CHANGED(moveActiveOnFocus, setMoveActiveOnFocus, value);
}

void SpreadObject::setPasteMode(std::int64_t value) {
    mSheet.setPasteMode(value);
}

void SpreadObject::setProcessTab(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(processTab, setProcessTab, value);
    // Moving next keeps Tab on its row; letting it reach the next row wraps.
    mView->processTab = value == constants::PROCESSTAB_MOVENEXT;
}

void SpreadObject::setProtect(bool value) {
    if (JEX_SPREAD_STORE_CHANGED(protect, setProtect, value))
        regSyncUpdate();
}

void SpreadObject::setReferenceStyle(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(referenceStyle, setReferenceStyle, value);
}

void SpreadObject::setRowHeaderClickAction(std::int64_t value) {
    if (rowHeaderClickAction() == value)
        return;
    mView->rowHeaderClickAction = !(value & 8);
    mSheet.setRowHeaderClickAction(value);
}

void SpreadObject::setSelectedBgColor(const QColor& value) {
    if (JEX_SPREAD_STORE_CHANGED(selectedBgColor, setSelectedBgColor, value))
        regSyncUpdate();
}

void SpreadObject::setSelectedFgColor(const QColor& value) {
    if (JEX_SPREAD_STORE_CHANGED(selectedFgColor, setSelectedFgColor, value))
        regSyncUpdate();
}

void SpreadObject::setShowSelection(std::int64_t value) {
    if (!JEX_SPREAD_STORE_CHANGED(showSelection, setShowSelection, value))
        return;
    regSyncUpdate();
    regSyncUpdateRowHeader();
    regSyncUpdateColumnHeader();
    updateAllowAutoFill();
}

void SpreadObject::setSelfDropEventPolicy(std::int64_t value) {
    mSheet.setSelfDropEventPolicy(value);
}

void SpreadObject::setLastSortIndex(std::int64_t value) {
    mSheet.setLastSortIndex(value);
}

void SpreadObject::setLastSortOrder(std::int64_t value) {
    mSheet.setLastSortOrder(value);
}

void SpreadObject::setProcessDelete(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(processDelete, setProcessDelete, value);
}

void SpreadObject::setAllowUserFormulas(bool value) {
    JEX_SPREAD_STORE_CHANGED(allowUserFormulas, setAllowUserFormulas, value);
}

// Switched on, the whole sheet is recalculated at once.
void SpreadObject::setAutoCalc(bool value) {
    if (JEX_SPREAD_STORE_CHANGED(autoCalc, setAutoCalc, value) && value) {
        updateDependency(SpreadRange(), false);
        calculateNow();
    }
}

void SpreadObject::setButtonDrawMode(std::int64_t value) {
    if (JEX_SPREAD_STORE_CHANGED(buttonDrawMode, setButtonDrawMode, value))
        regSyncUpdate();
}

// A NaN on either side counts as a change.
void SpreadObject::setScale(double value) {
    const double current = scale();
    if (!std::isnan(value) && !std::isnan(current) && value == current)
        return;
    mSheet.setScale(value);
    onScaleChanged();
}

void SpreadObject::setDefaultRowHeight(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(defaultRowHeight, setDefaultRowHeight, value);
}

void SpreadObject::setDefaultColumnWidth(std::int64_t value) {
    JEX_SPREAD_STORE_CHANGED(defaultColumnWidth, setDefaultColumnWidth, value);
}

void SpreadObject::setEditBgColor(const QColor& value) {
    if (JEX_SPREAD_STORE_CHANGED(editBgColor, setEditBgColor, value))
        regSyncUpdate();
}

void SpreadObject::setEditFgColor(const QColor& value) {
    if (JEX_SPREAD_STORE_CHANGED(editFgColor, setEditFgColor, value))
        regSyncUpdate();
}

void SpreadObject::setRedrawOnScroll(bool value) {
    if (JEX_SPREAD_STORE_CHANGED(redrawOnScroll, setRedrawOnScroll, value))
        mView->deferRedrawOnScroll = !value;
}

// --- the sheet's size

namespace {

// The selection and the active cell cut to a smaller count of one direction.
struct SpreadClip {
    SpreadRangeArray kept;
    SpreadIndex active;
    bool moved = false;
    bool selectionChanged = false;
};

SpreadClip clipSpreadSelection(const SpreadSheet& sheet, std::int64_t n, bool rows) {
    SpreadClip clip;
    clip.active = sheet.activeCellIndex();
    const std::int64_t activeLine = rows ? clip.active.row() : clip.active.column();
    if (n > 0 && activeLine > n) {
        if (rows)
            clip.active.setRow(n);
        else
            clip.active.setColumn(n);
        clip.moved = true;
    }
    for (SpreadRange range : sheet.selectedRanges()) {
        const std::int64_t first = rows ? range.row1() : range.column1();
        const std::int64_t last = rows ? range.row2() : range.column2();
        if (last > n) {
            clip.selectionChanged = clip.moved = true;
            if (first > n)
                continue;
            if (rows)
                range.setRow(first, n);
            else
                range.setColumn(first, n);
        }
        clip.kept.push_back(range);
    }
    return clip;
}

} // namespace

void SpreadObject::setMaxRows(std::int64_t value) {
    setLineCount(true, value);
}

void SpreadObject::setMaxColumns(std::int64_t value) {
    setLineCount(false, value);
}

void SpreadObject::setLineCount(bool rows, std::int64_t value) {
    const std::int64_t count = rows ? maxRows() : maxColumns();
    if (value == count)
        return;
    editEnd();
    SpreadClip clip;
    if (value < count)
        clip = clipSpreadSelection(mSheet, value, rows);
    if (rows)
        mSheet.setMaxRows(value);
    else
        mSheet.setMaxColumns(value);
    const QSignalBlocker blocker(mView);
    if (rows) {
        regSyncUpdateMaxRows();
        regSyncMerge();
        regSyncUpdateRowHeight();
    } else {
        regSyncUpdateMaxColumns();
        regSyncMerge();
        regSyncUpdateColumnWidth();
    }
    if (clip.selectionChanged)
        mSheet.setSelectedRanges(clip.kept);
    if (clip.moved)
        setActiveCellIndex(clip.active);
}

// --- the operation mode

void SpreadObject::setOperationMode(std::int64_t value) {
    undoClear();
    const bool noSelectionBefore = operationModeAllowNoSelection();
    const std::int64_t previous = operationMode();
    mSheet.setOperationMode(value);
    if (!operationModeAllowSelection())
        mView->setSelectionMode(QAbstractItemView::NoSelection);
    else if (operationModeAllowSelectionMultiple())
        mView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else
        mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setSelectionBehavior(operationModeRowSelection()      ? QAbstractItemView::SelectRows
                                : operationModeColumnSelection() ? QAbstractItemView::SelectColumns
                                                                 : QAbstractItemView::SelectItems);
    mView->setOperationModeFlags(value);
    mView->applySelectionModes();
    updateAllowAutoFill();
    if (value != previous && !noSelectionBefore && operationModeAllowNoSelection()) {
        mSheet.setSelectedRanges({});
        mView->clearSelection();
    }
    for (QHeaderView* header : columnHeaders())
        header->setHighlightSections(value == 0);
    for (QHeaderView* header : rowHeaders())
        header->setHighlightSections(value == 0);
    checkOperationModeSelection();
}

namespace {

// The nine tests by mode 0-7; a mode outside answers the first four yes.
constexpr bool kSpreadModeTests[9][8] = {
    {1, 0, 1, 0, 0, 0, 1, 0}, // allow edit
    {0, 1, 0, 0, 1, 1, 0, 0}, // allow no selection
    {1, 0, 1, 1, 1, 1, 1, 1}, // allow selection
    {1, 0, 0, 0, 1, 1, 0, 0}, // allow multiple selection
    {0, 0, 1, 1, 1, 1, 0, 0}, // row selection
    {0, 0, 1, 1, 0, 0, 0, 0}, // single row
    {0, 0, 0, 0, 1, 1, 0, 0}, // multiple rows
    {0, 0, 0, 0, 0, 1, 0, 0}, // extended rows
    {0, 0, 0, 0, 0, 0, 0, 1}, // column selection
};

bool spreadModeTest(std::int64_t mode, int test) {
    if (mode < 0 || mode > 7)
        return test < 4;
    return kSpreadModeTests[test][mode];
}

} // namespace

bool SpreadObject::operationModeAllowEdit() const { return spreadModeTest(operationMode(), 0); }
bool SpreadObject::operationModeAllowNoSelection() const { return spreadModeTest(operationMode(), 1); }
bool SpreadObject::operationModeAllowSelection() const { return spreadModeTest(operationMode(), 2); }
bool SpreadObject::operationModeAllowSelectionMultiple() const { return spreadModeTest(operationMode(), 3); }
bool SpreadObject::operationModeRowSelection() const { return spreadModeTest(operationMode(), 4); }
bool SpreadObject::operationModeRowSelectionSingle() const { return spreadModeTest(operationMode(), 5); }
bool SpreadObject::operationModeRowSelectionMultiple() const { return spreadModeTest(operationMode(), 6); }
bool SpreadObject::operationModeRowSelectionExtended() const { return spreadModeTest(operationMode(), 7); }
bool SpreadObject::operationModeColumnSelection() const { return spreadModeTest(operationMode(), 8); }

void SpreadObject::updateAllowAutoFill() {
    const std::int64_t show = showSelection();
    const bool allow = operationMode() == 0 && (show & 3) != 0 && (show & 4) == 0;
    mView->setAllowAutoFill(allow);
}

void SpreadObject::undoClear() {
    mSheet.undoBuffer().clear();
    mSheet.invalidateAutoMergeCache();
    mSheet.invalidateCellStyleCache(SpreadRange());
    mSheet.invalidateCellContentSize(SpreadRange());
    regSyncUpdate();
}

// --- styles: the sheet holds clones of what scripts assign

SpreadStyleObject::CStrongRef SpreadObject::heldEmptyStyle() const {
    return SpreadStyleObject::CStrongRef(*this, SpreadStyleObject::createObject(context(), constants::None, {}));
}

SpreadStyleObject::CStrongRef SpreadObject::heldClone(const Reference::Local<SpreadStyleObject>& style) const {
    if (!style)
        return {};
    return SpreadStyleObject::CStrongRef(*this, style->clone().cast<SpreadStyleObject>());
}

void SpreadObject::afterAlternateStyleChange() {
    mSheet.invalidateCellStyleCache(SpreadRange());
    mSheet.invalidateCellContentSize(SpreadRange());
    regSyncUpdate();
}

void SpreadObject::setDefaultStyle(const Reference::Local<SpreadStyleObject>& style) {
    mSheet.setDefaultStyle(heldClone(style));
    afterAlternateStyleChange();
}

void SpreadObject::setEvenRowStyle(const Reference::Local<SpreadStyleObject>& style) {
    mSheet.setEvenRowStyle(heldClone(style));
    afterAlternateStyleChange();
}

void SpreadObject::setOddRowStyle(const Reference::Local<SpreadStyleObject>& style) {
    mSheet.setOddRowStyle(heldClone(style));
    afterAlternateStyleChange();
}

// --- the cell editor

// The cell painter's editor, open in whichever pane shows the cell.
bool SpreadObject::editMode() const {
    return mView->isEditing();
}

void SpreadObject::openActiveCellEditor() {
    SpreadIndex cell = mSheet.activeCellIndex();
    if (cell.row() < 1 || cell.column() < 1)
        cell = SpreadIndex(1, 1);
    const QModelIndex index = mModel->index(int(cell.row() - 1), int(cell.column() - 1));
    if (!index.isValid())
        return;
    // The editor opens on the active cell: moving there is no cell move of the user's.
    setActiveCellIndex(cell);
    updateActiveToWidget();
    mView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    if (JEXSpreadViewBase* pane = mView->viewOf(index, true))
        pane->edit(index);
}

void SpreadObject::closeCellEditor() {
    mView->finishEditing();
}

void SpreadObject::editEnd() {
    if (editMode())
        closeCellEditor();
}

void SpreadObject::setEditMode(bool value) {
    if (value == editMode())
        return;
    if (editModePermanent()) {
        Log::w(LogType::ClsLib, u"cannot modify editMode: Spread.editModePermanent is true.");
        return;
    }
    if (value)
        openActiveCellEditor();
    else
        closeCellEditor();
}

// Switching the permanent mode off leaves the editor as it is: it opens only for the mode on.
void SpreadObject::setEditModePermanent(bool value) {
    if (!JEX_SPREAD_STORE_CHANGED(editModePermanent, setEditModePermanent, value))
        return;
    if (value && !editMode())
        openActiveCellEditor();
}

std::int64_t SpreadObject::selectedStartPosition() const {
    return mDelegate->editorSelectionStart();
}

string_t SpreadObject::selectedText() const {
    return string_t(mDelegate->editorSelectedText());
}

void SpreadObject::setSelectedText(const string_t& text) {
    mDelegate->setEditorSelectedText(text.q_str());
}

Variant SpreadObject::fncSetSelectPosition(std::vector<Variant>&& args) {
    const auto clamped = [](std::int64_t value) { return int(std::clamp<std::int64_t>(value, 0, INT_MAX)); };
    const int position = clamped(args[0].toInteger());
    const int length = args.size() > 1 ? clamped(args[1].toInteger()) : 0;
    mDelegate->setEditorSelection(position, length);
    return Variant();
}

// --- selected rows

Variant SpreadObject::selectedRows() const {
    std::set<std::int64_t> rows;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        const SpreadRange cut = mSheet.loopRange(range);
        for (std::int64_t r = cut.row1(); r <= cut.row2(); ++r)
            rows.insert(r);
    }
    const LocalReference array = context().makeArrayObject();
    const Method::Accessor store = array->method(symbol_t(string_t(u"[]=")), -1);
    std::int64_t at = 0;
    for (const std::int64_t row : rows) {
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(at++));
        element.emplace_back(Primitive::Integer(row));
        store.invoke(std::move(element), false);
    }
    return Variant(array);
}

std::int64_t SpreadObject::selectedRowIndex() const {
    return mSheet.selectedRanges().empty() ? -1 : mSheet.selectedRanges().front().row1();
}

void SpreadObject::setSelectedRowIndex(std::int64_t row) {
    if (!operationModeRowSelectionSingle() || row < 1 || row > maxRows())
        return;
    setSelectedRanges(SpreadRangeArray(SpreadRange(row, -1, row, -1)));
}

// --- background

void SpreadObject::setBgColor(const QBrush& brush) {
    FocusObject::setBgColor(brush);
    // The frozen panes take it at their next layout.
    mView->bgColorStyleText = bgColorStyle().isEmpty() ? emptyAreaStyle() : bgColorStyle();
    mView->requestLayout();
    regSyncUpdate();
}

void SpreadObject::setInactiveBgColor(const QBrush& brush) {
    FocusObject::setInactiveBgColor(brush);
    mView->inactiveBgColorStyleText = inactiveBgColorStyle();
    mView->requestLayout();
    regSyncUpdateRowHeader();
    regSyncUpdateColumnHeader();
}

// The area past the cells keeps the sheet's grey unless the object has a background of its own.
QString SpreadObject::additionalStyle() const {
    return bgColorStyle().isEmpty() ? emptyAreaStyle() : QString();
}

// The corner button's frame, under the object's selector once it has one.
QString SpreadObject::optionalStyle() const {
    const QString& id = computedStyleSheetIdentifier();
    if (id.isEmpty())
        return FocusObject::optionalStyle();
    return FocusObject::optionalStyle() + QStringLiteral(" #") + id +
           QStringLiteral(" QTableCornerButton::section { border: 1px solid #D0D0D0; } ");
}

} // namespace jex::objects::spread
