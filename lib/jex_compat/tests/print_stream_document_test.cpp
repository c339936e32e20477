// The compatible print-stream document fed by responses of a server on 127.0.0.1: what one
// Extract returns and the numbered events it posts, page editing through page objects, the
// checks of printing, and the stream it saves through the scripts' File class, read back by
// a second document.

#include "compat_actor_support.h"
#include "cups_pdf_support.h"
#include "printed_sheet_support.h"
#include "loopback_http_server.h"
#include "support/xvfb_rerun.h"

#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_core/objects/http_response_object.h>

#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtEndian>

#include <map>

namespace jex::test {
namespace {

using objects::compatible::PrintStreamDocumentObject;

QByteArray chunk(quint32 type, const QByteArray& payload) {
    QByteArray header(24, '\0');
    const quint32 fields[] = {1, quint32(payload.size()), quint32(payload.size()), 0, type, 0};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(fields[i], header.data() + 4 * i);
    return header + payload;
}

// B4 across unless another paper is given.
QByteArray info(const QByteArray& version, const QByteArray& title,
                const QByteArray& paper = "size=12\r\nwidth=2570\r\nheight=3640\r\norientation=2") {
    return chunk(1, "[printstream]\r\nversion=" + version + "\r\ntitle=" + title +
                        "\r\ndatatype=svg\r\nkey=K1\r\n\r\n[paper]\r\n" + paper +
                        "\r\n\r\n[origin]\r\nx=150.0\r\ny=12.5\r\n");
}

QByteArray page(const char* text) {
    return chunk(4, QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\">"
                               "<text x=\"10\" y=\"20\">") +
                        text + "</text></svg>");
}

const QByteArray kEnd(24, '\0');

// The scripts' File class writing into a temporary core file, which the test reads back.
const std::string kFixture =
    "import \"plugin://jex_compat/PrintStream/Prepare\";\n"
    "namespace JEX::Compatible::V51::Runtime {\n"
    "  class File extends JEX::Common::Core::Object {\n"
    "    property f { get { return s; } set(v) { s = v; } var s = null; }\n"
    "    function File() { f = FileSystem.createTempFile(\"pss\"); }\n"
    "    function write(b) { f.write(b); }\n"
    "  }\n"
    "}\n"
    "JEX::Compatible::V51::PrintStream::PrintStreamDocument d {\n"
    "  function OnExtractPage(e) { root.out.report(\"ExtractPage\", e.reason, e.type, e.page); }\n"
    "  function OnExtractEnd(e) { root.out.report(\"ExtractEnd\", e.reason); }\n"
    "  function OnPrintEnd(e) { root.out.report(\"PrintEnd\", e.reason, e.page); }\n"
    "}\n"
    "JEX::Compatible::V51::PrintStream::PrintStreamDocument d2 { }\n";

class CompatPrintStream : public CompatWindowScript {
protected:
    CompatPrintStream()
        : server([this](const HttpExchange& exchange) {
              HttpAnswer answer;
              answer.body = bodies[exchange.target];
              return answer;
          }) {}

    void SetUp() override { ASSERT_EQ(run(kFixture), std::vector<std::string>{}); }

    std::string url(const char* path) { return server.url(QString::fromLatin1(path)).toString().toStdString(); }
    std::string extract(const char* doc, const char* path) {
        return "var r = " + std::string(doc) + ".Extract(HttpSession.getSession().get(\"" + url(path) + "\"));\n";
    }

    // The lines so far and those the actor's posted events add.
    std::vector<std::string> settled() {
        while (context().engine().executePostedEvent()) {
        }
        return lines;
    }

    PrintStreamDocumentObject& document(const char16_t* name) {
        return *context().rootObject()->getChild(symbol_t(string_t(name))).cast<PrintStreamDocumentObject>();
    }

    // The bytes a saving run wrote through the File object named in the source.
    QByteArray saved(const std::string& save) {
        const std::vector<std::string> seen = run(save + "out.report(file.f.pathName);\n");
        if (seen.size() != 1 || seen[0].size() < 2)
            return "failed: " + QByteArray::fromStdString(seen.empty() ? std::string() : seen[0]);
        QFile written(QString::fromStdString(seen[0].substr(1, seen[0].size() - 2)));
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray::fromStdString("unreadable " + seen[0]);
    }

