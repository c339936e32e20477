// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them. Every class is of window mode, so
// the runtime loads them into window contexts only.

#include <jex_ui_extra/objects/chart_axis_object.h>
#include <jex_ui_extra/objects/chart_bar_item_object.h>
#include <jex_ui_extra/objects/chart_bar_series_object.h>
#include <jex_ui_extra/objects/chart_legend_object.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_pie_item_object.h>
#include <jex_ui_extra/objects/chart_pie_series_object.h>
#include <jex_ui_extra/objects/chart_series_object.h>
#include <jex_ui_extra/objects/chart_xy_series_object.h>
#include <jex_ui_extra/objects/html_view_object.h>
#include <jex_ui_extra/objects/header_field_object.h>
#include <jex_ui_extra/objects/image_field_object.h>
#include <jex_ui_extra/objects/media_player_object.h>
#include <jex_ui_extra/objects/print_form_document_object.h>
#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_header_object.h>
#include <jex_ui_extra/objects/print_preview_object.h>
#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>
#include <jex_ui_extra/objects/print_stream_document_object.h>
#include <jex_ui_extra/objects/printable_document_object.h>
#include <jex_ui_extra/objects/text_field_object.h>
#include <jex_ui_extra/objects/web_browser_object.h>

#include <jex_core/class_tables.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

using namespace jex;

namespace {

// One statement per class, every class after the classes it derives from: the chart family
// first, then the media player, the HTML view and the web browser, then the printing classes. The field axis and the box series
// have declarations but are never registered.
#define JEX_EXTRA_REGISTER_CLASS(Cls) JEX_ENTER_CLASS(library, Cls, ContextMode::Window)

void registerAllClasses(core::ClassLibrary& library) {
    using namespace objects::charts;
    JEX_EXTRA_REGISTER_CLASS(ChartObject);
    JEX_EXTRA_REGISTER_CLASS(ChartLegendObject);
    JEX_EXTRA_REGISTER_CLASS(ChartAxisObject);
    JEX_EXTRA_REGISTER_CLASS(ChartValueAxisObject);
    JEX_EXTRA_REGISTER_CLASS(ChartStringAxisObject);
    JEX_EXTRA_REGISTER_CLASS(ChartSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartXYSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartLineSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartScatterSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartSplineSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartPieSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartBarSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartStandardBarSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartPercentBarSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartStackedBarSeriesObject);
    JEX_EXTRA_REGISTER_CLASS(ChartPieItemObject);
    JEX_EXTRA_REGISTER_CLASS(ChartBarItemObject);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::MediaPlayerObject);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::HtmlViewObject);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::WebBrowserObject);
    using namespace objects::printing;
    JEX_EXTRA_REGISTER_CLASS(PrintableDocumentObject);
    JEX_EXTRA_REGISTER_CLASS(PrintFormDocumentObject);
    JEX_EXTRA_REGISTER_CLASS(PrintStreamDocumentObject);
    JEX_EXTRA_REGISTER_CLASS(TextFieldObject);
    JEX_EXTRA_REGISTER_CLASS(HeaderFieldObject);
    JEX_EXTRA_REGISTER_CLASS(ImageFieldObject);
    JEX_EXTRA_REGISTER_CLASS(PrintRecordObject);
    JEX_EXTRA_REGISTER_CLASS(PrintHeaderObject);
    JEX_EXTRA_REGISTER_CLASS(PrintRegionObject);
    JEX_EXTRA_REGISTER_CLASS(PrintFormObject);
    JEX_EXTRA_REGISTER_CLASS(PrintPreviewObject);
}

core::ClassLibrary sLibrary(&registerAllClasses);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: an extras loader that
    // does nothing.
    plugin::Functions functions = sLibrary.functions();
    functions.extrasLoader = [](ActorContext&) {};
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), std::move(functions));
}
