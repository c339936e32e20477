// The script actor on the main looper: started through the actor manager with a start
// script, it runs the script, turns messages into script events, answers invocations and
// finishes cleanly when asked to stop.

#include "event_support.h"
#include "support/log_capture.h"
#include "support/case_names.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/task.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/vm/exception_keys.h>

#include <jexc/common/source_holder.h>

#include <jex/types/exception.h>
#include <jex/types/parcel.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace jex::test {
namespace {

using Reports = std::vector<std::string>;

// Guards the reports of an actor that runs on a worker looper.
std::mutex& reportsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string shown(const Variant& value);

// An array that records its elements as reports show them.
class RecordingArray : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    std::map<long long, std::string> elements;
};

// A map that records what it was given: "[]=" stores, "<freeze>" freezes.
class RecordingMap : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    std::map<std::string, std::string> entries; // key -> hexadecimal bytes, or the value as shown
    bool frozen = false;
};

// An exception object that carries its record's message across actors.
class CarriedException : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    Parcel marshal() override {
        Parcel parcel;
        parcel.writeAny(info ? info->message() : string_t());
        return parcel;
    }
    void unmarshal(Parcel& parcel) override {
        const auto message = parcel.read<string_t>();
        info = std::make_shared<jex_exception_info>(namespace_t::fromString(string_t(u"T")), 7, 0, message, message,
                                                    jex_exception_info::extra_info_t());
        rebuilt = true;
    }
    std::shared_ptr<jex_exception_info> info;
    bool rebuilt = false;
};

// One value as a report shows it: texts quoted, maps with their entries.
std::string shown(const Variant& value) {
    if (value.isReference()) {
        if (auto* exp = dynamic_cast<CarriedException*>(value.object()))
            return "exception(" + (exp->info ? str(exp->info->message()) : std::string()) +
                   (exp->rebuilt ? ", rebuilt)" : ")");
        if (auto* map = dynamic_cast<RecordingMap*>(value.object())) {
            std::string text = "map{";
            for (const auto& [key, bytes] : map->entries)
                text += key + "=" + bytes + (key == map->entries.rbegin()->first ? "" : ",");
            return text + (map->frozen ? "} frozen" : "}");
        }
        if (auto* array = dynamic_cast<RecordingArray*>(value.object())) {
            std::string text = "[";
            for (const auto& [index, element] : array->elements)
                text += (index == 0 ? "" : ",") + element;
            return text + "]";
        }
        IJEXObject* object = value.object();
        if (auto* boxed = dynamic_cast<ProbeObject*>(object); boxed && !boxed->stored.isVoid())
            return shown(boxed->stored);
        if (object && object->getChildrenCount(IJEXObject::EnumChildrenMode::None) != 0) {
            std::string text = "{";
            for (const auto& child : object->getChildren(IJEXObject::EnumChildrenMode::None))
                text += (text.size() == 1 ? "" : ",") + str(child->name().str()) + "=" + shown(Variant(child));
            return text + "}";
        }
        return object ? "<object>" : "null";
    }
    const Primitive& p = value.getPrimitive();
    if (p.isVoid() || p.isNull())
        return "null";
    return p.isString() ? "\"" + str(p.toString()) + "\"" : str(p.toString());
}

// A script actor whose booted context also has the classes the scripts of these tests use and
// a generic root object with "report(values...)", which notes one line per call.
class ScriptActor : public JEXvmActor {
public:
    // The looper must be acquired for the actor.
    ScriptActor(Actor::InitParams&& params, std::shared_ptr<Reports> reports,
                Looper& looper = LooperManager::queryMainLooper())
        : JEXvmActor(ContextWorld::app(), looper, ActorAddress(), ActorAddress::create(), ContextMode::Console),
          mReports(std::move(reports)) {
        // The scripts here use the stand-in core classes below, not the class libraries.
        if (!params.classLibraries)
            params.classLibraries.emplace();
        setInitParams(std::move(params));
    }

    // Runs after the boot, inside the context.
    std::function<void(ActorContext&)> afterBoot;

protected:
    void onInitializing() override {
        JEXvmActor::onInitializing();
        const ActorContextScope scope = context().enter();
        defineClasses();
        if (afterBoot)
            afterBoot(context());
    }

private:
    const Class& define(const SpecDraft& draft, Class::Factory factory, const std::function<void(Class&)>& bind) {
        std::unique_ptr<Class> cls = Class::make(context(), mSpecs.emplace_back(draft.build()), std::move(factory), {});
        bind(*cls);
        return context().classManager().registerClass(std::move(cls), false);
    }

    // Indexed write and freeze; the indexed read and length that a container must have are
    // never used.
    static SpecDraft container(const char16_t* name) {
        SpecDraft draft(name);
        draft.base(u"__builtin::__Object")
            .method(u"[]", MethodModifier::Operator, 1, 1)
            .method(u"[]=", MethodModifier::Operator, 2, 2)
            .method(u"<freeze>", MethodModifier::None, 0, 0)
            .property(u"length", TypeInfo::Integer(), PropertyModifier::Readable);
        return draft;
    }
    static void registerUnread(Class& cls) {
        cls.registerMemberMethod(
            sym(u"[]"), ApiVersion::undefined, [](IJEXObject*, std::vector<Variant>&&) { return Variant(); },
            NodeType::Normal);
        cls.registerMemberProperty(
            sym(u"length"), ApiVersion::undefined, [](IJEXObject*) { return Variant(Primitive::Integer(0)); }, {},
            TypeInfo::Unspecified(), NodeType::Normal);
    }

