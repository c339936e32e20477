#pragma once

// How a text is aligned in its box, for every road that shows or prints one (labels, text
// fields, buttons, cells, printed fields). The script's ALIGN_LEFT and ALIGN_RIGHT are the box's
// left and right edges whatever the text's direction: Qt reads a plain AlignLeft as the start of
// the text, the right edge for Arabic or Hebrew, so they are made absolute. A text keeps its own
// direction, its first strong character's, for its shaping and order, and an alignment left to
// the text (a class's standard) is read for that direction.

#include <QString>
#include <Qt>

#include <cstdint>

namespace jex::objects::ui {

// The Qt flags of a horizontal alignment of the script (ALIGN_STD 0, ALIGN_LEFT 1, ALIGN_CENTER
// 2, ALIGN_RIGHT 3): ALIGN_STD gives the class's standard.
Qt::Alignment horizontalTextAlignment(std::int64_t align, Qt::Alignment standard);

// The alignment flags, made visual for the text's direction, with the flag that forces it.
int plainTextFlags(const QString& text, Qt::Alignment alignment);

} // namespace jex::objects::ui
