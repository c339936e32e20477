// The script half of the self-check suite: five check scripts from the runtime's resources,
// each in an actor of its own. An actor made on the main looper from the main thread boots
// and runs its script before the make call returns, so the scripts run one after another.
// A script that ends on an exception it does not handle (one that cannot be loaded, or whose
// actor cannot start) has not run its checks: that fails the suite as a false check does.

#include "runtime/context/unhandled_count.h"
#include "test/unit_test.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/widgets/main_window.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QUrl>

#include <utility>

namespace jex::unit_test {

namespace {

QUrl scriptUrl(const char* name) {
    return QUrl(QStringLiteral("assets:///internal/rt/test_scripts/") + QString::fromLatin1(name));
}

void logLabel(const char* prefix, const QString& label) {
    Log::d(LogType::Other, [&](QTextStream& s) { s << prefix << label << " ..."; });
}

// Ends the process with the suite's failure report when the step left an exception unhandled.
void checkRanThrough(int unhandledBefore, const QString& label) {
    if (context_detail::unhandledExceptionCount() == unhandledBefore)
        return;
    const QByteArray explanation = (label + QStringLiteral(": the script ended on an unhandled exception")).toUtf8();
    const bool stepRanThrough = false;
    JEX_ASSERT_X(stepRanThrough, explanation.constData());
}

void runInConsoleActor(const QString& label, const QUrl& url) {
    logLabel("Unit Test : ", label);
    Actor::InitParams params(url);
    params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core")});
    AppContext& context = JEXApplication::instance().appContext();
    const int unhandled = context_detail::unhandledExceptionCount();
    context.actorManager().makeConsoleActor(ActorAddress(), LooperManager::queryMainLooper(), std::move(params));
    checkRanThrough(unhandled, label);
}

// A window actor in compatibility mode, with every class library there is. The window and
// its tab stay open: the actor's widgets live in them.
void runInCompatWindowActor(const QString& label, const QUrl& url) {
    logLabel("Unit Test NorvaneV Compat : ", label);
    AppContext& context = JEXApplication::instance().appContext();
    MainWindow* window = MainWindow::make(context, MainWindow::WindowMode::Normal);
    window->show();
    BaseWidget* tab = window->addTab(QString(), QIcon(), -1);
    Actor::InitParams params(url);
    params.properties[qname_t::fromString(string_t(u"enableCompatMode"))] = Primitive::True();
    const int unhandled = context_detail::unhandledExceptionCount();
    context.actorManager().makeWindowActor(ActorAddress(), tab, std::move(params));
    checkRanThrough(unhandled, label);
}

} // namespace

void unitTestScripts() {
    runInConsoleActor(QStringLiteral("grammar"), scriptUrl("test_grammar.jex"));
    runInConsoleActor(QStringLiteral("global exception"), scriptUrl("test_global_exception_handler.jex"));
    runInConsoleActor(QStringLiteral("global objects"), scriptUrl("test_object.jex"));
    // Compatibility mode runs on the compatibility class library; without it the script's
    // checks are not passed but skipped, and the log says so.
    const QString compat = QStringLiteral("NorvaneV Compat");
    if (plugin::Loader::isPresent(string_t(u"jex_compat")))
        runInCompatWindowActor(compat, scriptUrl("test_compat.jex"));
    else
        Log::w(LogType::Other, [&](QTextStream& s) {
            s << "Unit Test NorvaneV Compat : " << compat
              << " ... skipped: the compatibility class library (jex_compat) is missing";
        });
    runInConsoleActor(QStringLiteral("after NorvaneV Compat (Native Mode)"), scriptUrl("test_compat_after.jex"));
}

} // namespace jex::unit_test