    void defineClasses() {
        define(SpecDraft(u"JEX::Common::Core::Event").base(u"__builtin::__Object").method(u"<init>"),
               [](ActorContext& c, const Class& k, const symbol_t& subType) {
                   return Reference::Local<IJEXObject>(Reference::Local<TestEvent>::make(c, k, subType));
               },
               [](Class& cls) {
                   cls.registerMemberMethod(
                       sym(u"<init>"), ApiVersion::undefined,
                       [](IJEXObject* target, std::vector<Variant>&& args) {
                           static_cast<TestEvent*>(target)->setEventName(symbol_t(args.front().toString()));
                           return Variant();
                       },
                       NodeType::Normal);
               });
        define(SpecDraft(u"JEX::Common::Core::Exception").base(u"__builtin::__Object"),
               [](ActorContext& c, const Class& k, const symbol_t& subType) {
                   return Reference::Local<IJEXObject>(Reference::Local<CarriedException>::make(c, k, subType));
               },
               [](Class&) {});
        define(container(u"JEX::Common::Core::Map"),
               [](ActorContext& c, const Class& k, const symbol_t& subType) {
                   return Reference::Local<IJEXObject>(Reference::Local<RecordingMap>::make(c, k, subType));
               },
               [](Class& cls) {
                   cls.registerMemberMethod(
                       sym(u"[]="), ApiVersion::undefined,
                       [](IJEXObject* target, std::vector<Variant>&& args) {
                           const bool bytes = args[1].isPrimitive() && args[1].getPrimitive().isBinary();
                           static_cast<RecordingMap*>(target)->entries[str(args[0].toString())] =
                               bytes ? str(args[1].getPrimitive().toBinary().hex_str()) : shown(args[1]);
                           return Variant();
                       },
                       NodeType::Normal);
                   cls.registerMemberMethod(
                       sym(u"<freeze>"), ApiVersion::undefined,
                       [](IJEXObject* target, std::vector<Variant>&&) {
                           static_cast<RecordingMap*>(target)->frozen = true;
                           return Variant();
                       },
                       NodeType::Normal);
                   registerUnread(cls);
               });
        define(container(u"JEX::Common::Core::Array"),
               [](ActorContext& c, const Class& k, const symbol_t& subType) {
                   return Reference::Local<IJEXObject>(Reference::Local<RecordingArray>::make(c, k, subType));
               },
               [](Class& cls) {
                   cls.registerMemberMethod(
                       sym(u"[]="), ApiVersion::undefined,
                       [](IJEXObject* target, std::vector<Variant>&& args) {
                           static_cast<RecordingArray*>(target)->elements[args[0].toInteger()] = shown(args[1]);
                           return Variant();
                       },
                       NodeType::Normal);
                   cls.registerMemberMethod(
                       sym(u"<freeze>"), ApiVersion::undefined,
                       [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
                   registerUnread(cls);
               });
        // Boxed values keep their constructor's argument; records are generic objects.
        for (const char16_t* name : {u"JEX::Common::Core::Number", u"JEX::Common::Core::String"}) {
            define(SpecDraft(name).base(u"__builtin::__Object").method(u"<init>", MethodModifier::None, 1, 1),
                   testFactory(), [](Class& cls) {
                       cls.registerMemberMethod(
                           sym(u"<init>"), ApiVersion::undefined,
                           [](IJEXObject* target, std::vector<Variant>&& args) {
                               static_cast<ProbeObject*>(target)->stored = std::move(args.front());
                               return Variant();
                           },
                           NodeType::Normal);
                   });
        }
        define(SpecDraft(u"JEX::Common::Core::Record").base(u"__builtin::__Object"), &SimpleObject::factory,
               [](Class&) {});
        // The designer shell's core object: it reports the events it handles and their "param".
        define(SpecDraft(u"T::DesignerCore")
                   .base(u"__builtin::__Object")
                   .method(u"onDesignerDownStreamMessage", MethodModifier::None, 1, 1)
                   .method(u"onResponseDesignWidget", MethodModifier::None, 1, 1),
               testFactory(), [reports = mReports](Class& cls) {
                   for (const char16_t* handler : {u"onDesignerDownStreamMessage", u"onResponseDesignWidget"}) {
                       const std::string name = str(string_t(handler));
                       cls.registerMemberMethod(
                           sym(handler), ApiVersion::undefined,
                           [reports, name](IJEXObject*, std::vector<Variant>&& args) {
                               auto* event = dynamic_cast<TestEvent*>(args.front().object());
                               const auto properties = event->getAllSpecialEventProperty();
                               reports->push_back(name + " " + shown(properties.at(sym(u"param"))));
                               return Variant(Primitive::True());
                           },
                           NodeType::Normal);
                   }
               });
        const Class& rootClass = define(
            SpecDraft(u"T::Root").base(u"__builtin::__Object").method(u"report", MethodModifier::None, 0, -1),
            &SimpleObject::factory, [reports = mReports](Class& cls) {
                cls.registerMemberMethod(
                    sym(u"report"), ApiVersion::undefined,
                    [reports](IJEXObject*, std::vector<Variant>&& args) {
                        std::string line;
                        for (const Variant& value : args)
                            line += (line.empty() ? "" : " ") + shown(value);
                        const std::lock_guard<std::mutex> lock(reportsMutex());
                        reports->push_back(line);
                        return Variant();
                    },
                    NodeType::Normal);
            });
        context()._setRootObject(rootClass.allocate(sym(u"root"), symbol_t()));
    }

    std::shared_ptr<Reports> mReports;
    std::deque<ClassSpec> mSpecs;
};

class JexVmActorTest : public ::testing::Test {
protected:
    ~JexVmActorTest() override {
        if (!actor.expired())
            stop();
    }

    AppContext& app() { return ContextWorld::app(); }
    ActorManager& manager() { return app().actorManager(); }

    QUrl writeScript(const char* name, const char* source) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        return QUrl::fromLocalFile(path);
    }

    // Starts on the main looper: the start script has run when this returns.
    void start(Actor::InitParams&& params, const std::function<void(ActorContext&)>& afterBoot = {}) {
        auto made = std::make_shared<ScriptActor>(std::move(params), reports);
        made->afterBoot = afterBoot;
        address = made->address();
        actor = made;
        manager().startActor(made);
    }
    void start(const char* script, const std::function<void(ActorContext&)>& afterBoot = {}) {
        start(Actor::InitParams(writeScript("start.jex", script)), afterBoot);
    }

    ScriptActor& running() { return *actor.lock(); }

    // Lets the main looper deliver until the condition holds (false after 10 s).
    static bool deliverUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    static bool isReady(const std::future<JEXvmActor::InvokeResult>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    bool send(Parcel&& parcel) { return manager().unicast(ActorAddress(), address, std::move(parcel)); }

    void stop() {
        manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(deliverUntil([this] { return actor.expired(); })) << "the actor did not finish";
    }

    // Runs the function in the actor's context through an invocation and waits for it.
    JEXvmActor::InvokeResult invoke(JEXvmActor::InvokeFunction function) {
        auto promise = std::make_shared<JEXvmActor::InvokePromise>();
        std::future<JEXvmActor::InvokeResult> future = promise->get_future();
        Parcel parcel(Actor::PH_RT_Invoke);
        parcel.writeAny(std::move(function));
        parcel.writeAny(std::move(promise));
        EXPECT_TRUE(send(std::move(parcel)));
        EXPECT_TRUE(deliverUntil([&future] { return isReady(future); }));
        return future.get();
    }

    QTemporaryDir dir;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::weak_ptr<ScriptActor> actor;
    ActorAddress address;
};

// --- boot, start and finish ---------------------------------------------------------------

TEST_F(JexVmActorTest, RunsItsStartScriptAndLeavesTheRegistryWhenStopped) {
    start("var total = 0;\n"
          "for (var i = 1; i <= 4; i++) total += i;\n"
          "report(\"started\", total);\n");
    EXPECT_EQ(*reports, Reports({"\"started\" 10"}));
    ASSERT_FALSE(actor.expired());
    EXPECT_EQ(running().state(), ActorState::Running);
    EXPECT_EQ(manager().count(), 1u);

    stop();
    EXPECT_EQ(manager().count(), 0u);
}

TEST_F(JexVmActorTest, ConsoleActorOnAWorkerLooperRunsThereAndFinishesThere) {
    Looper& worker = app().looperManager().queryThreadLooper(QThread::NormalPriority);
    const std::thread::id workerThread = worker.thread_id();
    std::thread::id bootedOn;
    auto made = std::make_shared<ScriptActor>(Actor::InitParams(writeScript("start.jex", "report(\"worker\");")),
                                              reports, worker);
    made->afterBoot = [&bootedOn](ActorContext&) { bootedOn = std::this_thread::get_id(); };
    address = made->address();
    actor = made;
    manager().startActor(made);
    made.reset();
    ASSERT_TRUE(deliverUntil([this] {
        const std::lock_guard<std::mutex> lock(reportsMutex());
        return !reports->empty();
    }));
    EXPECT_EQ(bootedOn, workerThread);
    EXPECT_EQ(*reports, Reports({"\"worker\""}));
    stop();
}

// A boot that fails on a worker looper, where the start runs as a posted task: the failure is
// reported as unhandled, the actor finishes with its half-made context, and nothing waits on it.
TEST_F(JexVmActorTest, BootThatFailsOnAWorkerLooperIsReportedAndEndsTheActor) {
    const LogRecorder log;
    Looper& worker = app().looperManager().queryThreadLooper(QThread::NormalPriority);
    auto made = std::make_shared<ScriptActor>(Actor::InitParams(writeScript("start.jex", "report(\"ran\");")),
                                              reports, worker);
    made->afterBoot = [](ActorContext&) {
        throw exceptions::SYS::Internal_NotImplemented(string_t(u"boot refused"));
    };
    address = made->address();
    actor = made;
    manager().startActor(made);
    made.reset();
    ASSERT_TRUE(deliverUntil([this] { return actor.expired(); })) << "the actor did not finish";
    EXPECT_EQ(manager().count(), 0u);
    const auto reported = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception["));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("boot refused"))) << reported[0].toStdString();
    EXPECT_TRUE(reports->empty());
}

// An exception that no script handles is reported first (its error line; off screen there is
// no box) and the actor's dump follows; one that the root's handler takes is dumped at once,
// reported by nobody. The dump comes once either way.
TEST_F(JexVmActorTest, TheDumpOfAnUnhandledExceptionFollowsItsReport) {
    const struct {
        const char* name;
        const char* script;
        bool reported;
    } cases[] = {
        {"unhandled", "report(\"ran\");\nthrow new Exception(\"T\", 1, 0, \"late\");\n", true},
        {"handled by the root", "function onException(e) { return true; }\nthrow new Exception(\"T\", 1, 0, \"late\");\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogRecorder log;
        start(c.script);
        const QStringList lines = log.texts();
        const auto first = [&lines](const char* part) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(QString::fromUtf8(part)))
                    return i;
            return -1;
        };
        const int reportedAt = first("unhandled exception[");
        const int dumpAt = first("Dump : coreDump start");
        ASSERT_GE(dumpAt, 0) << "the dump is written";
        EXPECT_EQ(log.texts().filter(QStringLiteral("Dump : coreDump start")).size(), 1);
        EXPECT_FALSE(log.texts().filter(QStringLiteral("Dump : succeeded.")).isEmpty());
        if (c.reported) {
            ASSERT_GE(reportedAt, 0);
            EXPECT_LT(reportedAt, dumpAt) << "the report comes first";
        } else {
            EXPECT_LT(reportedAt, 0);
        }
        if (!actor.expired())
            stop();
    }
}

TEST_F(JexVmActorTest, LogsInWithGivenSourceTextUnderItsOwnUrl) {
    const QUrl sourceUrl(QStringLiteral("file:///virtual/given.jex"));
    Actor::InitParams params(compiler::common::SourceHolder(sourceUrl, string_t(u"report(\"given\");")));
    params.url = writeScript("unused.jex", "report(\"start url\");");
    QUrl initialLogin;
    start(std::move(params), [&initialLogin](ActorContext& ctx) { initialLogin = ctx.getInitialLoginURL(); });
    EXPECT_EQ(*reports, Reports({"\"given\""}));
    EXPECT_EQ(initialLogin, sourceUrl);
}

TEST_F(JexVmActorTest, MissingStartScriptLeavesTheStartAsTheLoadingError) {
    // Started on the caller's looper, the start wrapper reports what left the start.
    const LogRecorder log;
    start(Actor::InitParams(QUrl::fromLocalFile(dir.filePath(QStringLiteral("absent.jex")))));
    EXPECT_TRUE(reports->empty());
    const auto reported = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("SYS-50:1"))) << reported.front().toStdString();
}

