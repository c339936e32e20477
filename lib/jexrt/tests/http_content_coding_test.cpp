// Compressed bodies as the loader's network source decodes them: whole only where the stream
// ends, every member of a gzip body decoded, and a body that is cut, runs on past its stream or
// does not decode at all failing as a malformed answer does, whatever its framing said.

#include "http_transport_fixture.h"

#include <jexrt/exceptions/sys_errors.h>

#include <gtest/gtest.h>

#include <QNetworkReply>

namespace jex {
namespace {

using test::HttpAnswer;
using test::HttpExchange;
using test::HttpTransportTest;
using test::LoopbackHttpServer;

// gzip of "hello" and of " world", with no time in their headers; zlib's and the bare deflate
// stream of "hello".
const QByteArray kGzipHello = QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a6103605000000");
const QByteArray kGzipWorld = QByteArray::fromHex("1f8b08000000000002035328cf2fca490100cb423b4a06000000");
const QByteArray kZlibHello = QByteArray::fromHex("789ccb48cdc9c90700062c0215");
const QByteArray kRawHello = QByteArray::fromHex("cb48cdc9c90700");

QByteArray withLength(const char* coding, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Encoding: " + QByteArray(coding) +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray toTheClose(const char* coding, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Encoding: " + QByteArray(coding) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray chunked(const char* coding, const QList<QByteArray>& chunks) {
    QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Encoding: " + QByteArray(coding) +
                        "\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const QByteArray& chunk : chunks)
        answer += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    return answer + "0\r\n\r\n";
}

class HttpContentCodingTest : public HttpTransportTest {
protected:
    // Loads the answer from a server that sends it and closes.
    loader::Response loadAnswer(const QByteArray& raw) {
        LoopbackHttpServer server([&raw](const HttpExchange&) {
            HttpAnswer answer;
            answer.raw = raw;
            return answer;
        });
        loader::Request request(server.url());
        // Bounds the test should the load wait: it ends in a 408, which fails the case.
        request.setTimeout(20);
        return load(std::move(request));
    }
};

TEST_F(HttpContentCodingTest, AWholeStreamIsTheBodyAndEveryGzipMemberIsPartOfIt) {
    const QByteArray cutHello = kGzipHello.left(12);
    const struct {
        const char* name;
        QByteArray answer;
        QByteArray body;
    } cases[] = {
        {"gzip", withLength("gzip", kGzipHello), "hello"},
        {"gzip to the close", toTheClose("gzip", kGzipHello), "hello"},
        {"gzip in chunks that cut the stream", chunked("gzip", {cutHello, kGzipHello.mid(12)}), "hello"},
        {"two gzip members", withLength("gzip", kGzipHello + kGzipWorld), "hello world"},
        {"two gzip members, one per chunk", chunked("gzip", {kGzipHello, kGzipWorld}), "hello world"},
        {"zlib's deflate", withLength("deflate", kZlibHello), "hello"},
        {"the bare deflate stream", withLength("deflate", kRawHello), "hello"},
        {"no body at all", withLength("gzip", QByteArray()), ""},
    };
    for (const auto& c : cases) {
        const loader::Response response = loadAnswer(c.answer);
        EXPECT_EQ(response.statusCode(), 200) << c.name;
        EXPECT_EQ(*response.body(), c.body) << c.name;
        // A decoded body has the coding no more.
        if (!c.body.isEmpty()) {
            EXPECT_FALSE(response.hasHeader(test::sym(u"Content-Encoding"))) << c.name;
        }
    }
}

// The surface of a broken framing: no response but the transport's failure with the code of
// a malformed answer, so that a script's session sees status 0 with the error and a start
// says that the server's answer is malformed.
TEST_F(HttpContentCodingTest, ABodyCutInsideItsStreamOrRunningOnPastItOrNotDecodingIsMalformed) {
    QByteArray corrupt = kGzipHello;
    corrupt[12] = char(0xff);
    const struct {
        const char* name;
        QByteArray answer;
        const char* words;
    } cases[] = {
        {"gzip cut, its length as cut", withLength("gzip", kGzipHello.left(12)),
         "the body ends inside its gzip stream, after 12 bytes of it"},
        {"gzip cut, to the close", toTheClose("gzip", kGzipHello.left(20)),
         "the body ends inside its gzip stream, after 20 bytes of it"},
        {"gzip cut, chunks ended", chunked("gzip", {kGzipHello.left(9)}),
         "the body ends inside its gzip stream, after 9 bytes of it"},
        {"gzip cut inside its second member", withLength("gzip", kGzipHello + kGzipWorld.left(14)),
         "the body ends inside its gzip stream, after 39 bytes of it"},
        {"deflate cut", withLength("deflate", kZlibHello.left(6)),
         "the body ends inside its deflate stream, after 6 bytes of it"},
        {"bytes after the gzip stream that are no member", withLength("gzip", kGzipHello + "<html>"),
         "the body does not decode as its Content-Encoding gzip says, at byte"},
        {"bytes after the deflate stream", withLength("deflate", kZlibHello + "abc"),
         "the deflate body runs on for 3 bytes past the end of its stream"},
        {"a stream that does not decode", withLength("gzip", corrupt),
         "the body does not decode as its Content-Encoding gzip says, at byte"},
        {"no stream at all", withLength("gzip", "hello"),
         "the body does not decode as its Content-Encoding gzip says, at byte"},
    };
    for (const auto& c : cases) {
        const auto [catalogued, text] =
            failure([&] { loadAnswer(c.answer); }, exceptions::SYS::is_ResourceLoading_CommunicationError);
        EXPECT_TRUE(catalogued) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(http request failed [%1] %2")
                                      .arg(int(QNetworkReply::ProtocolFailure))
                                      .arg(QLatin1String(c.words))))
            << c.name << ": " << text.toStdString();
    }
}

} // namespace
} // namespace jex
