// A stored response is never taken unasked: the loader asks its server with the response's
// validators and takes the stored one for a 304 (with the validators the 304 brings) or when
// the server gives no answer, and forgets it once the server has replaced it by an answer not
// to be kept or said it is gone; an archive of the run answers for its entries before any
// stored row.

#include "http_transport_fixture.h"
#include "support/log_capture.h"
#include "support/refusing_port.h"

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/global_settings.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

#include <gtest/gtest.h>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::LoopbackHttpServer;
using test::key;
using test::sym;

// What the server serves at one path: a body with its validators, answering 304 to a request
// whose validators match.
struct Served {
    QByteArray body = "v = 1;";
    QByteArray lastModified = "Wed, 04 Mar 2026 05:06:07 GMT";
    QByteArray tag = "\"v1\"";
    int otherwise = 0; // when set, the status of every answer, without a body
    QList<QPair<QByteArray, QByteArray>> more{}; // further headers of a 200
    bool notModified = false; // when set, a 304 with these validators to every conditional request
};

class CacheRevalidation : public test::HttpTransportTest {
protected:
    CacheRevalidation()
        : server([this](const HttpExchange& e) {
              if (served.otherwise)
                  return HttpAnswer{served.otherwise, {}, {}};
              QList<QPair<QByteArray, QByteArray>> validators = {{"ETag", served.tag},
                                                                 {"Content-Type", "text/jex; charset=UTF-8"}};
              if (!served.lastModified.isEmpty())
                  validators.append({"Last-Modified", served.lastModified});
              if ((served.notModified && e.hasHeader("If-None-Match")) ||
                  (e.header("If-None-Match") == served.tag && e.header("If-Modified-Since") == served.lastModified))
                  return HttpAnswer{304, validators, {}};
              return HttpAnswer{200, validators + served.more, served.body};
          }) {
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
        EXPECT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
        setSetting(u"app.cache.mode", Primitive::Integer(std::int32_t(CacheMode::Http)));
    }

    loader::Response cached(const QUrl& url) {
        loader::Request request(url);
        request.setCacheMode(loader::CacheControl::Cache);
        return load(std::move(request));
    }
    CacheManager& cache() { return mActor.context().service<CacheManager>(); }
    // A row stored as a fetch of the URL would have stored it.
    bool keep(const QUrl& url, const char* body) {
        loader::Response fetched(loader::Request(url), 200, binary_t(QByteArray(body)));
        fetched.setHeader(sym(u"Last-Modified"), string_t(u"Wed, 04 Mar 2026 05:06:07 GMT"));
        return cache().addCache(fetched);
    }
    QByteArray storedBody(const QUrl& url) {
        const auto item = cache().findCache(url);
        return item ? *item->body : QByteArray("<none>");
    }

    Served served;
    LoopbackHttpServer server;
};

TEST_F(CacheRevalidation, TheServerIsAskedWithTheValidatorsAndA304KeepsTheStoredResponse) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    EXPECT_EQ(*cached(url).body(), QByteArray("v = 1;"));
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_FALSE(server.received[0].hasHeader("If-Modified-Since"));

    test::LogRecorder log;
    const loader::Response again = cached(url);
    ASSERT_EQ(server.received.size(), 2u) << "the server is asked again";
    EXPECT_EQ(server.received[1].header("If-Modified-Since"), served.lastModified);
    EXPECT_EQ(server.received[1].header("If-None-Match"), served.tag);
    EXPECT_EQ(again.statusCode(), 200);
    EXPECT_EQ(*again.body(), QByteArray("v = 1;"));
    EXPECT_EQ(again.queryCharsetFromHeader(), string_t(u"UTF-8")) << "the kept headers";
    EXPECT_FALSE(again.request().hasHeader(sym(u"If-None-Match"))) << "the request as the caller made it";
    EXPECT_TRUE(log.mentions(QStringLiteral("Load from cache - GET ") + url.toString()));
    EXPECT_EQ(storedBody(url), QByteArray("v = 1;")) << "a 304 is never stored in its place";
}

TEST_F(CacheRevalidation, AChangedResponseIsTakenAndReplacesTheStoredOne) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    cached(url);
    served = {"v = 2;", "Thu, 05 Mar 2026 05:06:07 GMT", "\"v2\""};
    EXPECT_EQ(*cached(url).body(), QByteArray("v = 2;"));
    EXPECT_EQ(storedBody(url), QByteArray("v = 2;"));
    cached(url);
    ASSERT_EQ(server.received.size(), 3u);
    EXPECT_EQ(server.received[2].header("If-None-Match"), QByteArray("\"v2\""));
}

TEST_F(CacheRevalidation, TheStoredResponseStandsInOnlyWhenTheServerGivesNoAnswer) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    cached(url);
    setSetting(u"app.http.timeout", Primitive::Integer(1));
    struct Case {
        const char* what;
        int status;     // of every answer; 0 for the served one
        bool stands;    // whether the stored response answers
        int answered;   // the status the caller sees
    };
    const Case cases[] = {
        {"a gateway that could not reach it", 502, true, 200},
        {"unavailable", 503, true, 200},
        {"a gateway's time-out", 504, true, 200},
        {"a failing server", 500, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        served.otherwise = c.status;
        test::LogRecorder log;
        const loader::Response answer = cached(url);
        EXPECT_EQ(answer.statusCode(), c.answered);
        EXPECT_EQ(*answer.body(), c.stands ? QByteArray("v = 1;") : QByteArray());
        EXPECT_EQ(log.mentions(QStringLiteral("the stored response of ") + url.toString()), c.stands);
    }
    EXPECT_EQ(storedBody(url), QByteArray("v = 1;")) << "an error answer leaves the row";

    // No server at all, and one that never answers.
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    QUrl gone = url;
    gone.setPort(refusing.port());
    ASSERT_TRUE(keep(gone, "kept"));
    EXPECT_EQ(*cached(gone).body(), QByteArray("kept")) << "refused";
    LoopbackHttpServer silent([](const HttpExchange&) { return HttpAnswer{200, {}, {}, 0, true}; });
    QUrl held = url;
    held.setPort(silent.serverPort());
    ASSERT_TRUE(keep(held, "waited"));
    EXPECT_EQ(*cached(held).body(), QByteArray("waited")) << "no answer within the time-out";
    CacheManager::eraseCache(gone);
    CacheManager::eraseCache(held);
}

