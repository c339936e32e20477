// The script methods that exchange the whole sheet: the sheet XML document loaded and saved
// through readable and writable objects, the stream operators with Excel sheets and tables, and
// the sheet's picture table. Loading replaces what the sheet holds, so it first commits an open
// editor, forgets the undo history and the recorded sort once what it reads is accepted, and
// afterwards refreshes everything that depends on the sheet.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::spread {

namespace {

Reference::Local<IJEXObject> objectArgument(ActorContext& context, const Variant& value) {
    return value.isReference() ? value.toReference(context, TypeInfo()) : Reference::Local<IJEXObject>();
}

IJEXObject* operandOf(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? args[0].object() : nullptr;
}

} // namespace

void SpreadObject::commitOpenEditor() {
    if (editMode())
        closeCellEditor();
}

void SpreadObject::beginReplacingContent() {
    undoClear();
    clearLastSort(UNDOPUSH_CLEAR);
}

void SpreadObject::updateAll() {
    mSheet.eachMadeCell([this](const SpreadIndex& index) { updateDependencyStore(index); });
    // Settings a load wrote straight into the sheet reach the view as their setters would.
    mView->setAllowColumnMove(allowColumnMove());
    mView->setAllowRowMove(allowRowMove());
    mView->columnHeaderClickAction = !(columnHeaderClickAction() & 8);
    mView->rowHeaderClickAction = !(rowHeaderClickAction() & 8);
    mView->setCellDragEnabled(dragEnabled() != 0);
    mView->setLockRows(lockRows());
    mView->setLockColumns(lockColumns());
    mView->processTab = processTab() == constants::PROCESSTAB_MOVENEXT;
    mView->deferRedrawOnScroll = !redrawOnScroll();
    setOperationMode(operationMode());
    onScaleChanged();
    updateColumnHeaderSortIndicator();
    // Computed before the history is dropped, so that the load leaves nothing to undo.
    calculateNow();
    undoClear();
    regSyncUpdateLines();
    regSyncMerge();
    regSyncUpdateGeometry();
    regSyncUpdate();
    updateSelectionToWidget(true);
    updateActiveToWidget();
}

Variant SpreadObject::fncLoad(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> reader = objectArgument(context(), args[0]);
    if (!reader)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    commitOpenEditor();
    if (mSheet.loadXml(*this, SpreadRange(), reader, [this] { beginReplacingContent(); }))
        updateAll();
    return Variant();
}

Variant SpreadObject::fncSave(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> writer = objectArgument(context(), args[0]);
    if (!writer)
        throw exceptions::Core::Exchange_InvalidWriterObject();
    mSheet.saveXml(SpreadRange(), writer);
    return Variant();
}

Variant SpreadObject::fncInputOperator(std::vector<Variant>&& args) {
    IJEXObject* source = operandOf(args);
    if (auto* excel = dynamic_cast<IJEXExcelSheetObject*>(source)) {
        // Loaded aside and swapped in whole: the new sheet brings no history and no sort.
        importFromExcel(*excel);
    } else if (auto* table = dynamic_cast<IJEXTableObject*>(source)) {
        commitOpenEditor();
        beginReplacingContent();
        setMaxRows(table->getRows());
        setMaxColumns(table->getColumns());
        IJEXTableObject::copyTable(this, table);
        calculateNow();
    } else {
        return FocusObject::fncInputOperator(std::move(args));
    }
    return Variant(LocalReference(self()));
}

Variant SpreadObject::fncOutputOperator(std::vector<Variant>&& args) const {
    IJEXObject* target = operandOf(args);
    if (auto* excel = dynamic_cast<IJEXExcelSheetObject*>(target))
        exportToExcel(*excel);
    else if (auto* table = dynamic_cast<IJEXTableObject*>(target))
        IJEXTableObject::copyTable(table, this);
    else
        return FocusObject::fncOutputOperator(std::move(args));
    return Variant(LocalReference(self()));
}

Variant SpreadObject::fncSetImage(std::vector<Variant>&& args) {
    undoClear();
    const std::int64_t index = args[0].toInteger();
    const Reference::Local<ui::ImageObject> image = ui::DisplayObject::variantToImage(context(), std::move(args[1]));
    if (!image)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mSheet.setImage(index, image->getQPixmap());
    regSyncUpdate();
    return Variant();
}

Variant SpreadObject::fncResetImage(std::vector<Variant>&& args) {
    undoClear();
    mSheet.resetImage(args[0].toInteger());
    regSyncUpdate();
    return Variant();
}

} // namespace jex::objects::spread
