// Print streams downloaded piece by piece from Python's http.server on 127.0.0.1: the pieces
// requested one at a time and in order, the document's events and paper, a piece the
// decoder rejects, the retries of a missing piece with their growing (and bounded) waits, and
// the arguments that get and load refuse.

#include "ui_script_support.h"

#include <jex_ui_extra/objects/print_stream_document_object.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <functional>

namespace jex::test {
namespace {

using objects::printing::PrintStreamDocumentObject;
using objects::printing::PrintStreamDownloader;

// A chunk: six little-endian 32-bit fields (reserved, size, stored size, reserved, type,
// compression), then the payload; the end chunk is 24 zero bytes.
QByteArray streamChunk(quint32 reserved, quint32 type, const QByteArray& payload) {
    QByteArray header(24, '\0');
    const quint32 fields[] = {reserved, quint32(payload.size()), quint32(payload.size()), 0, type, 0};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(fields[i], header.data() + 4 * i);
    return header + payload;
}

QByteArray streamInfo() {
    return streamChunk(1, 1,
                       "[printstream]\r\nversion=3.0\r\ntitle=Report\r\ndatatype=svg\r\nkey=K-1\r\n\r\n"
                       "[paper]\r\nsize=12\r\nwidth=2570\r\nheight=3640\r\norientation=2\r\n\r\n"
                       "[origin]\r\nx=1.5\r\ny=3\r\n");
}

QByteArray streamPage(const char* text) {
    return streamChunk(0, 4,
                       QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\"><text>") +
                           text + "</text></svg>");
}

// Python's http.server over a folder; its log names every request in order.
class PieceServer {
public:
    PieceServer() {
        mServer.setProcessChannelMode(QProcess::SeparateChannels);
        mServer.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                       QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), mDir.path()});
        const QDeadlineTimer deadline(10000);
        QRegularExpressionMatch port;
        while (!deadline.hasExpired() && !port.hasMatch()) {
            mServer.waitForReadyRead(100);
            mOut += mServer.readAllStandardOutput();
            port = QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromLatin1(mOut));
        }
        mPort = port.captured(1).toInt();
    }
    ~PieceServer() {
        mServer.kill();
        mServer.waitForFinished(5000);
    }

    void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(mDir.filePath(path)).path());
        QFile file(mDir.filePath(path));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(mPort).arg(path); }
    // The request targets logged so far.
    QStringList requests() {
        mLog += mServer.readAllStandardError();
        QStringList targets;
        const QRegularExpression line(QStringLiteral("\"GET ([^ ]+) HTTP"));
        for (auto it = line.globalMatch(QString::fromLatin1(mLog)); it.hasNext();)
            targets << it.next().captured(1);
        return targets;
    }
    bool running() const { return mPort > 0; }

private:
    QTemporaryDir mDir;
    QProcess mServer;
    QByteArray mOut;
    QByteArray mLog;
    int mPort = 0;
};

class PrintStreams : public UiScript {
protected:
    PrintStreams() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {
        run("PrintStreamDocument d {\n"
            "  function OnExtractInfo(e) { root.out.report(\"ExtractInfo\"); }\n"
            "  function OnExtractPage(e) { root.out.report(\"ExtractPage\", e.page); }\n"
            "  function OnExtractFinished(e) { root.out.report(\"ExtractFinished\"); }\n"
            "  function OnExtractFailed(e) { root.out.report(\"ExtractFailed\", e.url); } }\n");
        lines.clear();
    }

    Reference::Local<PrintStreamDocumentObject> document() {
        return context().rootObject()->getChild(sym(u"d")).cast<PrintStreamDocumentObject>();
    }
    static symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

