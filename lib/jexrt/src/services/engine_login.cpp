// An actor's first script: from a URL (a script, an archive or an application folder), from the
// project file of an archive or a folder, or from source text held in memory.

#include "engine_resource.h"

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/run_frame.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/archive/archive.h>
#include <jex/types/finally_action.h>
#include <jex/types/virtual_path.h>
#include <jex/xml/dom_xpath_query.h>

#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace jex {

using engine_resource::folderOf;
using engine_resource::isArchiveExtension;
using engine_resource::requireFound;

void Engine::runMain(std::shared_ptr<vm::Executable> executable, bool import) {
    ActorContext& ctx = context();
    // Every script runs under the root: a context without one says here what it lacks, before
    // the failure could count as the script's own.
    Reference::Local<IJEXObject> root = ctx.rootObject();
    vm::StackFrame frame(ctx, import ? vm::StackFrame::Mode::Import : vm::StackFrame::Mode::Login,
                         std::move(executable), compiler::jex5::code_section_id_t(0),
                         import ? std::move(root) : Reference::Local<IJEXObject>(), namespace_t());
    try {
        execute(frame);
    } catch (jex_exception& e) {
        open_failure::noteRun(e);
        throw;
    }
}

namespace {

// The address of the start script that a project file names, relative to its folder; an error
// when it names none, for a start that ran nothing would look like one that succeeded.
QString startScriptOf(const QDomDocument& project, const QUrl& url) {
    QDomXPathQuery query;
    query.query(project, QStringLiteral("/project/startup/@src"));
    const QString start = query.nextNode().toAttr().value();
    if (start.isEmpty()) {
        jex_exception failure = exceptions::SYS::ResourceLoading_RequestFailed(string_t(
            QStringLiteral("no start script: the project file of ") + url.toString(QUrl::RemoveUserInfo) +
            QStringLiteral(" names none (<startup src=\"...\"/>)")));
        open_failure::note(failure, QStringLiteral("its project names no start script"));
        throw failure;
    }
    return start;
}

// Marks the archive or folder as being logged in to until the result goes. A start script
// that names its own archive or folder again would log in without end.
_finally_action enterLogin(std::vector<QUrl>& logins, const QUrl& url) {
    if (std::find(logins.begin(), logins.end(), url) != logins.end())
        throw exceptions::SYS::ResourceLoading_RequestFailed(
            string_t(QStringLiteral("login loops back to ") + url.toString()));
    logins.push_back(url);
    return _finally_action([&logins] { logins.pop_back(); });
}

bool isLocalFolder(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
}

// An archive logs in to the start script that its project file names.
bool isArchiveUrl(const QUrl& url) {
    const VirtualPath path(string_t(url.path(QUrl::FullyDecoded)));
    return isArchiveExtension(VirtualPath::getExtension(path.last()));
}

// What a response that does not compile is when it is no script at all but a web page, as a
// server answers for a folder or a mistyped address: "a directory listing", "a web page", or
// nothing for anything else.
QString webPageKind(const loader::Response& response) {
    const binary_t body = response.body();
    const QByteArray start = (*body).left(512).trimmed().toLower();
    if (!response.getHeader(symbol_t(string_t(u"Content-Type"))).q_str().contains(QLatin1String("text/html")) &&
        !start.startsWith("<!doctype html") && !start.startsWith("<html"))
        return QString();
    const QByteArray page = (*body).left(4096);
    return page.contains("Directory listing for") || page.contains("<title>Index of")
               ? QStringLiteral("a directory listing")
               : QStringLiteral("a web page");
}

// Runs `step`; a failure it throws is noted with the words, as what the user was opening.
template <typename Step>
auto noting(const QString& words, Step&& step) {
    try {
        return step();
    } catch (jex_exception& e) {
        open_failure::note(e, words);
        throw;
    }
}

} // namespace

void Engine::login(const QUrl& url) {
    if (url.isEmpty())
        return;
    if (isLocalFolder(url)) {
        // An application folder holds its project file as an archive does.
        const _finally_action leave = enterLogin(mArchiveLogins, url);
        const QUrl folder = url.path().endsWith(QLatin1Char('/')) ? url : folderOf(url);
        const QUrl projectUrl = ResourceLoader::resolveUrl(QUrl(QStringLiteral("project.xml")), folder);
        loader::Request request(projectUrl);
        request.setCacheMode(loader::CacheControl::NoCache);
        const loader::Response response = context().resourceLoader().load(std::move(request));
        noting(QStringLiteral("the folder holds no project file (project.xml)"),
               [&] { requireFound(response, projectUrl); });
        QDomDocument project;
        if (!project.setContent(*response.body())) {
            jex_exception failure = exceptions::SYS::ResourceLoading_RequestFailed(
                string_t(QStringLiteral("not a project file: ") + projectUrl.toString(QUrl::RemoveUserInfo)));
            open_failure::note(failure, QStringLiteral("its project file (project.xml) cannot be read"));
            throw failure;
        }
        const QString start = startScriptOf(project, url);
        login(ResourceLoader::resolveUrl(QUrl(start), folder));
        return;
    }
    login(url, engine_resource::take(*requestLogin(url), url));
}

std::optional<loader::Future> Engine::requestLogin(const QUrl& url) {
    if (url.isEmpty() || isLocalFolder(url))
        return std::nullopt;
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::NoCache);
    return context().resourceLoader().loadAsync(std::move(request));
}

void Engine::login(const QUrl& url, loader::Response&& response) {
    requireFound(response, url);
    if (isArchiveUrl(url)) {
        const VirtualPath path(string_t(url.path(QUrl::FullyDecoded)));
        const _finally_action leave = enterLogin(mArchiveLogins, url);
        bool emulated = false;
        const std::shared_ptr<archive::Archive> archive = noting(
            QStringLiteral("it is no intact archive"), [&] { return engine_resource::intactArchive(response, emulated); });
        if (!emulated)
            context().resourceLoader().registerArchive(HostLocator(url), path, archive);
        login(url, archive);
        return;
    }
    std::shared_ptr<vm::Executable> unit;
    try {
        unit = compile(response);
    } catch (jex_exception& e) {
        if (const QString page = webPageKind(response); !page.isEmpty())
            open_failure::note(e, QStringLiteral("it is no script (%1)").arg(page));
        throw;
    }
    runMain(std::move(unit), false);
}

void Engine::compileLogin(const QUrl& url, CompileOption options) {
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile() || isArchiveUrl(url))
        return;
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::NoCache);
    std::optional<loader::Response> response;
    try {
        response = context().resourceLoader().load(std::move(request));
    } catch (const jex_exception&) {
        return;
    }
    if (response->statusCode() == 200)
        compile(*response, options);
}

void Engine::login(const QUrl& archiveUrl, const std::shared_ptr<archive::Archive>& archive) {
    if (!archive || archiveUrl.toString().isEmpty())
        return;
    const QString start = startScriptOf(archive->queryProjectXml(), archiveUrl);
    const QUrl startUrl = ResourceLoader::resolveUrl(QUrl(start), folderOf(archiveUrl));
    // An archive from the network names no local file to start with.
    ResourceLoader::requireReachableFrom(startUrl, archiveUrl);
    login(startUrl);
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
