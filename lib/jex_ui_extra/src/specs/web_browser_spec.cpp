// The declaration of WebBrowser, offered at every start; the code is in the web part.

#include <jex_ui_extra/objects/web_browser_object.h>

#include "base/extra_declaration.h"

// The cookie and download constants are Qt WebEngine's own values; only its header is read.
#include <QWebEngineProfile>

#include <any>

namespace jex::objects::ui {

using charts::className;
using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

const ClassSpec& WebBrowserObject::spec() {
    const auto event = [](const char16_t* name) { return EventSpec(ApiInfo(1), symbol_t(string_t(name)), EventModel::Send); };
    static const ClassSpec spec(
        ApiInfo::hidden(1), className(u"JEX::Browser::WebBrowser"), className(u"JEX::Common::UI::HtmlView"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"CookiePolicy"), EnumType::Flag,
                  {constant(u"COOKIE_NOPERSISTENT", QWebEngineProfile::NoPersistentCookies),
                   constant(u"COOKIE_ALLOW", QWebEngineProfile::AllowPersistentCookies),
                   constant(u"COOKIE_FORCE", QWebEngineProfile::ForcePersistentCookies)}),
         EnumSpec(ApiInfo(1), sym(u"CacheType"), EnumType::Flag,
                  {constant(u"CACHE_OFF", constants::CACHE_OFF), constant(u"CACHE_MEMORY", constants::CACHE_MEMORY),
                   constant(u"CACHE_STORAGE", constants::CACHE_STORAGE)}),
         EnumSpec(ApiInfo(1), sym(u"DownloadState"), EnumType::Flag,
                  {constant(u"DOWNLOAD_REQUESTED", QWebEngineDownloadItem::DownloadRequested),
                   constant(u"DOWNLOAD_PROGRESS", QWebEngineDownloadItem::DownloadInProgress),
                   constant(u"DOWNLOAD_FINISHED", QWebEngineDownloadItem::DownloadCompleted),
                   constant(u"DOWNLOAD_CANCELED", QWebEngineDownloadItem::DownloadCancelled)})},
        {}, {}, {},
        {
            declareMethod(ApiInfo(1), u"clearAllCache", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"findNext", MethodModifier::None, signature(u"void (str word)")),
            declareMethod(ApiInfo(1), u"findPrev", MethodModifier::None, signature(u"void (str word)")),
            declareMethod(ApiInfo(1), u"cancelDownload", MethodModifier::None, signature(u"void (int id)")),
            declareMethod(ApiInfo(1), u"isDownloading", MethodModifier::None, signature(u"bool (int id)")),
        },
        {event(u"TitleChanged"), event(u"DownloadStarted"), event(u"DownloadFinished"), event(u"DownloadStateChanged"),
         event(u"NewTabRequested")},
        symbol_t(), {{className(u"ide.placeable"), std::any(false)}});
    return spec;
}

} // namespace jex::objects::ui
