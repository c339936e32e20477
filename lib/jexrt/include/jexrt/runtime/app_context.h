#pragma once

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/context_mode.h>

#include <jex/types/exception.h>
#include <jex/types/host_locator.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/string.h>

#include <QLocale>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QThread;
class QXmlStreamWriter;

namespace jex {

class ActorContext;
class ActorContextScope;
class ActorManager;
class AppServices;
class AttachedLooper;
class ApiInfo;
class CandidateInfo;
class ClassSpec;
class ConstantSpec;
class DebugClient;
class DebugConnection;
class DebugReceiver;
class EnumSpec;
class EventSpec;
class FileSystemManager;
class LooperManager;
class MethodSpec;
class ParamSignature;
class PropertySpec;
class StyleManager;
class TypeInfo;
class WindowManager;

namespace plugin {
class ClassIndex;
class Loader;
}
namespace vm {
struct StackDigest;
}
namespace loader {
class JEXNetworkCookieJar;
}

// What a start file runs as, decided by its suffix.
enum class SourceFileType : std::int32_t {
    Other = 0,          // no special handling: runs as an actor
    Jex = 1,            // script, compiled script, archive or extension of this generation
    JexCompat = 2,      // runs as an actor in compatibility mode
    NorvaneV = 3,       // an application of the previous generation, run in its own runtime
    DesignerProject = 4 // opened by the IDE, never run
};

// The one process-wide context: the class libraries offered to actors and their loaders,
// the defaults of new actors, and the per-thread record of which actor contexts are current.
class AppContext : public non_copy_move {
public:
    using LoaderList = std::vector<std::pair<string_t, std::shared_ptr<plugin::Loader>>>;

    // On the main thread only.
    AppContext();
    ~AppContext();

    // One run of the application (main thread): the main window of the boot-up mode, one actor
    // per start URL (the given one, else the command line's, else the default start page), the
    // event loop until the application quits, then every actor's shut-down.
    void exec(const QUrl& startUrl, ContextMode mode);
    // The engine's self-check suite, once, on the main thread before `exec`: logs that it is
    // skipped in a product release build; otherwise the native checks, then the check scripts,
    // with the suite's log levels. A failing check ends the process; returning means all held.
    static void unitTest();
    // Sets the quit flag and asks Qt to leave the event loop.
    void quit();
    bool isQuitting() const noexcept { return mQuit; }
    // While `exec` runs in console mode: applications run as console actors, without windows.
    bool isConsoleRun() const noexcept { return mConsoleRun; }
    // Ends the process-wide services and forgets the loaders (the libraries stay loaded); a
    // second call does nothing more.
    void dispose();

    // Process-wide services, made and set up by the constructor; fatal after `dispose`.
    LooperManager& looperManager() const;
    FileSystemManager& fileSystemManager() const;
    WindowManager& windowManager() const;
    ActorManager& actorManager() const;
    StyleManager& styleManager() const;
    // The application's one cookie jar, shared by the network access of every actor: made at
    // the first network use of any actor, so a start without one sets up no network class;
    // it lives as long as the context. Defined in the network module (network_services.h).
    loader::JEXNetworkCookieJar& cookieJar() const;
    // The IDE's one debug client, made at the first use on the main thread; it lives as long
    // as the context. The connection side is what the runtime's own widgets use; the client
    // itself is defined in the network module (network_services.h).
    DebugConnection& debugConnection() const;
    DebugClient& debugClient() const;

    ContextOptions defaultOptions() const noexcept { return mDefaultOptions; }
    void addDefaultOptions(ContextOptions bits) noexcept { mDefaultOptions |= bits; }
    void removeDefaultOptions(ContextOptions bits) noexcept { mDefaultOptions &= ~bits; }
    const QLocale& defaultLocale() const noexcept { return mDefaultLocale; }
    void setDefaultLocale(const QLocale& locale) { mDefaultLocale = locale; }
    bool isLocalDebugging() const noexcept { return mLocalDebugging; }
    void setLocalDebugging(bool on) noexcept { mLocalDebugging = on; }
    // The process's debug receiver while it serves this context; null without one. The
    // receiver sets and clears it itself.
    DebugReceiver* debugReceiver() const noexcept { return mDebugReceiver; }
    void setDebugReceiver(DebugReceiver* receiver) noexcept { mDebugReceiver = receiver; }
    std::uint64_t maxStackDepth() const noexcept { return mMaxStackDepth; }
    // 0: no limit of the process's own. A deeper limit than the runtime carries holds as the
    // deepest it carries, with a W line.
    void setMaxStackDepth(std::uint64_t depth);

