#include <jex_compat/objects/record_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

namespace jex::objects::compatible {

using core::sym;

RecordObject::RecordObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::RecordObject(context, cls, name) {}

RecordObject::~RecordObject() = default;

const ClassSpec& RecordObject::spec() {
    // The core record's features without its marshalling.
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Record")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Record")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        core::RecordObject::spec().features() & ~ClassFeature::Marshallable, {}, {}, {},
        {core::declareProperty(ApiInfo::hidden(5), u"value", PropertyModifier::Readable | PropertyModifier::Writable,
                               u"num")},
        {}, {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> RecordObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<RecordObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"value"), 5, [](IJEXObject* o) { return Variant(Primitive::Number(static_cast<RecordObject*>(o)->mValue)); },
        [](IJEXObject* o, Variant&& value) { static_cast<RecordObject*>(o)->mValue = value.toNumber(); },
        TypeInfo::Number(false), NodeType::Normal, -1);
    return cls;
}

// The children are the parameters; the record's own number is not sent.
bool RecordObject::addRequestParameterCompatV(loader::Request& request, const symbol_t&) {
    return addChildParamCompatV(request);
}

void RecordObject::onCloning(IJEXObject& target) const {
    core::RecordObject::onCloning(target);
    auto* clone = dynamic_cast<RecordObject*>(&target);
    JEX_ASSERT(clone != nullptr);
    clone->mValue = mValue;
}

} // namespace jex::objects::compatible
