#pragma once

// The print form's rewrite of one page's SVG read and written as a stream: the same result as
// the form's DOM conversion (marker rectangles gone, the texts between them clipped and scaled
// back, groups without texts lose their font attributes and groups with texts their stroke
// ones, empty groups gone), without building a document tree for every page.

#include <jex_ui_extra/objects/print_form_object.h>

#include <QByteArray>

namespace jex::objects::printing {

// The rewritten page, indented by one space a level; an SVG that cannot be read (also one cut
// short) gives empty bytes. Clip and group numbers go on in info.
QByteArray rewritePageSvg(const QByteArray& svg, PrintFormObject::PrintInfo& info);

} // namespace jex::objects::printing