    const std::vector<string_t>& availablePlugins() const noexcept { return mAvailablePlugins; }
    // The loader of the named class library, loading it on first use; an empty pointer (and
    // an error entry) when it cannot be loaded. The caller decides what that means: a
    // script's import fails with its error, while a library the application needs to start
    // ends the process. Safe from any thread.
    std::shared_ptr<plugin::Loader> loadPlugin(const string_t& name);
    LoaderList getAllPluginLoaders() const;
    // Loads every available class library that has a file (loadPlugin); those stay loaded.
    void loadAllPlugins();
    // The class index of the named library (plugin::ClassIndex), read once per process; null
    // when it has none that fits its file. Safe from any thread.
    std::shared_ptr<const plugin::ClassIndex> classIndex(const string_t& name);

    // Writes the declarations of every class this runtime knows into one XML file, in the
    // full form or the shorter digest form. Loads every available class library first; those
    // stay loaded. A file that cannot be written leaves an error entry and no content.
    void dumpSpecs(const string_t& path, bool digest);

    // The looper of the main thread, made when the runtime library is loaded.
    static AttachedLooper& mainLooper();
    static QThread* mainThread();
    static std::thread::id mainThreadId();
    static bool isMainThread();

    // The actor whose context is current on the calling thread; null when none.
    static ActorAddress activeActorContext();
    // The context of that actor, whichever thread it runs on; null when none. Valid while the
    // thread stays in it.
    static ActorContext* innermostActorContext() noexcept;
    // How many times the actor's context is entered on the calling thread (0: not current here).
    static std::uint64_t isCallingActorContextAvailable(const ActorAddress& address);

    // Runs pending Qt events, user input excluded, inside the context of the thread's active
    // actor, then rethrows an exception held for that actor. `waitForMore` blocks until an
    // event arrives.
    static void processEvents(int maxTimeMs, bool waitForMore);
    static void processEvents(bool waitForMore);

    // "<category>-<code>:<sub-code>", then a blank and the message when there is one.
    static string_t formatExceptionString(const std::shared_ptr<jex_exception_info>& info);
    // The script stack of the record, innermost frame first, one line each; empty without one.
    static string_t formatStackTrace(const std::shared_ptr<jex_exception_info>& info);
    // The digests (outermost first) innermost first, one line each; numbered, a frame's
    // number is its depth counted from the outermost frame ("<n> : <frame>").
    static string_t formatStackTrace(const std::vector<vm::StackDigest>& digests, bool numbered);
    // The script stack of the actor running on the calling thread, for a process about to
    // end: nothing without services, without such an actor or while it does not run. Never
    // throws for a missing actor or context.
    std::optional<std::vector<vm::StackDigest>> getSimpleStackTraceSafely() const;

    // Reports an exception that no script handler caught: an error entry with its stack and,
    // unless the script's global handler has already dealt with it, a message box on the main
    // thread (one at a time; none without a widget application, none while `exec` runs
    // console actors). Any thread.
    void onUnhandledException(const jex_exception& e);
    // The same for a start whose script could not be loaded, compiled or run: the box and the
    // error entry say what happened, with the address, and then the error's own text, as the
    // login page does.
    void onStartFailed(const QUrl& address, const jex_exception& e);
    // Its error entry alone, where whoever started the failing script tells the user (the
    // login page, the start page's fall-back) and the run does not fail for it. Any thread.
    void logUnhandledException(const jex_exception& e);
    // A start the user gave up on (its Cancel, or its tab or window closed while its script was
    // on its way), told as `what`: the run failed as with an unhandled exception, and the log
    // says so, but no box tells the user what they know.
    void onStartAbandoned(const ActorAddress& actor, const QString& what);

    // The profile store of an application's server and profile name: an INI file named
    // "<scheme>_<host>_<port>+<name>.ini" in the folder "ProfileStore" (made when missing) of
    // the per-user directory, environment variables expanded. The name must be a plain file
    // name part (no separator, no "..", no NUL): the caller checks it.
    static std::unique_ptr<QSettings> makeProfileStore(const HostLocator& host, const QString& name);