// Once the server has answered with another body that is not to be kept, or said the file is
// gone, the stored response goes: a later outage has nothing older to bring back.
TEST_F(CacheRevalidation, TheStoredResponseGoesOnceItsServerReplacedOrRemovedIt) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    struct Case {
        const char* what;
        Served answer;
        int status;
        QByteArray body;
    };
    const Served changed{"v = 2;", "Thu, 05 Mar 2026 05:06:07 GMT", "\"v2\""};
    Served noStore = changed;
    noStore.more = {{"Cache-Control", "no-store"}};
    Served noCache = changed;
    noCache.more = {{"Pragma", "no-cache"}};
    Served undated = changed;
    undated.lastModified.clear();
    Served gone;
    gone.otherwise = 404;
    Served goneForGood;
    goneForGood.otherwise = 410;
    const Case cases[] = {
        {"a new body not to be stored", noStore, 200, "v = 2;"},
        {"a new body not to be cached", noCache, 200, "v = 2;"},
        {"a new body without a date", undated, 200, "v = 2;"},
        {"not found", gone, 404, {}},
        {"gone", goneForGood, 410, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        served = Served{};
        ASSERT_EQ(*cached(url).body(), QByteArray("v = 1;"));
        ASSERT_EQ(storedBody(url), QByteArray("v = 1;"));
        served = c.answer;
        test::LogRecorder log;
        const loader::Response answer = cached(url);
        EXPECT_EQ(answer.statusCode(), c.status);
        EXPECT_EQ(*answer.body(), c.body);
        EXPECT_EQ(storedBody(url), QByteArray("<none>"));
        EXPECT_TRUE(log.mentions(QStringLiteral("The stored response of ") + url.toString() + QStringLiteral(" goes")));
        // Then the server is down: nothing stands in.
        served.otherwise = 503;
        const loader::Response down = cached(url);
        EXPECT_EQ(down.statusCode(), 503);
        EXPECT_FALSE(log.mentions(QStringLiteral("the stored response of ") + url.toString() + QStringLiteral(" answers")));
    }
}

// A 304 that brings other validators than the stored ones (a new entity tag, a later date)
// replaces them: the next request asks with them, and the host's newest date is the new one.
TEST_F(CacheRevalidation, A304WithOtherValidatorsReplacesTheStoredOnes) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    cached(url);
    served.tag = "W/\"v1-gzip\"";
    served.lastModified = "Fri, 06 Mar 2026 05:06:07 GMT";
    served.notModified = true;
    const loader::Response again = cached(url);
    EXPECT_EQ(again.statusCode(), 200);
    EXPECT_EQ(*again.body(), QByteArray("v = 1;"));
    EXPECT_EQ(again.getRawHeader(sym(u"ETag")), binary_t(served.tag));
    cached(url);
    ASSERT_EQ(server.received.size(), 3u);
    EXPECT_EQ(server.received[2].header("If-None-Match"), served.tag);
    EXPECT_EQ(server.received[2].header("If-Modified-Since"), served.lastModified);
    EXPECT_EQ(*cache().lastModifiedCacheDateUTC(HostLocator(url)),
              QDateTime(QDate(2026, 3, 6), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(storedBody(url), QByteArray("v = 1;"));
}

TEST_F(CacheRevalidation, ARequestWithValidatorsOfItsOwnGetsTheServersAnswer) {
    const QUrl url = server.url(QStringLiteral("/lib.jex"));
    cached(url);
    loader::Request own(url);
    own.setCacheMode(loader::CacheControl::Cache);
    own.setHeader(sym(u"If-None-Match"), binary_t(served.tag));
    own.setHeader(sym(u"If-Modified-Since"), binary_t(served.lastModified));
    EXPECT_EQ(load(std::move(own)).statusCode(), 304);
}

TEST_F(CacheRevalidation, AnArchiveOfTheRunAnswersForItsEntriesBeforeAStoredRow) {
    const QUrl entryUrl(QStringLiteral("http://archives.invalid/app.vesk/lib.jex"));
    ASSERT_TRUE(keep(entryUrl, "old"));

    auto archive = archive::Archive::create(string_t(u"pw"));
    auto entry = archive::Entry::create(VirtualPath(string_t(u"/lib.jex")), binary_t(QByteArray("new")));
    entry->setLastModified(QDateTime(QDate(2026, 3, 5), QTime(5, 6, 7), Qt::UTC));
    archive->addEntry(entry);
    loader().registerArchive(HostLocator(entryUrl), VirtualPath(string_t(u"/app.vesk")), archive);
    EXPECT_EQ(*cached(entryUrl).body(), QByteArray("new"));
    CacheManager::eraseCache(entryUrl);
}

} // namespace
} // namespace jex
