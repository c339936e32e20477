// Requests, responses, their bodies and futures.

#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/loader_future.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace jex::loader {
namespace {

const QUrl kUrl(QStringLiteral("file:///test/a.jex"));

symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

Response withHeaders(std::initializer_list<std::pair<const char16_t*, const char16_t*>> headers) {
    Response response(Request(kUrl), 200, binary_t());
    for (const auto& [name, value] : headers)
        response.setHeader(sym(name), string_t(value));
    return response;
}

TEST(LoaderRequest, IdsCountUpAndCopiesKeepThem) {
    const Request first;
    const Request second;
    EXPECT_EQ(second.id().id(), first.id().id() + 1);
    const Request copy(second);
    EXPECT_EQ(copy.id(), second.id());

    Request request(kUrl);
    request.setHeader(sym(u"Content-Type"), binary_t(QByteArray("a")));
    request.setHeader(sym(u"content-type"), binary_t(QByteArray("b")));
    EXPECT_EQ(request.rawHeaders().size(), 1u);
    EXPECT_EQ(*request.getHeader(sym(u"CONTENT-TYPE")), QByteArray("b"));
    EXPECT_TRUE(request.getHeader(sym(u"x-none"))->isEmpty());
    request.addParam(sym(u"k"), binary_t(QByteArray("1")));
    request.addParam(sym(u"k"), binary_t(QByteArray("2")));
    ASSERT_EQ(request.params().size(), 2u);
    EXPECT_EQ(*request.params()[1].second, QByteArray("2"));
    EXPECT_EQ(string_t(verbText(Verb::Patch)), string_t(u"PATCH"));
    EXPECT_EQ(string_t(verbText(Verb::Unknown)), string_t(u"<unknown>"));
    EXPECT_EQ(string_t(verbText(Verb(9))), string_t());
}

TEST(LoaderResponse, CachingVerdictReadsTheThreeHeadersInOrder) {
    const struct {
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> headers;
        CacheControl verdict;
    } cases[] = {
        {{}, CacheControl::Default},
        {{{u"JEX-Cache-Control", u"NO-CACHE"}}, CacheControl::NoCache},
        {{{u"JEX-Cache-Control", u"cache"}, {u"Cache-Control", u"no-store"}}, CacheControl::Cache},
        // The runtime's own header knows no "no-store": the standard ones decide.
        {{{u"JEX-Cache-Control", u"no-store"}}, CacheControl::Default},
        {{{u"JEX-Cache-Control", u"no-store"}, {u"Pragma", u"no-cache"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"no-store"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"Cache"}}, CacheControl::Cache},
        // Directives in a list still forbid storing.
        {{{u"Cache-Control", u"private, no-store"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"max-age=0,No-Cache"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"no-cache=\"Set-Cookie\", max-age=60"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"max-age=60, public"}, {u"Pragma", u"no-cache"}}, CacheControl::NoCache},
        {{{u"Cache-Control", u"max-age=60"}}, CacheControl::Default},
        {{{u"Cache-Control", u"no-storex"}}, CacheControl::Default},
    };
    for (const auto& c : cases) {
        const Response response = withHeaders(c.headers);
        EXPECT_EQ(response.queryCacheControlFromHeader(), c.verdict)
            << (c.headers.size() ? QString::fromUtf16(c.headers.begin()[0].second).toStdString() : "");
    }
}

TEST(LoaderResponse, CharsetIsTheContentTypeParameter) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"text/plain", u""},
        {u"text/plain; charset=Shift_JIS \t", u"Shift_JIS"},
        {u"text/plain;charset=", u""},
        {u"text/plain; format=flowed; charset=utf-8", u"utf-8"},
        {u"text/plain;CHARSET = \"Shift_JIS\" ; q=1", u"Shift_JIS"},
        {u"text/plain; format=flowed", u""},
    };
    EXPECT_TRUE(withHeaders({}).queryCharsetFromHeader().empty());
    for (const auto& [contentType, charset] : cases)
        EXPECT_EQ(withHeaders({{u"CONTENT-TYPE", contentType}}).queryCharsetFromHeader(), string_t(charset))
            << QString::fromUtf16(contentType).toStdString();
}

