#include <jex_ui_extra/objects/print_page_view.h>

#include <jexrt/runtime/web_engine_start.h>

#include <jex/logging/log.h>

#include <printwell/web_engine_drawing.h>

#include <QTextStream>
#include <QWebEngineProfile>

namespace jex::objects::printing {

QSvgPageView* makePrintPageView(ActorContext& context, QWidget* parent) {
    // Where the engine cannot draw, the view paints its pages without it.
    if (webEngineCanDraw())
        web_engine::start(&context, [] { QWebEngineProfile::defaultProfile(); });
    auto* view = new QSvgPageView(parent);
    // A page the view shows as one that says it cannot be shown is named in the log once.
    QObject::connect(view, &QSvgPageView::pageNotShown, [](int page, const QString& reason) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) { s << "print preview: page " << page << " cannot be shown: " << reason; });
    });
    return view;
}

} // namespace jex::objects::printing
