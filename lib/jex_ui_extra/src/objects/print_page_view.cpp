#include <jex_ui_extra/objects/print_page_view.h>

#include <jex/platform/web_engine_sandbox.h>

namespace jex::objects::printing {

QSvgPageView* makePrintPageView(QWidget* parent) {
    allowWebEngineUnderRoot();
    return new QSvgPageView(parent);
}

} // namespace jex::objects::printing
