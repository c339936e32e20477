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
#include <jexrt/runtime/member_spec.h>

#include <optional>

namespace jex::objects::windows {

using core::declareMethod;
using core::signature;
using core::sym;

namespace {

// A listener of the table, released when the walk leaves it.
struct Held {
    merrow::ITamberEventListener* listener;
    ~Held() { listener->Release(); }
};

// A listener whose application takes no more events (its script stopped at an error, it is
// ending, its process has gone since the table listed it) is passed over, as an entry that
// nobody serves is.
bool gone(merrow::HRESULT hr) { return hr == merrow::RPC_E_DISCONNECTED || hr == merrow::RPC_S_SERVER_UNAVAILABLE; }

// After a call on a listener: what a handler of this actor let out while the call waited comes
// out first, then the call's own failure. True when the call succeeded.
bool settle(ActorContext& context, merrow::HRESULT hr) {
    context.checkAndRethrowException();
    if (merrow::failed(hr) && !gone(hr))
        exceptions::Windows::throwComError(string_t(u"FireEvent"), hr);
    return !merrow::failed(hr);
}

std::optional<QString> readText(ActorContext& context, merrow::ITamberEventListener& listener,
                                merrow::HRESULT (merrow::ITamberEventListener::*get)(QString*)) {
    QString text;
    if (!settle(context, (listener.*get)(&text)))
        return std::nullopt;
    return text;
}

bool listening(ActorContext& context, merrow::ITamberEventListener& listener) {
    std::int32_t value = 0;
    return settle(context, listener.get_IsListening(&value)) && value != 0;
}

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
    int taken = 0;
    for (const QString& name : merrow::rot::runningNames()) {
        // An entry nobody serves any more is skipped (and removed by the table).
        merrow::ITamberEventListener* found = merrow::rot::getObject(name, kDeliveryTimeoutMs);
        if (!found)
            continue;
        const Held held{found};
        if (readText(context, *found, &merrow::ITamberEventListener::get_Service) != service.q_str())
            continue;
        if (!broadcast && readText(context, *found, &merrow::ITamberEventListener::get_PortId) != portId.q_str())
            continue;
        if (!listening(context, *found))
            continue;
        if (!settle(context, found->_FireEvent(eventName.q_str(), param.q_str())))
            continue;
        ++taken;
        if (!broadcast)
            break;
    }
    return taken > 0;
}

} // namespace jex::objects::windows
