#pragma once

// The script class "JEX::Common::Core::Application": the script's handle on its application,
// its actor and the machine. Login and navigation, messages between actors, printers and
// client certificates, the response cache, the clipboard, waiting and diagnostics, the
// actor's context properties and a gateway to named host services (invoke). Every member is
// static and works on the calling actor; the class never makes instances.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex::objects::core {

class Application : public builtin::SimpleObject {
public:
    Application(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~Application() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    using Args = std::vector<Variant>;
    using HostService = std::function<Variant(ActorContext&, Args&&)>;
    using InvokeTable = std::unordered_map<qname_t, HostService>;
    using TickBase = std::chrono::steady_clock::time_point;

    // Login and navigation (application_login.cpp).
    static Variant fncLogin(ActorContext& context, Args&& args);

    // Cache, clipboard, waiting, event processing and statistics (application_services.cpp).
    static Variant fncCache(ActorContext& context, Args&& args);
    static Variant fncDeleteCache(ActorContext& context, Args&& args);
    static Variant fncCacheDate(ActorContext& context, Args&& args);
    static Variant fncCopyString(ActorContext& context, Args&& args);
    static Variant fncPasteString(ActorContext& context, Args&& args);
    static Variant fncSyncObject(ActorContext& context, Args&& args);
    static Variant fncSleepSec(ActorContext& context, Args&& args);
    static Variant fncSleepMilliSec(ActorContext& context, Args&& args);
    static Variant fncProcessEvents(ActorContext& context, Args&& args);
    static Variant fncGc(ActorContext& context, Args&& args);
    static Variant fncGetTickCount(ActorContext& context, const TickBase& base);
    static Variant fncGetObjectCount(ActorContext& context, Args&& args);
    static Variant fncGetObjectStatistics(ActorContext& context, Args&& args);
    // Waits the seconds in slices of at most 100 ms, processing the actor's events between
    // them; returns early once the actor is finishing.
    static void sleep(ActorContext& context, double seconds);

    // Context properties and the host services (application_object.cpp).
    static Variant fncSetProperty(ActorContext& context, Args&& args);
    static Variant fncGetProperty(ActorContext& context, Args&& args);
    static Variant fncGetProperties(ActorContext& context, Args&& args);
    static Variant fncInvoke(ActorContext& context, Args&& args);
    static Variant fncChangeNorvaneVCompatProfile(ActorContext& context, Args&& args);
    static const InvokeTable& invokeList();
    static Variant fncInvokeImplShowCacheManager(ActorContext& context, Args&& args);
    static Variant fncInvokeImplGetUserSetting(ActorContext& context, Args&& args);
    static Variant fncInvokeImplSetUserSetting(ActorContext& context, Args&& args);
    static Variant fncInvokeImplPopupMainMenu(ActorContext& context, Args&& args);
    static Variant fncInvokeImplIsWebBrowserToolBarVisible(ActorContext& context, Args&& args);
    // The runtime's own pages: what a user is told of an address that could not be opened (the
    // address and the caught exception).
    static Variant fncInvokeImplLoginFailureText(ActorContext& context, Args&& args);
    // What a typed address opens: a map of "url" (empty when it opens nothing) and "refusal"
    // (why not; empty when it opens); an address's URL as a person reads it; and as the pages
    // keep it, without its user name and password.
    static Variant fncInvokeImplReadAddress(ActorContext& context, Args&& args);
    static Variant fncInvokeImplShownAddress(ActorContext& context, Args&& args);
    static Variant fncInvokeImplKeptAddress(ActorContext& context, Args&& args);
    // The login page opens the address the user gave in its own tab, as Application.login opens
    // its URL, and names it as given where it is told of: its "Opening ..." line, its failure,
    // the message "loginStarted" (application_login.cpp). An address that opens nothing fails
    // with MethodAccess_InvalidArgs and the reason.
    static Variant fncInvokeImplLoginOpen(ActorContext& context, Args&& args);

    // Context information and messages between actors (application_messages.cpp).
    static Variant fncGetCurrentContextInfo(ActorContext& context, Args&& args);
    static Variant fncSetCurrentContextInfo(ActorContext& context, Args&& args);
    static Variant fncPostInterContextMessage(ActorContext& context, Args&& args);

    // Printers and client certificates (application_certificates.cpp).
    static Variant fncGetPrinterList(ActorContext& context, Args&& args);

    JEX_CORE_CLASS_GLUE(Application)
};

} // namespace jex::objects::core
