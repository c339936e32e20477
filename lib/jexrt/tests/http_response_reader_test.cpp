// The reading of a server's answer off the connection: whole answers by each framing, and
// every broken framing failing at the byte that breaks it, whatever follows, whether the
// bytes come at once or one by one.

#include "../net/src/http_response_reader.h"
#include "support/fenced_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace jex::loader {
namespace {

const QByteArray kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Outcome {
    bool doneBeforeClose = false;
    bool done = false;
    bool failed = false;
    qint64 taken = 0;
    QByteArray body;
    QString failure;
    int status = 0;
    bool keeps = false;
};

// Reads the answer at once, or byte by byte; then the close, when `closed`.
Outcome readAnswer(const QByteArray& answer, bool byteByByte, bool closed, bool bodiless = false) {
    HttpResponseReader reader(bodiless);
    Outcome out;
    if (byteByByte) {
        for (int i = 0; i < answer.size() && !reader.isDone() && !reader.hasFailed(); ++i)
            out.taken += reader.read(answer.constData() + i, 1, out.body);
    } else {
        out.taken = reader.read(answer.constData(), answer.size(), out.body);
    }
    out.doneBeforeClose = reader.isDone();
    if (closed)
        reader.readClose();
    out.done = reader.isDone();
    out.failed = reader.hasFailed();
    out.failure = reader.failure();
    out.status = reader.status();
    out.keeps = reader.keepsConnection();
    return out;
}

TEST(HttpResponseReader, WholeAnswersEndWhereTheirFramingSays) {
    struct Case {
        const char* name;
        QByteArray answer;
        QByteArray body;
        bool closed;   // the answer ends only with the connection
        bool bodiless; // the answer to HEAD
        bool keeps;    // the connection may carry the next request
        QByteArray after = "";
    };
    const Case cases[] = {
        {"a Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", false, false, true, "NEXT"},
        {"chunks, an extension, a blank and a trailer",
         kChunked + "5;name=value\r\nhello\r\n6 \r\n world\r\n0\r\nTrailer: x\r\n\r\n", "hello world", false, false, true,
         "NEXT"},
        {"line feeds alone", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n3\nabc\n0\n\n", "abc", false, false, true},
        {"line ends before the status line", "\r\n\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", "x", false, false,
         true},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         "ok", false, false, true},
        {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", "", false, false, true, "NEXT"},
        {"the answer to HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", "", false, true, true, "NEXT"},
        {"to the close", "HTTP/1.0 200 OK\r\n\r\nuntil the end", "until the end", true, false, false},
        {"a coding other than chunks runs to the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nzz",
         "zz", true, false, false},
        {"chunks after another coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n2\r\nzz\r\n0\r\n\r\n",
         "zz", false, false, true},
        {"the same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\n\r\nok", "ok", false, false, true},
        {"a field line without a colon", "HTTP/1.1 200 OK\r\nno field\r\nContent-Length: 2\r\n\r\nok", "ok", false,
         false, true},
        {"HTTP/1.0 kept alive", "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nok", "ok",
         false, false, true},
        {"closed by the server", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok", "ok", false,
         false, false},
        {"the answer to HEAD, HTTP/1.0 with chunks",
         "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n", "", false, true, false},
    };
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            const Outcome out = readAnswer(c.answer + c.after, byteByByte, c.closed, c.bodiless);
            EXPECT_EQ(out.doneBeforeClose, !c.closed) << c.name;
            EXPECT_TRUE(out.done) << c.name << ": " << out.failure.toStdString();
            EXPECT_EQ(out.body, c.body) << c.name;
            EXPECT_EQ(out.status, c.answer.startsWith("HTTP/1.1 204") ? 204 : 200) << c.name;
            EXPECT_EQ(out.keeps, c.keeps) << c.name;
            // What follows the answer is the next one's, and stays unread.
            EXPECT_EQ(out.taken, c.answer.size()) << c.name << (byteByByte ? ", byte by byte" : "");
        }
    }
}

