#pragma once

// The script class "JEX::Common::UI::WindowObject": the base of the top-level windows (the
// dialog, the frame window). The derived class makes the top-level widget; the window object
// turns its six decoration settings into Qt window flags, keeps the object's frame and the
// real window geometry in step both ways, and raises "Close" and "WindowStateChanged" from a
// window event filter on the widget. A window's scales are its own: no ancestor's enter.

#include <jex_ui/objects/container_object.h>

#include <jexrt/runtime/engine.h>

#include <QPoint>
#include <QPointer>

#include <optional>

namespace jex {
class QWindowEventFilter;
}

namespace jex::objects::ui {

// Whether the answer to a Close event lets the window go: no handler heard it, or the one that
// did gave nothing or an answer that reads as true.
bool closeAgreed(const IJEXObject::EventResult& answer);

class WindowObject : public ContainerObject {
public:
    WindowObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~WindowObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    ScaleFactor totalGeometryScale() const override;
    double totalFontScale() const override;

    // A window has a frame or none: any border but none is a solid one; switching keeps the
    // window's place and visibility.
    void setBorder(const BorderInfo& border) override;
    using ContainerObject::setBorder;
    bool isResizable() const { return mResize; }
    virtual void setResize(bool resize);
    // The window flags of the settings on the widget; works before the first sync, and then
    // never shows the widget. onUpdateWindowFlags runs only when the flags changed.
    void updateWindowFlags();
    // Sends "WindowStateChanged" with 8 (activated) or 16 (deactivated) to the object.
    static void postWindowActivate(const LocalReference& object, bool activate);
    // Escape that nothing inside the window took: true when the window used it. Only a
    // dialog does, by closing.
    virtual bool performOnCancelKey() { return false; }

protected:
    // After new window flags were applied: a derived window re-applies what they reset.
    virtual void onUpdateWindowFlags() {}
    // The widget moved or was resized: the frame follows (a resize also tells the script).
    virtual void performOnResize();
    virtual void performOnMove();

    void onInstancing() override;
    void onDestroying() override;
    void onSyncing(bool& heavy) override;
    void onRequestHide() override;
    // The widget goes to the frame plus the origin offset; the window system's size wins.
    void applyGeometry() override;
    // A window is see-through as a whole.
    void applyOpacity() override;
    // The decoration setting changed: flags at the next sync.
    void markWindowFlags();

    bool mMaximizeBox = true;
    bool mMinimizeBox = true;
    bool mCloseBox = true;
    bool mControlBox = true;
    bool mTitleBar = true;
    bool mResize = true;
    bool mWindowFlagsChanged = false;
    // Added to the frame's top-left when the widget is placed, taken off when it moved.
    QPoint mFrameOffset;
    bool mFullScreenPending = false;
    QPointer<QWindowEventFilter> mEventFilter;

private:
    // The window's Close is the window's own: its handlers answer it, and the objects above it
    // (a form, the application's root, whose Close is the application window's) are not asked.
    void performOnClose();
    std::optional<Engine::event_hook_id_t> mCloseStop;
    void performOnWindowStateChange();
    Variant fncSetWindowState(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(WindowObject)
};

} // namespace jex::objects::ui
