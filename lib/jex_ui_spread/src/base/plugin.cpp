// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them. Every class is of window mode, so
// the runtime loads them into window contexts only.

#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_header_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_iterator_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>
#include <jex_ui_spread/objects/spread_style_button_object.h>
#include <jex_ui_spread/objects/spread_style_check_box_object.h>
#include <jex_ui_spread/objects/spread_style_combo_box_object.h>
#include <jex_ui_spread/objects/spread_style_label_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>
#include <jex_ui_spread/objects/spread_style_text_object.h>

#include <jex_core/class_tables.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

#include <utility>

using namespace jex;

namespace {

// One statement per class, in the library's fixed order: the sheet, the range iterator, the
// style base and its five cell types, the range and its column, row and cell, the header and
// the error value; every class after the classes it derives from.
#define JEX_SPREAD_REGISTER_CLASS(Cls) JEX_ENTER_CLASS(library, Cls, ContextMode::Window)

void registerAllClasses(core::ClassLibrary& library) {
    using namespace objects::spread;
    JEX_SPREAD_REGISTER_CLASS(SpreadObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadRangeIteratorObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleTextObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleLabelObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleComboBoxObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleCheckBoxObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadStyleButtonObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadRangeObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadColumnObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadRowObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadCellObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadHeaderObject);
    JEX_SPREAD_REGISTER_CLASS(SpreadErrorObject);
}

// Built on first use: a window needs few of the classes, and a start builds none it does not use.
core::ClassLibrary sLibrary(&registerAllClasses, core::ClassLibrary::Build::OnFirstUse);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: no extras loader.
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), sLibrary.functions());
}
