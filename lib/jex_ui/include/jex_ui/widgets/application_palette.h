#pragma once

// The application's colours given to a widget outright, for widgets drawn under containers whose
// palettes hand down other ones (a Form's content is transparent, with light text).

#include <QPalette>

class QWidget;

namespace jex::objects::ui {

// The application's palette for the widget with every role given, so that none comes from a
// parent; made once per application palette.
const QPalette& applicationPaletteInFull(const QWidget& widget);

// Gives the widget the application's palette in full, its placeholder text at half the text's
// alpha, and keeps it following the application's palette when the look changes at run time:
// Qt tells only windows of the change, and a palette given outright would keep the old colours.
void holdApplicationPalette(QWidget& widget);

} // namespace jex::objects::ui
