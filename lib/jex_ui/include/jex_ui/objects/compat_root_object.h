#pragma once

// The script class "JEX::Compatible::V51::Standard::Root": the root of a window actor that runs
// an application of the previous product generation. It is the UI root with that generation's
// capitalised members on top; most of them hand the call on to today's classes by name.

#include <jex_ui/objects/root_object.h>

#include <string>
#include <vector>

namespace jex::objects::compatible {

class RootObject : public ui::RootObject {
public:
    RootObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~RootObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The three arguments Login hands to Application.login: the start URL (a path ending in
    // "/" gets "menu.jex"), mode 0 and the start property "enableCompatMode=true". Without
    // arguments the URL is empty, which login takes as the default login URL.
    static std::vector<Variant> loginArguments(std::vector<Variant>&& args);
    // The previous generation's event number of a message-box answer (0 OK .. 4 Retry); 0 for
    // any other answer.
    static std::int64_t messageBoxEventNumber(std::int64_t answer);

    Variant fncFindChild(std::vector<Variant>&& args) const;
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncClearChild(std::vector<Variant>&& args);
    Variant fncPostEventV(std::vector<Variant>&& args) const;
    Variant fncFindObjectV(std::vector<Variant>&& args) const;
    Variant fncDeleteChildV(std::vector<Variant>&& args);
    Variant fncCache(std::vector<Variant>&& args);
    Variant fncMessageBoxV(std::vector<Variant>&& args);
    Variant fncLogin(std::vector<Variant>&& args);
    Variant fncLogout(std::vector<Variant>&& args);
    Variant fnc_get_nc(std::vector<Variant>&& args);
    Variant fnc_get_ncs(std::vector<Variant>&& args);
    Variant fncSetWareki(std::vector<Variant>&& args);
    Variant fncDeleteCache(std::vector<Variant>&& args);
    Variant fncCacheSetup(std::vector<Variant>&& args);
    Variant fncPostShellEvent(std::vector<Variant>&& args);
    Variant fncSetBookMark(std::vector<Variant>&& args);
    Variant fncRemBookMark(std::vector<Variant>&& args);
    Variant fncGetBookMark(std::vector<Variant>&& args);
    Variant fncHardcopyV(std::vector<Variant>&& args) const;
    Variant fncGetDesktopWidth(std::vector<Variant>&& args);
    Variant fncGetDesktopHeight(std::vector<Variant>&& args);
    Variant fncPrintScreenMask(std::vector<Variant>&& args);
    Variant fncSetFontFamily(std::vector<Variant>&& args);
    Variant fncGetFontFamily(std::vector<Variant>&& args) const;
    Variant fncShowMenu(std::vector<Variant>&& args);
    Variant fncSLogin(std::vector<Variant>&& args);
    Variant fncCopyString(std::vector<Variant>&& args);
    Variant fncPasteString(std::vector<Variant>&& args);
    Variant fncGetFocusV(std::vector<Variant>&& args);
    Variant fncSetMenuV(std::vector<Variant>&& args);
    Variant fncShowStatusBar(std::vector<Variant>&& args);
    Variant fncShowSIP(std::vector<Variant>&& args);
    Variant fncSetWindowStateV(std::vector<Variant>&& args);
    Variant fncSetImage(std::vector<Variant>&& args);
    Variant fncResetImage(std::vector<Variant>&& args);
    Variant fncSetIcon(std::vector<Variant>&& args);
    Variant fncResetIcon(std::vector<Variant>&& args);

    // The window members: the frame window's while forwarding is on, the root's own otherwise.
    const QRect& frame() const override;
    void setFrame(const QRect& frame) override;
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    bool isActive() const override;
    void setActive(bool active) override;

private:
    // The frame window while forwarding is on and it exists (from instancing on); else null.
    Reference::Local<ui::FrameWindowObject> forwardedFrameWindow() const;
    // Whether the window members go to the frame window ("app.compat_norvanev.forward_root_to_frame").
    bool forwardsToFrame() const;
    // The frame window as the script's getFrameWindow gives it; empty when there is none.
    LocalReference scriptFrameWindow() const;
    // A boolean property of the frame window; false (reading) or nothing (writing) without one.
    bool frameFlag(const char16_t* name) const;
    void setFrameFlag(const char16_t* name, bool value);
    void setResize(std::int64_t value);
    void setIcon(std::int64_t index);
    // The named method of the base root, called with the arguments.
    Variant superCall(const char16_t* name, std::vector<Variant>&& args, bool suppressPropagation = false) const;
    // The named static method of a class of this actor, called with the arguments.
    Variant staticCall(const char16_t* cls, const char16_t* name, std::vector<Variant>&& args) const;

    std::string mValue;
    std::string mShellId;
    std::int64_t mAltKeyPriority = 0;
    std::int64_t mIcon = 0;
    std::int64_t mInputTimeout = 0;
    bool mAcceptDrop = true;
    bool mDirectInput = false;
    bool mVisualStyle = true;
    std::int64_t mResize = 1;
    Reference::Strong<IJEXObject> mImageList;

    JEX_CORE_CLASS_GLUE(RootObject)
};

} // namespace jex::objects::compatible