TEST_F(JexVmActorTest, StartScriptWithASyntaxErrorLeavesTheStart) {
    const LogRecorder log;
    start("report(;\n");
    EXPECT_TRUE(reports->empty());
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception")).size(), 1u);
}

TEST_F(JexVmActorTest, CompatModeImportsItsArchiveBeforeTheLogin) {
    // No "jex_compat.vesk" lies beside the executable: the import fails and the login never runs.
    const LogRecorder log;
    Actor::InitParams params(writeScript("start.jex", "report(1);"));
    params.properties[qn(u"enableCompatMode")] = Primitive::True();
    bool compat = false;
    start(std::move(params), [&compat](ActorContext& ctx) { compat = ctx.isCompatMode(); });
    EXPECT_TRUE(compat);
    EXPECT_TRUE(reports->empty());
    EXPECT_TRUE(log.mentions(QStringLiteral("jex_compat.vesk")));
    const auto reported = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("SYS-50:1"))) << reported.front().toStdString();
}

struct ApiVersionCase {
    const char* what;
    std::optional<long long> given;
    long long expected; // -1: the minimum, -2: the maximum
};

void PrintTo(const ApiVersionCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class JexVmActorApiVersion : public JexVmActorTest, public ::testing::WithParamInterface<ApiVersionCase> {};

TEST_P(JexVmActorApiVersion, ComesFromTheStartPropertyClampedIntoTheSupportedRange) {
    const ApiVersionCase& c = GetParam();
    const qname_t key = qn(u"app.compatibility.api_version");
    Actor::InitParams params(writeScript("start.jex", "report(1);"));
    if (c.given)
        params.properties[key] = Primitive::Integer(*c.given);
    int contextVersion = 0;
    Primitive seen;
    Primitive script;
    start(std::move(params), [&](ActorContext& ctx) {
        contextVersion = std::uint8_t(ctx.apiVersion());
        seen = ctx.property().get(key, Primitive());
        script = ctx.property().get(ContextProperty::Level::Script, key, Primitive());
    });
    const long long expected = c.expected == -1   ? std::uint8_t(AppInfo::minApiVersion())
                               : c.expected == -2 ? std::uint8_t(AppInfo::maxApiVersion())
                                                  : c.expected;
    EXPECT_EQ(contextVersion, expected) << c.what;
    EXPECT_EQ(seen.toInteger(), expected) << c.what;
    EXPECT_TRUE(script.isVoid()) << c.what << ": the start property is consumed, not stored";
}

INSTANTIATE_TEST_SUITE_P(Versions, JexVmActorApiVersion,
                         ::testing::Values(ApiVersionCase{"below the range", 0, -1},
                                           ApiVersionCase{"above the range", 255, -2},
                                           ApiVersionCase{"absent", std::nullopt, -2}));

TEST_F(JexVmActorTest, StartPropertiesSwitchOptionsAndReachTheScriptLevel) {
    app().addDefaultOptions(ContextOptions::IdeMode);
    Actor::InitParams params(writeScript("start.jex", "report(1);"));
    params.properties[qn(u"disableIdeMode")] = Primitive::True();
    params.properties[qn(u"user.greeting")] = Primitive::String(u"hi");
    ContextOptions options = ContextOptions::None;
    Primitive greeting;
    start(std::move(params), [&](ActorContext& ctx) {
        options = ctx.options();
        greeting = ctx.property().get(ContextProperty::Level::Script, qn(u"user.greeting"), Primitive());
    });
    app().removeDefaultOptions(ContextOptions::IdeMode);
    EXPECT_FALSE(any(options, ContextOptions::IdeMode));
    EXPECT_EQ(str(greeting.toString()), "hi");
}

TEST_F(JexVmActorTest, ClassLibrarySetNarrowsTheAvailableLibraries) {
    Actor::InitParams params(writeScript("start.jex", "report(1);"));
    params.classLibraries.emplace();
    std::vector<string_t> libraries{string_t(u"placeholder")};
    start(std::move(params), [&](ActorContext& ctx) { libraries = ctx.classLibraries(); });
    EXPECT_TRUE(libraries.empty());
}

// --- messages -----------------------------------------------------------------------------

TEST_F(JexVmActorTest, MenuAndWindowMessagesBecomeEventsOnTheRoot) {
    start("function onMenuSelected(e) { report(\"menu\", e.id); }\n"
          "function onWindowStateChanged(e) { report(\"state\", e.state); }\n");
    Parcel menu(Actor::PH_RT_MenuSelected);
    menu.writeAny(string_t(u"item-7"));
    ASSERT_TRUE(send(std::move(menu)));
    Parcel window(Actor::PH_RT_WindowStateChanged);
    window.writeAny(WindowState::Maximized);
    ASSERT_TRUE(send(std::move(window)));
    EXPECT_TRUE(deliverUntil([this] { return reports->size() == 2; }));
    EXPECT_EQ(*reports, Reports({"\"menu\" \"item-7\"", "\"state\" 2"}));
}

TEST_F(JexVmActorTest, ContextMessageArrivesAsAFrozenMapAndAnEmptyOneIsDropped) {
    start("function onInterContextMessage(e) { report(e.param); }\n"
          "function onMenuSelected(e) { report(\"menu\"); }\n");
    manager().postMessage(ActorAddress(), {address}, {});
    manager().postMessage(ActorAddress(), {address},
                          {{sym(u"a"), binary_t(QByteArray("\x01\x02", 2))}, {sym(u"b"), binary_t(QByteArray("z"))}});
    Parcel menu(Actor::PH_RT_MenuSelected);
    menu.writeAny(string_t(u"after"));
    ASSERT_TRUE(send(std::move(menu)));
    EXPECT_TRUE(deliverUntil([this] { return reports->size() >= 2; }));
    EXPECT_EQ(*reports, Reports({"map{a=0102,b=7A} frozen", "\"menu\""}));
}

TEST_F(JexVmActorTest, UnknownHeadersAreIgnored) {
    start("function onMenuSelected(e) { report(\"menu\"); }\n");
    ASSERT_TRUE(send(Parcel(0xFFFF0003)));
    ASSERT_TRUE(send(Parcel(0x1234)));
    Parcel menu(Actor::PH_RT_MenuSelected);
    menu.writeAny(string_t(u"x"));
    ASSERT_TRUE(send(std::move(menu)));
    EXPECT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"\"menu\""}));
}

