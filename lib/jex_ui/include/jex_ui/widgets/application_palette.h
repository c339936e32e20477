#pragma once

// The application's colours given to a widget outright, for widgets drawn under containers whose
// palettes hand down other ones (a Form's content is transparent, with light text).

#include <QPalette>

class QWidget;

namespace jex::objects::ui {

// The application's palette for the widget with every role given, so that none comes from a
// parent; made once per application palette.
const QPalette& applicationPaletteInFull(const QWidget& widget);

} // namespace jex::objects::ui
