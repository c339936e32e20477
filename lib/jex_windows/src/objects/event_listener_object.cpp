// "JEX::Option::Windows::EventListener": its declaration, starting and stopping its COM listener,
// and the script events it sends itself.

#include <jex_windows/objects/event_listener_object.h>

#include "listener_events.h"

#include <jex_windows/exceptions/windows_errors.h>
#include <jex_windows/windows_failures.h>

#include <jex_core/declaration_text.h>

#include <merrow/com.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/member_spec.h>

#include <jex/logging/log.h>

#include <cerrno>
#include <utility>

namespace jex::objects::windows {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

merrow::HRESULT ListenerEvents::QueryInterface(const QUuid& iid, void** object) {
    if (!object)
        return merrow::E_POINTER;
    if (iid == merrow::IID_IUnknown || iid == merrow::DIID__ITamberEventListenerEvents) {
        *object = static_cast<merrow::ITamberEventListenerEvents*>(this);
        return merrow::S_OK;
    }
    *object = nullptr;
    return merrow::E_NOINTERFACE;
}

merrow::HRESULT ListenerEvents::TamberExternalEvent(const QString& eventName, const QString& eventParam) {
    // A paused program has the event again once it goes on: its sender waits for the handler.
    if (mOwner.paused()) {
        if (!toldPaused)
            Log::i(LogType::ClsLib, [&](QTextStream& s) {
                s << "EventListener: the event " << eventName << " waits until the paused program goes on";
            });
        toldPaused = true;
        return merrow::E_PENDING;
    }
    toldPaused = false;
    // An event that no handler will take is not answered as received: its sender goes on as
    // if this application had gone.
    return mOwner.fireEvent(string_t(eventName), string_t(eventParam)) ? merrow::S_OK : merrow::RPC_E_DISCONNECTED;
}

EventListenerObject::EventListenerObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mEvents(std::make_unique<ListenerEvents>(*this)) {}

EventListenerObject::~EventListenerObject() {
    if (mListener) {
        mListener->StopListen();
        release();
    }
}

const ClassSpec& EventListenerObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Option::Windows::EventListener")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {declareProperty(u"isListening", PropertyModifier::Readable, u"bool"),
         declareProperty(u"portId", PropertyModifier::Readable, u"str"),
         declareProperty(u"service", PropertyModifier::Readable, u"str")},
        {declareMethod(ApiInfo(1), u"start", MethodModifier::None, signature(u"void (str service, str portId)")),
         declareMethod(ApiInfo(1), u"stop", MethodModifier::None, signature(u"void ()"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> EventListenerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<EventListenerObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> EventListenerObject& { return *static_cast<EventListenerObject*>(o); };
    cls->registerMemberProperty(
        sym(u"isListening"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isListening())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"portId"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).listenerText(false))); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"service"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).listenerText(true))); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberMethod(
        sym(u"start"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncStart(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"stop"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncStop(std::move(a)); }, N);
    return cls;
}

bool EventListenerObject::isListening() const {
    std::int32_t listening = 0;
    return mListener && !merrow::failed(mListener->get_IsListening(&listening)) && listening != 0;
}

string_t EventListenerObject::listenerText(bool service) const {
    QString text;
    if (mListener)
        service ? mListener->get_Service(&text) : mListener->get_PortId(&text);
    return string_t(text);
}

void EventListenerObject::release() {
    if (mEvents->cookie != 0) {
        merrow::IConnectionPointContainer* points = nullptr;
        if (!merrow::failed(mListener->QueryInterface(merrow::IID_IConnectionPointContainer,
                                                      reinterpret_cast<void**>(&points)))) {
            points->Unadvise(mEvents->cookie);
            points->Release();
        }
        mEvents->cookie = 0;
    }
    mListener->Release();
    mListener = nullptr;
}

