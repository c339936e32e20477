// The declaration of MediaPlayer, offered at every start; the code is in the media part.

#include <jex_ui_extra/objects/media_player_object.h>

#include "base/extra_declaration.h"

#include <any>

namespace jex::objects::ui {

using charts::className;
using charts::declareProperty;
using charts::kRead;
using charts::kReadWrite;
using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

const ClassSpec& MediaPlayerObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Experimental::UI::MediaPlayer"), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"PlayerState"), EnumType::Enum,
                  {constant(u"STATE_STOPPED", QMediaPlayer::StoppedState),
                   constant(u"STATE_PLAYING", QMediaPlayer::PlayingState),
                   constant(u"STATE_PAUSED", QMediaPlayer::PausedState)})},
        {}, {},
        {
            declareProperty(u"url", kReadWrite, u"str"),
            declareProperty(u"state", kRead, u"int", Validator(), u"enum:PlayerState"),
            declareProperty(u"position", kReadWrite, u"num"),
            declareProperty(u"volume", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(100))),
            declareProperty(u"duration", kRead, u"num"),
            declareProperty(u"mute", kReadWrite, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"play", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"pause", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"stop", MethodModifier::None, signature(u"void ()")),
        },
        {EventSpec(ApiInfo(1), sym(u"StateChanged"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"PositionChanged"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"DurationChanged"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"Error"), EventModel::Send)},
        sym(u"url"), {{className(u"ide.placeable"), std::any(false)}});
    return spec;
}

} // namespace jex::objects::ui
