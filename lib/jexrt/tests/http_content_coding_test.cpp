// Compressed bodies as the loader's network source decodes them: whole only where the stream
// ends, every member of a gzip body decoded, a list of codings decoded the last first, and a
// body that is cut, runs on past its stream, does not decode at all or names a coding not
// decoded here failing as a malformed answer does, whatever its framing said.

#include "../net/src/content_decoder.h"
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
// "hello" gzipped twice; zlib's stream gzipped; the gzip stream in zlib's; and the gzip of a
// gzip stream cut after 12 bytes.
const QByteArray kGzipGzipHello =
    QByteArray::fromHex("1f8b080000000000020393efe660000126e6d31e674f9e6467685b2660c60a140000a76fb44519000000");
const QByteArray kGzipZlibHello = QByteArray::fromHex("1f8b0800000000000203ab9873dae3ecc993ec0c6c3a4ca20044fe85aa0d000000");
const QByteArray kZlibGzipHello = QByteArray::fromHex("789c93efe660000126e6d31e674f9e6467685b2660c60a140000480105a8");
const QByteArray kGzipCutGzip = QByteArray::fromHex("1f8b080000000000020393efe660000126e6d31e0038f708ba0c000000");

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
        {"gzip twice", withLength("gzip, gzip", kGzipGzipHello), "hello"},
        {"gzip in two fields", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                   QByteArray::number(kGzipGzipHello.size()) + "\r\n\r\n" + kGzipGzipHello,
         "hello"},
        {"deflate, then gzip", withLength("deflate, gzip", kGzipZlibHello), "hello"},
        {"gzip, then deflate", withLength("GZIP, Deflate", kZlibGzipHello), "hello"},
        {"identity beside gzip", withLength("identity, gzip", kGzipHello), "hello"},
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
        {"gzip twice, the body gzipped once", withLength("gzip, gzip", kGzipHello),
         "the body decoded from its gzip does not decode as its Content-Encoding gzip, gzip says, at byte 2 of it: "
         "incorrect header check"},
        {"gzip twice, the inner stream cut", withLength("gzip, gzip", kGzipCutGzip),
         "the body decoded from its gzip ends inside its gzip stream, after 12 bytes of it"},
        {"a coding not decoded here", withLength("br", "hello"),
         "the body does not decode as its Content-Encoding br says: br is no coding this runtime decodes, which are "
         "gzip and deflate"},
        {"an unknown coding under gzip", withLength("compress, gzip", kGzipHello),
         "the body does not decode as its Content-Encoding compress, gzip says: compress is no coding"},
        {"more codings than a server applies", withLength("gzip, gzip, gzip, gzip, gzip, gzip", kGzipHello),
         "the body does not decode as its Content-Encoding gzip, gzip, gzip, gzip, gzip, gzip says: it names more than "
         "5 codings"},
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

// However the body's bytes come, one by one or at once, they decode to the same: a bare deflate
// stream too, whose first byte alone cannot tell it from zlib's.
TEST(ContentDecoder, ABodyDecodesTheSameWhetherItsBytesComeAtOnceOrOneByOne) {
    const struct {
        const char* codings;
        QByteArray body;
        QByteArray decoded;
    } cases[] = {
        {"deflate", kRawHello, "hello"},
        {"deflate", kZlibHello, "hello"},
        {"gzip", kGzipHello + kGzipWorld, "hello world"},
        {"gzip, gzip", kGzipGzipHello, "hello"},
        {"gzip, deflate", kZlibGzipHello, "hello"},
        {"deflate, gzip", kGzipZlibHello, "hello"},
    };
    for (const auto& c : cases) {
        for (const bool byteByByte : {false, true}) {
            const std::unique_ptr<loader::ContentDecoder> decoder = loader::ContentDecoder::forCodings(c.codings);
            ASSERT_TRUE(decoder) << c.codings;
            QByteArray decoded;
            const auto take = [&decoded](const QByteArray& piece) {
                decoded += piece;
                return true;
            };
            for (int i = 0; i < c.body.size(); i += byteByByte ? 1 : c.body.size())
                ASSERT_EQ(decoder->feed(c.body.mid(i, byteByByte ? 1 : -1), take), loader::ContentDecoder::Fed::Taken)
                    << c.codings << (byteByByte ? ", byte by byte: " : ": ") << decoder->failure().toStdString();
            EXPECT_TRUE(decoder->isWhole()) << c.codings << ": " << decoder->failure().toStdString();
            EXPECT_EQ(decoded, c.decoded) << c.codings << (byteByByte ? ", byte by byte" : "");
        }
    }
    EXPECT_FALSE(loader::ContentDecoder::forCodings("identity"));
    EXPECT_FALSE(loader::ContentDecoder::forCodings(""));
}

} // namespace
} // namespace jex
