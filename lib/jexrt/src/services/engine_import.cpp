// Imports: class libraries, archives with their own imports, settings files and scripts,
// each body brought into the actor once.

#include "engine_resource.h"

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/runtime/typed_address.h>

#include <jex/archive/archive.h>
#include <jex/crypto/hasher.h>
#include <jex/logging/log.h>
#include <jex/threading/attached_looper.h>
#include <jex/types/assert.h>
#include <jex/types/virtual_path.h>
#include <jex/xml/dom_xpath_query.h>

#include <QTextStream>

#include <algorithm>
#include <optional>

namespace jex {

using engine_resource::folderOf;
using engine_resource::isArchiveExtension;
using engine_resource::requireFound;

namespace {

// Versioned imports were never built: the version is refused as a script error rather
// than ending the process.
void requireNoVersion(const string_t& version) {
    if (!version.empty())
        throw exceptions::SYS::Internal_NotImplemented(
            string_t(QStringLiteral("# import ") + version.q_str() + QStringLiteral(" is not implemented")));
}

bool isPluginUrl(const QUrl& url) {
    return url.scheme().compare(QLatin1String("plugin"), Qt::CaseInsensitive) == 0;
}

// The class index by whose lines the library's default classes are offered: one of the actor's
// own libraries, whose index it read at its boot, with a record that builds its classes by
// their places. Null otherwise: the classes are then offered from the library's whole list.
std::shared_ptr<const plugin::ClassIndex> classesByPlace(ActorContext& context, const string_t& fileName,
                                                         const symbol_t& libraryName, const plugin::Loader& loader) {
    const std::vector<string_t>& own = context.classLibraries();
    if (!libraryName.empty() || std::find(own.begin(), own.end(), fileName) == own.end() ||
        !loader.loadsClassesByPlace(libraryName))
        return nullptr;
    return context.appContext().classIndex(fileName);
}

} // namespace

void Engine::importFromUrl(const QUrl& url, const string_t& version) {
    requireNoVersion(version);
    if (url.isEmpty())
        return;
    const QUrl resolved = context().resourceLoader().resolveUrl(url);
    if (isPluginUrl(resolved)) {
        // Not recorded: a class library asked for again loads into the actor again.
        importFromPlugin(string_t(resolved.host(QUrl::FullyDecoded)),
                         symbol_t(string_t(resolved.path(QUrl::FullyDecoded))));
        return;
    }
    try {
        importFromUrl(resolved, engine_resource::take(*requestImport(resolved), resolved));
    } catch (jex_exception& failure) {
        // The script that imports it was found: what failed is the import, its loading, its
        // compiling or its run.
        open_failure::noteOf(failure, QStringLiteral("its import %1").arg(typed_address::shown(resolved)));
        throw;
    }
}

std::optional<loader::Future> Engine::requestImport(const QUrl& url) {
    if (url.isEmpty())
        return std::nullopt;
    const QUrl resolved = context().resourceLoader().resolveUrl(url);
    if (isPluginUrl(resolved))
        return std::nullopt;
    loader::Request request(resolved);
    request.setCacheMode(loader::CacheControl::Cache);
    return context().resourceLoader().loadAsync(std::move(request));
}

void Engine::importFromUrl(const QUrl& url, loader::Response&& response) {
    const QUrl resolved = context().resourceLoader().resolveUrl(url);
    requireFound(response, resolved);
    const QUrl folder = folderOf(resolved);
    const HostLocator locator(resolved);
    const VirtualPath path(string_t(resolved.path(QUrl::FullyDecoded)));
    const symbol_t extension = VirtualPath::getExtension(path.last());

    const binary_t resBodyHash = crypto::Hasher::hashData(crypto::HashType::SHA256, response.body());
    JEX_ASSERT(!resBodyHash.empty());
    // The same content under another URL is imported once.
    if (mImportedBodyHashes.count(resBodyHash) != 0)
        return;
    // Recorded before use: an import that fails stays imported.
    mImports.push_back(resolved);
    mImportedBodyHashes.insert(resBodyHash);

    if (isArchiveExtension(extension)) {
        importArchive(folder, response, locator, path);
        return;
    }
    static const symbol_t settingsExtension(string_t(u"jexconf"));
    if (extension == settingsExtension) {
        importSettings(resolved, response);
        return;
    }
    runMain(compile(response), true);
}

void Engine::importArchive(const QUrl& folder, const loader::Response& response, const HostLocator& locator,
                           const VirtualPath& path) {
    bool emulated = false;
    const std::shared_ptr<archive::Archive> archive = engine_resource::intactArchive(response, emulated);
    // The project web server serves a project folder as if it were the archive: its files
    // come from the server, not from this body.
    if (!emulated)
        context().resourceLoader().registerArchive(locator, path, archive);
    const QStringList imports =
        QDomXPathQuery::queryTextList(archive->queryProjectXml(), QStringLiteral("/project/import/@src"));
    // The project file names them: one of an archive from the network names no local file,
    // whichever script imported the archive.
    for (const QString& entry : imports) {
        const QUrl named = ResourceLoader::resolveUrl(QUrl(entry), folder);
        ResourceLoader::requireReachableFrom(named, folder);
        importFromUrl(named, string_t());
    }
}

void Engine::importSettings(const QUrl& url, const loader::Response& response) {
    static const qname_t styleKey = qname_t::fromString(string_t(u"app.settings.style"));
    ActorContextProperty& property = context().property();
    const Primitive styleBefore = property.get(ContextProperty::Level::PerActorImport, styleKey, Primitive());
    string_t error;
    if (!property.loadPerActorImport(url, response.body(), &error)) {
        Log::w(LogType::Runtime, [&](QTextStream& s) {
            s << QStringLiteral("jexconfファイルのロードに失敗しました。 ") << error << "\n(" << url.toString() << ")";
        });
    }
    const Primitive style = property.get(ContextProperty::Level::PerActorImport, styleKey, Primitive());
    if (style.isVoid() || style == styleBefore)
        return;
    // The look belongs to the main thread; a console actor hands the switch over to it.
    AppContext& app = context().appContext();
    const symbol_t key(style.toString());
    if (AppContext::isMainThread())
        app.styleManager().setStyle(key);
    else
        AppContext::mainLooper().post([&app, key] { app.styleManager().setStyle(key); });
}

bool Engine::isImported(const QUrl& url, const string_t& version) const {
    requireNoVersion(version);
    if (url.isEmpty())
        return false;
    const QUrl resolved = context().resourceLoader().resolveUrl(url);
    if (context().isCompatMode()) {
        const QString text = resolved.toString();
        return std::any_of(mImports.begin(), mImports.end(), [&text](const QUrl& imported) {
            return imported.toString().compare(text, Qt::CaseInsensitive) == 0;
        });
    }
    return std::find(mImports.begin(), mImports.end(), resolved) != mImports.end();
}

void Engine::importFromPlugin(const string_t& fileName, const symbol_t& libraryName) {
    Log::d(LogType::Runtime,
           [&](QTextStream& s) { s << "loading class library : " << fileName << libraryName.str(); });
    ActorContext& ctx = context();
    // The library's classes that its index offered stand aside for the library's own, also
    // when it cannot be loaded: they are unknown then, as for a library that is not there.
    if (libraryName.empty())
        ctx.classManager().dropIndexedClasses(fileName);
    // Only bare library names of the application's own folder load (the loader refuses folder
    // parts); a library that cannot be loaded fails this import, not the process.
    const std::shared_ptr<plugin::Loader> loader = ctx.appContext().loadPlugin(fileName);
    if (!loader)
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(
            QStringLiteral("Engine : importFromPlugin is failed - ") + fileName.q_str() + QLatin1Char(':') +
            libraryName.str().q_str()));
    if (const std::shared_ptr<const plugin::ClassIndex> index = classesByPlace(ctx, fileName, libraryName, *loader)) {
        // Offered by the index's lines, the same classes in the same order; each declaration is
        // made when its class is first used, not the whole library's now.
        const std::vector<plugin::ClassIndex::Entry>& entries = index->entries();
        for (std::size_t place = 0; place < entries.size(); ++place) {
            const plugin::ClassIndex::Entry& entry = entries[place];
            if (entry.mode == ContextMode::Window && ctx.mode() != ContextMode::Window)
                continue;
            ctx.classManager().registerDeferredClass(
                entry.name, entry.super, [loader, place](ActorContext& context, const qname_t& name) {
                    loader->loadClassAt(symbol_t(), context, place, name);
                });
        }
    } else {
        for (const auto& [spec, mode] : loader->getSpecs(libraryName)) {
            if (mode == ContextMode::Window && ctx.mode() != ContextMode::Window)
                continue;
            loader->loadClass(libraryName, ctx, spec->name());
        }
    }
    loader->loadExtras(libraryName, ctx);
}

} // namespace jex
