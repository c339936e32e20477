#pragma once

// The script class "JEX::Common::UI::FocusObject": the base of display objects that take the
// keyboard focus (buttons, editors, lists): their tab keys, tab skipping, the highlight border
// while they have the focus and the tool tip shown on focus.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/display_object.h>

#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class RootObject;

class FocusObject : public DisplayObject {
public:
    FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FocusObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Function keys that move the focus forward and backward; 0 inherits the containers'.
    std::int32_t nextTabKey() const { return mNextTabKey; }
    std::int32_t prevTabKey() const { return mPrevTabKey; }
    bool skipTabFocus() const { return mSkipTabFocus; }
    virtual void setSkipTabFocus(bool skip) { mSkipTabFocus = skip; }
    // The highlight border while the object has the focus; a style NONE turns it off.
    bool isHighlightOnFocus() const { return mHighlightOnFocus; }
    const BorderInfo& highlightBorderInfo() const { return mHighlightBorder; }
    void setHighlightOnFocus(const BorderInfo& border);
    bool toolTipOnFocus() const { return mToolTipOnFocus; }
    bool autoTabFocus() const { return mAutoTabFocus; }
    // Whether the highlight frame is shown now.
    bool hasFocusFrame() const { return !mFocusFrame.isNull(); }

    // --- focus movement ---
    // The script's "setFocus": at once, or once the window or the object is ready.
    void requestFocus();
    // The next and previous tab candidates of the window's chain after this object, or null.
    QWidget* nextWidgetInFocusChain() const;
    QWidget* previousWidgetInFocusChain() const;
    QWidget* nextObjectWidgetInFocusChain() const;
    QWidget* previousObjectWidgetInFocusChain() const;
    // Gives a widget the focus, queued while a focus change is being handled.
    void moveFocusTo(QWidget* target, Qt::FocusReason reason) const;
    // Whether a focus change of some focus object is being handled now.
    static bool isHandlingFocusChange();

    // The focus reason of the re-focus after a refused decision: outside Qt's reasons, so that
    // the focus handling of every editor ignores it.
    static constexpr std::int64_t kRefocusReason = 0x100;
    // Gives the widget the focus as a re-focus: the focus changes it causes reach the focus
    // objects with kRefocusReason. Qt carries one of its own reasons meanwhile, as a value
    // outside its enumeration is no Qt::FocusReason.
    static void refocus(QWidget* widget);

protected:
    // What the item views (list box, tree view, icon view) start with once they have their
    // widget: the class's standard colours, the grey frame, and mouse and key events kept to
    // the view.
    void setUpItemView();

    void onInstancing() override;
    void onDestroying() override;
    void onAfterFirstSync() override;
    void onCloning(IJEXObject& clone) const override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    // The widget's focus changes: "GetFocus" and "LostFocus" with the reason.
    virtual void performOnGetFocus(std::int64_t reason);
    virtual void performOnLostFocus(std::int64_t reason);
    // The object's tab keys, then Tab and Shift+Tab: true when the key moved the focus.
    virtual bool performTabKey(std::int64_t key, Qt::KeyboardModifiers mods);
    virtual bool performObjectKey(std::int64_t key, Qt::KeyboardModifiers mods);

    // The filter that turns the widget's focus changes into the object's; classes whose widget
    // holds focusable children install it on them too.
    QObject* focusEventFilter() const { return mFocusEventFilter.data(); }

    // In compatibility mode: issues a focus operation event with the direction and the key.
    void sendFocusOperation(std::int64_t direction, std::int64_t key);

private:
    static constexpr std::int64_t kFocusNext = 1;
    static constexpr std::int64_t kFocusPrev = 2;
    const RootObject* uiRoot() const;
    bool focusEventsSuppressed(std::int64_t reason) const;
    bool insideUnsyncedTabFrame() const;
    void showHighlight();
    void removeHighlight();
    QWidget* searchFocusChain(QWidget* start, bool forward) const;

    std::int32_t mNextTabKey = 0;
    std::int32_t mPrevTabKey = 0;
    bool mSkipTabFocus = false;
    bool mHighlightOnFocus = false;
    // The last of GetFocus and LostFocus raised was GetFocus.
    bool mToldFocused = false;
    BorderInfo mHighlightBorder;
    bool mToolTipOnFocus = false;
    bool mAutoTabFocus = true;
    bool mPendingSetFocus = false;
    QPointer<QObject> mFocusEventFilter;
    QPointer<QWidget> mFocusFrame;

    JEX_CORE_CLASS_GLUE(FocusObject)
};

} // namespace jex::objects::ui