    std::map<QByteArray, QByteArray> bodies;
    LoopbackHttpServer server;
};

TEST_F(CompatPrintStream, AWholeStreamInOneResponseEndsAtOnceAndPostsItsEventsAfterwards) {
    bodies["/all"] = info("3.0", "Report") + page("one") + page("two") + kEnd;
    run(extract("d", "/all") + "out.report(r.status + 0, r.from + 0, r.to + 0, d.GetPageCount());\n");
    EXPECT_EQ(settled(), (std::vector<std::string>{"0 -1 -1 2", "\"ExtractPage\" 46 4 1", "\"ExtractPage\" 46 4 2",
                                                    "\"ExtractEnd\" 45"}));
}

TEST_F(CompatPrintStream, PiecesReportTheNewPagesUntilTheEndAndThenNoMore) {
    const QByteArray stream = info("3.0", "Report") + page("one") + page("two") + page("three") + kEnd;
    const int first = info("3.0", "Report").size() + page("one").size() + 10;
    bodies["/a"] = stream.left(first);
    bodies["/b"] = stream.mid(first, 10);
    bodies["/c"] = stream.mid(first + 10);
    EXPECT_EQ(shortenedErrors(run(extract("d", "/a") + "out.report(r.status + 0, r.from + 0, r.to + 0);\n" + extract("d", "/b") +
                                  "out.report(r.status + 0, r.from + 0, r.to + 0);\n" + extract("d", "/c") +
                                  "out.report(r.status + 0, r.from + 0, r.to + 0, d.GetPageCount());\n" + extract("d", "/c"))),
              (std::vector<std::string>{"1 0 1", "1 2 2", "0 -1 -1 3", "! PSS-19"}));
    EXPECT_EQ(shortenedErrors(run("d.Clear(); out.report(d.GetPageCount());\n" + extract("d", "/a") +
                                  "out.report(r.from + 0, d.GetPageCount());\n")),
              (std::vector<std::string>{"0", "0 1"}));
}

// A body is decoded by the print module's bounded decoder: a chunk that claims more than its
// limit fails the stream at once, whatever follows, and so does anything but a response.
TEST_F(CompatPrintStream, BadChunksAndArgumentsFailTheExtraction) {
    QByteArray huge = chunk(4, "<svg/>");
    qToLittleEndian(quint32(0x7fffffff), huge.data() + 4);
    qToLittleEndian(quint32(0x7fffffff), huge.data() + 8);
    bodies["/info"] = info("3.0", "Report");
    bodies["/huge"] = huge;
    EXPECT_EQ(shortenedErrors(run("d.Extract(new JEX::Common::Core::Object());\n")), std::vector<std::string>{"! PSS-19"});
    EXPECT_EQ(shortenedErrors(run(extract("d", "/info") + "out.report(r.status + 0);\n" + extract("d", "/huge"))),
              (std::vector<std::string>{"1", "! PSS-19"}));
    EXPECT_EQ(document(u"d").status(), objects::printing::constants::STATUS_FAILED);
    EXPECT_EQ(shortenedErrors(run(extract("d", "/info"))), std::vector<std::string>{"! PSS-19"});
}

TEST_F(CompatPrintStream, PagesMoveBetweenDocumentsAsCopies) {
    bodies["/all"] = info("3.0", "Report") + page("one") + page("two") + kEnd;
    EXPECT_EQ(shortenedErrors(run(extract("d", "/all") +
                                  "var p = d.GetPage(2); d2.AddPage(p); d2.InsertPage(d.GetPage(1), 1);\n"
                                  "d.DeletePage(2); out.report(d.GetPageCount(), d2.GetPageCount());\n"
                                  "d2.InsertPage(p, 3); out.report(d2.GetPageCount());\n")),
              (std::vector<std::string>{"1 2", "3"}));
    PrintStreamDocumentObject& target = document(u"d2");
    EXPECT_TRUE(QByteArray(target.pageData(1)).contains("one"));
    EXPECT_TRUE(QByteArray(target.pageData(2)).contains("two"));
    EXPECT_TRUE(QByteArray(target.pageData(3)).contains("two"));
    struct Case {
        const char* source;
        const char* error;
    };
    for (const Case& c : {Case{"d.GetPage(0);", "! PSS-10"}, Case{"d.GetPage(2);", "! PSS-10"},
                          Case{"d.DeletePage(2);", "! PSS-10"},
                          Case{"d.AddPage(d2);", "! PSS-23"}, Case{"d.InsertPage(d2, 1);", "! PSS-23"},
                          Case{"d.InsertPage(d.GetPage(1), 3);", "! PSS-10"},
                          Case{"d.InsertPage(d.GetPage(1), 0);", "! PSS-10"}})
        EXPECT_EQ(shortenedErrors(run(c.source)), std::vector<std::string>{c.error}) << c.source;
    EXPECT_EQ(run("out.report(d.GetPageCount(), d2.GetPageCount());"), std::vector<std::string>{"1 3"});
}

TEST_F(CompatPrintStream, TheOrientationPropertyCountsZeroUprightAndOneAcross) {
    EXPECT_EQ(run("out.report(d.Orientation, d.Width, d.Printer == \"\"); d.Orientation = 5;\n"
                  "out.report(d.Orientation); d.Orientation = 0; out.report(d.Orientation);\n"),
              (std::vector<std::string>{"0 0 true", "1", "0"}));
    run("d.Orientation = 5;");
    EXPECT_EQ(document(u"d").orientation(), objects::printing::constants::ORIENTATION_LANDSCAPE);
}

TEST_F(CompatPrintStream, PrintingChecksCopiesBeforeTheRangeAndNeedsPages) {
    EXPECT_EQ(shortenedErrors(run("d.PrintDocument();")), std::vector<std::string>{"! PSS-10"});
    bodies["/all"] = info("3.0", "Report") + page("one") + page("two") + kEnd;
    run(extract("d", "/all"));
    for (const char* source : {"d.PrintDocument(\"p\", 1, 2, 0);", "d.PrintDocument(\"p\", 5, 9, 0);"})
        EXPECT_EQ(shortenedErrors(run(source)), std::vector<std::string>{"! PSS-13"}) << source;
    for (const char* source : {"d.PrintDocument(\"p\", 3, 2);", "d.PrintDocument(\"p\", 0);",
                               "d.PrintDocument(\"p\", 1, 3);", "d.PrintDocument(\"p\", 3);",
                               "d.PrintDocument(\"p\", 2, -1);"})
        EXPECT_EQ(shortenedErrors(run(source)), std::vector<std::string>{"! PSS-10"}) << source;
}

// A page whose text at the top left is large enough to be found on the printed sheet.
QByteArray largePage(const char* text) {
    return chunk(4, QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\">"
                               "<text x=\"10\" y=\"60\" font-size=\"48\">") +
                        text + "</text></svg>");
}

