// The debug browser: its declaration and class, the argument list, and the program's start,
// stop and end.

#include <jex_ide/objects/debug_browser_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTextStream>

#include <utility>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace jex::objects::ide {

using core::sym;

namespace {

const char16_t kBrowserClassName[] = u"JEX::IDE::DebugBrowser";

// The program under debug ends with the IDE, however the IDE ends: closed, ended by a signal,
// crashed or killed. The system sends it SIGTERM once the IDE's process is gone, which ends it
// as a signal ends every run; its own debug session's end would not reach it while it still
// waits for the IDE to log in.
class DebuggeeProcess final : public QProcess {
protected:
    // In the child, between fork and exec: only calls a child may make there.
    void setupChildProcess() override {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The IDE ended before the request took hold.
        if (::getppid() != mParent)
            ::_exit(128 + SIGTERM);
    }

private:
    const pid_t mParent = ::getpid();
};

} // namespace

DebugBrowserObject::DebugBrowserObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mProcess(std::make_unique<DebuggeeProcess>()) {
    // The child writes to this process's own output as it goes; nothing collects it here.
    mProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(mProcess.get(), &QProcess::stateChanged, mProcess.get(),
                     [this](QProcess::ProcessState state) { onStateChanged(state); }, Qt::DirectConnection);
    mKillTimer.setSingleShot(true);
    QObject::connect(&mKillTimer, &QTimer::timeout, mProcess.get(), [this] {
        if (mProcess->state() == QProcess::NotRunning)
            return;
        Log::w(LogType::ClsLib, [this](QTextStream& s) {
            s << "DebugBrowser::stop the program did not end within " << mStopGrace.count() << " ms: it is killed";
        });
        mKilled = true;
        mProcess->kill();
    });
}

DebugBrowserObject::~DebugBrowserObject() {
    mKillTimer.stop();
    mProcess->disconnect();
    QCoreApplication* app = QCoreApplication::instance();
    if (mProcess->state() == QProcess::NotRunning || !app)
        return; // the process object, destroyed, kills and reaps a program still there
    // The program ends on its own time: the application keeps the process object until then.
    QProcess* process = mProcess.release();
    process->setParent(app);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     &QObject::deleteLater);
    Log::v(LogType::ClsLib, u"DebugBrowser::stop terminate process");
    process->terminate();
    QTimer::singleShot(mStopGrace, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

const ClassSpec& DebugBrowserObject::spec() {
    const ApiInfo v1(1);
    // Cloneable: a clone takes the argument list (onCloning), never the program.
    static const ClassSpec spec(
        ApiInfo::hidden(ApiVersion(1)), qname_t::fromString(string_t(kBrowserClassName)),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {PropertySpec(v1, sym(u"isRunning"), PropertyModifier::Readable, TypeInfo::Boolean(false), Validator(),
                      std::vector<CandidateInfo>())},
        {core::declareMethodSince(1, u"setParameter", MethodModifier::None, u"void (... arguments)"),
         core::declareMethodSince(1, u"start", MethodModifier::None, u"bool ()"),
         core::declareMethodSince(1, u"stop", MethodModifier::None, u"void ()")},
        {EventSpec(v1, sym(u"Terminate"), EventModel::Send)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DebugBrowserObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DebugBrowserObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"isRunning"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<DebugBrowserObject*>(o)->isRunning())); },
        {}, TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"setParameter"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<DebugBrowserObject*>(o)->fncSetParameter(std::move(args));
        },
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"start"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<DebugBrowserObject*>(o)->fncStart(std::move(args));
        },
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"stop"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<DebugBrowserObject*>(o)->fncStop(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant DebugBrowserObject::fncSetParameter(std::vector<Variant>&& args) {
    QStringList parameter;
    for (Variant& arg : args) {
        if (arg.isPrimitive() && !arg.isNullReference()) {
            parameter << arg.toQString();
            continue;
        }
        auto* array = dynamic_cast<core::ArrayObject*>(arg.object());
        if (!array)
            throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(kBrowserClassName)),
                                                            sym(u"setParameter"));
        array->forEach([&parameter](Variant&&, Variant&& value) { parameter << value.toQString(); });
    }
    mParameter = std::move(parameter);
    return Variant();
}

Variant DebugBrowserObject::fncStart(std::vector<Variant>&&) {
    return Variant(Primitive::Boolean(browserStart()));
}

Variant DebugBrowserObject::fncStop(std::vector<Variant>&&) {
    browserStop();
    return Variant();
}

bool DebugBrowserObject::browserStart() {
    if (mProcess->state() != QProcess::NotRunning)
        return false;
    const QString program = QCoreApplication::applicationFilePath();
    // A token for this run alone, handed down in the environment (never on the command line,
    // which every local user can read); the process's debug client logs in with it.
    const string_t token = debugger::newLoginToken();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(debugger::kTokenVariable), token.q_str());
    mProcess->setProcessEnvironment(environment);
    context().appContext().debugConnection().setLoginKey(token);
    mKilled = false;
    mProcess->start(program, mParameter, QIODevice::ReadWrite);
    Log::v(LogType::ClsLib, [this, &program](QTextStream& s) {
        s << "DebugBrowser::start program=" << program << ", parameter=" << mParameter.join(QLatin1Char(' '));
    });
    return mProcess->state() != QProcess::NotRunning;
}

void DebugBrowserObject::browserStop() {
    // A start does not wait for the program: one still starting is ended all the same.
    if (mProcess->state() == QProcess::NotRunning)
        return;
    Log::v(LogType::ClsLib, u"DebugBrowser::stop terminate process");
    mProcess->terminate();
    mKillTimer.start(mStopGrace);
}

bool DebugBrowserObject::isRunning() const {
    return mProcess->state() == QProcess::Running;
}

void DebugBrowserObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    static_cast<DebugBrowserObject&>(target).mParameter = mParameter;
}

void DebugBrowserObject::onStateChanged(QProcess::ProcessState state) {
    if (state != QProcess::NotRunning)
        return;
    mKillTimer.stop();
    runInContext(context(), [&] {
        IJEXObject::sendEvent(self(), sym(u"Terminate"),
                              {{sym(u"exitCode"), Variant(Primitive::Integer(mProcess->exitCode()))},
                               {sym(u"killed"), Variant(Primitive::Boolean(mKilled))}},
                              nullptr);
    });
}

} // namespace jex::objects::ide