TEST_F(JexVmActorTest, PostedEventsQueuedMeanwhileRunInOneHandling) {
    start("function onPing(e) { report(\"ping\"); }\n");
    // Five events queued while the actor is busy: one posted-event message is pending for
    // them all, and its handling runs every one.
    invoke([](ActorContext& ctx) {
        for (int i = 0; i < 5; ++i)
            ctx.engine().postEventObject(ctx.makeEventObject(sym(u"Ping"), ctx.rootObject()));
        return JEXvmActor::InvokeResult(Primitive());
    });
    EXPECT_TRUE(deliverUntil([this] { return reports->size() == 5; }));
    EXPECT_EQ(*reports, Reports(5, "\"ping\""));
}

// --- invocations --------------------------------------------------------------------------

TEST_F(JexVmActorTest, InvocationAnswersWithTheFunctionsValue) {
    start("report(1);");
    const JEXvmActor::InvokeResult result = invoke([this](ActorContext& ctx) {
        EXPECT_EQ(ctx.address(), address);
        return JEXvmActor::InvokeResult(Primitive::String(u"done"));
    });
    EXPECT_EQ(str(std::get<Primitive>(result).toString()), "done");
}

TEST_F(JexVmActorTest, InvocationCarriesAScriptErrorWithItsObjectMarshalled) {
    start("report(1);");
    try {
        invoke([](ActorContext&) -> JEXvmActor::InvokeResult {
            throw exceptions::SYS::General_UnknownError(string_t(u"inside"));
        });
        FAIL() << "the error did not reach the caller";
    } catch (const jex_exception& e) {
        ASSERT_TRUE(e.hasExtraInfo(vm::exceptionObjectKey()));
        const std::any& carried = e.info()->extraInfo().at(vm::exceptionObjectKey());
        EXPECT_NE(std::any_cast<Parcel>(&carried), nullptr);
        // The receiving side rebuilds the object from the parcel.
        bool rebuilt = false;
        std::string message;
        invoke([&](ActorContext& ctx) {
            auto* object = dynamic_cast<CarriedException*>(ctx.makeExceptionObject(e.info()).get());
            rebuilt = object != nullptr && object->rebuilt;
            message = object && object->info ? str(object->info->message()) : "";
            return JEXvmActor::InvokeResult(Primitive());
        });
        EXPECT_TRUE(rebuilt);
        EXPECT_EQ(message, str(e.message()));
    }
}