Variant EventListenerObject::fncStart(std::vector<Variant>&& args) {
    using namespace exceptions::Windows;
    const string_t service = args.size() > 0 ? args[0].toString() : string_t();
    const string_t portId = args.size() > 1 ? args[1].toString() : string_t();
    if (!isValidEventName(service))
        throw ExternalEvent_ServiceNameInvalid();
    if (!isValidEventName(portId))
        throw ExternalEvent_PortIdInvalid();
    if (mListener)
        throw ExternalEvent_ListenerAlreadyStarted();
    bool taken = false;
    if (!merrow::rot::Guard::acquire(QStringLiteral("S_TamberExt%1_%2").arg(service.q_str(), portId.q_str()), &taken)) {
        if (taken)
            throw ExternalEvent_ListenerAlreadyExists();
        throwWindowsError(EACCES);
    }
    const merrow::HRESULT made = merrow::com::createInstance(
        merrow::CLSID_TamberEventListener, merrow::IID_ITamberEventListener, reinterpret_cast<void**>(&mListener));
    if (merrow::failed(made)) {
        mListener = nullptr;
        // Only the installer registers the module (a run from the build tree has none): the
        // script is told what it takes rather than given the bare code.
        if (made == merrow::REGDB_E_CLASSNOTREG)
            throw General_WindowsError(string_t(u"the event link module is not registered: the event listener "
                                                u"works in an installation of Norvane KQ (see the installer)"));
        throwComError(string_t(u"CreateInstance"), made);
    }
    merrow::IConnectionPointContainer* points = nullptr;
    merrow::HRESULT advised =
        mListener->QueryInterface(merrow::IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
    if (!merrow::failed(advised)) {
        advised = points->Advise(merrow::DIID__ITamberEventListenerEvents, mEvents.get(), &mEvents->cookie);
        points->Release();
    }
    if (merrow::failed(advised)) {
        mEvents->cookie = 0;
        release();
        throwComError(string_t(u"Advise"), advised);
    }
    // The module takes every name this library's rule does; should it refuse one all the same,
    // the listener is given up and the refusal reaches the script.
    const auto named = [this](merrow::HRESULT set, const char16_t* operation) {
        if (merrow::failed(set)) {
            release();
            exceptions::Windows::throwComError(string_t(operation), set);
        }
    };
    named(mListener->put_Service(service.q_str()), u"Service");
    named(mListener->put_PortId(portId.q_str()), u"PortId");
    const merrow::HRESULT started = mListener->StartListen();
    if (merrow::failed(started))
        throwComError(string_t(u"StartListen"), started);
    return Variant();
}

Variant EventListenerObject::fncStop(std::vector<Variant>&&) {
    if (!mListener)
        return Variant();
    const merrow::HRESULT stopped = mListener->StopListen();
    if (merrow::failed(stopped))
        exceptions::Windows::throwComError(string_t(u"StopListen"), stopped);
    release();
    return Variant();
}

bool EventListenerObject::paused() const {
    ActorContext& ctx = context();
    return ctx.hasServices() && ctx.engine().holdsSends();
}

bool EventListenerObject::fireEvent(const string_t& eventName, const string_t& param) {
    ActorContext& ctx = context();
    const auto send = [&] {
        IJEXObject::EventArguments arguments;
        arguments.emplace(sym(u"param"), Variant(Primitive::String(param)));
        IJEXObject::sendEvent(self(), symbol_t(eventName), std::move(arguments), nullptr);
    };
    if (ctx.hasServices() && ctx.engine().isAborted())
        return false;
    // The event came while the actor's own code waits in a call (a post of its own): the
    // handler's error comes out of that call, as that of a handler the call itself ran.
    if (AppContext::isCallingActorContextAvailable(ctx.address()) != 0) {
        // An earlier handler's error waits to come out of that call: no handler runs past an
        // error that nothing caught yet, and a second one must not take the first one's place.
        if (ctx.isExceptionHolded())
            return false;
        try {
            send();
        } catch (const jex_exception& e) {
            ctx.holdException(e);
        }
        return true;
    }
    // From the event loop, as every handler it runs: an error it lets out is reported at once
    // (in a box on a screen), and the run goes on as for any error that nothing caught.
    bool taken = false;
    runInContext(ctx, [&] {
        taken = true;
        send();
    });
    return taken;
}

} // namespace jex::objects::windows