TEST(LoaderResponse, MarksDatesIdsAndServerErrorsComeFromTheirHeaders) {
    const Response none = withHeaders({});
    EXPECT_FALSE(none.queryEncryptedFromHeader());
    EXPECT_FALSE(none.queryLastModifiedFromHeader().valid());
    EXPECT_TRUE(none.queryResourceIdFromHeader().empty());
    EXPECT_TRUE(none.queryExceptionFromHeader().empty());

    const Response response = withHeaders({{u"x-jex-archive", u""},
                                           {u"Last-Modified", u"Thu, 17 Dec 2026 06:00:00 +0100"},
                                           {u"X-Norvane-Resource-Id", u"res-9"},
                                           {u"JEX-Exception", u"code: 12 ; message : bad;Code:13;"}});
    EXPECT_TRUE(response.queryEncryptedFromHeader());
    EXPECT_EQ(*response.queryLastModifiedFromHeader(),
              QDateTime(QDate(2026, 12, 17), QTime(5, 0), Qt::UTC));
    EXPECT_EQ(response.queryResourceIdFromHeader(), string_t(u"res-9"));
    const auto error = response.queryExceptionFromHeader();
    EXPECT_EQ(error.size(), 3u);
    EXPECT_EQ(error.at(sym(u"CODE")), string_t(u"13"));
    EXPECT_EQ(error.at(sym(u"message")), string_t(u"bad"));
    EXPECT_EQ(error.at(sym(u"")), string_t());
    EXPECT_EQ(withHeaders({{u"JEX-Exception", u"message: a:b"}}).queryExceptionFromHeader().at(sym(u"message")),
              string_t(u"a"));
    EXPECT_FALSE(withHeaders({{u"Last-Modified", u"yesterday"}}).queryLastModifiedFromHeader().valid());

    Response raw = withHeaders({});
    raw.setRawHeader(sym(u"X-Bytes"), binary_t(QByteArray("\xff""a")));
    EXPECT_EQ(*raw.getRawHeader(sym(u"x-bytes")), QByteArray("\xff""a"));
    EXPECT_EQ(raw.getHeader(sym(u"x-bytes")).q_str(), QString(QChar::ReplacementCharacter) + QLatin1Char('a'));
}

TEST(LoaderResponse, BodyReadsEverythingAndKeepsThePosition) {
    const Request request(kUrl);
    auto body = request.createResponseBody(binary_t(QByteArray("0123456789")));
    body->finalize();
    ResponseBody* const reader = body.get();
    Response response(request, 200, std::move(body));
    EXPECT_EQ(*reader->read(3), QByteArray("012"));
    EXPECT_EQ(*response.body(), QByteArray("0123456789"));
    EXPECT_EQ(reader->pos(), 3);
    EXPECT_EQ(*reader->read(-1), QByteArray("3456789"));
    EXPECT_EQ(response.id(), request.id());

    const Response made(request, 200, binary_t(QByteArray("ab")));
    EXPECT_TRUE(made.isResponseBodyFinalized());
    EXPECT_EQ(*made.body(), QByteArray("ab"));
    EXPECT_EQ(*made.body(), QByteArray("ab"));
}

TEST(LoaderBody, MemoryBodyReadsAndSeeksWithinItsBytes) {
    BasicResponseBody body;
    body.write(QByteArray("xx0123456789"), 2, -1);
    body.write(QByteArray("abc"), 1, 1);
    body.finalize();
    EXPECT_EQ(*body.read(-1), QByteArray("0123456789b"));
    body.seek(8);
    EXPECT_EQ(*body.read(5), QByteArray("89b"));
    EXPECT_EQ(body.pos(), 11);
    EXPECT_TRUE(body.read(-1)->isEmpty());
    body.seek(11);
    test::routeFatalLogToStderr();
    EXPECT_DEATH(body.seek(12), "assert\\(pos >= 0 && std::uint64_t\\(pos\\) <= mData.size\\(\\)\\) failed");
    EXPECT_DEATH(body.write(QByteArray("x"), 0, -1), "assert\\(!mIsFinalized\\) failed");
    BasicResponseBody writing;
    EXPECT_DEATH(writing.read(1), "assert\\(mIsFinalized\\) failed");
}

