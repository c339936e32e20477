// The loader's view of the application's cookies.

#include "http_source.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/network_cookie_jar.h>

#include <jex/types/assert.h>

#include <QNetworkAccessManager>

namespace jex {

namespace {

loader::JEXPassThroughCookieJar& cookieSwitch(const ResourceLoader& resourceLoader) {
    loader::HttpSource& source = loader::HttpSource::of(resourceLoader);
    // A disposed loader has no manager left to switch.
    if (source.canceled())
        assertion_failed(__FILE__, __LINE__, "mQNAM != nullptr");
    auto* const jar = dynamic_cast<loader::JEXPassThroughCookieJar*>(source.broker().manager()->cookieJar());
    JEX_ASSERT(jar);
    return *jar;
}

} // namespace

void ResourceLoader::enableManageCookie() {
    cookieSwitch(*this).setManaging(true);
}

void ResourceLoader::disableManageCookie() {
    cookieSwitch(*this).setManaging(false);
}

bool ResourceLoader::isManagingCookie() {
    return cookieSwitch(*this).isManaging();
}

QList<QNetworkCookie> ResourceLoader::getCookies(const QUrl& url) const {
    return context().appContext().cookieJar().cookiesForUrl(url);
}

QList<QNetworkCookie> ResourceLoader::getCookiesForCompatNorvaneV(const QUrl& url) const {
    return context().appContext().cookieJar().cookiesForCompatNorvaneV(url);
}

} // namespace jex
