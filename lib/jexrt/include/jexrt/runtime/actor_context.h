#pragma once

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/vm/name_cache.h>

#include <jex/logging/callstack.h>
#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/constinit.h>
#include <jex/types/conversion_mode.h>
#include <jex/types/date.h>
#include <jex/types/exception.h>
#include <jex/types/fixed.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>
#include <QVersionNumber>

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QTextCodec;

namespace jex {

class ActorContextProperty;

namespace detail {
// The bytes the native stack guard of this thread allows beyond its limit: 0, or
// NativeStackRoom::kBytes while a failure is being handled where it was raised. Read on every
// direct call, so in the initial-exec model as the stack bottom is.
extern __attribute__((tls_model("initial-exec"))) JEX_CONSTINIT thread_local std::uint64_t tNativeStackRoom;
} // namespace detail

// While one lives, the native stack guard of this thread lets the stack grow kBytes beyond its
// limit and logs no further overflow: handling a failure at the depth where it was raised (the
// stack trace with its variables' texts, which may box values and so call in) has room to run,
// and one overflow is logged once. Nested ones add nothing.
class NativeStackRoom : public non_copy_move {
public:
    static constexpr std::uint64_t kBytes = 256 * 1024;
    NativeStackRoom() noexcept : mRaised(detail::tNativeStackRoom == 0) {
        if (mRaised)
            detail::tNativeStackRoom = kBytes;
    }
    ~NativeStackRoom() {
        if (mRaised)
            detail::tNativeStackRoom = 0;
    }

private:
    const bool mRaised;
};
class ActorManager;
class AppContext;
class ClassManager;
class DebugInterface;
class Engine;
class FileSystemManager;
class IJEXArrayHolder;
class IJEXObject;
class LocaleManager;
class LooperManager;
class ObjectManager;
class PerformanceProfiler;
class PropertyValueObserver;
class ReferenceManager;
class ResourceLoader;
class Variant;

class ActorContext;

// Makes an actor context current on the calling thread for its lifetime: the thread's
// log lines carry the actor's short id, value conversions follow the actor's
// compatibility mode, and the thread's stack of current actors has the actor on top.
// Scopes nest; leaving one restores what was active before it.
class ActorContextScope {
public:
    ActorContextScope(ActorContextScope&& other) noexcept;
    ActorContextScope& operator=(ActorContextScope&&) = delete;
    ActorContextScope(const ActorContextScope&) = delete;
    ActorContextScope& operator=(const ActorContextScope&) = delete;
    ~ActorContextScope() { reset(); }

    // Leaves the scope now; later calls and the destructor do nothing.
    void reset() noexcept;

    // Whether the scope is still entered, its actor runs on the calling thread and the
    // actor is not finishing.
    explicit operator bool() const;

private:
    friend class AbstractActor;
    friend class ActorContext;
    friend class AppContext;
    // Also used by the actor classes, which enter their context without the held-exception
    // check of `ActorContext::enter`.
    explicit ActorContextScope(ActorContext& context);

    ActorContext* mContext;
    ActorAddress mAddress;
    ActorAddress mPrevious;
    ConversionMode mSavedConversionMode;
    // False when the actor was already innermost with its marks in force on entry.
    bool mSetsMarks;
    bool mReleased;
};

// The context of one actor: its services, settings and state. Created by the actor, booted
// by `setup` on the actor's thread with the context current, shut down by `dispose`.
class ActorContext : public non_copy_move {
public:
    using IdeProperties = std::unordered_map<qname_t, std::any>;

    ActorContext(AppContext& appContext, Actor& actor, ApiVersion apiVersion, ContextMode mode,
                 ContextOptions options, const std::vector<string_t>& classLibraries);
    virtual ~ActorContext();

    // Boots the context: creates and sets up the services, fills the settings, registers
    // the builtin classes, imports the class libraries and makes the root object. Once only.
    void setup();
    // Disposes the services in reverse order and destroys them; nothing when not booted.
    void dispose();

