#pragma once

// The script class "JEX::Common::UI::EditObject": the abstract base of the controls that edit a
// value as text. What the user types stays an editing text until the control decides: the
// script sees "Validate" with the committed and the proposed value and accepts, rejects (the
// focus stays, the text is selected) or reverts it; an accepted value is committed and "Touch"
// follows. It also holds the settings every editor shares: auto-tab, copy protection, the
// input-method mode, alignments, the maximum length, the context menu and the caret.

#include <jex_ui/objects/focus_object.h>
#include <jex_ui/widgets/input_mode.h>

#include <jexrt/interfaces/decidable_interface.h>

#include <cstdint>
#include <string>

class QMenu;

namespace jex::objects::ui {

namespace constants {
enum ValidateCode : std::int64_t { VALIDATE_ACCEPT = 0, VALIDATE_REJECT = 1, VALIDATE_REVERT = 2 };
using ImeMode = jex::constants::ImeMode;
using jex::constants::IME_DISABLE;
using jex::constants::IME_STD;
} // namespace constants

class EditObject : public FocusObject, public IJEXDecidableObject {
public:
    EditObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~EditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Decides the editing text once; a decision already running counts as accepted.
    bool decide() override;

    virtual Variant value() const = 0;
    virtual void setValue(const Variant& value) = 0;
    virtual bool autoTab() const { return mAutoTab; }
    virtual void setAutoTab(bool on) { mAutoTab = on; }
    virtual bool isCopyable() const { return mCopyable; }
    virtual void setCopyable(bool on) { mCopyable = on; }
    virtual bool isEditable() const { return false; }
    // Subclasses set their widget's read-only state first; a disabled input method stays so.
    virtual void setEditable(bool editable);
    virtual constants::ImeMode imeMode() const { return mImeMode; }
    virtual void setImeMode(constants::ImeMode mode);
    virtual std::int64_t horizontalAlign() const { return mHorizontalAlign; }
    virtual void setHorizontalAlign(std::int64_t align) { mHorizontalAlign = align; }
    virtual std::int64_t verticalAlign() const { return mVerticalAlign; }
    virtual void setVerticalAlign(std::int64_t align) { mVerticalAlign = align; }
    virtual std::int64_t maxLength() const { return 0; }
    virtual void setMaxLength(std::int64_t) {}
    virtual bool isContextMenuEnable() const;
    virtual void enableContextMenu(bool on);
    // The selection start, or its length with lengthMode.
    virtual std::int64_t selection(bool) const { return 0; }
    // Selects len characters from pos; (0, -1) selects all.
    virtual void setSelection(std::int64_t, std::int64_t) {}
    virtual string_t editingText() const { return string_t(); }
    virtual void setEditingText(const string_t&) {}
    virtual void clear() = 0;
    virtual bool isOverwrite() const { return false; }
    virtual void setOverwrite(bool) {}
    virtual bool isCaretShown() const { return mCaretShown; }
    virtual void setShowCaret(bool shown) { mCaretShown = shown; }

    bool useEditChanged() const { return mUseEditChanged; }
    bool emptyValidation() const { return mEmptyValidation; }

    // The UTF-16 position of a byte position in native text, and back; 0 for a negative one.
    static std::int64_t nativePosToUnicodePos(const std::string& nativeText, std::int64_t pos);
    static std::int64_t unicodePosToNativePos(const string_t& text, std::int64_t pos);
    // Removes Cut and Copy from a standard edit context menu.
    static void customizeMenu(QMenu* menu);
    // Native text bytes cut to at most `limit` bytes at a character boundary.
    static std::string cutNativeText(const std::string& bytes, std::size_t limit);
    // The text cut to maxLength UTF-16 units, or for a native text to as many bytes of the
    // native code page, between characters; whole for a maxLength of 0, however long.
    static QString cutToMaxLength(const QString& text, std::int64_t maxLength, bool native);
    // The Qt alignment of an editor's setting: ALIGN_STD is right for numbers, else left
    // (horizontally) and top (vertically).
    static Qt::Alignment horizontalQtAlignment(std::int64_t align, Primitive::Type subType);
    static Qt::Alignment verticalQtAlignment(std::int64_t align);

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    QBrush standardBgColor() const override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;
    bool performTabKey(std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool performObjectKey(std::int64_t key, Qt::KeyboardModifiers mods) override;

    // "Touch" after a committed value.
    virtual void performOnTouch();
    // "MaxLengthReached", then the auto-tab when it is allowed.
    virtual void performOnMaxlengthReached(bool autoTabAllowed);
    // "Validate" with the committed and the proposed value, and what the answer asks for.
    virtual constants::ValidateCode performOnValidate(const Primitive& current, const Primitive& proposed);
    // "EditChanged" when the script asked for it.
    virtual void performOnEditChanged();
    // The subclass's decision: true when the value is accepted (committed or unchanged).
    virtual bool decideImpl() { return true; }
    // Shows the committed value in the widget, discarding the editing text.
    virtual void updateValue(bool force) = 0;
    // For multi-line editors: Tab and Shift+Tab move the focus only when one of the editor's
    // tab keys is that key; otherwise they are offered to the script's "KeyDown" (true when
    // consumed) and, unconsumed, typed. Other keys take the editor base's handling.
    bool performOnKeyPressTypingTabs(std::int64_t key, Qt::KeyboardModifiers mods);

    // A focus change no editor answers: to a pop-up, while the root validates an edit, or once
    // the actor's tree is torn down.
    bool focusChangeIgnored(std::int64_t reason) const;
    // Puts the focus back into the control after a refused decision.
    void delaySetFocus();
    // Applies a pending selection once the focus handling is over.
    void restoreSelection();
    // The script's setSelection: deferred while a focus change is handled.
    void requestSelection(std::int64_t pos, std::int64_t len);

    bool mEmptyValidation = false;

private:
    RootObject* editRoot() const;
    void setRootValidating(bool validating) const;
    // Moves the focus on after the maximum length, or decides at the end of the chain.
    bool moveFocusOn(bool forward, std::int64_t key);

    constants::ImeMode mImeMode = constants::ImeMode::IME_STD;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    bool mAutoTab = false;
    bool mCopyable = true;
    bool mDeciding = false;
    bool mUseEditChanged = false;
    bool mCaretShown = true;
    std::int64_t mPendingSelectionPos = 0;
    std::int64_t mPendingSelectionLen = 0;
    bool mHasPendingSelection = false;

    JEX_CORE_CLASS_GLUE(EditObject)
};

} // namespace jex::objects::ui