TEST_F(JexVmActorTest, InvocationWithAnEmptyFunctionBreaksThePromise) {
    start("report(1);");
    auto promise = std::make_shared<JEXvmActor::InvokePromise>();
    std::future<JEXvmActor::InvokeResult> future = promise->get_future();
    Parcel parcel(Actor::PH_RT_Invoke);
    parcel.writeAny(JEXvmActor::InvokeFunction());
    parcel.writeAny(std::move(promise));
    ASSERT_TRUE(send(std::move(parcel)));
    ASSERT_TRUE(deliverUntil([&future] { return isReady(future); }));
    try {
        future.get();
        FAIL() << "the promise was kept";
    } catch (const std::future_error& e) {
        EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
}

TEST_F(JexVmActorTest, InvocationAsAPackagedTaskAnswersThroughItsOwnFuture) {
    start("report(1);");
    auto task = std::make_shared<std::packaged_task<JEXvmActor::InvokeResult(ActorContext&)>>(
        [](ActorContext&) { return JEXvmActor::InvokeResult(Primitive::Integer(42)); });
    std::future<JEXvmActor::InvokeResult> future = task->get_future();
    Parcel parcel(Actor::PH_RT_Invoke);
    parcel.writeAny(JEXvmActor::InvokeTask(task));
    ASSERT_TRUE(send(std::move(parcel)));
    ASSERT_TRUE(deliverUntil([&future] { return isReady(future); }));
    EXPECT_EQ(std::get<Primitive>(future.get()).toInteger(), 42);
}

// --- asynchronous tasks ---------------------------------------------------------------------

class JexVmActorTaskTest : public JexVmActorTest {
protected:
    ~JexVmActorTaskTest() override {
        if (!publisher.expired()) {
            manager().unicast(ActorAddress(), publisherAddress, Parcel(Actor::PH_Actor_Stop));
            EXPECT_TRUE(deliverUntil([this] { return publisher.expired(); })) << "the publisher did not finish";
        }
    }

    // A second script actor on a worker looper that runs the task's function.
    void startPublisher(const std::function<void(ActorContext&)>& afterBoot = {}) {
        Looper& worker = app().looperManager().queryThreadLooper(QThread::NormalPriority);
        auto made = std::make_shared<ScriptActor>(Actor::InitParams(writeScript("publisher.jex", "0;")),
                                                  std::make_shared<Reports>(), worker);
        made->afterBoot = afterBoot;
        publisherAddress = made->address();
        publisher = made;
        manager().startActor(made);
    }

    // Makes the task in the subscriber actor, kept alive by its root object as the
    // asynchronous task objects keep theirs; `then` runs right after, in the same context.
    std::weak_ptr<Task> makeTask(const std::shared_ptr<JEXvmActor::InvokePromise>& promise,
                                 const std::function<void(ActorContext&, Task&)>& then = {}) {
        std::weak_ptr<Task> made;
        invoke([&](ActorContext& ctx) {
            auto task = std::make_shared<Task>(ctx.appContext(), address, publisherAddress, promise->get_future(),
                                               ctx.rootObject());
            ctx.referenceManager().appendHandleData(ctx.rootObject().handleId(), task->makeParmanentKey(),
                                                    std::any(task));
            made = task;
            if (then)
                then(ctx, *task);
            return JEXvmActor::InvokeResult(Primitive());
        });
        return made;
    }

    // Hands the function to the publisher with the reply promise and the task to notify.
    void sendWork(JEXvmActor::InvokeFunction function, std::shared_ptr<JEXvmActor::InvokePromise> promise,
                  const std::weak_ptr<Task>& task) {
        Parcel parcel(Actor::PH_RT_Invoke);
        parcel.writeAny(std::move(function));
        parcel.writeAny(std::move(promise));
        parcel.writeAny(task);
        ASSERT_TRUE(manager().unicast(address, publisherAddress, std::move(parcel)));
    }

    static constexpr const char* kHandlers = "function onTaskProgress(e) { report(\"progress\", e.progress); }\n"
                                             "function onTaskResult(e) { report(\"result\", e.result, e.exp); }\n"
                                             "function onMenuSelected(e) { report(\"menu\"); }\n";

    std::weak_ptr<ScriptActor> publisher;
    ActorAddress publisherAddress;
};

TEST_F(JexVmActorTaskTest, ProgressAndResultBecomeEventsAndTheWaiterWakes) {
    start(kHandlers);
    startPublisher();
    auto promise = std::make_shared<JEXvmActor::InvokePromise>();
    std::optional<Task::Result> waited;
    std::weak_ptr<Task> task;
    task = makeTask(promise, [&](ActorContext& ctx, Task& made) {
        const std::weak_ptr<Task> weak = made.weak_from_this();
        sendWork(
            [weak](ActorContext&) {
                if (const std::shared_ptr<Task> t = weak.lock())
                    t->setProgress(Primitive::Integer(50));
                return JEXvmActor::InvokeResult(Primitive::String(u"done"));
            },
            promise, weak);
        // The publisher works on its own thread while this actor waits.
        waited = made.get(ctx);
    });
    ASSERT_TRUE(waited);
    EXPECT_EQ(str(std::get<Primitive>(*waited).toString()), "done");

    ASSERT_TRUE(deliverUntil([this] { return reports->size() == 2; }));
    EXPECT_EQ(*reports, Reports({"\"progress\" 50", "\"result\" \"done\" null"}));
    // The result released the task from the root object, and the task's end stopped its
    // publisher.
    EXPECT_TRUE(task.expired());
    EXPECT_TRUE(deliverUntil([this] { return publisher.expired(); }));
}

TEST_F(JexVmActorTaskTest, AScriptErrorReachesTheCallerAndTheSubscriberAsItsObject) {
    start(kHandlers);
    startPublisher();
    auto promise = std::make_shared<JEXvmActor::InvokePromise>();
    std::future<JEXvmActor::InvokeResult> future = promise->get_future();
    const std::weak_ptr<Task> task = makeTask(std::make_shared<JEXvmActor::InvokePromise>());
    sendWork([](ActorContext&) -> JEXvmActor::InvokeResult {
        throw exceptions::SYS::General_UnknownError(string_t(u"inside"));
    }, promise, task);
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ(reports->front().rfind("\"result\" null exception(", 0), 0u) << reports->front();
    EXPECT_NE(reports->front().find(", rebuilt)"), std::string::npos) << reports->front();
    try {
        future.get();
        FAIL() << "the caller got no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(e.hasExtraInfo(vm::exceptionObjectKey()));
    }
    EXPECT_TRUE(deliverUntil([&task] { return task.expired(); }));
}

// Work that runs out of memory, in its function or in its worker's start (the worker's services
// could not be had, say), answers the caller's wait and the task's subscriber with the
// out-of-memory error, as any script error. (Before, the function's std::bad_alloc reached the
// caller unnamed and the subscriber not at all; a failed start was only logged as "posted work
// threw: std::bad_alloc", and the caller and the subscriber waited for ever.)
TEST_F(JexVmActorTaskTest, WorkThatRunsOutOfMemoryAnswersTheCallerAndTheSubscriber) {
    start(kHandlers);
    struct Case {
        const char* what;
        bool inTheStart;
        const char* report;
    };
    const Case cases[] = {
        {"the function", false, "\"result\" null exception(General_UnknownError(out of memory), rebuilt)"},
        {"the worker's start", true, "\"result\" null exception(General_UnknownError(out of memory))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports->clear();
        // The work is on its way before the start fails.
        std::promise<void> sent;
        std::shared_future<void> hasBeenSent = sent.get_future().share();
        if (c.inTheStart)
            startPublisher([hasBeenSent](ActorContext&) {
                hasBeenSent.wait();
                throw std::bad_alloc();
            });
        else
            startPublisher();
        auto promise = std::make_shared<JEXvmActor::InvokePromise>();
        std::future<JEXvmActor::InvokeResult> future = promise->get_future();
        const std::weak_ptr<Task> task = makeTask(std::make_shared<JEXvmActor::InvokePromise>());
        sendWork([](ActorContext&) -> JEXvmActor::InvokeResult { throw std::bad_alloc(); }, promise, task);
        sent.set_value();
        ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
        EXPECT_EQ(*reports, Reports({c.report}));
        ASSERT_TRUE(isReady(future));
        try {
            future.get();
            ADD_FAILURE() << "the caller got no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_General_UnknownError(e)) << str(e.message());
        } catch (...) {
            ADD_FAILURE() << "the caller got no script error";
        }
        manager().unicast(ActorAddress(), publisherAddress, Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(deliverUntil([this] { return publisher.expired(); }));
    }
}

TEST_F(JexVmActorTaskTest, ReportsOfAGoneTaskOrWithoutASubscriberAreDropped) {
    start(kHandlers);
    std::promise<Task::Result> unused;
    // Made outside any actor: a task without a subscriber object.
    auto orphan = std::make_shared<Task>(app(), address, ActorAddress(), unused.get_future(),
                                         Reference::Local<IJEXObject>());
    const std::weak_ptr<Task> gone = std::make_shared<Task>(app(), address, ActorAddress(), std::future<Task::Result>(),
                                                            Reference::Local<IJEXObject>());
    for (const std::weak_ptr<Task>& task : {gone, std::weak_ptr<Task>(orphan)}) {
        Parcel progress(Actor::PH_RT_TaskProgress);
        progress.writeAny(task);
        progress.writeAny(Primitive::Integer(1));
        ASSERT_TRUE(send(std::move(progress)));
        Parcel result(Actor::PH_RT_TaskResult);
        result.writeAny(task);
        result.writeAny(Task::Result(Primitive::Integer(2)));
        ASSERT_TRUE(send(std::move(result)));
    }
    Parcel menu(Actor::PH_RT_MenuSelected);
    menu.writeAny(string_t(u"x"));
    ASSERT_TRUE(send(std::move(menu)));
    EXPECT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"\"menu\""}));
}

