#include <jex_compat/objects/focus_operation_event_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

FocusOperationEventObject::FocusOperationEventObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : EventObject(context, cls, name, core::sym(u"FocusOperation"), 53) {}

FocusOperationEventObject::~FocusOperationEventObject() = default;

const ClassSpec& FocusOperationEventObject::spec() {
    static const ClassSpec spec(ApiInfo::hidden(8),
                                qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusOperationEvent")),
                                EventObject::spec().name(), {}, ClassFeature::Cloneable, {}, {}, {}, {}, {}, {},
                                symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FocusOperationEventObject::makeClass(ActorContext& context) {
    return makeKindClass<FocusOperationEventObject>(context);
}

} // namespace jex::objects::compatible
