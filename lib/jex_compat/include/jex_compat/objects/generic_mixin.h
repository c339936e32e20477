#pragma once

// Two mixins that only store a member the previous generation offered: "value", a primitive
// whose kind follows the host's sub-type ("JEX::Compatible::V51::Global::GenericValue"), and
// "verticalAlign", 0 to 3 ("JEX::Compatible::V51::Global::GenericVerticalAlign"). Setting
// either changes nothing else on the host; a clone of the host starts with the defaults.

#include <jexrt/objects/builtin_mixin_object.h>

#include <jex/types/primitive.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT GenericValue : public builtin::MixinObject {
public:
    using MixinObject::MixinObject;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    Primitive mValue;
};

class Q_DECL_EXPORT GenericVerticalAlign : public builtin::MixinObject {
public:
    using MixinObject::MixinObject;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    std::int64_t mVerticalAlign = 0;
};

} // namespace jex::objects::compatible
