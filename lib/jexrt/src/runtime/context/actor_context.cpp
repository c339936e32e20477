#include <jexrt/runtime/actor_context.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/native_stack_room.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>
#include <jex/threading/looper.h>
#include <jex/types/codepage.h>

#include "literal_names.h"
#include "steady_ns.h"

#include <QTextCodec>


namespace jex {

namespace {

using context_detail::steadyNowNs;

using context_literals::literalName;

} // namespace

ActorContext::ActorContext(AppContext& appContext, Actor& actor, ApiVersion apiVersion, ContextMode mode,
                           ContextOptions options, const std::vector<string_t>& classLibraries)
    : mAppContext(appContext), mActor(actor), mApiVersion(apiVersion), mMode(mode), mOptions(options),
      mClassLibraries(classLibraries), mProperty(std::make_unique<ActorContextProperty>()),
      mDefaultExceptionClass(literalName(u"JEX::Common::Core::Exception")) {}

ActorContext::~ActorContext() {
    dispose();
}

void ActorContext::setup() {
    Log::i(LogType::Runtime, [this](QTextStream& s) {
        s << "ActorContext : bootup start (API Version : " << int(std::uint8_t(mApiVersion)) << ")";
    });
    const std::int64_t start = steadyNowNs();
    JEX_ASSERT(!mServices);

    // The block's constructor cleans up after itself when a service constructor throws, so
    // the context stays without services then. A failing setup leaves the block for dispose.
    mServices = std::make_unique<ActorServices>(*this);
    mServices->setupAll();

    mProperty->initialize(*this);

    // Tests may put other services in the slots; the builtins need the real class manager.
    if (dynamic_cast<ClassManager*>(mServices->get(ActorServiceKind::ClassManager))) {
        _setupBuiltinClasses();
        _setupAdditionalClasses();
        // Without class libraries no root class exists: such contexts (tools, tests) set a
        // root of their own through _setRootObject.
        if (!mClassLibraries.empty())
            _setupMinimalObjectTree();
    }

    if (mServices->get(ActorServiceKind::ObjectManager))
        referenceManager().fullGC(false);

    const std::int64_t elapsedMs = (steadyNowNs() - start) / 1000000;
    Log::d(LogType::Runtime,
           [elapsedMs](QTextStream& s) { s << "ActorContext : bootup finished at " << elapsedMs << "[msec]"; });
}

void ActorContext::dispose() {
    if (!mServices)
        return;
    mServices->disposeAll();
    mRootObject.reset();
    mFound = {};
    mServices.reset();
    Log::i(LogType::Runtime, u"ActorContext : shutdown OK");
}

ApiSet ActorContext::apiSet() const {
    return AppInfo::defaultApiSet();
}

bool ActorContext::isActorThread() const {
    return std::this_thread::get_id() == mActor.looper().thread_id();
}

bool ActorContext::isIdeDesignMode() const {
    return mActor.isIdeDesignMode();
}

QTextCodec* ActorContext::getNativeStringCodec() const {
    if (isCompatMode())
        return localCodec();
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    return utf8;
}

namespace {

std::uint64_t stackGuardLimit() { return static_cast<std::uint64_t>(double(AppInfo::defaultStackSizeLimit()) * 0.9); }

} // namespace

std::uint64_t ActorContext::nativeStackLimit() { return stackGuardLimit(); }

bool nativeStackHolds(std::uint64_t bytes) {
    static const std::uint64_t limit = stackGuardLimit();
    return CppCallStack::getStackSize() + bytes <= limit + detail::tNativeStackRoom;
}

__attribute__((tls_model("initial-exec"))) JEX_CONSTINIT thread_local std::uint64_t detail::tNativeStackRoom = 0;

void ActorContext::nativeStackOverflow() {
    // Within the room an overflow is one that is being handled: it was logged when raised.
    if (detail::tNativeStackRoom == 0)
        Log::e(LogType::Runtime, u"ActorContext : Native Stack Overflow");
    throw exceptions::SYS::Script_StackOverFlow();
}

qname_t ActorContext::rootClassName(ContextMode mode, ContextOptions options) {
    switch (mode) {
    case ContextMode::Console:
        return literalName(u"JEX::Common::Core::Record");
    case ContextMode::Window:
        return any(options, ContextOptions::CompatMode)
                   ? literalName(u"JEX::Compatible::V51::Standard::Root")
                   : literalName(u"JEX::Common::UI::Root");
    }
    JEX_ASSERT(false);
}

} // namespace jex
