#pragma once

// The library's parts: its classes are offered by their declarations at every start, and their
// code lives in four files beside the library, each opened on the first use of one of its
// classes, so that a start whose scripts need no chart, media player, web view or printing
// neither maps nor binds Qt Charts, Qt Multimedia, Qt WebEngine or the print-preview stack:
// libjex_ui_extra_charts.so (the chart family), libjex_ui_extra_media.so (the media player),
// libjex_ui_extra_web.so (the HTML view and the web browser) and libjex_ui_extra_print.so (the
// print forms, documents and the print preview). Each exports one function, under the name
// below, that returns its core::ClassPart.

#define JEX_UI_EXTRA_CHARTS_FUNCTION jexUiExtraChartsPart
#define JEX_UI_EXTRA_MEDIA_FUNCTION jexUiExtraMediaPart
#define JEX_UI_EXTRA_WEB_FUNCTION jexUiExtraWebPart
#define JEX_UI_EXTRA_PRINT_FUNCTION jexUiExtraPrintPart

// The text of such a name, as the library resolves it.
#define JEX_UI_EXTRA_FUNCTION_TEXT(function) JEX_UI_EXTRA_FUNCTION_TEXT_OF(function)
#define JEX_UI_EXTRA_FUNCTION_TEXT_OF(function) #function
