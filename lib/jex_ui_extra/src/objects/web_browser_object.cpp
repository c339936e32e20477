// The WebBrowser: the browser settings, the sub page that catches new windows
// and tabs, text search, the context menu without the page source, and the downloads of its
// own pages with their ids and events.

#include <jex_ui_extra/objects/web_browser_object.h>

#include "base/extra_declaration.h"
#include <jexrt/runtime/in_context.h>
#include <jex_ui_extra/widgets/web_view_support.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <algorithm>

namespace jex::objects::ui {

using charts::className;
using core::declareMethod;
using core::signature;
using core::sym;

namespace {

constexpr const char* kDownloadIdProperty = "download_id";
// Switches on access from local content for a web browser: bit 16 keeps only the HTML
// view's meaning.
constexpr std::int64_t kBrowserLocalAccess = 0x10000;

qname_t browserSetting(const char16_t* name) { return qname_t::fromString(string_t(name)); }

int downloadIdOf(const QWebEngineDownloadItem* item) { return item->property(kDownloadIdProperty).toInt(); }

// Where the engine puts the file and under which name.
QFileInfo downloadFileOf(const QWebEngineDownloadItem* item) {
    return QFileInfo(QDir::cleanPath(QDir(item->downloadDirectory()).filePath(item->downloadFileName())));
}

IJEXObject::EventArguments downloadArguments(const QWebEngineDownloadItem* item, std::int64_t id) {
    const QFileInfo file = downloadFileOf(item);
    IJEXObject::EventArguments arguments;
    arguments[sym(u"path")] = Variant(Primitive::String(string_t(file.filePath())));
    arguments[sym(u"filename")] = Variant(Primitive::String(string_t(file.fileName())));
    arguments[sym(u"id")] = Variant(Primitive::Integer(id));
    return arguments;
}

} // namespace

WebBrowserObject::WebBrowserObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : HtmlViewObject(context, cls, name) {
    webView()->setContextMenuPolicy(Qt::CustomContextMenu);
}

void WebBrowserObject::performOnNewWindow(const QUrl& url) {
    IJEXObject::EventArguments arguments;
    arguments[sym(u"url")] = Variant(Primitive::String(string_t(url.toString())));
    raiseEvent(u"NewTabRequested", std::move(arguments));
}

WebBrowserObject::~WebBrowserObject() {
    downloads.clear();
    if (downloadConnection)
        QObject::disconnect(downloadConnection);
}

std::unique_ptr<Class> WebBrowserObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            requireWebEngine(c);
            return Reference::Local<IJEXObject>(Reference::Local<WebBrowserObject>::make(c, k, name));
        },
        {});
    using Fn = Variant (WebBrowserObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [fn](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<WebBrowserObject*>(o)->*fn)(std::move(args));
            },
            charts::kNode);
    };
    bind(u"clearAllCache", &WebBrowserObject::fncClearAllCache);
    bind(u"findNext", &WebBrowserObject::fncFindNext);
    bind(u"findPrev", &WebBrowserObject::fncFindPrev);
    bind(u"cancelDownload", &WebBrowserObject::fncCancelDownload);
    bind(u"isDownloading", &WebBrowserObject::fncIsDownloading);
    return cls;
}

// --- life cycle ---

void WebBrowserObject::onInstancing() {
    HtmlViewObject::onInstancing();
    const Handle::Id id = handleId();
    QWebEngineView* view = webView();
    QObject::connect(view, &QWebEngineView::titleChanged, view,
                     inContext<WebBrowserObject>(id, [](WebBrowserObject& o, const QString& title) {
                         o.performOnTitleChanged(title);
                     }),
                     Qt::DirectConnection);
    downloadConnection = QObject::connect(
        page()->profile(), &QWebEngineProfile::downloadRequested, view,
        [id](QWebEngineDownloadItem* item) {
            const Reference::Local<WebBrowserObject> object(id);
            if (!object || item->isFinished() || !object->isOwnDownload(item))
                return;
            runInContext(object->context(), [&] {
                object->performOnDownloadStarted(item);
                // A download that the handler cancelled is not taken.
                if (item->state() == QWebEngineDownloadItem::DownloadRequested)
                    item->accept();
            });
        },
        Qt::DirectConnection);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     inContext<WebBrowserObject>(id, [](WebBrowserObject& o, const QPoint& pos) {
                         o.performContextMenu(pos);
                     }),
                     Qt::DirectConnection);
    loadSettings();
}

