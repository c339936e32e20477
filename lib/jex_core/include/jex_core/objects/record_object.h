#pragma once

// The script class "JEX::Common::Core::Record": a plain data record whose fields are its named
// child objects. It differs from the Object class only in its declaration: instantiated
// without arguments it runs no script constructor, so native code can make empty records.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jex/types/parcel.h>
#include <jex/types/symbol.h>

#include <memory>

namespace jex::objects::core {

class RecordObject : public Object {
public:
    RecordObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~RecordObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The children travel with the runtime's clone; a record copies nothing of its own.
    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

    JEX_CORE_CLASS_GLUE(RecordObject)
};

} // namespace jex::objects::core