// Printing goes through the web engine's page view, which needs a display: the test runs on
// an Xvfb display of its own through the test below. The queue gets the document's paper; a
// page across is turned onto the sheet, as Qt hands the queue every page across, so its top
// left corner (where the page's text is) lands at the sheet's bottom left.
TEST_F(CompatPrintStream, PrintsEveryPageOnANamedQueueAndReportsTheOutcome) {
    if (!onXvfbDisplay())
        GTEST_SKIP() << "runs on the Xvfb display of CompatPrintStreamOnScreen";
    const QString printer = cupsPdfPrinter();
    if (printer.isEmpty())
        GTEST_SKIP() << "no cups-pdf queue";
    const PrintedFolder folder;
    ASSERT_TRUE(folder.held()) << "another test program kept the printed files' folder";
    struct Case {
        const char* title;
        QByteArray paper;
        QSizeF points;
        bool across;
    };
    for (const Case& c : {Case{"NorvaneA4Pss", "size=9\r\nwidth=2100\r\nheight=2970\r\norientation=1", {595, 842}, false},
                          Case{"NorvaneB4Pss", "size=12\r\nwidth=2570\r\nheight=3640\r\norientation=2", {729, 1032}, true}}) {
        folder.removeJobsOf(QLatin1String(c.title));
        bodies["/all"] = info("3.0", c.title, c.paper) + largePage("first page") + largePage("second page") + kEnd;
        run("d.Clear();\n" + extract("d", "/all") + "d.PrintDocument(\"" + printer.toStdString() + "\");\n");
        const std::vector<std::string> seen = settled();
        ASSERT_FALSE(seen.empty()) << c.title;
        EXPECT_EQ(seen.back(), "\"PrintEnd\" 47 0") << c.title;
        EXPECT_EQ(run("out.report(d.Printer);"), std::vector<std::string>{printer.toStdString()});
        const QString printed = waitForPrintedFile(folder.dir(), QLatin1String(c.title));
        ASSERT_FALSE(printed.isEmpty()) << c.title;
        // The page view hands the queue each page as a picture, so the file has no text to
        // read: its page count shows that every page was printed.
        const PrintedPage first = firstPrintedPage(printed);
        EXPECT_EQ(first.pages, 2) << c.title;
        EXPECT_NEAR(first.points.width(), c.points.width(), 4) << c.title;
        EXPECT_NEAR(first.points.height(), c.points.height(), 4) << c.title;
        ASSERT_FALSE(first.ink.isEmpty()) << c.title;
        const QSize sheet = first.pixels;
        EXPECT_LT(first.ink.left(), sheet.width() / 4) << c.title;
        if (c.across) {
            // Turned: the line of text runs up the sheet near its bottom.
            EXPECT_GT(first.ink.top(), sheet.height() * 3 / 4) << c.title;
            EXPECT_GT(first.ink.height(), first.ink.width()) << c.title;
        } else {
            EXPECT_LT(first.ink.bottom(), sheet.height() / 4) << c.title;
            EXPECT_GT(first.ink.width(), first.ink.height()) << c.title;
        }
        QFile::remove(printed);
    }
}

