#pragma once

// Windows virtual-key codes for Qt keys: the keyboard hook hands them to class-library code
// written against those codes (the grid and spreadsheet views).

#include <Qt>

#include <cstdint>

namespace jex {

// The virtual-key code of the key (keypad keys by the keypad modifier); 0 when the key has none.
// Shifted symbols map to the key that carries them on a US layout.
std::int32_t windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace jex
