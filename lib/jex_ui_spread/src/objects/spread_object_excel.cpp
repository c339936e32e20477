// The sheet object's exchange with workbook worksheets: a load replaces the whole sheet and its
// settings and computes every formula at once; a save writes the sheet and changes nothing here.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_constants.h>

#include <jex/types/assert.h>

#include <jexrt/interfaces/excel_interface.h>

#include <utility>

namespace jex::objects::spread {

void SpreadObject::importFromExcel(const IJEXExcelSheetObject& sheet) { loadExcel(sheet); }

void SpreadObject::exportToExcel(IJEXExcelSheetObject& sheet) const { saveExcel(sheet); }

void SpreadObject::loadExcel(const IJEXExcelSheetObject& source) {
    // The worksheet's readers are not const only because they cache; reading changes nothing.
    auto& sheet = const_cast<IJEXExcelSheetObject&>(source);
    commitOpenEditor();
    // A loaded sheet starts from text cells that overflow into their neighbours.
    const Reference::Local<SpreadStyleObject> base =
        SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    JEX_ASSERT(base);
    base->style().setDisplayStyle(1);

    // Filled aside, so that a worksheet that fails to load leaves the sheet as it was.
    SpreadSheet loaded;
    loaded.setDefaultStyle(heldClone(base));
    loaded.setOddRowStyle(heldEmptyStyle());
    loaded.setEvenRowStyle(heldEmptyStyle());
    loaded.loadExcel(*this, sheet);
    mSheet = std::move(loaded);

    setDefaultStyle(base);
    // Every formula is computed at once, whatever autoCalc says, and the view takes the
    // default settings the new sheet brought.
    updateAll();
}

void SpreadObject::saveExcel(IJEXExcelSheetObject& sheet) const { mSheet.saveExcel(sheet); }

} // namespace jex::objects::spread
