// The web part's entry: builds the HTML view's and the web browser's classes, which the library
// offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/html_view_object.h>
#include <jex_ui_extra/objects/web_browser_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex;
using namespace jex::objects::ui;

namespace {

const core::ClassFactoryMap& classFactories() {
    static const core::ClassFactoryMap factories = {
        JEX_PART_CLASS(HtmlViewObject),
        JEX_PART_CLASS(WebBrowserObject),
    };
    return factories;
}

const core::ClassPart kPart = {&core::loadPartClass<&classFactories>};

} // namespace

extern "C" Q_DECL_EXPORT const core::ClassPart* jexUiExtraWebPart() { return &kPart; }
