// "JEX::Option::Windows::EventSender": its declaration and its walk of the running object table.

#include <jex_windows/objects/event_sender_object.h>

#include <jex_windows/exceptions/windows_errors.h>
#include <jex_windows/windows_failures.h>

#include <jex_core/declaration_text.h>

#include <merrow/com.h>
#include <merrow/event_names.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>

#include <vector>

namespace jex::objects::windows {

using core::declareMethod;
using core::signature;
using core::sym;

namespace {

// A listener whose application takes no more events (its script stopped at an error, it is
// ending, its process has gone since the table listed it) is passed over, as an entry that
// nobody serves is.
bool gone(merrow::HRESULT hr) { return hr == merrow::RPC_E_DISCONNECTED || hr == merrow::RPC_S_SERVER_UNAVAILABLE; }

} // namespace

EventSenderObject::EventSenderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SimpleObject(context, cls, name) {}

EventSenderObject::~EventSenderObject() = default;

const ClassSpec& EventSenderObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Option::Windows::EventSender")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect, {}, {},
        {declareMethod(ApiInfo(1), u"postExternalEvent", MethodModifier::None,
                       signature(u"bool (str service, str portId, str eventName, str param)"))},
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> EventSenderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"postExternalEvent"), 1, &EventSenderObject::fncPostExternalEvent);
    return cls;
}

Variant EventSenderObject::fncPostExternalEvent(ActorContext& context, std::vector<Variant>&& args) {
    using namespace exceptions::Windows;
    string_t text[4];
    for (std::size_t i = 0; i < 4; ++i)
        text[i] = i < args.size() ? args[i].toString() : string_t();
    const auto& [service, portId, eventName, param] = text;
    if (!isValidEventName(service))
        throw ExternalEvent_ServiceNameInvalid();
    const bool broadcast = portId.q_str() == QLatin1String("*");
    if (!broadcast && !isValidEventName(portId))
        throw ExternalEvent_PortIdInvalid();
    if (!isValidEventName(eventName))
        throw ExternalEvent_EventNameInvalid();
    if (param.size() > merrow::kParameterLimit)
        throw ExternalEvent_ParameterTooLong();
    return Variant(Primitive::Boolean(postComEvent(context, broadcast, service, portId, eventName, param)));
}

bool EventSenderObject::postComEvent(ActorContext& context, bool broadcast, const string_t& service,
                                     const string_t& portId, const string_t& eventName, const string_t& param) {
    using namespace exceptions::Windows;
    // The listeners of the service (and port) are read from the table: no other is asked.
    std::vector<merrow::rot::Listening> targets = merrow::rot::listenersOf(service.q_str(), broadcast ? QString() : portId.q_str());
    if (!broadcast && targets.size() > 1)
        targets.resize(1);
    std::vector<QString> names;
    for (const merrow::rot::Listening& target : targets)
        names.push_back(target.name);
    const std::vector<merrow::rot::FireOutcome> outcomes =
        merrow::rot::fireEvent(names, eventName.q_str(), param.q_str(), merrow::rot::kTakeMs,
                               [&context] { return context.engine().isAborted(); });
    // What a handler of this actor let out while the post waited comes out first; then, once
    // every other listener has had the event, one that did not take it or that failed.
    context.checkAndRethrowException();
    int taken = 0;
    const merrow::rot::Listening* silent = nullptr;
    merrow::HRESULT refused = merrow::S_OK;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        switch (outcomes[i].fired) {
        case merrow::rot::Fired::Taken:
            ++taken;
            break;
        case merrow::rot::Fired::Refused:
            if (!gone(outcomes[i].hr) && !merrow::failed(refused))
                refused = outcomes[i].hr;
            break;
        case merrow::rot::Fired::NotAnswering:
            if (!silent)
                silent = &targets[i];
            break;
        case merrow::rot::Fired::Gone:
        case merrow::rot::Fired::Stopped:
            break;
        }
    }
    if (silent)
        throw ExternalEvent_ListenerNotAnswering(string_t(silent->service), string_t(silent->portId),
                                                 merrow::rot::kTakeMs / 1000);
    if (merrow::failed(refused))
        throwComError(string_t(u"FireEvent"), refused);
    return taken > 0;
}

} // namespace jex::objects::windows
