#pragma once

// The script class "JEX::Compatible::V51::System::Record": the core record with a number of
// its own ("value", its default property), children that travel as a request's parameters one
// by one, and a clone that keeps the number.

#include <jex_core/class_glue.h>
#include <jex_core/objects/record_object.h>

#include <QtGlobal>

#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT RecordObject : public core::RecordObject {
public:
    RecordObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~RecordObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;
    void onCloning(IJEXObject& target) const override;

private:
    double mValue = 0.0;

    JEX_CORE_CLASS_GLUE(RecordObject)
};

} // namespace jex::objects::compatible
