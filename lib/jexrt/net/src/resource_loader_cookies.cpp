// The loader's view of the application's cookies.

#include "http_source.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/network_cookie_jar.h>

#include <jex/types/assert.h>

#include <QNetworkAccessManager>

namespace jex::loader {

JEXPassThroughCookieJar& HttpSource::cookieSwitch() {
    // A disposed loader has no manager left to switch.
    if (mLoader.mCanceled->load())
        assertion_failed(__FILE__, __LINE__, "mQNAM != nullptr");
    auto* const jar = dynamic_cast<JEXPassThroughCookieJar*>(broker().manager()->cookieJar());
    JEX_ASSERT(jar);
    return *jar;
}

void HttpSource::enableManageCookie() {
    cookieSwitch().setManaging(true);
}

void HttpSource::disableManageCookie() {
    cookieSwitch().setManaging(false);
}

bool HttpSource::isManagingCookie() {
    return cookieSwitch().isManaging();
}

QList<QNetworkCookie> HttpSource::getCookies(const QUrl& url) {
    return mLoader.context().appContext().cookieJar().cookiesForUrl(url);
}

QList<QNetworkCookie> HttpSource::getCookiesForCompatNorvaneV(const QUrl& url) {
    return mLoader.context().appContext().cookieJar().cookiesForCompatNorvaneV(url);
}

} // namespace jex::loader