// Without a printer named the page view asks through its modal print dialog; a dialog
// cancelled prints nothing and says so.
TEST_F(CompatPrintStream, WithoutAPrinterNamedTheModalPrintDialogAsksAndCancellingPrintsNothing) {
    if (!onXvfbDisplay())
        GTEST_SKIP() << "runs on the Xvfb display of CompatPrintStreamOnScreen";
    bodies["/all"] = info("3.0", "NorvaneAsked") + page("first page") + kEnd;
    run(extract("d", "/all"));
    settled();
    QString asked;
    bool modal = false;
    QTimer answer;
    int tries = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++tries < 500)
            return;
        answer.stop();
        if (!dialog)
            return;
        asked = QString::fromLatin1(dialog->metaObject()->className());
        modal = dialog->isModal() && dialog->isVisible();
        dialog->reject();
    });
    answer.start(20);
    run("d.PrintDocument();\n");
    EXPECT_EQ(asked, QStringLiteral("QPrintConfigDialog"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(settled(), std::vector<std::string>{"\"PrintEnd\" 47 1"});
    EXPECT_EQ(run("out.report(d.Printer);"), std::vector<std::string>{""});
}

TEST(CompatPrintStreamOnScreen, PrintsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the run on the display itself";
    if (cupsPdfPrinter().isEmpty())
        GTEST_SKIP() << "no cups-pdf queue";
    runOnXvfb(QStringLiteral("CompatPrintStream.PrintsEveryPageOnANamedQueueAndReportsTheOutcome:"
                             "CompatPrintStream.WithoutAPrinterNamedTheModalPrintDialogAsksAndCancellingPrintsNothing"),
              2, webEngineVariables());
}

// The fixed lines of a new document, then the paper of an extracted one.
TEST_F(CompatPrintStream, SavesTheHeaderTheCrLfLinesEveryPageAndTheEndMarker) {
    QByteArray bytes = saved("var file = new JEX::Compatible::V51::Runtime::File(); d.SaveDocument(file);\n");
    const QByteArray fresh = "[printstream]\r\nversion=2.0\r\ntitle=\r\ndatatype=svg\r\nkey=\r\n\r\n[paper]\r\nsize=0\r\n"
                             "width=0\r\nheight=0\r\norientation=1\r\n\r\n[origin]\r\nx=0\r\ny=0\r\n";
    ASSERT_EQ(bytes.size(), 24 + fresh.size() + 24) << bytes.toStdString();
    for (int i = 0; i < 6; ++i) {
        const quint32 expected[] = {1, quint32(fresh.size()), quint32(fresh.size()), 0, 1, 0};
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4 * i), expected[i]) << i;
    }
    EXPECT_EQ(bytes.mid(24, fresh.size()), fresh);
    EXPECT_EQ(bytes.right(24), kEnd);

    struct Case {
        QByteArray version;
        QByteArray written;
    };
    for (const Case& c : {Case{"2.0", "version=2.0\r\n"}, Case{"2.96", "version=3.0\r\n"}, Case{"3.14", "version=3.1\r\n"}}) {
        bodies["/v"] = info(c.version, "Report") + page("one") + page("two") + kEnd;
        bytes = saved("d.Clear();\n" + extract("d", "/v") +
                      "var file = new JEX::Compatible::V51::Runtime::File(); d.SaveDocument(file);\n");
        EXPECT_TRUE(bytes.contains("\r\n" + c.written + "title=Report\r\ndatatype=svg\r\nkey=K1\r\n\r\n[paper]\r\n"
                                   "size=12\r\nwidth=2570\r\nheight=3640\r\norientation=2\r\n\r\n[origin]\r\nx=150\r\n"
                                   "y=12.5\r\n"))
            << c.version.toStdString() << ": " << bytes.toStdString();
        EXPECT_TRUE(bytes.endsWith(page("one") + page("two") + kEnd)) << c.version.toStdString();
    }
}

