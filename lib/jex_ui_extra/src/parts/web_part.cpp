// The web part's entry: builds the HTML view's and the web browser's classes, which the library
// offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/html_view_object.h>
#include <jex_ui_extra/objects/web_browser_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex::objects::ui;

JEX_CLASS_PART(JEX_UI_EXTRA_WEB_FUNCTION,
               JEX_PART_CLASS(HtmlViewObject),
               JEX_PART_CLASS(WebBrowserObject))
