#pragma once

// The mixin "JEX::Compatible::V51::Standard::EditObject": the previous generation's members
// of the edit controls that the display library's edit lacks or types otherwise: a boolean
// "border" over a border kind, a colour-number "bgColor" that also colours the read-only
// background, "showCaret", the stored input-method settings, a "value" that takes binary data
// as a native string, and an event hook that gives dropped files their old form. It brings
// the focus mixin and the vertical alignment with it; a new host aligns to 1.

#include <jexrt/objects/builtin_mixin_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT EditObject : public builtin::MixinObject {
public:
    EditObject(IJEXObject& host, const Class& mixinClass);
    ~EditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    // The host's border: the kind while shown, none (-1) otherwise.
    void setBorderShown(bool shown);
    void setBorderType(std::int64_t kind);
    void setValue(Variant&& value);
    void setBgColor(std::int64_t number);
    Variant fncOnEvent(std::vector<Variant>&& args);

    // Stored for the scripts only.
    std::int64_t mImeZoomRatio = 0;
    bool mImeCodeInput = false;
    // Not written to the host until a script sets either.
    bool mBorder = true;
    std::int64_t mBorderType = 4;
};

} // namespace jex::objects::compatible