TEST_F(JexVmActorTaskTest, AnInvocationWhoseTaskIsGoneStillAnswersTheCaller) {
    start(kHandlers);
    auto promise = std::make_shared<JEXvmActor::InvokePromise>();
    std::future<JEXvmActor::InvokeResult> future = promise->get_future();
    const std::weak_ptr<Task> gone = std::make_shared<Task>(app(), address, ActorAddress(), std::future<Task::Result>(),
                                                            Reference::Local<IJEXObject>());
    Parcel parcel(Actor::PH_RT_Invoke);
    parcel.writeAny(JEXvmActor::InvokeFunction([](ActorContext&) { return JEXvmActor::InvokeResult(Primitive::Integer(3)); }));
    parcel.writeAny(std::move(promise));
    parcel.writeAny(gone);
    ASSERT_TRUE(send(std::move(parcel)));
    ASSERT_TRUE(deliverUntil([&future] { return isReady(future); }));
    EXPECT_EQ(std::get<Primitive>(future.get()).toInteger(), 3);
}

// --- busy and reserved work ---------------------------------------------------------------

TEST_F(JexVmActorTest, MessagesWaitWhileACallIntoTheActorIsInProgress) {
    start("function onMenuSelected(e) { report(\"menu\"); }\n");
    std::size_t seenInside = 99;
    invoke([&](ActorContext&) {
        Parcel menu(Actor::PH_RT_MenuSelected);
        menu.writeAny(string_t(u"x"));
        send(std::move(menu));
        // A nested loop on the same thread: the actor is busy, so the menu waits.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seenInside = reports->size();
        return JEXvmActor::InvokeResult(Primitive());
    });
    EXPECT_EQ(seenInside, 0u);
    EXPECT_TRUE(deliverUntil([this] { return reports->size() == 1; }));
}