TEST_F(CompatPrintStream, ASavedStreamExtractsToTheSamePagesAndPaper) {
    bodies["/all"] = info("3.0", "Report") + page("one") + page("two") + kEnd;
    bodies["/saved"] = saved(extract("d", "/all") + "d.DeletePage(1); d.AddPage(d.GetPage(1)); d.Width = 2000;\n"
                                                    "var file = new JEX::Compatible::V51::Runtime::File();\n"
                                                    "d.SaveDocument(file);\n");
    EXPECT_EQ(run(extract("d2", "/saved") + "out.report(r.status + 0, d2.GetPageCount(), d2.Width, d2.MarginLeft);\n"),
              std::vector<std::string>{"0 2 2000 150"});
    PrintStreamDocumentObject& source = document(u"d");
    PrintStreamDocumentObject& copy = document(u"d2");
    for (std::int64_t n = 1; n <= 2; ++n)
        EXPECT_EQ(QByteArray(copy.pageData(n)), QByteArray(source.pageData(n))) << n;
    EXPECT_EQ(copy.title(), source.title());
    EXPECT_EQ(copy.key(), source.key());
}

// The reader takes a stream below version 3 as Shift-JIS and a later one as UTF-8; a title is
// written so that it reads back the same, and a line break in it, which would start a line of
// its own, is refused before anything is written.
TEST_F(CompatPrintStream, TitlesRoundTripInTheEncodingOfTheirVersionAndLineBreaksAreRefused) {
    QTextCodec* sjis = QTextCodec::codecForName("Shift-JIS");
    ASSERT_NE(sjis, nullptr);
    const QString title = QStringLiteral("請求書 No.1");
    struct Case {
        QByteArray version;
        QByteArray encoded;
    };
    for (const Case& c : {Case{"2.0", sjis->fromUnicode(title)}, Case{"3.0", title.toUtf8()}}) {
        bodies["/in"] = info(c.version, c.encoded) + page("one") + kEnd;
        bodies["/out"] = saved("d.Clear(); d2.Clear();\n" + extract("d", "/in") +
                               "var file = new JEX::Compatible::V51::Runtime::File(); d.SaveDocument(file);\n");
        EXPECT_TRUE(bodies["/out"].contains("title=" + c.encoded + "\r\n")) << c.version.toStdString();
        run(extract("d2", "/out"));
        EXPECT_EQ(document(u"d2").title().q_str(), title) << c.version.toStdString();
    }
    bodies["/cr"] = info("3.0", "A\rkey=evil") + page("one") + kEnd;
    EXPECT_EQ(run("d.Clear();\n" + extract("d", "/cr") +
                  "var file = new JEX::Compatible::V51::Runtime::File();\n"
                  "try { d.SaveDocument(file); } catch (e) { out.report(e.code, file.f.position); }\n"),
              std::vector<std::string>{"23 0"});
    EXPECT_EQ(shortenedErrors(run("d.SaveDocument(new JEX::Common::Core::Object());\n")),
              std::vector<std::string>{"! PSS-23"});
}

// As a compatibility application runs it, where the scripts reach the network through their
// own classes: a response made here, named "res" under the root. The base's extraction events
// are queued there too, and still come back as the numbered ones.
class CompatModePrintStream : public CompatWindowScript {
protected:
    CompatModePrintStream() : CompatWindowScript(ContextOptions::CompatMode) {}

    void respond(const QByteArray& body) {
        const Class& cls = context().classManager().get(objects::net::HttpResponseObject::spec());
        loader::Response response(loader::Request(QUrl(QStringLiteral("http://127.0.0.1/s"))), 200, binary_t(body));
        const Reference::Local<IJEXObject> made(
            Reference::Local<objects::net::HttpResponseObject>::make(context(), cls, symbol_t(), std::move(response)));
        context().rootObject()->removeChild(symbol_t(string_t(u"res")));
        context().rootObject()->appendChild(made, symbol_t(string_t(u"res")), Handle::Id());
    }
    std::vector<std::string> settled() {
        for (int i = 0; i < 3; ++i)
            while (context().engine().executePostedEvent()) {
            }
        return lines;
    }
};

TEST_F(CompatModePrintStream, TheNumberedEventsFollowTheQueuedExtractionEvents) {
    ASSERT_EQ(run(kFixture), std::vector<std::string>{});
    respond(info("3.0", "Report") + page("one") + page("two") + kEnd);
    run("var r = d.Extract(res); out.report(r.status + 0, d.GetPageCount());\n");
    EXPECT_EQ(settled(), (std::vector<std::string>{"0 2", "ExtractPage 46 4 1", "ExtractPage 46 4 2", "ExtractEnd 45"}));
}

} // namespace
} // namespace jex::test
