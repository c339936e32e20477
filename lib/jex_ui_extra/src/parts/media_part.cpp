// The media part's entry: builds the media player's class, which the library offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/media_player_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex;
using namespace jex::objects::ui;

namespace {

const core::ClassFactoryMap& classFactories() {
    static const core::ClassFactoryMap factories = {
        JEX_PART_CLASS(MediaPlayerObject),
    };
    return factories;
}

const core::ClassPart kPart = {&core::loadPartClass<&classFactories>};

} // namespace

extern "C" Q_DECL_EXPORT const core::ClassPart* jexUiExtraMediaPart() { return &kPart; }