    AppContext& appContext() const noexcept { return mAppContext; }
    Actor& actor() const noexcept { return mActor; }
    ActorAddress address() const noexcept { return mActor.address(); }
    Shell& shell() const { return mActor.shell(); }
    ApiVersion apiVersion() const noexcept { return mApiVersion; }
    ApiSet apiSet() const;
    ContextMode mode() const noexcept { return mMode; }
    ContextOptions options() const noexcept { return mOptions; }
    bool options(ContextOptions bits) const noexcept { return any(mOptions, bits); }
    bool isCompatMode() const noexcept { return any(mOptions, ContextOptions::CompatMode); }
    const std::vector<string_t>& classLibraries() const noexcept { return mClassLibraries; }

    // The application's actor manager.
    ActorManager& actorManager() const;
    // Asks the actor to stop; a group head stops its whole group.
    void quit();

    // Safe from any thread.
    bool isActorThread() const;
    bool isFinishing() const { return mActor.isFinishing(); }
    Actor::FinishFlag finishFlag() const { return mActor.finishFlag(); }

    ActorContextProperty& property() noexcept { return *mProperty; }
    const ActorContextProperty& property() const noexcept { return *mProperty; }
    IdeProperties& ideProperty() noexcept { return mIdeProperties; }
    const IdeProperties& ideProperty() const noexcept { return mIdeProperties; }

    const QUrl& getInitialLoginURL() const noexcept { return mInitialLoginURL; }
    void setInitialLoginURL(const QUrl& url) { mInitialLoginURL = url; }
    // An empty version until one is set.
    QVersionNumber getCompatProfileVersion() const { return mCompatProfileVersion.value_or(QVersionNumber()); }
    void setCompatProfileVersion(const QVersionNumber& version) { mCompatProfileVersion = version; }

    // The URL of the script source being executed: the engine's, empty without services.
    QUrl getSourceURL() const;
    // Whether the actor's tab is the design area of a form in the IDE: its shell's base
    // widget is in design mode. False without a base widget.
    bool isIdeDesignMode() const;

    const qname_t& defaultExceptionClass() const noexcept { return mDefaultExceptionClass; }
    // The class of the exception objects made for native errors.
    void setDefaultExceptionClass(const qname_t& name) { mDefaultExceptionClass = name; }
    // Text of native strings: the locale's 8-bit code page in compatibility mode, else UTF-8.
    QTextCodec* getNativeStringCodec() const;

    // Throws Script_StackOverFlow when the native stack is nearly used up. Inline: every
    // direct call asks; the limit is worked out on the first one (the application's is set
    // once, before any actor runs). Every native walk of a script value that recurses asks at
    // each level, so that a value nested without bound ends in the error, not in a crash.
    [[gnu::always_inline]] static void throwCppStackOverflowIfNeeded() {
        static const std::uint64_t limit = nativeStackLimit();
        if (CppCallStack::getStackSize() > limit + detail::tNativeStackRoom)
            nativeStackOverflow();
    }

    // Services. Without services (before boot-up, after shut-down) every accessor is fatal.
    bool hasServices() const noexcept { return mServices != nullptr; }
    template <typename Service>
    Service& service() const {
        JEX_ASSERT(mServices);
        ActorService* service = mServices->get(Service::kServiceKind);
        JEX_ASSERT(service);
        return static_cast<Service&>(*service);
    }
    ClassManager& classManager() const;
    // Asked on every script call: found through the slots once, then answered inline.
    Engine& engine() const { return mFound.engine ? *mFound.engine : findEngine(); }
    ObjectManager& objectManager() const;
    PropertyValueObserver& pvo() const { return mFound.pvo ? *mFound.pvo : findPvo(); }
    ReferenceManager& referenceManager() const { return mFound.references ? *mFound.references : findReferences(); }
    LocaleManager& localeManager() const;
    ResourceLoader& resourceLoader() const;
    DebugInterface& debugInterface() const;
    PerformanceProfiler& profiler() const;
    // The profiler while call-time profiling is on, else null: the one test that a method
    // call makes to decide whether to time itself.
    PerformanceProfiler* callTimeProfiler() const noexcept { return mCallTimeProfiler; }
    // The application context's process-wide services.
    LooperManager& looperManager() const;
    FileSystemManager& fileSystemManager() const;

