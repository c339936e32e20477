#pragma once

// The script class "JEX::Experimental::UI::MediaPlayer": audio and video inside a form over
// Qt Multimedia. The script sets a URL (resolved against the running script's source), plays,
// pauses, stops and seeks; the player's own signals raise StateChanged, PositionChanged,
// DurationChanged and Error, each handled before the signal returns.

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <QFrame>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoWidget>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class MediaPlayerObject : public DisplayObject {
public:
    MediaPlayerObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~MediaPlayerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QMediaPlayer* player() const { return mPlayer.data(); }

protected:
    // The player's signals need the object's handle, which exists from here on.
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;

private:
    Variant fncPlay(std::vector<Variant>&& args);
    Variant fncPause(std::vector<Variant>&& args);
    Variant fncStop(std::vector<Variant>&& args);
    void setUrl(const string_t& text);

    QPointer<QFrame> mFrame;
    QPointer<QVideoWidget> mVideoWidget;
    QPointer<QMediaPlayer> mPlayer;
    string_t mUrl;

    JEX_CORE_CLASS_GLUE(MediaPlayerObject)
};

} // namespace jex::objects::ui
