#pragma once

// The script mixin "JEX::Compatible::V51::Standard::DisplayObject": the previous generation's
// display members on a visible object. Sizes never go negative, colours are numbers of the
// compatibility colour table, fonts are a kind, face bits and a size; the message box answers
// with the old button event numbers (and posts that event), the pop-up menu takes the old
// menu document, and dropped files reach old scripts one event each. What shows on screen
// stays the visible base class's: the mixin writes the base's members below it.

#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT DisplayObject : public builtin::MixinObject {
public:
    DisplayObject(IJEXObject& host, const Class& mixinClass);
    ~DisplayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A Font object of the kind's face (fixed pitch with the face bit 8), bold, italic and
    // underlined by the face bits, of pixel size size * 132 / 100; empty for a kind outside 0-7.
    static Reference::Local<IJEXObject> getFont(ActorContext& context, std::int64_t kind, std::int64_t face,
                                                std::int64_t size);
    // Puts the kind, face and size on the host and tells it "InternalFontChanged".
    void updateFont();

    void onCloning(IJEXMixinObject* clone) const override;

private:
    static Variant fnc_getFont(ActorContext& context, std::vector<Variant>&& args);
    static Variant fnc_getColor(ActorContext& context, std::vector<Variant>&& args);
    Variant fncMessageBox(std::vector<Variant>&& args);
    Variant fncPopupMenu(std::vector<Variant>&& args);
    Variant fncOnEvent(std::vector<Variant>&& args);
    Variant fncProcessEventDropped(std::vector<Variant>&& args);
    Variant fncStrNextBoundary(std::vector<Variant>&& args);

    void setFgColor(std::int64_t number);
    // The background of the stored number, or clear while transparent.
    void applyBackground();

    std::int64_t mLayout = 0;
    std::int64_t mLayoutMargin = 0;
    std::int64_t mLayoutSpacing = 0;
    bool mVisualStyle = true;
    std::int64_t mMouseOperation = 0;
    std::int64_t mBgColor = 0;
    std::int64_t mFgColor = 0;
    bool mTransparent = false;
    std::int64_t mFontKind = 0;
    std::int64_t mFontFace = 0;
    std::int64_t mFontSize = 10;
};

} // namespace jex::objects::compatible
