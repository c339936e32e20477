#pragma once

// The script class "JEX::Common::UI::TrayIcon": one icon in the desktop's notification area,
// chosen from a list of icons or animated through them, with a tool tip, balloon messages and
// click events. It has no widget.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

class TrayIconObject : public core::Object {
public:
    TrayIconObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TrayIconObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The shown icon's index and the animation's step in milliseconds (0: not animating).
    std::int64_t iconIndex() const { return mIconIndex; }
    int animationInterval() const { return mTimerId != 0 ? mInterval : 0; }
    int animationTimerId() const { return mTimerId; }
    QSystemTrayIcon* trayIcon() const { return mTrayIcon.data(); }

    Variant fncAddIcon(std::vector<Variant>&& args);
    Variant fncResetIcon(std::vector<Variant>&& args);
    Variant fncPopupMessage(std::vector<Variant>&& args);
    Variant fncStartAnimation(std::vector<Variant>&& args);
    Variant fncStopAnimation(std::vector<Variant>&& args);

    // The animation's next icon, for the timer of `timerId`.
    void performOnTimer(int timerId);
    void performOnActivated(QSystemTrayIcon::ActivationReason reason);
    void performOnMessageClicked();

    // The prototype element of an object array shows nothing: its tray icon is deleted.
    void _switchToArrayPrototype(const Reference::Local<IJEXArrayHolder>& holder) override;

protected:
    void onCloning(IJEXObject& target) const override;

private:
    void setIcon();
    void stopTimer();
    void setIconIndex(std::int64_t index);

    int mTimerId = 0;
    int mInterval = 0;
    std::int64_t mIconIndex = 0;
    QPointer<QSystemTrayIcon> mTrayIcon;
    QList<QPixmap> mIcons;
    QString mToolTip;
    bool mVisible = false;

    JEX_CORE_CLASS_GLUE(TrayIconObject)
};

} // namespace jex::objects::ui