    // Runs the event loop until the condition holds, for ten seconds at most.
    static bool eventually(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(10000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
    bool ended() {
        const auto status = document()->status();
        return status == objects::printing::constants::STATUS_FINISHED || status == objects::printing::constants::STATUS_FAILED;
    }
};

TEST_F(PrintStreams, PiecesArriveOneAtATimeUntilTheEndChunk) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    const QByteArray stream = streamInfo() + streamPage("one") + streamPage("two") + QByteArray(24, '\0');
    const int split = streamInfo().size() + 40;
    server.put(QStringLiteral("s/00000001.pss"), stream.left(split));
    server.put(QStringLiteral("s/00000002.pss"), stream.mid(split));
    run("d.get(\"" + server.url(QStringLiteral("s")).toStdString() + "\");\n");
    ASSERT_TRUE(eventually([&] { return ended(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractInfo\"", "\"ExtractPage\" 1", "\"ExtractPage\" 2", "\"ExtractFinished\""}));
    EXPECT_EQ(server.requests(), (QStringList{QStringLiteral("/s/00000001.pss"), QStringLiteral("/s/00000002.pss")}));
    EXPECT_EQ(run("out.report(d.status, d.pageCount, d.paperSize, d.width, d.height, d.orientation, d.marginLeft, d.title);\n"),
              (std::vector<std::string>{"2 2 12 2570 3640 2 1 \"Report\""}));
    EXPECT_EQ(document()->dataType().q_str(), QStringLiteral("svg"));
    EXPECT_EQ(document()->key().q_str(), QStringLiteral("K-1"));
    EXPECT_TRUE(QString::fromUtf8(document()->pageData(2)).contains(QStringLiteral("two")));
}

// The folder, with or without its slash, and its first piece's address name one stream, taken
// from the same pieces by get and by load; a fragment in the address is no part of it.
TEST_F(PrintStreams, TheFolderAndItsFirstPiecesAddressNameOneStream) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    const QByteArray stream = streamInfo() + streamPage("one") + QByteArray(24, '\0');
    server.put(QStringLiteral("s/00000001.pss"), stream.left(30));
    server.put(QStringLiteral("s/00000002.pss"), stream.mid(30));
    run("Map kept {}\n");
    struct Case {
        const char* call;
        const char* path;
    } cases[] = {
        {"d.get", "s"},
        {"d.get", "s/"},
        {"d.get", "s/00000001.pss"},
        {"d.get", "s/00000001.pss#top"},
        {"d.get", "s/#top"},
        {"kept[\"l\"] = PrintableDocument.load", "s/"},
        {"kept[\"l\"] = PrintableDocument.load", "s/00000001.pss"},
        {"kept[\"l\"] = PrintableDocument.load", "s/00000001.pss#page=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.path);
        const int before = server.requests().size();
        run(std::string(c.call) + "(\"" + server.url(QString::fromLatin1(c.path)).toStdString() + "\");\n");
        const std::string status =
            "out.report(" + std::string(std::string(c.call) == "d.get" ? "d" : "kept[\"l\"]") + ".status);\n";
        ASSERT_TRUE(eventually([&] { return run(status) == std::vector<std::string>{"2"}; })) << run(status)[0];
        EXPECT_EQ(server.requests().mid(before),
                  (QStringList{QStringLiteral("/s/00000001.pss"), QStringLiteral("/s/00000002.pss")}));
    }
}

// The piece name follows the query; the server answers the folder's listing, which the
// decoder rejects: the document fails with "ExtractFailed" and asks for nothing more.
TEST_F(PrintStreams, AQueryTakesThePieceNameAndARejectedPieceFailsTheDocument) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    server.put(QStringLiteral("q/x"), "x");
    run("d.get(\"" + server.url(QStringLiteral("q/?f=")).toStdString() + "\");\n");
    ASSERT_TRUE(eventually([&] { return ended(); }));
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/q/?f=00000001.pss")});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("\"ExtractFailed\"", 0), 0u);
    EXPECT_EQ(document()->status(), objects::printing::constants::STATUS_FAILED);
}

// The class libraries' warnings logged while it lives.
class Warnings : public ILogger {
public:
    Warnings() : mBefore(Log::getLogLevel(LogType::ClsLib)) {
        Log::setLogLevel(LogType::ClsLib, LogLevel::Warning);
        Log::addLogger(this);
    }
    ~Warnings() override {
        Log::removeLogger(this);
        Log::setLogLevel(LogType::ClsLib, mBefore);
    }
    bool isWritable(LogLevel level, LogType) const override { return level == LogLevel::Warning; }
    void write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString& text,
               const std::vector<void*>*) override {
        lines << text;
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }
    QStringList lines;

private:
    const LogLevel mBefore;
};

