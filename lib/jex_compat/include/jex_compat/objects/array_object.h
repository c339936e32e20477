#pragma once

// The script class "JEX::Compatible::V51::System::Array": the previous generation's array of
// named entries, `a["name"]` reading and writing the value under a name, in the order the names
// came. It is the core map under this name, with the object members of the previous
// generation; the object mixin's getChildObjects gives the named children in one.

#include <jex_core/objects/map_object.h>

#include <QtGlobal>

#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT ArrayObject : public core::MapObject {
public:
    ArrayObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ArrayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
};

} // namespace jex::objects::compatible
