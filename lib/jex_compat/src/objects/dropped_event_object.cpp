#include <jex_compat/objects/dropped_event_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

DroppedEventObject::DroppedEventObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : EventObject(context, cls, name, core::sym(u"Dropped"), 50) {}

DroppedEventObject::~DroppedEventObject() = default;

const ClassSpec& DroppedEventObject::spec() {
    static const ClassSpec spec(ApiInfo::hidden(8),
                                qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::DroppedEvent")),
                                EventObject::spec().name(), {}, ClassFeature::Cloneable, {}, {}, {}, {}, {}, {},
                                symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DroppedEventObject::makeClass(ActorContext& context) {
    return makeKindClass<DroppedEventObject>(context);
}

} // namespace jex::objects::compatible
