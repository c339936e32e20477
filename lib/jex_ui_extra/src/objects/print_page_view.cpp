#include <jex_ui_extra/objects/print_page_view.h>

#include <jex/logging/log.h>
#include <jex/platform/web_engine_sandbox.h>

#include <QTextStream>

namespace jex::objects::printing {

QSvgPageView* makePrintPageView(QWidget* parent) {
    allowWebEngineUnderRoot();
    auto* view = new QSvgPageView(parent);
    // A page the view shows as one that says it cannot be shown is named in the log once.
    QObject::connect(view, &QSvgPageView::pageNotShown, [](int page, const QString& reason) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) { s << "print preview: page " << page << " cannot be shown: " << reason; });
    });
    return view;
}

} // namespace jex::objects::printing