    static SourceFileType determinateFileType(const QString& suffix);
    static SourceFileType determinateFileType(const QUrl& url);
    // The start page of an application started without a URL.
    static QUrl defaultLoginJEX();
    // The runtime's own login page, whatever the start page setting says.
    static QUrl builtInLoginJEX();

protected:
    friend class ActorContextScope;
    // The calling thread's stack of current actor contexts. Entering the top actor again
    // only counts; leaving may remove an entry below the top.
    static void pushCurrentActorContext(const ActorAddress& address, ActorContext* context);
    static void popCurrentActorContext(const ActorAddress& address);
    // The context of the thread's active actor, when that actor runs on this thread.
    static ActorContext* findSameThreadActiveContext();

    // The declaration dump. writeSpecDump sorts the classes by name and writes the whole
    // file; each dump… writer adds one element (or a run of them, or attributes of the open
    // one) at the writer's position. Declarations announced only for a later API version than
    // this runtime supports are left out.
    static void writeSpecDump(const string_t& path, bool digest, std::vector<const ClassSpec*>& specs);
    static void dumpClassSpec(QXmlStreamWriter& writer, const ClassSpec& spec,
                              const std::vector<const ClassSpec*>& allSpecs, bool digest);
    static void dumpPropertySpec(QXmlStreamWriter& writer, const ClassSpec& cls, const PropertySpec& spec,
                                 bool digest);
    static void dumpMethodSpec(QXmlStreamWriter& writer, const ClassSpec& cls,
                               const std::vector<const MethodSpec*>& specs, bool digest);
    static void dumpMethodSpecDigest(QXmlStreamWriter& writer, const ClassSpec& cls,
                                     const std::vector<const MethodSpec*>& specs);
    static void dumpMethodSpecFull(QXmlStreamWriter& writer, const ClassSpec& cls,
                                   const std::vector<const MethodSpec*>& specs);
    static void dumpEventSpec(QXmlStreamWriter& writer, const EventSpec& spec, bool digest);
    static void dumpEnumSpec(QXmlStreamWriter& writer, const EnumSpec& spec, bool digest);
    static void dumpConstantSpec(QXmlStreamWriter& writer, const ConstantSpec& spec, bool digest);
    static void dumpApiInfo(QXmlStreamWriter& writer, const ApiInfo& info, bool digest);
    static void dumpTypeAttribute(QXmlStreamWriter& writer, const TypeInfo& type, bool digest);
    static void dumpTypeInfo(QXmlStreamWriter& writer, const QString& element, const TypeInfo& type,
                             const std::vector<CandidateInfo>* candidates, bool digest);
    static void dumpTypeInfo(QXmlStreamWriter& writer, const QString& element, const ParamSignature& param,
                             bool hidden, const std::vector<CandidateInfo>* candidates, bool digest);
    static void dumpCandidateInfo(QXmlStreamWriter& writer, const CandidateInfo& candidate);

private:
    static void _processEvents(const std::function<void()>& run);
    // The log entry and the box of an unhandled exception, both saying `text`.
    void reportUnhandled(const jex_exception& e, const QString& text);

    ContextOptions mDefaultOptions = ContextOptions::None;
    std::uint64_t mMaxStackDepth = 0;
    std::vector<string_t> mAvailablePlugins;
    mutable std::mutex mMutex;
    LoaderList mLoaders;
    std::vector<std::pair<string_t, std::shared_ptr<const plugin::ClassIndex>>> mClassIndexes;
    QLocale mDefaultLocale;
    mutable std::once_flag mCookieJarMade;
    // The jar, whose class is the network module's.
    mutable std::unique_ptr<QObject> mCookieJar;
    // The client, whose class is the network module's.
    mutable std::unique_ptr<QObject> mDebugClient;
    std::unique_ptr<AppServices> mServices;
    bool mQuit = false;
    // Set while `exec` runs in console mode: there is no window, the log line is the report.
    bool mConsoleRun = false;
    bool mLocalDebugging = false;
    DebugReceiver* mDebugReceiver = nullptr;
};

} // namespace jex
