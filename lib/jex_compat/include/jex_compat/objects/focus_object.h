#pragma once

// The mixin "JEX::Compatible::V51::Standard::FocusObject": the previous generation's name
// "autoTabFocus" for the focusable host's own switch "<autoTabFocus>". While it is off, the
// keys that would move the focus on raise the focus-operation event instead (compatibility
// mode only) and the script moves the focus. It brings the display mixin with it and keeps
// no state: the switch lives in the host.

#include <jexrt/objects/builtin_mixin_object.h>

#include <QtGlobal>

#include <memory>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT FocusObject : public builtin::MixinObject {
public:
    FocusObject(IJEXObject& host, const Class& mixinClass);
    ~FocusObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    // A host without the switch moves the focus by itself and ignores writes.
    bool autoTabFocus();
    void setAutoTabFocus(bool on);
};

} // namespace jex::objects::compatible
