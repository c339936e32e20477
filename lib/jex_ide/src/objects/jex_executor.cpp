// The executor's actor: made in a tab of the hidden main window, quit when the executor goes;
// running texts, imports and the archives imported there.

#include <jex_ide/objects/jex_executor.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/widgets/main_window.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/host_locator.h>
#include <jex/types/parcel.h>
#include <jex/types/virtual_path.h>

#include <QIcon>

namespace jex {

namespace {

// The error's text and, when the script had a stack, its frames.
void logScriptError(const jex_exception& e) {
    string_t text = AppContext::formatExceptionString(e.info());
    const string_t stack = AppContext::formatStackTrace(e.info());
    if (!stack.empty())
        text = string_t(text.q_str() + QLatin1Char('\n') + stack.q_str());
    Log::i(LogType::Other, text);
}

} // namespace

JEXExecutor::JEXExecutor(AppContext& appContext, const QUrl& baseUrl)
    : mAppContext(appContext), mContext(nullptr), mBaseUrl(baseUrl) {
    MainWindow* hidden = appContext.windowManager().hiddenMainWindow();
    JEX_ASSERT_X(hidden, "a widget application with a hidden main window");
    BaseWidget* tab = hidden->addTab(QString(), QIcon(), -1);
    ActorManager& actors = appContext.actorManager();
    mAddress = actors.makeWindowActor(ActorAddress(), tab, Actor::InitParams());
    const std::shared_ptr<Actor> actor = actors.findSameThreadActor(mAddress);
    JEX_ASSERT(actor);
    mContext = &actor->context();
}

JEXExecutor::~JEXExecutor() {
    // By address: a stop to an actor that has ended reaches nobody.
    mAppContext.actorManager().unicast(ActorAddress(), mAddress, Parcel(Actor::PH_Actor_Stop));
}

bool JEXExecutor::execute(const string_t& script) {
    try {
        Engine& engine = mContext->engine();
        const std::shared_ptr<vm::Executable> executable =
            engine.compile(binary_t::fromString(script), mBaseUrl, string_t(u"UTF-8"), string_t(), CompileOption::None);
        vm::StackFrame frame(*mContext, vm::StackFrame::Mode::Login, executable, compiler::jex5::code_section_id_t(0),
                             mContext->rootObject(), namespace_t());
        frame.setCaption(string_t(u"<JEXExecutor>"));
        engine.execute(frame);
        return true;
    } catch (const jex_exception& e) {
        logScriptError(e);
        return false;
    }
}

bool JEXExecutor::importUrl(const QUrl& url, const string_t& version) {
    JEX_ASSERT_X(version.empty(), "imports take no version");
    try {
        mContext->engine().importFromUrl(ResourceLoader::resolveUrl(url, mBaseUrl), version);
        return true;
    } catch (const jex_exception& e) {
        logScriptError(e);
        return false;
    }
}

std::shared_ptr<const archive::Archive> JEXExecutor::findImportedArchive(const QUrl& url) const {
    const QUrl resolved = ResourceLoader::resolveUrl(url, mBaseUrl);
    const ResourceLoader::ArchiveIdentifier wanted(HostLocator(resolved),
                                                   VirtualPath(string_t(resolved.path(QUrl::FullyDecoded))));
    for (const auto& [identifier, archive] : mContext->resourceLoader().getImportedArchives())
        if (identifier == wanted)
            return archive;
    return {};
}

} // namespace jex