// A page nested far deeper than any reader of it can walk costs only itself, as a page that is
// no well-formed XML does: the pages around it come and the stream finishes; the document holds
// the page that says why in its place, and the log names it once with the stream's piece.
TEST_F(PrintStreams, ADeeplyNestedPageCostsOnlyItself) {
    const Warnings warnings;
    PieceServer server;
    ASSERT_TRUE(server.running());
    const QByteArray nested = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\">") + QByteArray("<g>").repeated(10000) +
                              QByteArray("</g>").repeated(10000) + "</svg>";
    server.put(QStringLiteral("deep/00000001.pss"),
               streamInfo() + streamPage("one") + streamChunk(0, 4, nested) + streamPage("three") + QByteArray(24, '\0'));
    run("d.get(\"" + server.url(QStringLiteral("deep")).toStdString() + "\");\n");
    ASSERT_TRUE(eventually([&] { return ended(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractInfo\"", "\"ExtractPage\" 1", "\"ExtractPage\" 2",
                                               "\"ExtractPage\" 3", "\"ExtractFinished\""}));
    EXPECT_EQ(run("out.report(d.status, d.pageCount);\n"), (std::vector<std::string>{"2 3"}));
    const QString second = QString::fromUtf8(document()->pageData(2));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 cannot be shown:"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("its elements nest deeper than 256"))) << second.toStdString();
    EXPECT_TRUE(QString::fromUtf8(document()->pageData(3)).contains(QStringLiteral("three")));
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("cannot be shown")),
              QStringList(QStringLiteral("print stream %1: page 2 cannot be shown: its elements nest deeper than 256")
                              .arg(server.url(QStringLiteral("deep/00000001.pss")))));
}

// A piece that comes empty is no piece yet (its producer may be writing it): it is asked for
// again as a missing one is and taken once it holds bytes; one that stays empty fails the
// document naming that piece and saying so.
TEST_F(PrintStreams, AnEmptyPieceIsWaitedForAndNamed) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    server.put(QStringLiteral("late/00000001.pss"), QByteArray());
    run("d.get(\"" + server.url(QStringLiteral("late")).toStdString() + "\", 1, 60);\n");
    PrintStreamDownloader* downloader = document()->downloader();
    ASSERT_TRUE(eventually([&] { return downloader->state() == 2; }));
    server.put(QStringLiteral("late/00000001.pss"), streamInfo() + streamPage("one") + QByteArray(24, '\0'));
    QMetaObject::invokeMethod(downloader, "downloadTimer");
    ASSERT_TRUE(eventually([&] { return ended(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractInfo\"", "\"ExtractPage\" 1", "\"ExtractFinished\""}));
    EXPECT_EQ(server.requests(), (QStringList{QStringLiteral("/late/00000001.pss"), QStringLiteral("/late/00000001.pss")}));

    run("PrintStreamDocument hollow {\n"
        "  function OnExtractFailed(e) { root.out.report(\"ExtractFailed\", e.url, e.message); } }\n");
    lines.clear();
    server.put(QStringLiteral("empty/00000001.pss"), QByteArray());
    run("hollow.get(\"" + server.url(QStringLiteral("empty/")).toStdString() + "\", 0);\n");
    ASSERT_TRUE(eventually([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractFailed\" \"" +
                                               server.url(QStringLiteral("empty/00000001.pss")).toStdString() +
                                               "\" \"the piece is empty\""}));
    EXPECT_EQ(server.requests().filter(QStringLiteral("/empty/")), QStringList{QStringLiteral("/empty/00000001.pss")});
}

// A missing first piece: three retries after 2, 3 and 4.5 seconds (the waits are read from
// the downloader's timer and cut short), then "ExtractFailed" with the piece's URL.
TEST_F(PrintStreams, AMissingPieceIsRetriedAfterGrowingWaits) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    run("d.get(\"" + server.url(QStringLiteral("none/")).toStdString() + "\", 3, 2, 1.5);\n");
    PrintStreamDownloader* downloader = document()->downloader();
    for (int wait : {2000, 3000, 4500}) {
        ASSERT_TRUE(eventually([&] { return downloader->state() == 2; })) << wait;
        EXPECT_EQ(downloader->timer()->interval(), wait);
        EXPECT_TRUE(downloader->timer()->isActive());
        QMetaObject::invokeMethod(downloader, "downloadTimer");
    }
    ASSERT_TRUE(eventually([&] { return ended(); }));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractFailed\" \"" + server.url(QStringLiteral("none/00000001.pss")).toStdString() +
                                               "\""}));
    EXPECT_EQ(document()->status(), objects::printing::constants::STATUS_FAILED);
}

