#pragma once

// The script mixin "JEX::Compatible::V51::System::NetObject": the previous generation's "cache"
// of the data objects, which fetches a script into the response cache ahead of use. It brings
// the object mixin along, so its hosts carry both.

#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/runtime/variant.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT NetObject : public builtin::MixinObject {
public:
    using MixinObject::MixinObject;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    Variant fncCache(std::vector<Variant>&& args);
};

} // namespace jex::objects::compatible
