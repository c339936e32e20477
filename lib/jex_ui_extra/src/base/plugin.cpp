// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them. Every class is of window mode, so
// the runtime loads them into window contexts only, and each is built by its part (parts.h),
// which is opened on the first use of one of its classes.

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
#include <jex_ui_extra/parts.h>

#include <jex_core/class_tables.h>
#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

using namespace jex;

namespace {

const core::LibraryPart<core::ClassPart> kCharts(u"jex_ui_extra_charts",
                                                 JEX_UI_EXTRA_FUNCTION_TEXT(JEX_UI_EXTRA_CHARTS_FUNCTION));
const core::LibraryPart<core::ClassPart> kMedia(u"jex_ui_extra_media",
                                                JEX_UI_EXTRA_FUNCTION_TEXT(JEX_UI_EXTRA_MEDIA_FUNCTION));
const core::LibraryPart<core::ClassPart> kWeb(u"jex_ui_extra_web",
                                              JEX_UI_EXTRA_FUNCTION_TEXT(JEX_UI_EXTRA_WEB_FUNCTION));
const core::LibraryPart<core::ClassPart> kPrint(u"jex_ui_extra_print",
                                                JEX_UI_EXTRA_FUNCTION_TEXT(JEX_UI_EXTRA_PRINT_FUNCTION));

// One statement per class, every class after the classes it derives from: the chart family
// first, then the media player, the HTML view and the web browser, then the printing classes.
// The field axis and the box series have declarations but are never registered.
#define JEX_EXTRA_REGISTER_CLASS(Cls, part) \
    JEX_ENTER_DEFERRED_CLASS(library, Cls::spec(), core::classPartLoad(part), ContextMode::Window)

void registerAllClasses(core::ClassLibrary& library) {
    using namespace objects::charts;
    JEX_EXTRA_REGISTER_CLASS(ChartObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartLegendObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartAxisObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartValueAxisObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartStringAxisObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartXYSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartLineSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartScatterSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartSplineSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartPieSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartBarSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartStandardBarSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartPercentBarSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartStackedBarSeriesObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartPieItemObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(ChartBarItemObject, kCharts);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::MediaPlayerObject, kMedia);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::HtmlViewObject, kWeb);
    JEX_EXTRA_REGISTER_CLASS(objects::ui::WebBrowserObject, kWeb);
    using namespace objects::printing;
    JEX_EXTRA_REGISTER_CLASS(PrintableDocumentObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintFormDocumentObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintStreamDocumentObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(TextFieldObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(HeaderFieldObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(ImageFieldObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintRecordObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintHeaderObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintRegionObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintFormObject, kPrint);
    JEX_EXTRA_REGISTER_CLASS(PrintPreviewObject, kPrint);
}

core::ClassLibrary sLibrary(&registerAllClasses);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: an extras loader that
    // does nothing.
    plugin::Functions functions = sLibrary.functions();
    functions.extrasLoader = [](ActorContext&) {};
    functions.extrasNeed = plugin::ExtrasNeed::None;
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), std::move(functions));
}
