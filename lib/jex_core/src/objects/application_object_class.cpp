// The declaration of "JEX::Common::Core::Application" and its runtime class: seven read-only
// static properties, the cache-mode and login-target enumerations and the static methods.

#include <jex_core/objects/application_object.h>

#include "objects/script_values.h"

#include <jex_core/declaration_text.h>
#include <jex_core/net_library.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <iterator>
#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

template <std::size_t N, std::size_t T>
PropertySpec versionedReadOnly(ApiInfo api, const char16_t (&name)[N], const char16_t (&type)[T]) {
    return PropertySpec(api, sym(name), PropertyModifier::Readable, TypeInfo::fromStringLiteral(type, T - 1),
                        Validator(), std::vector<CandidateInfo>());
}

ConstantSpec applicationConstant(ApiInfo api, const symbol_t& name, std::int64_t value) {
    return ConstantSpec(api, name, Primitive::Integer(value));
}

// The previous generation's targets exist only where its runtime can: the desktop set on Windows.
ApiInfo desktopWindowsOnly() {
    return ApiInfo(ApiSet::Desktop, Platform::Windows, 1);
}

MethodSpec::ParamCandidates targetCandidates() {
    static const char16_t kCandidates[] = u"enum:LoginTarget";
    return {{sym(u"target"), CandidateInfo::fromStringLiteral(kCandidates, std::size(kCandidates) - 1)}};
}

} // namespace

