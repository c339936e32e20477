#pragma once

// The script class "JEX::Browser::WebBrowser": the HTML view grown into a small browser. It
// applies the application's browser settings, reports title changes, hands links that want a
// new window or tab to the script, searches text in the page and announces the downloads of
// its own pages with an id each.

#include <jex_ui_extra/objects/html_view_object.h>

#include <QDir>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWebEngineDownloadItem>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;

namespace jex::objects::ui {

namespace constants {
// The browser's HTTP cache, numbered as the setting "app.settings.browser.http_cache_type" that
// chooses it.
enum CacheType : std::int64_t {
    CACHE_OFF = 0,
    CACHE_MEMORY = 1,
    CACHE_STORAGE = 2,
};
} // namespace constants

class WebBrowserObject : public HtmlViewObject {
public:
    WebBrowserObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~WebBrowserObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A file name from a server, fit to be a name inside the download folder: no folder
    // separators, no parent or current folder reference, never empty.
    static QString sanitizedFileName(const QString& name);
    // The name, or the first free one of "name (1).ext", "name (2).ext" ..., in the folder,
    // with an empty file of that name made there.
    static QString reserveDownloadFile(const QDir& folder, const QString& name);

    void loadSettings();
    void clearAllCache();
    QWebEngineDownloadItem* findDonwloadItem(std::int64_t id) const;

protected:
    void setAllowAction(std::int64_t flags) override;
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    // The browser opens no window itself: the script hears of it (NewTabRequested) and decides.
    void performOnNewWindow(const QUrl& url) override;

private:
    Variant fncClearAllCache(std::vector<Variant>&& args);
    Variant fncFindNext(std::vector<Variant>&& args);
    Variant fncFindPrev(std::vector<Variant>&& args);
    Variant fncCancelDownload(std::vector<Variant>&& args);
    Variant fncIsDownloading(std::vector<Variant>&& args);

    void customizeMenu(QMenu* menu) const;
    bool isOwnDownload(const QWebEngineDownloadItem* item) const;
    void performOnTitleChanged(const QString& title);
    void performContextMenu(const QPoint& pos);
    void performOnDownloadStarted(QWebEngineDownloadItem* item);
    void performOnDownloadFinished(QWebEngineDownloadItem* item);

    QString lastSearchText;
    QMetaObject::Connection downloadConnection;
    QHash<std::int64_t, QPointer<QWebEngineDownloadItem>> downloads;

    JEX_CORE_CLASS_GLUE(WebBrowserObject)
};

} // namespace jex::objects::ui