    // Boxed value factories: new objects of the core class library made from native values,
    // of the class that the actor's compatibility mode (and, for 8-bit texts, its API
    // version) selects; each value class receives the value as its one constructor argument.
    // A class that is not registered throws ClassAccess_ClassNotFound; instantiation errors
    // and the constructor's exceptions propagate.
    Reference::Local<IJEXObject> makeNumberObject(double value);
    Reference::Local<IJEXObject> makeFixedObject(fixed_t value);
    Reference::Local<IJEXObject> makeDateObject(const date_t& value);
    Reference::Local<IJEXObject> makeDateObject(date_t&& value);
    Reference::Local<IJEXObject> makeStringObject(const string_t& value);
    Reference::Local<IJEXObject> makeStringObject(string_t&& value);
    Reference::Local<IJEXObject> makeNativeStringObject(const std::string& value);
    Reference::Local<IJEXObject> makeNativeStringObject(std::string&& value);
    Reference::Local<IJEXObject> makeBinaryObject(const binary_t& value);
    Reference::Local<IJEXObject> makeBinaryObject(binary_t&& value);
    // Empty containers, the same class in every mode.
    Reference::Local<IJEXObject> makeArrayObject();
    Reference::Local<IJEXObject> makeMapObject();
    Reference::Local<IJEXObject> makeRecordObject();
    // Arrays of count new elements, the same class in every mode; native strings have their
    // own class from API version 4 on.
    Reference::Local<IJEXArrayHolder> makeStringArrayObject(std::uint64_t count);
    Reference::Local<IJEXArrayHolder> makeNumberArrayObject(std::uint64_t count);
    Reference::Local<IJEXArrayHolder> makeRecordArrayObject(std::uint64_t count);
    Reference::Local<IJEXArrayHolder> makeNativeStringArrayObject(std::uint64_t count);
    // Appends a new element holding the text to an array of makeStringArrayObject. A String
    // of makeStringObject would not do: in compatibility mode it is of the compatibility
    // class, which such an array does not take.
    void appendStringArrayItem(IJEXArrayHolder& array, string_t&& text);
    // A "JEX::Common::Core::Event" named by the event, raised by source.
    Reference::Local<IJEXObject> makeEventObject(const symbol_t& eventName,
                                                 const Reference::Local<IJEXObject>& source);
    // An object of the default exception class carrying the record; no constructor runs.
    Reference::Local<IJEXObject> makeExceptionObject(const std::shared_ptr<jex_exception_info>& info);

    // Held exceptions: a failure raised under Qt's event dispatch waits here until the
    // actor's own code runs again on this thread.
    void holdException(const jex_exception& e);
    void checkAndRethrowException();
    bool isExceptionHolded() const noexcept { return mHeldException != nullptr; }

    // Rethrows a held exception, then makes the context current until the scope ends.
    [[nodiscard]] ActorContextScope enter();

    // Lets pending events run, at most every 50 ms; true when it did.
    bool processEventIfNecessary();

    // Nesting count of stack-digest work; safe from any thread.
    void enterStackDigestMode() const;
    void leaveStackDigestMode() const;
    bool isStackDigestMode() const;