Application::Application(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SimpleObject(context, cls, subType) {}

Application::~Application() = default;

const ClassSpec& Application::spec() {
    const ApiInfo v1(1);
    const ApiInfo hidden = ApiInfo::hidden(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::Application")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect,
        {EnumSpec(v1, sym(u"CacheMode"), EnumType::Flag,
                  {applicationConstant(v1, sym(u"CACHE_OFF"), 0), applicationConstant(v1, sym(u"CACHE_NETWORK"), 1),
                   applicationConstant(v1, sym(u"CACHE_LOCALFILE"), 2)}),
         EnumSpec(v1, sym(u"LoginTarget"), EnumType::Enum,
                  {applicationConstant(v1, sym(u"TARGET_SELF"), 0), applicationConstant(v1, sym(u"TARGET_NEWTAB"), 1),
                   applicationConstant(v1, sym(u"TARGET_NEWWINDOW"), 2),
                   applicationConstant(desktopWindowsOnly(), sym(u"TARGET_NORVANEVTAB"), 3),
                   applicationConstant(desktopWindowsOnly(), sym(u"TARGET_NORVANEVWINDOW"), 4),
                   applicationConstant(v1, sym(u"TARGET_WEBTAB"), 5), applicationConstant(v1, sym(u"TARGET_WEBWINDOW"), 6),
                   applicationConstant(v1, sym(u"TARGET_PDFTAB"), 7), applicationConstant(v1, sym(u"TARGET_PDFWINDOW"), 8),
                   applicationConstant(ApiInfo(5), sym(u"TARGET_COMPATTAB"), 9),
                   applicationConstant(ApiInfo(5), sym(u"TARGET_COMPATWINDOW"), 10),
                   applicationConstant(ApiInfo(4), sym(u"TARGET_PSSTAB"), 11),
                   applicationConstant(ApiInfo(4), sym(u"TARGET_PSSWINDOW"), 12)})},
        {versionedReadOnly(v1, u"DESIGNTIME", u"bool"), versionedReadOnly(v1, u"DEBUGTIME", u"bool"), versionedReadOnly(v1, u"APIVERSION", u"int"),
         versionedReadOnly(v1, u"OS_WINDOWS", u"bool"), versionedReadOnly(v1, u"OS_MAC", u"bool"), versionedReadOnly(v1, u"OS_LINUX", u"bool"),
         versionedReadOnly(hidden, u"DEBUGBUILD", u"bool")},
        {
            MethodSpec(v1, sym(u"login"), MM::None, signature(u"void ([str url[, int target[, string initProps]]])"),
                       targetCandidates()),
            declareMethod(v1, u"cache", MM::None,
                          std::vector<SignatureText>{signature(u"void (str url)"),
                                                     signature(u"void (str url, ... params) hidden")}),
            declareMethod(v1, u"deleteCache", MM::None, signature(u"void ([str url])")),
            declareMethod(v1, u"cacheDate", MM::None, signature(u"dt   ()")),
            declareMethod(v1, u"copyString", MM::None, signature(u"void (str text)")),
            declareMethod(v1, u"pasteString", MM::None, signature(u"str  ()")),
            declareMethod(v1, u"setProperty", MM::None, signature(u"void (str name, _prim value)")),
            declareMethod(v1, u"getProperty", MM::None, signature(u"_prim(str name)")),
            declareMethod(v1, u"getProperties", MM::None, signature(u"Map ()")),
            declareMethod(v1, u"getPrinterList", MM::None, signature(u"Record[] ()")),
            declareMethod(v1, u"syncObject", MM::None, signature(u"void ()")),
            declareMethod(v1, u"sleep", MM::None, signature(u"void (num wait_sec)")),
            declareMethod(v1, u"getCurrentContextInfo", MM::None, signature(u"Record ()")),
            declareMethod(v1, u"setCurrentContextInfo", MM::None, signature(u"void (str serviceId, str portId)")),
            declareMethod(v1, u"postInterContextMessage", MM::None,
                          std::vector<SignatureText>{signature(u"int (str contextId, ? param)"),
                                                     signature(u"int (str serviceId, str portId, ? param)")}),
            declareMethod(v1, u"getClientCertificateList", MM::None, signature(u"Record[] ()")),
            declareMethod(v1, u"getUsingClientCertificate", MM::None, signature(u"Record? ()")),
            declareMethod(v1, u"setClientCertificate", MM::None, signature(u"void (str digest)")),
            declareMethod(hidden, u"invoke", MM::None, signature(u"? (str function, ... params)")),
            declareMethod(hidden, u"_getTickCount", MM::None, signature(u"num       ()")),
            declareMethod(hidden, u"_getObjectCount", MM::None, signature(u"int       ([str class_type])")),
            declareMethod(ApiInfo::hidden(4), u"_getObjectStatistics", MM::None,
                          signature(u"Record[]  ([int fieldType])")),
            declareMethod(hidden, u"_gc", MM::None, signature(u"int       ([bool fullGC])")),
            declareMethod(hidden, u"_processEvents", MM::None, signature(u"int       ([bool force])")),
            declareMethod(hidden, u"_sleep", MM::None, signature(u"void      (num wait_msec)")),
            declareMethod(ApiInfo::hidden(5), u"_changeNorvaneVCompatProfile", MM::None,
                          signature(u"void      (str profile)")),
        },
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> Application::makeClass(ActorContext& context) {
    // No instance factory: no script, and no library, ever makes an Application object.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});

    const auto option = [](ContextOptions bit) {
        return [bit](ActorContext& ctx) { return flag(ctx.options(bit)); };
    };
    const auto platformIs = [](Platform platform) {
        return [platform](ActorContext&) { return flag(PlatformInfo::platform() == platform); };
    };
    cls->registerStaticProperty(sym(u"DESIGNTIME"), 1, option(ContextOptions::IdeMode), {});
    cls->registerStaticProperty(sym(u"DEBUGTIME"), 1, option(ContextOptions::DebuggingEnabled), {});
    cls->registerStaticProperty(
        sym(u"APIVERSION"), 1,
        [](ActorContext& ctx) { return Variant(Primitive::Integer(std::uint8_t(ctx.apiVersion()))); }, {});
    cls->registerStaticProperty(sym(u"OS_WINDOWS"), 1, platformIs(Platform::Windows), {});
    cls->registerStaticProperty(sym(u"OS_MAC"), 1, platformIs(Platform::OSX), {});
    cls->registerStaticProperty(sym(u"OS_LINUX"), 1, platformIs(Platform::Linux), {});
    cls->registerStaticProperty(sym(u"DEBUGBUILD"), 1, [](ActorContext&) { return flag(false); }, {});

    cls->registerStaticMethod(sym(u"login"), 1, &Application::fncLogin);
    cls->registerStaticMethod(sym(u"cache"), 1, &Application::fncCache);
    cls->registerStaticMethod(sym(u"deleteCache"), 1, &Application::fncDeleteCache);
    cls->registerStaticMethod(sym(u"cacheDate"), 1, &Application::fncCacheDate);
    cls->registerStaticMethod(sym(u"copyString"), 1, &Application::fncCopyString);
    cls->registerStaticMethod(sym(u"pasteString"), 1, &Application::fncPasteString);
    cls->registerStaticMethod(sym(u"setProperty"), 1, &Application::fncSetProperty);
    cls->registerStaticMethod(sym(u"getProperty"), 1, &Application::fncGetProperty);
    cls->registerStaticMethod(sym(u"getProperties"), 1, &Application::fncGetProperties);
    cls->registerStaticMethod(sym(u"getPrinterList"), 1, &Application::fncGetPrinterList);
    cls->registerStaticMethod(sym(u"syncObject"), 1, &Application::fncSyncObject);
    cls->registerStaticMethod(sym(u"sleep"), 1, &Application::fncSleepSec);
    cls->registerStaticMethod(sym(u"getCurrentContextInfo"), 1, &Application::fncGetCurrentContextInfo);
    cls->registerStaticMethod(sym(u"setCurrentContextInfo"), 1, &Application::fncSetCurrentContextInfo);
    cls->registerStaticMethod(sym(u"postInterContextMessage"), 1, &Application::fncPostInterContextMessage);
    // The certificate members are in the network part, opened on their first call.
    cls->registerStaticMethod(sym(u"getClientCertificateList"), 1, [](ActorContext& c, Args&& a) {
        return ::jex::core::requireNetLibrary().getClientCertificateList(c, std::move(a));
    });
    cls->registerStaticMethod(sym(u"getUsingClientCertificate"), 1, [](ActorContext& c, Args&& a) {
        return ::jex::core::requireNetLibrary().getUsingClientCertificate(c, std::move(a));
    });
    cls->registerStaticMethod(sym(u"setClientCertificate"), 1, [](ActorContext& c, Args&& a) {
        return ::jex::core::requireNetLibrary().setClientCertificate(c, std::move(a));
    });
    cls->registerStaticMethod(sym(u"invoke"), 1, &Application::fncInvoke);
    // The tick count counts from the moment this actor's class is made.
    const auto base = std::make_shared<const TickBase>(std::chrono::steady_clock::now());
    cls->registerStaticMethod(sym(u"_getTickCount"), 1,
                              [base](ActorContext& ctx, Args&&) { return fncGetTickCount(ctx, *base); });
    cls->registerStaticMethod(sym(u"_getObjectCount"), 1, &Application::fncGetObjectCount);
    cls->registerStaticMethod(sym(u"_getObjectStatistics"), 4, &Application::fncGetObjectStatistics);
    cls->registerStaticMethod(sym(u"_gc"), 1, &Application::fncGc);
    cls->registerStaticMethod(sym(u"_processEvents"), 1, &Application::fncProcessEvents);
    cls->registerStaticMethod(sym(u"_sleep"), 1, &Application::fncSleepMilliSec);
    cls->registerStaticMethod(sym(u"_changeNorvaneVCompatProfile"), 5, &Application::fncChangeNorvaneVCompatProfile);
    return cls;
}

} // namespace jex::objects::core