TEST(HttpResponseReader, ABrokenFramingFailsAtTheByteThatBreaksItWhateverFollows) {
    struct Case {
        const char* name;
        QByteArray answer; // up to and with the byte that breaks it
        QByteArray line;   // the rest of its line, which a failure read at once quotes too
        const char* failure;
    };
    const Case cases[] = {
        {"a size below zero", kChunked + "-", "5", "the chunk-size line '-"},
        {"a size that is not hexadecimal", kChunked + "z", "z", "the chunk-size line 'z"},
        {"17 hexadecimal digits", kChunked + "10000000000000000", "", "the chunk size '10000000000000000' is larger"},
        {"16 digits beyond 63 bits", kChunked + "FFFFFFFFFFFFFFFF", "", "the chunk size 'FFFFFFFFFFFFFFFF' is larger"},
        {"the smallest size beyond 63 bits", kChunked + "8000000000000000", "", "is larger than any body"},
        {"a size, then more than an extension", kChunked + "5 x", "", "the chunk-size line '5 x' is no size"},
        {"an empty size line", kChunked + "\r\n", "", "the chunk-size line '' is no size"},
        {"a carriage return without its line feed", kChunked + "5\rx", "", "the chunk-size line '5' is no size"},
        {"data past the chunk's size", kChunked + "5\r\nhello!", "", "a chunk of 5 bytes runs on past its size"},
        {"a broken second size", kChunked + "5\r\nhello\r\n-", "1", "the chunk-size line '-"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5, 6\r\n\r\n", "", "Content-Length '5, 6' is no length"},
        {"a length below zero", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "", "Content-Length '-1' is no length"},
        {"chunks in an HTTP/1.0 answer", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "",
         "the HTTP/1.0 answer has a Transfer-Encoding, which HTTP/1.0 does not know"},
        {"a web page instead of an answer", "<", "html>", "the answer begins with '<"},
        {"a carriage return inside its first word", "HTT\r", "", "the answer begins with 'HTT\\x0d"},
        {"line ends without end before it", QByteArray(1024 * 1024, '\n') + "\n", "", "the answer's head runs past"},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n", "", "the answer's status line 'HTTP/1.1 20 OK' is no HTTP/1"},
        {"a line of the head past any line", "HTTP/1.1 200 OK\r\nX: " + QByteArray(65534, 'a'), "",
         "a line of the answer's head runs past 65536 bytes"},
        {"more fields than any answer has", "HTTP/1.1 200 OK\r\n" + QByteArray("a: v\r\n").repeated(1000) + "b: v\r\n",
         "", "the answer's head holds more than 1000 fields"},
        // A name that one reader trims and the next one does not frames the body two ways.
        {"a blank before the colon", "HTTP/1.1 200 OK\r\nContent-Length : 5\r\n", "",
         "the field line 'Content-Length : 5' has a blank before its colon"},
        {"a tab before the colon", "HTTP/1.1 200 OK\r\nTransfer-Encoding\t: chunked\r\n", "",
         "the field line 'Transfer-Encoding\\x09: chunked' has a blank before its colon"},
        {"a name that is no token", "HTTP/1.1 200 OK\r\nContent\x01Length: 5\r\n", "",
         "the field name 'Content\\x01Length' is no token"},
    };
    // What follows is what a server might go on with; none of it mends the answer.
    const QByteArray rest[] = {"", "\r\n5\r\nhello\r\n0\r\n\r\n", "\r\n"};
    for (const Case& c : cases) {
        for (const QByteArray& after : rest) {
            for (const bool byteByByte : {false, true}) {
                const Outcome out = readAnswer(c.answer + c.line + after, byteByByte, false);
                EXPECT_TRUE(out.failed) << c.name;
                EXPECT_FALSE(out.done) << c.name;
                EXPECT_TRUE(out.failure.contains(QLatin1String(c.failure))) << c.name << ": " << out.failure.toStdString();
                // Nothing after the byte that broke the answer was read.
                EXPECT_EQ(out.taken, c.answer.size()) << c.name << (byteByByte ? ", byte by byte" : "");
            }
        }
        // Read at once, the failure quotes what came of the line.
        if (!c.line.isEmpty()) {
            const Outcome out = readAnswer(c.answer + c.line + "\r\n", false, false);
            EXPECT_TRUE(out.failure.contains(QString::fromLatin1(c.answer.right(1) + c.line + "'"))) << c.name << ": "
                                                                                                 << out.failure.toStdString();
        }
    }
}

// The head's bound holds for its last byte too: a line whose end falls one byte past the bound
// fails the answer at that byte, and nothing after it is read, also where the bytes end at
// unreadable memory.
TEST(HttpResponseReader, ALineWhoseEndFallsPastTheHeadsBoundFailsThere) {
    constexpr int kHeadLimit = 1024 * 1024;
    // Fields of less than a line's length; the last line's content fills the head to its bound.
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    while (head.size() < kHeadLimit + 1)
        head += "X: " + QByteArray(std::min(60000, kHeadLimit - head.size() - 4), 'v') + "\r\n";
    ASSERT_EQ(head.size(), kHeadLimit + 1);
    for (const char* next : {"", "\r", "Y"}) {
        const test::FencedBytes answer(head + next);
        ASSERT_NE(answer.data(), nullptr);
        for (const qint64 piece : {answer.size(), qint64(1) << 16, qint64(1)}) {
            HttpResponseReader reader;
            QByteArray body;
            qint64 taken = 0;
            for (qint64 at = 0; at < answer.size() && !reader.hasFailed(); at += piece)
                taken += reader.read(answer.data() + at, std::min(piece, answer.size() - at), body);
            EXPECT_TRUE(reader.hasFailed()) << piece;
            EXPECT_TRUE(reader.failure().contains(QLatin1String("the answer's head runs past 1048576 bytes")))
                << piece << ": " << reader.failure().toStdString();
            EXPECT_EQ(taken, kHeadLimit + 1) << piece << " '" << next << "'";
        }
    }
    // Ended a byte earlier, the head is within its bound.
    const QByteArray within = head.left(kHeadLimit - 4) + "\r\n\r\n";
    HttpResponseReader reader;
    QByteArray body;
    EXPECT_EQ(reader.read(within.constData(), within.size(), body), within.size());
    EXPECT_FALSE(reader.hasFailed()) << reader.failure().toStdString();
    EXPECT_TRUE(reader.hasHead());
}

// An answer with both a length and codings is read by its codings, as it must be, but what
// follows it on the connection may be the rest of its body as a proxy on the way read it: the
// connection carries nothing more.
TEST(HttpResponseReader, AnAnswerWithBothLengthAndCodingsIsTheConnectionsLast) {
    for (const bool byteByByte : {false, true}) {
        const Outcome out = readAnswer(kChunked.left(kChunked.size() - 2) + "Content-Length: 5\r\n\r\n" +
                                           "5\r\nhello\r\n0\r\n\r\n",
                                       byteByByte, false);
        EXPECT_TRUE(out.done) << out.failure.toStdString();
        EXPECT_EQ(out.body, QByteArray("hello"));
        EXPECT_FALSE(out.keeps) << byteByByte;
    }
}

// A carriage return or a NUL inside a value would end it early for whoever reads it next: each
// reads as a blank.
TEST(HttpResponseReader, ACarriageReturnOrANulInAValueReadsAsABlank) {
    const QByteArray answer = QByteArray("HTTP/1.1 200 OK\r\nX-A: 1\r2\r\nX-B: 3") + '\0' +
                              "4\r\nX-C: 5\r\n \r6\r\nContent-Length: 0\r\n\r\n";
    HttpResponseReader reader;
    QByteArray body;
    reader.read(answer.constData(), answer.size(), body);
    ASSERT_TRUE(reader.isDone()) << reader.failure().toStdString();
    EXPECT_EQ(reader.field("X-A"), QByteArray("1 2"));
    EXPECT_EQ(reader.field("X-B"), QByteArray("3 4"));
    EXPECT_EQ(reader.field("X-C"), QByteArray("5 6"));
}

// A TLS connection that ends without the server's close_notify may have been cut by anyone on
// the way: a body that only the close ends is then incomplete; one of a length is whole.
TEST(HttpResponseReader, ABodyToTheCloseNeedsTheCloseAsTheServerSaidIt) {
    const QByteArray toClose = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello";
    const QByteArray framed = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    struct Case {
        const QByteArray& answer;
        bool closedAsSaid;
        bool whole;
    };
    for (const Case& c : {Case{toClose, true, true}, Case{toClose, false, false}, Case{framed, false, true}}) {
        HttpResponseReader reader;
        QByteArray body;
        reader.read(c.answer.constData(), c.answer.size(), body);
        reader.readClose(c.closedAsSaid);
        EXPECT_EQ(reader.isDone(), c.whole) << c.closedAsSaid << " " << c.answer.constData();
        EXPECT_EQ(body, QByteArray("hello"));
        if (!c.whole) {
            EXPECT_TRUE(reader.endedEarly());
            EXPECT_TRUE(
                reader.failure().contains(QLatin1String("ended without the server's close_notify, after 5 bytes")))
                << reader.failure().toStdString();
        }
    }
}

TEST(HttpResponseReader, TheLargestChunkSizeIsASize) {
    const QByteArray answer = kChunked + "7FFFFFFFFFFFFFFF\r\nab";
    HttpResponseReader reader;
    QByteArray body;
    EXPECT_EQ(reader.read(answer.constData(), answer.size(), body), answer.size());
    EXPECT_FALSE(reader.hasFailed()) << reader.failure().toStdString();
    EXPECT_EQ(body, QByteArray("ab"));
}

TEST(HttpResponseReader, AConnectionThatEndsBeforeTheAnswerDoesFailsIt) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool started;
        const char* failure;
    };
    const Case cases[] = {
        {"nothing came", "", false, "the server closed the connection without an answer"},
        {"inside the head", "HTTP/1.1 200 OK\r\nContent-", true, "the connection ended inside the answer's head"},
        {"short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhe", true,
         "the connection ended after 2 of the 5 bytes of the body"},
        {"inside a chunk", kChunked + "5\r\nhel", true, "the connection ended inside the chunked body, after 3 bytes"},
        {"at a chunk's end", kChunked + "5\r\nhello\r\n", true, "the connection ended inside the chunked body"},
        {"inside a size line", kChunked + "5", true, "the connection ended inside the chunked body"},
        {"inside the trailer", kChunked + "0\r\nTrailer: x\r\n", true, "the connection ended inside the chunked body"},
    };
    for (const Case& c : cases) {
        HttpResponseReader reader;
        QByteArray body;
        reader.read(c.answer.constData(), c.answer.size(), body);
        EXPECT_FALSE(reader.hasFailed()) << c.name;
        reader.readClose();
        EXPECT_TRUE(reader.hasFailed()) << c.name;
        EXPECT_TRUE(reader.endedEarly()) << c.name;
        EXPECT_EQ(reader.hasStarted(), c.started) << c.name;
        EXPECT_TRUE(reader.failure().contains(QLatin1String(c.failure))) << c.name << ": " << reader.failure().toStdString();
    }
}

TEST(HttpResponseReader, FieldsOfOneNameAreOneListAndContinuationsJoinTheirField) {
    const QByteArray answer = "HTTP/1.1 404 Not Here\r\nX-A: 1\r\nx-a: 2\r\nX-Long: first\r\n  second\r\n"
                              "Content-Length: 0\r\n\r\n";
    HttpResponseReader reader;
    QByteArray body;
    reader.read(answer.constData(), answer.size(), body);
    ASSERT_TRUE(reader.isDone());
    EXPECT_EQ(reader.status(), 404);
    EXPECT_EQ(reader.reason(), QByteArray("Not Here"));
    EXPECT_EQ(reader.field("X-A"), QByteArray("1, 2"));
    EXPECT_EQ(reader.field("x-long"), QByteArray("first second"));
    EXPECT_TRUE(reader.field("X-None").isEmpty());
}

} // namespace
} // namespace jex::loader