    // Writes the actor's core dump into "<directory>/<run-together product name>.core" (the
    // directory is the file-system manager's core-dump folder; the engine passes it): the
    // general and environment sections, then with services the class, object and engine sections.
    // At most once per context; never throws. The command line in the dump has its secrets
    // masked (see maskCommandLineSecrets).
    void coreDump(const jex_exception* exception, const string_t& directory) const;
    bool isCoreDumping() const noexcept { return mCoreDumping.load(); }
    // The dump of an exception that no script handles comes after its report (the error line
    // and the box): kept here until writeDeferredCoreDump, which the report calls on the
    // actor's thread once it is done (and a failed start before its caller gets the error).
    // The first exception is kept; a context that has dumped keeps none, and one that is
    // disposed before the report drops it.
    void deferCoreDump(const jex_exception& exception, const string_t& directory);
    void writeDeferredCoreDump();

    // The arguments with every secret replaced by a mask: the value of an option whose name
    // speaks of a password, key, secret, token or credential, the user information of a URL
    // and of a proxy given as "user:password@host".
    static std::vector<string_t> maskCommandLineSecrets(const std::vector<string_t>& arguments);

    // The class of the root object for an actor of that mode and options.
    static qname_t rootClassName(ContextMode mode, ContextOptions options);

    // What the actor's name instructions remember between steps; whatever can change what
    // a remembered name resolves to tells it (see NameCache).
    vm::NameCache& nameCache() noexcept { return mNameCache; }

    // The root object of the object tree. A booted context without one (no class library it
    // was given holds the root's class) throws ClassNotFound noted with the library that is
    // missing; fatal when the context has no services.
    Reference::Local<IJEXObject> rootObject() const;
    // Its handle; empty before the tree is built and after shut-down.
    Handle::Id rootObjectId() const noexcept { return mRootObject.handleId(); }
    // Makes the object the root, held by the reference manager's permanent handle. Once per
    // context: the boot-up's minimal object tree (or a test standing in for it) calls it.
    void _setRootObject(const Reference::Local<IJEXObject>& root);

private:
    friend class PerformanceProfiler;

    // The stack check's bound and its failure, out of line.
    static std::uint64_t nativeStackLimit();
    [[noreturn]] static void nativeStackOverflow();

    // Registers the classes and namespaces every actor has before its class libraries.
    void _setupBuiltinClasses();
    // Imports the context's class libraries, then declares the namespaces and global
    // functions scripts use without qualification.
    void _setupAdditionalClasses();
    // Makes the root object "root" of the mode's root class.
    void _setupMinimalObjectTree();

    AppContext& mAppContext;
    Actor& mActor;
    const ApiVersion mApiVersion;
    const ContextMode mMode;
    const ContextOptions mOptions;
    const std::vector<string_t> mClassLibraries;
    Reference::Strong<IJEXObject> mRootObject;
    std::unique_ptr<ActorContextProperty> mProperty;
    QUrl mInitialLoginURL;
    std::optional<QVersionNumber> mCompatProfileVersion;
    IdeProperties mIdeProperties;
    std::int64_t mLastEventProcessingNs = 0;
    // Set by the profiler while it is on; declared before the services, which clear it as
    // they go.
    PerformanceProfiler* mCallTimeProfiler = nullptr;
    std::unique_ptr<ActorServices> mServices;
    // The services of mServices found so far; emptied before mServices goes.
    struct FoundServices {
        Engine* engine = nullptr;
        PropertyValueObserver* pvo = nullptr;
        ReferenceManager* references = nullptr;
    };
    mutable FoundServices mFound;
    Engine& findEngine() const;
    PropertyValueObserver& findPvo() const;
    ReferenceManager& findReferences() const;
    std::shared_ptr<jex_exception_info> mHeldException;
    qname_t mDefaultExceptionClass;
    mutable std::mutex mMutex;
    mutable std::atomic<std::uint64_t> mStackDigestModeDepth{0};
    mutable std::atomic<bool> mCoreDumping{false};
    std::shared_ptr<jex_exception_info> mDeferredDump;
    string_t mDeferredDumpDirectory;
    vm::NameCache mNameCache;
};

} // namespace jex