// As for the HTML view: a clone shows nothing and downloads nothing until told to.
void WebBrowserObject::onCloning(IJEXObject& clone) const { HtmlViewObject::onCloning(clone); }

// --- settings ---

void WebBrowserObject::loadSettings() {
    const ContextProperty& settings = context().property();
    const auto read = [&](const char16_t* name) { return settings.get(browserSetting(name), Primitive()); };
    QWebEngineProfile* profile = page()->profile();
    switch (read(u"app.settings.browser.http_cache_type").toInteger()) {
    case constants::CACHE_OFF:
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        break;
    case constants::CACHE_MEMORY:
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        break;
    case constants::CACHE_STORAGE:
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        break;
    default:
        break;
    }
    std::int64_t flags = 0;
    if (read(u"app.settings.browser.script_enabled").toBoolean())
        flags |= constants::ALLOW_SCRIPT;
    if (read(u"app.settings.browser.popup_enabled").toBoolean())
        flags |= constants::ALLOW_POPUP;
    setAllowAction(flags);
    QWebEngineSettings* view = webView()->settings();
    view->setAttribute(QWebEngineSettings::PluginsEnabled, read(u"app.settings.browser.plugin_enabled").toBoolean());
    view->setAttribute(QWebEngineSettings::AutoLoadImages, read(u"app.settings.browser.image_autoload").toBoolean());
}

void WebBrowserObject::setAllowAction(std::int64_t flags) {
    HtmlViewObject::setAllowAction(flags);
    webView()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                                        (flags & kBrowserLocalAccess) != 0);
}

void WebBrowserObject::clearAllCache() { page()->profile()->clearHttpCache(); }

// --- methods ---

Variant WebBrowserObject::fncClearAllCache(std::vector<Variant>&&) {
    clearAllCache();
    return Variant();
}

Variant WebBrowserObject::fncFindNext(std::vector<Variant>&& args) {
    lastSearchText = args[0].toString().q_str();
    webView()->findText(lastSearchText);
    return Variant();
}

Variant WebBrowserObject::fncFindPrev(std::vector<Variant>&& args) {
    lastSearchText = args[0].toString().q_str();
    webView()->findText(lastSearchText, QWebEnginePage::FindBackward);
    return Variant();
}

Variant WebBrowserObject::fncCancelDownload(std::vector<Variant>&& args) {
    if (QWebEngineDownloadItem* item = findDonwloadItem(args[0].toInteger()); item && !item->isFinished())
        item->cancel();
    return Variant();
}

Variant WebBrowserObject::fncIsDownloading(std::vector<Variant>&& args) {
    const QWebEngineDownloadItem* item = findDonwloadItem(args[0].toInteger());
    return Variant(Primitive::Boolean(item && !item->isFinished()));
}

// --- title and context menu ---

void WebBrowserObject::performOnTitleChanged(const QString& title) {
    IJEXObject::EventArguments arguments;
    arguments[sym(u"title")] = Variant(Primitive::String(string_t(title)));
    raiseEvent(u"TitleChanged", std::move(arguments));
}

// The page's source is not for the browser's users.
void WebBrowserObject::customizeMenu(QMenu* menu) const { menu->removeAction(page()->action(QWebEnginePage::ViewSource)); }

void WebBrowserObject::performContextMenu(const QPoint& pos) {
    QMenu* menu = page()->createStandardContextMenu();
    customizeMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(webView()->mapToGlobal(pos));
}

// --- downloads ---

// Every browser hears every download of the shared profile; it takes only those that its own
// pages started, so one page cannot make another browser write files.
bool WebBrowserObject::isOwnDownload(const QWebEngineDownloadItem* item) const {
    const QWebEnginePage* from = item->page();
    return from && (from == page() || from == mSubPage.data() || from == mPreviousSubPage.data());
}

