#pragma once

// The script class "JEX::Common::UI::Dialog": a window that shows one Form in a scroll area.
// Window-modal (DIALOG_MODAL, the default), modeless but owned by a window
// (DIALOG_MODELESSCHILD) or modeless and independent (DIALOG_MODELESS); it is shown and hidden
// through "visible" and never waits. Unless the script placed it, the first sync centres it on
// the main window (on the screen when the actor has none) and gives its Form its size.

#include <jex_ui/objects/window_object.h>

#include <QMetaObject>
#include <QPointer>

#include <cstdint>

class QScrollArea;
class QScrollBar;

namespace jex::objects::ui {

class FormObject;

class DialogObject : public WindowObject {
public:
    DialogObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    // Deletes the dialog window, or warns when someone else deleted it first.
    ~DialogObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The dialog window; once it is lost, a parentless stand-in (with a warning each call).
    QWidget* widget() const override;
    QWidget* containerWidget() const override;
    std::int64_t dialogType() const { return mDialogType; }
    void addWidget(DisplayObject& child) override;
    void removeWidget(DisplayObject& child) override;
    // The bars are those of the dialog's scroll area around its Form.
    void setScroll(constants::ScrollBarType type) override;
    void setScrollBarSize(std::int64_t size) override;
    // Escape asks the shown window to close, as its close button does: its Close event decides.
    bool performOnCancelKey() override;

protected:
    // The first child Form, or null.
    Reference::Local<FormObject> childForm() const;

    void onLinked() override;
    void onUnlinking() override;
    void onSyncing(bool& heavy) override;
    void onAfterFirstSync() override;
    void onUpdateWindowFlags() override;
    // Reports before the first sync do not touch the frame.
    void performOnResize() override;
    void performOnMove() override;
    void releaseWidget() override;

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncGetScrollPos(std::vector<Variant>&& args) const override;
    Variant fncSetScrollPos(std::vector<Variant>&& args) override;
    // The scroll bar of the direction argument: 2 horizontal, 4 vertical; else refused.
    QScrollBar* scrollBarOf(const Variant* direction) const;
    // Centres the unassigned coordinates on the main window (the screen without one).
    void centreFrame();
    void hideLater();

    bool mXAssigned = false;
    bool mYAssigned = false;
    std::int64_t mDialogType = 0;
    QPointer<QWidget> mDialog;
    mutable QPointer<QWidget> mFallbackDialog;
    QPointer<QScrollArea> mScrollArea;
    bool mInputHookRegistered = false;
    // Set when the dialog window was deleted by anything but this object.
    bool mDialogLost = false;
    QMetaObject::Connection mDestroyChecker;

    JEX_CORE_CLASS_GLUE(DialogObject)
};

} // namespace jex::objects::ui
