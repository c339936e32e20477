#pragma once

// Whether a key press types text: it carries text, every character of it printable. A letter of
// any script typed on its keyboard layout is such a key, as a Latin letter is, whatever its Qt
// key code (a Cyrillic or Arabic letter's code is its character's, past the Latin-1 range).

class QKeyEvent;

namespace jex::objects::ui {

bool typesText(const QKeyEvent& event);

} // namespace jex::objects::ui