TEST_F(JexVmActorTest, ReservedCollectionDeletesUnreachableObjects) {
    start("report(1);");
    Handle::Id garbage;
    invoke([&garbage](ActorContext& ctx) {
        garbage = ctx.classManager().get(qn(u"T::Root")).allocate(sym(u"lost"), symbol_t()).handleId();
        return JEXvmActor::InvokeResult(Primitive());
    });
    Parcel gc(Actor::PH_RT_ReserveGC);
    gc.writeAny(false);
    ASSERT_TRUE(send(std::move(gc)));
    EXPECT_TRUE(deliverUntil([&] {
        bool valid = true;
        invoke([&](ActorContext& ctx) {
            valid = ctx.referenceManager().isValidHandle(garbage);
            return JEXvmActor::InvokeResult(Primitive());
        });
        return !valid;
    }));
}

// --- designer messages --------------------------------------------------------------------

void addDesignerCore(ActorContext& ctx) {
    const Class& core = ctx.classManager().get(qn(u"T::DesignerCore"));
    ctx.rootObject()->appendChild(core.allocate(sym(u"designerCore"), symbol_t()), sym(u"designerCore"), Handle::Id());
}

Parcel designerMessage(std::uint32_t header, std::unordered_map<symbol_t, std::any> message) {
    Parcel parcel(header);
    parcel.writeAny(std::move(message));
    return parcel;
}

