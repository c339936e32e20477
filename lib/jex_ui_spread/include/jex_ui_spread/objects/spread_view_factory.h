#pragma once

// Where the sheet object gets its view: one place, so that the kind of view it shows changes
// here alone.

#include <jex_ui_spread/objects/spread_object.h>

namespace jex::objects::spread {

// A new view without parent or model; the sheet object installs both.
SpreadObject::View* createSpreadView();

} // namespace jex::objects::spread
