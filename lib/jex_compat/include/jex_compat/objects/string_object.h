#pragma once

// The script classes "JEX::Compatible::V51::System::String", the core native string whose
// "toString" keeps the value a native string, and "JEX::Compatible::V51::System::UString", the
// core string under the previous generation's name.

#include <jex_core/class_glue.h>
#include <jex_core/objects/native_string_object.h>
#include <jex_core/objects/string_object.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT StringObject : public core::NativeStringObject {
public:
    StringObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~StringObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    Variant fncToStringV(std::vector<Variant>&& args) const;

    JEX_CORE_CLASS_GLUE(StringObject)
};

class Q_DECL_EXPORT UStringObject : public core::StringObject {
public:
    UStringObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~UStringObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    JEX_CORE_CLASS_GLUE(UStringObject)
};

} // namespace jex::objects::compatible
