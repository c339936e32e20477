// The declaration of "JEX::Common::Core::Event" and its runtime class: the script constructor
// that names the event, and read-only views of its name and sender.

#include <jex_core/objects/event_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <utility>

namespace jex::objects::core {

const ClassSpec& EventObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Event")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {
            PropertySpec(ApiInfo(1), sym(u"eventName"), PropertyModifier::Readable,
                         TypeInfo::fromStringLiteral(u"str", 3), Validator(), std::vector<CandidateInfo>()),
            // Nullable: an event that has no sender yet reads as null.
            PropertySpec(ApiInfo(1), sym(u"from"), PropertyModifier::Readable,
                         TypeInfo::fromStringLiteral(u"Object?", 7), Validator(), std::vector<CandidateInfo>()),
        },
        {MethodSpec(ApiInfo(1), sym(u"<init>"), MethodModifier::None, signature(u"void (str eventName)"),
                    MethodSpec::ParamCandidates())},
        {}, sym(u"eventName"), {});
    return spec;
}

std::unique_ptr<Class> EventObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<EventObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> EventObject& { return *static_cast<EventObject*>(object); };

    cls->registerMemberProperty(
        sym(u"eventName"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mEventName.str())); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"from"), 1,
        [of](IJEXObject* o) {
            Reference::Local<IJEXObject> from = of(o).eventFrom();
            return from ? Variant(std::move(from)) : Variant(Primitive::Null());
        },
        {}, TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); }, N);
    return cls;
}

} // namespace jex::objects::core
