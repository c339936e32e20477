#pragma once

// How a QLabel lays out a plain text, for every drawing that must show a text as a label on
// the screen does (printed labels and fields): the text reads in its own direction, its first
// strong character's, whatever the painter's, and a leading or trailing alignment is taken for
// that direction, so that an Arabic or Hebrew text aligned "left" starts at the right edge.

#include <QString>
#include <Qt>

namespace jex::objects::ui {

// The alignment flags, made visual, with the flag that forces the text's direction.
int plainTextFlags(const QString& text, Qt::Alignment alignment);

} // namespace jex::objects::ui
