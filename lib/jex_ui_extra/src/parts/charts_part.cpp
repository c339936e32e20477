// The chart part's entry: builds the chart family's classes, which the library offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/chart_axis_object.h>
#include <jex_ui_extra/objects/chart_bar_item_object.h>
#include <jex_ui_extra/objects/chart_bar_series_object.h>
#include <jex_ui_extra/objects/chart_legend_object.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_pie_item_object.h>
#include <jex_ui_extra/objects/chart_pie_series_object.h>
#include <jex_ui_extra/objects/chart_series_object.h>
#include <jex_ui_extra/objects/chart_xy_series_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex::objects::charts;

JEX_CLASS_PART(JEX_UI_EXTRA_CHARTS_FUNCTION,
               JEX_PART_CLASS(ChartObject),
               JEX_PART_CLASS(ChartLegendObject),
               JEX_PART_CLASS(ChartAxisObject),
               JEX_PART_CLASS(ChartValueAxisObject),
               JEX_PART_CLASS(ChartStringAxisObject),
               JEX_PART_CLASS(ChartSeriesObject),
               JEX_PART_CLASS(ChartXYSeriesObject),
               JEX_PART_CLASS(ChartLineSeriesObject),
               JEX_PART_CLASS(ChartScatterSeriesObject),
               JEX_PART_CLASS(ChartSplineSeriesObject),
               JEX_PART_CLASS(ChartPieSeriesObject),
               JEX_PART_CLASS(ChartBarSeriesObject),
               JEX_PART_CLASS(ChartStandardBarSeriesObject),
               JEX_PART_CLASS(ChartPercentBarSeriesObject),
               JEX_PART_CLASS(ChartStackedBarSeriesObject),
               JEX_PART_CLASS(ChartPieItemObject),
               JEX_PART_CLASS(ChartBarItemObject))
