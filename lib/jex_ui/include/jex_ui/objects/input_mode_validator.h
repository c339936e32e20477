#pragma once

// What the text editors' "inputMode" admits: a pattern object, a pattern text, class bits
// with the space flag, or the mask mode alone. Shared by every class with that property.

#include <jexrt/runtime/validator.h>

namespace jex::objects::ui {

Validator makeInputModeValidator();

} // namespace jex::objects::ui