QString WebBrowserObject::sanitizedFileName(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name)
        clean.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                         ? QLatin1Char('_')
                         : c);
    clean = clean.trimmed();
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    return clean.isEmpty() ? QStringLiteral("download") : clean;
}

// The engine made its name unique where the server's name pointed, not in the download folder,
// and it moves the finished file over whatever has that name: so the cleaned name is made
// unique here, "name (1).ext" after "name.ext" as the engine counts, and the file is made at
// once, empty, so that no other download and no file that comes meanwhile takes the name. The
// engine then replaces only the file made for it.
QString WebBrowserObject::reserveDownloadFile(const QDir& folder, const QString& name) {
    const QFileInfo parts(name);
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    const QString base = name.left(name.size() - suffix.size());
    constexpr int kTries = 10000;
    for (int n = 0; n < kTries; ++n) {
        const QString candidate = n == 0 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        QFile file(folder.filePath(candidate));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // A folder that takes no file takes no download either: the engine reports the failure.
        if (!file.exists())
            return candidate;
    }
    return QStringLiteral("%1 (%2)%3").arg(base).arg(kTries).arg(suffix);
}

QWebEngineDownloadItem* WebBrowserObject::findDonwloadItem(std::int64_t id) const {
    for (const QPointer<QWebEngineDownloadItem>& item : downloads)
        if (item && downloadIdOf(item) == id)
            return item.data();
    return nullptr;
}

void WebBrowserObject::performOnDownloadStarted(QWebEngineDownloadItem* item) {
    int largest = 0;
    for (const QPointer<QWebEngineDownloadItem>& known : downloads)
        if (known)
            largest = std::max(largest, downloadIdOf(known));
    const std::int64_t id = largest + 1;
    // The engine derives folder and name from the server's name, so a name with parent
    // references moves the folder too: both are set again.
    const QString folder = page()->profile()->downloadPath();
    item->setDownloadDirectory(folder);
    item->setDownloadFileName(reserveDownloadFile(QDir(folder), sanitizedFileName(item->downloadFileName())));
    // The id is the download's before the script hears of it, so that cancelDownload and
    // isDownloading take it in the handler already; a cancel there is heard as any other.
    item->setProperty(kDownloadIdProperty, int(id));
    const Handle::Id handle = handleId();
    QObject::connect(item, &QWebEngineDownloadItem::finished, item,
                     inContext<WebBrowserObject>(handle, [item](WebBrowserObject& o) { o.performOnDownloadFinished(item); }),
                     Qt::DirectConnection);
    QObject::connect(item, &QWebEngineDownloadItem::stateChanged, item,
                     inContext<WebBrowserObject>(handle,
                                                 [id](WebBrowserObject& o, QWebEngineDownloadItem::DownloadState state) {
                                                     IJEXObject::EventArguments arguments;
                                                     arguments[sym(u"state")] = Variant(Primitive::Integer(state));
                                                     arguments[sym(u"id")] = Variant(Primitive::Integer(id));
                                                     o.raiseEvent(u"DownloadStateChanged", std::move(arguments));
                                                 }),
                     Qt::DirectConnection);
    if (!downloads.contains(id))
        downloads.insert(id, item);
    raiseEvent(u"DownloadStarted", downloadArguments(item, id));
}

void WebBrowserObject::performOnDownloadFinished(QWebEngineDownloadItem* item) {
    const std::int64_t id = downloadIdOf(item);
    // A download that did not complete leaves no file: the engine removes what it wrote, and
    // the empty file made for its name goes too.
    if (item->state() != QWebEngineDownloadItem::DownloadCompleted) {
        const QFileInfo reserved = downloadFileOf(item);
        if (reserved.isFile() && reserved.size() == 0)
            QFile::remove(reserved.filePath());
    }
    raiseEvent(u"DownloadFinished", downloadArguments(item, id));
    if (findDonwloadItem(id))
        downloads.remove(id);
}

} // namespace jex::objects::ui
