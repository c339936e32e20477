#pragma once

// The page view of print previews and print dialogs, whose pages the web engine shows.

#include <printwell/qsvg_page_view.h>

namespace jex::objects::printing {

// A new page view; the engine is first made ready to start where the process runs as root.
QSvgPageView* makePrintPageView(QWidget* parent = nullptr);

} // namespace jex::objects::printing
