// The MediaPlayer: the frame holding the video output, the properties read
// from and written to the player, and the player's signals raised as script events.

#include <jex_ui_extra/objects/media_player_object.h>

#include "base/extra_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/assert.h>

#include <QMediaContent>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace jex::objects::ui {

using charts::className;
using charts::declareProperty;
using charts::kNode;
using charts::kRead;
using charts::kReadWrite;
using core::declareMethod;
using core::signature;
using core::sym;

MediaPlayerObject::MediaPlayerObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : DisplayObject(context, cls, name), mFrame(new QFrame), mVideoWidget(new QVideoWidget), mPlayer(new QMediaPlayer) {
    auto* layout = new QVBoxLayout(mFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mVideoWidget);
    mPlayer->setVideoOutput(mVideoWidget);
    mFrame->setFocusPolicy(Qt::StrongFocus);
    mFrame->setFocusProxy(mVideoWidget);
    setWidget(mFrame);
}

// The player goes first: it must not deliver to a video output being deleted. The frame then
// takes the video widget with it; the base deletes nothing more.
MediaPlayerObject::~MediaPlayerObject() {
    delete mPlayer.data();
    delete mFrame.data();
    delete mVideoWidget.data();
}

void MediaPlayerObject::onInstancing() {
    DisplayObject::onInstancing();
    const Handle::Id id = handleId();
    const auto raise = [&](auto signal, const char16_t* event) {
        QObject::connect(mPlayer, signal, mPlayer,
                         inContext<MediaPlayerObject>(id, [event](MediaPlayerObject& o, auto&&...) { o.raiseEvent(event, {}); }),
                         Qt::DirectConnection);
    };
    raise(&QMediaPlayer::stateChanged, u"StateChanged");
    raise(&QMediaPlayer::positionChanged, u"PositionChanged");
    raise(&QMediaPlayer::durationChanged, u"DurationChanged");
    QObject::connect(mPlayer, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), mPlayer,
                     inContext<MediaPlayerObject>(id,
                                                  [](MediaPlayerObject& o, QMediaPlayer::Error code) {
                                                      IJEXObject::EventArguments arguments;
                                                      arguments[sym(u"code")] = Variant(Primitive::Integer(std::int64_t(code)));
                                                      arguments[sym(u"message")] =
                                                          Variant(Primitive::String(string_t(o.mPlayer->errorString())));
                                                      o.raiseEvent(u"Error", std::move(arguments));
                                                  }),
                     Qt::DirectConnection);
}

std::unique_ptr<Class> MediaPlayerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<MediaPlayerObject>::make(c, k, name));
        },
        {});
    const auto player = [](IJEXObject* o) -> QMediaPlayer& { return *static_cast<MediaPlayerObject*>(o)->mPlayer; };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    reg(
        u"url", [](IJEXObject* o) { return Variant(Primitive::String(static_cast<MediaPlayerObject*>(o)->mUrl)); },
        [](IJEXObject* o, Variant&& v) { static_cast<MediaPlayerObject*>(o)->setUrl(v.toString()); },
        TypeInfo::String(false));
    reg(
        u"state", [player](IJEXObject* o) { return Variant(Primitive::Integer(std::int64_t(player(o).state()))); }, {},
        TypeInfo::Integer(false));
    reg(
        u"position", [player](IJEXObject* o) { return Variant(Primitive::Number(double(player(o).position()))); },
        [player](IJEXObject* o, Variant&& v) { player(o).setPosition(qint64(std::trunc(v.toNumber()))); },
        TypeInfo::Number(false));
    reg(
        u"volume", [player](IJEXObject* o) { return Variant(Primitive::Integer(player(o).volume())); },
        [player](IJEXObject* o, Variant&& v) { player(o).setVolume(int(v.toInteger())); }, TypeInfo::Integer(false));
    reg(
        u"duration", [player](IJEXObject* o) { return Variant(Primitive::Number(double(player(o).duration()))); }, {},
        TypeInfo::Number(false));
    reg(
        u"mute", [player](IJEXObject* o) { return Variant(Primitive::Boolean(player(o).isMuted())); },
        [player](IJEXObject* o, Variant&& v) { player(o).setMuted(v.toBoolean()); }, TypeInfo::Boolean(false));
    using Fn = Variant (MediaPlayerObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [fn](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<MediaPlayerObject*>(o)->*fn)(std::move(args));
            },
            kNode);
    };
    bind(u"play", &MediaPlayerObject::fncPlay);
    bind(u"pause", &MediaPlayerObject::fncPause);
    bind(u"stop", &MediaPlayerObject::fncStop);
    return cls;
}

Variant MediaPlayerObject::fncPlay(std::vector<Variant>&&) {
    mPlayer->play();
    return Variant();
}

Variant MediaPlayerObject::fncPause(std::vector<Variant>&&) {
    mPlayer->pause();
    return Variant();
}

Variant MediaPlayerObject::fncStop(std::vector<Variant>&&) {
    mPlayer->stop();
    return Variant();
}

// The url property keeps the script's text; the player gets it resolved against the running
// script's source, so a relative path loads from where the script came from. An empty address
// (blanks too) clears the media: resolved, it would name the script itself. A script from the
// network plays no local file, as the loader reads none for it; the refused text is not kept.
void MediaPlayerObject::setUrl(const string_t& text) {
    if (text.q_str().trimmed().isEmpty()) {
        mUrl = text;
        mPlayer->setMedia(QMediaContent());
        return;
    }
    const QUrl resolved = context().resourceLoader().resolveUrl(QUrl(text.q_str(), QUrl::TolerantMode));
    context().resourceLoader().requireReachable(resolved);
    mUrl = text;
    mPlayer->setMedia(QMediaContent(resolved));
}

// The clone has the text but no media: it plays once its url is set again.
void MediaPlayerObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<MediaPlayerObject*>(&clone));
    static_cast<MediaPlayerObject&>(clone).mUrl = mUrl;
}

} // namespace jex::objects::ui
