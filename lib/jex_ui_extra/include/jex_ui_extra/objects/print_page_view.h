#pragma once

// The page view of print previews and print dialogs, whose pages the web engine shows.

#include <printwell/qsvg_page_view.h>

namespace jex {
class ActorContext;
}

namespace jex::objects::printing {

// A new page view; the web engine that shows its pages is started first, as every road that
// shows web pages starts it (jexrt/runtime/web_engine_start.h), for the actor of `context`.
QSvgPageView* makePrintPageView(ActorContext& context, QWidget* parent = nullptr);

} // namespace jex::objects::printing
