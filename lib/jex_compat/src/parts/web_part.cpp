// The web part's entry: builds the HTML view's class, which the library offers.

#include "parts/web_part.h"

#include <jex_compat/objects/html_view_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

using namespace jex::objects::compatible;

JEX_CLASS_PART(JEX_COMPAT_WEB_FUNCTION, JEX_PART_CLASS(HtmlViewCompatObject))
