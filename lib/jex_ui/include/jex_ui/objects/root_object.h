#pragma once

// The script class "JEX::Common::UI::Root": the root of a window actor's object tree. The
// runtime makes the one instance when the actor boots; its widget is the actor's root widget,
// which the shell put into the actor's tab. Scripts cannot make another.

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/frame_window_object.h>
#include <jex_ui/objects/unit_scales.h>

#include <QStringList>

#include <map>
#include <utility>

namespace jex::objects::ui {

class RootObject : public ContainerObject {
public:
    RootObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~RootObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The display object that has the focus in the root's window, or null.
    Reference::Local<DisplayObject> getFocus() const;
    // The actor's frame window (and so its main window), made at the first call.
    Reference::Local<FrameWindowObject> frameWindow() const;
    // 1 (KEYPRIORITY_ALT1): access keys before tab keys; any other value tab keys first.
    std::int64_t keyPriority() const { return mKeyPriority; }
    // Set by an edit while it validates: focus objects raise no focus events meanwhile.
    bool isValidating() const { return mValidating; }
    void setValidating(bool validating) { mValidating = validating; }
    // Commits the value the focused control is editing, when it edits one.
    void decideValue();
    // Raises "MenuSelected" with the chosen item's id text.
    void performOnSelectMenu(const QString& id);
    // The shell was resized: "width" and "height" are announced and, unless a debugger may be
    // attached, what depends on them is brought up to date at once.
    virtual void performOnResized();
    // The function key a script registered for the key with exactly these modifiers, or 0.
    std::int64_t userFKeyFromKeyCode(std::int64_t key, Qt::KeyboardModifiers mods) const;
    // Gives the key with these modifiers the next number from 128 on; refused
    // (MethodAccess_InvalidArgs) when the pair already is a function key.
    std::int64_t registerFunctionKey(std::int64_t key, Qt::KeyboardModifiers mods);
    // The header lines a printed hard copy has for the option bits, top to bottom.
    static QStringList hardCopyHeader(const ActorContext& context, std::int64_t option);

    // At (0, 0) with the root widget's size: the root's size follows its tab or window, so
    // a frame given to it changes nothing.
    const QRect& frame() const override;
    void setFrame(const QRect&) override {}
    // The title is the actor's: its shell's, shown as the text of its tab.
    void setTitle(const QString& title) override;
    // The base scales of every visible object of the actor; a change reaches them at the
    // next sync.
    ScaleFactor unitGeometryScale() const override { return mUnitScales.geometry(); }
    double unitFontScale() const override { return mUnitScales.font(); }
    const UnitScales& unitScales() const { return mUnitScales; }
    void setUnitGeometryScale(const ScaleFactor& scale);
    void setUnitFontScale(double scale);
    // Asked when the user closes the actor's tab: "Close" decides, unless the actor runs in
    // the IDE; true without a handler.
    bool confirmClose();
    // The scripts' default font, which every object linked later takes.
    QFont defaultFont() const override;

protected:
    // "hardCopy": the form, window, screen or dialog as an Image (printer "@image") or printed
    // on one page under optional header lines.
    Variant fncHardCopy(std::vector<Variant>&& args) const;

    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    // The base widget's layout places the root widget.
    void applyGeometry() override {}
    bool ownsWidget() const override { return false; }
    void releaseWidget() override;

private:
    // Mutable: the first read makes it.
    mutable Reference::Strong<FrameWindowObject> mFrameWindow;
    std::int64_t mKeyPriority = 0;
    bool mValidating = false;
    std::int64_t mLastUserFunctionKey = 127;
    std::map<std::pair<std::int64_t, int>, std::int64_t> mUserFunctionKeys;
    UnitScales mUnitScales;
    mutable QRect mShownFrame;

    JEX_CORE_CLASS_GLUE(RootObject)
};

} // namespace jex::objects::ui