TEST_F(JexVmActorTest, DownStreamMessageReachesTheDesignerCoreAsAFrozenMapOfScriptValues) {
    using Labels = std::unordered_map<symbol_t, string_t>;
    start("report(1);", addDesignerCore);
    reports->clear();
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerDownStreamMessage,
                                     {{sym(u"command"), string_t(u"setSelectedObject")},
                                      {sym(u"count"), std::int64_t(3)},
                                      {sym(u"flag"), true},
                                      {sym(u"ratio"), 0.5},
                                      {sym(u"kind"), sym(u"design")},
                                      {sym(u"pathNames"), std::vector<string_t>{string_t(u"a"), string_t(u"b")}},
                                      {sym(u"labels"), Labels{{sym(u"x"), string_t(u"y")}}},
                                      {sym(u"unknown"), QStringList()}})));
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"onDesignerDownStreamMessage map{command=\"setSelectedObject\",count=3,flag=true,"
                                 "kind=\"design\",labels=map{x=\"y\"},pathNames=[\"a\",\"b\"],ratio=0.5} frozen"}));
}

TEST_F(JexVmActorTest, DownStreamSetOfSymbolsBecomesAnArrayOfTheirTexts) {
    using Names = std::unordered_set<symbol_t>;
    start("report(1);", addDesignerCore);
    reports->clear();
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerDownStreamMessage,
                                     {{sym(u"names"), Names{sym(u"p"), sym(u"q"), sym(u"r")}}})));
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    ASSERT_EQ(reports->size(), 1u);
    const std::string& line = reports->front();
    for (const char* text : {"\"p\"", "\"q\"", "\"r\""})
        EXPECT_NE(line.find(text), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
}

TEST_F(JexVmActorTest, DownStreamOrderedSetOfSymbolsBecomesAnArrayInTheirOrder) {
    start("report(1);", addDesignerCore);
    reports->clear();
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerDownStreamMessage,
                                     {{sym(u"names"), std::set<symbol_t>{sym(u"y"), sym(u"x")}}})));
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"onDesignerDownStreamMessage map{names=[\"x\",\"y\"]} frozen"}));
}

TEST_F(JexVmActorTest, DownStreamPairsBecomeRecordsOfANumberAndAString) {
    start("report(1);", addDesignerCore);
    reports->clear();
    ASSERT_TRUE(send(designerMessage(
        Actor::PH_RT_OnDesignerDownStreamMessage,
        {{sym(u"states"), std::unordered_map<symbol_t, std::pair<bool, string_t>>{
                              {sym(u"on"), {true, string_t(u"yes")}}, {sym(u"off"), {false, string_t(u"no")}}}}})));
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"onDesignerDownStreamMessage map{states=map{off={bool=0,string=\"no\"},"
                                 "on={bool=1,string=\"yes\"}}} frozen"}));
}

struct CommandCase {
    const char* what;
    std::optional<std::any> command;
    const char* handler;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class JexVmActorDesignerCommand : public JexVmActorTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(JexVmActorDesignerCommand, SelectsTheEvent) {
    const CommandCase& c = GetParam();
    start("report(1);", addDesignerCore);
    reports->clear();
    std::unordered_map<symbol_t, std::any> message{{sym(u"requestName"), string_t(u"getXmlDocument")}};
    if (c.command)
        message.emplace(sym(u"command"), *c.command);
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerDownStreamMessage, std::move(message))));
    ASSERT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(reports->front().substr(0, reports->front().find(' ')), c.handler) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, JexVmActorDesignerCommand,
    ::testing::Values(CommandCase{"the response", std::any(string_t(u"responseDesignWidget")),
                                  "onResponseDesignWidget"},
                      CommandCase{"the response as a symbol", std::any(sym(u"responseDesignWidget")),
                                  "onDesignerDownStreamMessage"},
                      CommandCase{"another command", std::any(string_t(u"rebuild")), "onDesignerDownStreamMessage"},
                      CommandCase{"no command", std::nullopt, "onDesignerDownStreamMessage"}));

TEST_F(JexVmActorTest, DesignerMessagesWithoutAReceiverHaveNoEffect) {
    // No "designerCore" here, and an empty up-stream message needs no document widget.
    start("function onMenuSelected(e) { report(\"menu\"); }\n");
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerDownStreamMessage,
                                     {{sym(u"command"), string_t(u"rebuild")}})));
    ASSERT_TRUE(send(designerMessage(Actor::PH_RT_OnDesignerUpStreamMessage, {})));
    Parcel menu(Actor::PH_RT_MenuSelected);
    menu.writeAny(string_t(u"x"));
    ASSERT_TRUE(send(std::move(menu)));
    EXPECT_TRUE(deliverUntil([this] { return !reports->empty(); }));
    EXPECT_EQ(*reports, Reports({"\"menu\""}));
}

} // namespace
} // namespace jex::test
