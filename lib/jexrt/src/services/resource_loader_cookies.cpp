// The loader's view of the application's cookies.

#include <jexrt/runtime/resource_loader.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/network_access_broker.h>
#include <jexrt/runtime/network_cookie_jar.h>

#include <jex/types/assert.h>

#include <QNetworkAccessManager>

namespace jex {

loader::JEXPassThroughCookieJar& ResourceLoader::cookieSwitch() {
    // A disposed loader has no manager left to switch.
    if (mCanceled->load())
        assertion_failed(__FILE__, __LINE__, "mQNAM != nullptr");
    auto* const jar = dynamic_cast<loader::JEXPassThroughCookieJar*>(broker().manager()->cookieJar());
    JEX_ASSERT(jar);
    return *jar;
}

void ResourceLoader::enableManageCookie() {
    cookieSwitch().setManaging(true);
}

void ResourceLoader::disableManageCookie() {
    cookieSwitch().setManaging(false);
}

bool ResourceLoader::isManagingCookie() {
    return cookieSwitch().isManaging();
}

QList<QNetworkCookie> ResourceLoader::getCookies(const QUrl& url) const {
    return context().appContext().cookieJar().cookiesForUrl(url);
}

QList<QNetworkCookie> ResourceLoader::getCookiesForCompatNorvaneV(const QUrl& url) const {
    return context().appContext().cookieJar().cookiesForCompatNorvaneV(url);
}

} // namespace jex