TEST(LoaderBody, FileBodyStreamsIntoTheSaveFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Request request(kUrl);
    request.setResponseBodySavePath(string_t(dir.filePath(QStringLiteral("save.bin"))));
    const QByteArray piece(256 * 1024, 'p');
    auto body = request.createResponseBody(binary_t(piece));
    body->write(piece, 0, piece.size());
    body->write(QByteArray(100, 'q'), 0, -1);
    body->finalize();
    Response response(request, 200, std::move(body));
    EXPECT_EQ(response.body().size(), 524388u);
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("save.bin"))).size(), 524388);

    response.close();
    EXPECT_TRUE(response.isResponseBodyFinalized());
    EXPECT_TRUE(response.body()->isEmpty());
    // The download stays.
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("save.bin"))).size(), 524388);

    Request unwritable(kUrl);
    unwritable.setResponseBodySavePath(string_t(dir.filePath(QStringLiteral("no/such/folder/x"))));
    try {
        unwritable.createResponseBody(binary_t());
        FAIL() << "opened";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_RequestFailed(e));
    }
}

TEST(LoaderFuture, CompletedFuturesHandTheirResponseOutOnce) {
    Future future(Response(Request(kUrl), 404, binary_t(QByteArray("gone"))));
    EXPECT_FALSE(future.isAsync());
    EXPECT_TRUE(future.update());
    future.abort();
    const Response response = future.get({});
    EXPECT_EQ(response.statusCode(), 404);
    EXPECT_EQ(*response.body(), QByteArray("gone"));
    test::routeFatalLogToStderr();
    EXPECT_DEATH(future.get({}), "assert\\(mValid\\) failed");
    Future placeholder;
    EXPECT_DEATH(placeholder.get({}), "assert\\(mValid\\) failed");
}

// A file of the disk or of the program is named: there was no HTTP request to tell of.
TEST(LoaderFuture, AcceptedStatusesFailOthers) {
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/app/missing.jex"));
    const QUrl asset(QStringLiteral("assets:/images/missing.png"));
    const QUrl http(QStringLiteral("http://127.0.0.1:9/a.jex"));
    // A name may hold what a text's placeholders look like: it is named as it is.
    const QUrl percent = QUrl::fromLocalFile(QStringLiteral("/tmp/app/%zz%00 %1%2.jex"));
    const struct {
        QUrl url;
        std::int64_t status;
        std::set<int> accepted;
        const char16_t* failure; // null: accepted
    } cases[] = {
        {http, 404, {}, nullptr},
        {http, 200, {200}, nullptr},
        {http, 404, {200}, u"(http status failed [404])"},
        {http, 0, {200}, u"(http request failed [7] refused)"},
        {file, 404, {200}, u"(/tmp/app/missing.jex was not found [404])"},
        {file, 403, {200}, u"(/tmp/app/missing.jex cannot be read [403])"},
        {asset, 404, {200}, u"(assets:/images/missing.png was not found [404])"},
        {percent, 404, {200}, u"(/tmp/app/%zz%00 %1%2.jex was not found [404])"},
        {percent, 403, {200}, u"(/tmp/app/%zz%00 %1%2.jex cannot be read [403])"},
    };
    for (const auto& c : cases) {
        Future future(Response(Request(c.url), c.status, binary_t(), 7, string_t(u"refused")));
        try {
            EXPECT_EQ(future.get(c.accepted).statusCode(), c.status);
            EXPECT_EQ(c.failure, nullptr);
        } catch (const jex_exception& e) {
            ASSERT_NE(c.failure, nullptr);
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_CommunicationError(e));
            EXPECT_TRUE(e.info()->message().q_str().contains(QString::fromUtf16(c.failure)))
                << e.info()->message().q_str().toStdString();
        }
    }
}

} // namespace
} // namespace jex::loader
