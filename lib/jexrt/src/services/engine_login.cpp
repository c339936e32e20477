// An actor's first script: from a URL (a script or an archive), from an archive's project
// file, or from source text held in memory.

#include "engine_resource.h"

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/run_frame.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/archive/archive.h>
#include <jex/types/finally_action.h>
#include <jex/types/virtual_path.h>
#include <jex/xml/dom_xpath_query.h>

#include <algorithm>

namespace jex {

using engine_resource::folderOf;
using engine_resource::isArchiveExtension;
using engine_resource::requireFound;

void Engine::runMain(std::shared_ptr<vm::Executable> executable, bool import) {
    ActorContext& ctx = context();
    vm::StackFrame frame(ctx, import ? vm::StackFrame::Mode::Import : vm::StackFrame::Mode::Login,
                         std::move(executable), compiler::jex5::code_section_id_t(0),
                         import ? ctx.rootObject() : Reference::Local<IJEXObject>(), namespace_t());
    execute(frame);
}

void Engine::login(const QUrl& url) {
    if (url.isEmpty())
        return;
    const HostLocator locator(url);
    const VirtualPath path(string_t(url.path(QUrl::FullyDecoded)));
    const symbol_t extension = VirtualPath::getExtension(path.last());

    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::NoCache);
    const loader::Response response = context().resourceLoader().load(std::move(request));
    requireFound(response, url);

    if (isArchiveExtension(extension)) {
        // A start script that names its own archive again would log in without end.
        if (std::find(mArchiveLogins.begin(), mArchiveLogins.end(), url) != mArchiveLogins.end())
            throw exceptions::SYS::ResourceLoading_RequestFailed(
                string_t(QStringLiteral("login loops back to ") + url.toString()));
        const std::shared_ptr<archive::Archive> archive = archive::Archive::loadFromBinary(response.body());
        context().resourceLoader().registerArchive(locator, path, archive);
        mArchiveLogins.push_back(url);
        const _finally_action leave([this] { mArchiveLogins.pop_back(); });
        login(url, archive);
        return;
    }
    runMain(compile(response), false);
}

void Engine::login(const QUrl& archiveUrl, const std::shared_ptr<archive::Archive>& archive) {
    if (!archive || archiveUrl.toString().isEmpty())
        return;
    QDomXPathQuery query;
    query.query(archive->queryProjectXml(), QStringLiteral("/project/startup/@src"));
    const QString start = query.nextNode().toAttr().value();
    if (start.isEmpty())
        return;
    login(ResourceLoader::resolveUrl(QUrl(start), folderOf(archiveUrl)));
}

void Engine::login(const compiler::common::SourceHolder& source) {
    if (source.url().isEmpty())
        return;
    runMain(compile(binary_t::fromString(source.code()), source.url(), string_t(u"UTF-8"), string_t(),
                    CompileOption::None),
            false);
}

std::shared_ptr<vm::Executable> Engine::compileEvaluation(const QString& text) const {
    QUrl url = context().getSourceURL();
    url.setFragment(QStringLiteral("eval"));
    return compile(binary_t(text.toUtf8()), url, string_t(u"UTF-8"), string_t(),
                   CompileOption::FixedEncoding | CompileOption::Evaluation);
}

Variant Engine::evaluate(std::shared_ptr<vm::Executable> unit, const Reference::Local<IJEXObject>& target) {
    const std::shared_ptr<const vm::Executable> executable = std::move(unit);
    const namespace_t ns = getSourceNamespace();
    const vm::RunFrame run(context(), vm::StackFrame::Mode::Eval, executable, compiler::jex5::code_section_id_t(0),
                           Reference::Local<IJEXObject>(target), ns);
    vm::StackFrame& frame = *run;
    frame.setCaption(string_t(u"<eval>"));
    execute(frame);
    return frame.detachResult();
}

} // namespace jex
