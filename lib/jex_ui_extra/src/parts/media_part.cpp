// The media part's entry: builds the media player's class, which the library offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/media_player_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex::objects::ui;

JEX_CLASS_PART(JEX_UI_EXTRA_MEDIA_FUNCTION,
               JEX_PART_CLASS(MediaPlayerObject))