TEST_F(PrintStreams, AFailedUrlDropsItsUserAndPassword) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    QString url = server.url(QStringLiteral("none/"));
    url.replace(QStringLiteral("http://"), QStringLiteral("http://user:secret@"));
    run("d.get(\"" + url.toStdString() + "\", 0);\n");
    ASSERT_TRUE(eventually([&] { return ended(); }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("secret"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("user"), std::string::npos) << lines[0];
}

// A stream in a local folder, asked for by a script from the network: the piece is refused at
// once and at every retry, which runs from the event loop when no script runs, and the document
// fails without reading it.
TEST_F(PrintStreams, AScriptFromTheNetworkReadsNoLocalStream) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("s")));
    QFile piece(folder.filePath(QStringLiteral("s/00000001.pss")));
    ASSERT_TRUE(piece.open(QIODevice::WriteOnly));
    piece.write(streamInfo() + streamPage("secret") + QByteArray(24, '\0'));
    piece.close();
    const std::string local = QUrl::fromLocalFile(folder.filePath(QStringLiteral("s"))).toString().toStdString();
    loginScript(context(), "d.get(\"" + local + "\", 2, 0);\n", lines, QUrl(QStringLiteral("http://127.0.0.1:9/app/main.jex")));
    ASSERT_TRUE(eventually([&] { return ended(); }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("\"ExtractFailed\"", 0), 0u) << lines[0];
    EXPECT_EQ(document()->status(), objects::printing::constants::STATUS_FAILED);
    EXPECT_EQ(document()->pageCount(), 0);
}

// A wait beyond the timer's range is held at its longest instead of wrapping round.
TEST_F(PrintStreams, AHugeWaitIsBounded) {
    PieceServer server;
    ASSERT_TRUE(server.running());
    run("d.get(\"" + server.url(QStringLiteral("none/")).toStdString() + "\", 1, 1e12);\n");
    PrintStreamDownloader* downloader = document()->downloader();
    ASSERT_TRUE(eventually([&] { return downloader->state() == 2; }));
    EXPECT_EQ(downloader->timer()->interval(), 2147483647);
}

class PrintStreamCases : public PrintStreams, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(PrintStreamCases, Report) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Arguments, PrintStreamCases,
    ::testing::Values(ScriptCase{"AnEmptyUrlIsRefused", "d.get(\"\");\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
                      ScriptCase{"ARetryCountAboveAHundredIsRefused", "d.get(\"http://127.0.0.1:9/\", 101);\n",
                                 {"! SYS-23:5 MethodAccess_InvalidArgs"}},
                      ScriptCase{"ANegativeRetryCountIsRefused", "d.get(\"http://127.0.0.1:9/\", -1);\n",
                                 {"! SYS-23:5 MethodAccess_InvalidArgs"}},
                      ScriptCase{"ANegativeWaitIsRefused", "d.get(\"http://127.0.0.1:9/\", 1, -0.1);\n",
                                 {"! SYS-23:5 MethodAccess_InvalidArgs"}},
                      ScriptCase{"AWaitScaleOfZeroIsRefused", "d.get(\"http://127.0.0.1:9/\", 1, 1, 0);\n",
                                 {"! SYS-23:5 MethodAccess_InvalidArgs"}},
                      ScriptCase{"LoadTakesOnlyAFolderOfPieces", "PrintableDocument.load(\"http://h/f\");\n",
                                 {"! JEX::Common::Printing::PrintableDocument-1:1 General_FormatNotSupported"}},
                      ScriptCase{"LoadOfTheFirstPieceStartsADownload",
                                 "var s = PrintableDocument.load(\"http://127.0.0.1:9/x/00000001.pss\"); out.report(s.status);\n",
                                 {"1"}}));

} // namespace
} // namespace jex::test
