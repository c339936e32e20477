// The runtime's own start pages as a person meets them on a virtual X display: started without
// an address the launcher shows the login page, whose address field and Open button are where
// the page puts them; Return on the empty field says so in the page; the path of
// examples/hello.jex typed and Return runs it in the same tab; started again the page offers
// that address, and a click on it runs it again. An address that cannot be opened leaves the
// page in its tab with its message, and only what opened is remembered. A start page that
// fails gives way to the login page. The blank start page shows an empty tab and no error, and
// the main menu's "New Tab" and "New Window" open the login page. The settings application
// checks what it stores. Application.login
// opens a page that Python's HTTP server serves with TARGET_WEBTAB in a new tab, and a PDF
// document with TARGET_PDFTAB, whose first page the viewer beside the launcher draws.

#include "screen_run.h"
#include "site_server.h"
#include "support/refusing_port.h"
#include "support/xvfb_rerun.h"

#include <jex/types/primitive.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QByteArray>
#include <QSettings>
#include <QUrl>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A PDF document of one A4 page with a blue rectangle of 300 x 200 points near its top.
QByteArray onePagePdf() {
    const QByteArray content = "0 0 1 rg 100 600 300 200 re f";
    const std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<int> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(int(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(int(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(int(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A chunk of a print stream: six little-endian 32-bit fields (reserved, size, stored size,
// reserved, type, compression), then the payload stored as it is.
QByteArray streamChunk(quint32 reserved, quint32 type, const QByteArray& payload) {
    QByteArray chunk;
    for (quint32 field : {reserved, quint32(payload.size()), quint32(payload.size()), quint32(0), type, quint32(0)})
        for (int shift = 0; shift < 32; shift += 8)
            chunk += char((field >> shift) & 0xFF);
    return chunk + payload;
}

// A print stream of one A4 page with a blue rectangle on it: the paper information (without a
// title), the page's SVG and the end chunk.
QByteArray onePageStream() {
    const QByteArray info = "[printstream]\r\nversion=3.0\r\ntitle=\r\ndatatype=svg\r\nkey=K\r\n\r\n"
                            "[paper]\r\nsize=9\r\nwidth=2100\r\nheight=2970\r\norientation=1\r\n\r\n"
                            "[origin]\r\nx=0\r\ny=0\r\n";
    const QByteArray page = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                            "viewBox=\"0 0 210 297\"><rect x=\"30\" y=\"40\" width=\"150\" height=\"100\" "
                            "fill=\"#0000ff\"/></svg>";
    return streamChunk(1, 1, info) + streamChunk(0, 4, page) + QByteArray(24, '\0');
}

// A print stream of three A4 pages whose second page is no well-formed SVG (a blue rectangle,
// the broken page, a green one) and that stops there: no end chunk follows and the server has
// no further piece.
QByteArray brokenAndCutStream() {
    const QByteArray info = "[printstream]\r\nversion=3.0\r\ntitle=Broken report\r\ndatatype=svg\r\nkey=K\r\n\r\n"
                            "[paper]\r\nsize=9\r\nwidth=2100\r\nheight=2970\r\norientation=1\r\n\r\n"
                            "[origin]\r\nx=0\r\ny=0\r\n";
    const auto page = [](const char* colour) {
        return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                          "viewBox=\"0 0 210 297\"><rect x=\"30\" y=\"40\" width=\"150\" height=\"100\" fill=\"") +
               colour + "\"/></svg>";
    };
    const QByteArray broken = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\">"
                              "<rect x=\"30\" y=\"40\" width=\"150\" height=\"100\"></svg>";
    return streamChunk(1, 1, info) + streamChunk(0, 4, page("#0000ff")) + streamChunk(0, 4, broken) +
           streamChunk(0, 4, page("#00ff00"));
}

// The frames the screen script reported under the key (defined with the tests that read them).
std::vector<QRect> framesSeen(const ScreenRun& run, const QString& key);

class StartPages : public ScreenTest {
protected:
    // A copy of the launcher in the world's program folder beside copies of the class libraries
    // (their file names without "lib" and ".so"): its log folder is made there, not in the
    // build. Empty when a copy fails.
    QString launcherBeside(std::initializer_list<const char*> libraries) const {
        const QString bin = world.path(QStringLiteral("bin/"));
        for (const char* library : libraries) {
            const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(library));
            if (!QFile::copy(QStringLiteral(LIBRARY_FOLDER "/") + file, bin + file))
                return QString();
        }
        return QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), bin + QStringLiteral("norvane"))
                   ? bin + QStringLiteral("norvane")
                   : QString();
    }
    // With the window manager given running on the display (none when empty).
    ScreenRun run(const char* script, QStringList arguments, const QString& windowManager = QString()) {
        arguments.prepend(QStringLiteral(NORVANE_EXECUTABLE));
        // The web pages' roads start a web engine twice, slow on a loaded machine.
        return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/") + QString::fromLatin1(script),
                                arguments, QStringLiteral("1024x768x24"), 110000, windowManager);
    }
    // The launcher's warning and error lines, and anything it could not find, in a run's log:
    // an ordinary road of the runtime's own pages logs none.
    static QStringList complaints(const QString& printed) {
        static const QRegularExpression level(QStringLiteral("^\\S+ [WE] "));
        if (!printed.contains(QLatin1String(" I Rtm ")))
            return {QStringLiteral("(no log of the run)")};
        QStringList found;
        for (const QString& line : printed.split(QLatin1Char('\n')))
            if (level.match(line).hasMatch() || line.contains(QLatin1String("[404]")))
                found << line;
        return found;
    }
    // The last run's.
    static QStringList complaints(const ScreenRun& run) { return complaints(run.printed); }
    // The log of an earlier run of the walk, which kept it in the output folder under the name.
    QString keptLog(const char* name) const {
        QFile log(out.filePath(QString::fromLatin1(name)));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // Each road the login page was typed into: the page said that it could not open exactly
    // what was typed, and the field showed the focus's frame, whole, as the keys went into it.
    static void expectTypedRoads(const ScreenRun& run, std::initializer_list<const char*> roads) {
        for (const char* road : roads) {
            const QString name = QString::fromLatin1(road);
            const std::string where = std::string(road) + "\n" + run.context;
            EXPECT_EQ(run.seen.value(name + QStringLiteral("_said")).toStdString(), "yes") << where;
            const std::vector<QRect> focus = framesSeen(run, name + QStringLiteral("_focus"));
            ASSERT_EQ(focus.size(), 1u) << where;
            EXPECT_GE(focus[0].width(), 250) << where;
            EXPECT_NEAR(focus[0].height(), 28, 2) << where;
        }
    }
    // A walk that typed into the login page the address of the silent server (opening_lib.sh)
    // ran to its end: the page came up, its band in `band`, and the address was asked for and
    // said to be opening.
    static void expectTypedAddressOpening(const ScreenRun& run, QRect& band) {
        ASSERT_TRUE(run.finished) << "still running";
        ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
        band = run.box(QStringLiteral("first_band"));
        ASSERT_EQ(band.height(), 44) << run.context;
        EXPECT_EQ(run.seen.value(QStringLiteral("asked")), QStringLiteral("yes")) << run.context;
        EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    }
    static QStringList colours(const ScreenRun& run, const char* key) {
        return run.seen.value(QString::fromLatin1(key)).split(QLatin1Char(','));
    }
};

TEST_F(StartPages, LoginPageOpensTheTypedScriptAndOffersItAfterARestart) {
    const ScreenRun run =
        this->run("login_page.sh", {QStringLiteral(EXAMPLES_FOLDER "/hello.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    // The page's band spans the tab at its top.
    const QRect band = run.box(QStringLiteral("first_band"));
    ASSERT_EQ(band.height(), 44) << run.context;
    ASSERT_GE(band.width(), run.seen.value(QStringLiteral("window_width")).toInt() - 12) << run.context;
    // The address field (20, 86, 420 x 28): white, empty, with its border on its top and
    // bottom rows in the focus's blue: the window took the keyboard as it showed, and the
    // field has it.
    EXPECT_EQ(run.seen.value(QStringLiteral("field_inside")), QStringLiteral("255 255 255")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("field_dark")), QStringLiteral("0")) << run.context;
    const QStringList column = colours(run, "field_column"); // rows 82 to 118
    ASSERT_EQ(column.size(), 37) << run.context;
    for (int row : {0, 3, 8, 28, 32, 36})
        EXPECT_EQ(column[row], QStringLiteral("255 255 255")) << "row " << 82 + row << "\n" << run.context;
    for (int row : {4, 31})
        EXPECT_EQ(column[row], QStringLiteral("65 173 255")) << "border row " << 82 + row << "\n" << run.context;
    // The Open button's caption.
    EXPECT_GE(run.seen.value(QStringLiteral("open_dark")).toInt(), 20) << run.context;
    // Return on the empty field: the page's message line, below the field.
    const QRect message = run.box(QStringLiteral("message")).translated(-band.topLeft());
    ASSERT_FALSE(message.isEmpty()) << run.context;
    EXPECT_TRUE(QRect(20, 120, 600, 22).contains(message)) << run.context;

    // The typed path ran in the page's tab and ended the application.
    EXPECT_EQ(run.seen.value(QStringLiteral("first_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first_hello")), QStringLiteral("1")) << run.context;

    // Started again, the first row offers the address; a click runs it.
    EXPECT_EQ(run.box(QStringLiteral("second_band")), band) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("offered_dark")).toInt(), 100) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("Hello, world!")), 1) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("caught: negative price for ghost")), 1) << run.context;
}

TEST_F(StartPages, BlankStartPageShowsAnEmptyTab) {
    QSettings(world.userSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("settings/login/startup_url"), QStringLiteral("blank"));
    const ScreenRun run = this->run("blank_page.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    // One window, no error box, and one colour from the tab bar down.
    EXPECT_EQ(run.seen.value(QStringLiteral("windows")), QStringLiteral("1")) << run.context;
    const QStringList column = colours(run, "column");
    ASSERT_GE(column.size(), 100) << run.context;
    EXPECT_EQ(column.count(column.first()), column.size()) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral(":/internal/rt/home/blank.jex"))) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

TEST_F(StartPages, MainMenuOpensTheLoginPageInANewTabAndANewWindow) {
    const ScreenRun run = this->run("main_menu.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    // Login pages run, and the program's windows.
    EXPECT_EQ(run.seen.value(QStringLiteral("start")), QStringLiteral("1 1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_tab")), QStringLiteral("2 1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_window")), QStringLiteral("3 2")) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

TEST_F(StartPages, LoginShowsAServedPageAndAPdfDocumentInNewTabs) {
    const QString pdf = world.writeFile(QStringLiteral("doc.pdf"), onePagePdf());
    ASSERT_FALSE(pdf.isEmpty());
    const ScreenRun run = this->run("web_pages.sh", {out.path(), pdf});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    // The page fills the tab below the tab bar.
    const QRect web = run.box(QStringLiteral("web"));
    EXPECT_GE(web.width(), 600) << run.context;
    EXPECT_GE(web.height(), 400) << run.context;
    // The rectangle of the first page, as wide as it is high and a half, drawn at a readable
    // size.
    const QRect drawn = run.box(QStringLiteral("pdf"));
    ASSERT_FALSE(drawn.isEmpty()) << run.context;
    EXPECT_GE(drawn.width(), 200) << run.context;
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 1.5, 0.05) << run.context;
    EXPECT_EQ(complaints(keptLog("web_run.log")), QStringList()) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

TEST_F(StartPages, PrintStreamPageShowsADownloadedStreamAndOneHandedOver) {
    const QString stream = world.writeFile(QStringLiteral("blue.pss"), onePageStream());
    ASSERT_FALSE(stream.isEmpty());
    const ScreenRun run = this->run("print_stream_pages.sh", {out.path(), stream});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    // The first page in the preview: its rectangle, drawn at a readable size, by every road:
    // the stream's folder and its first piece's address name the same stream.
    for (const char* road : {"login", "first_piece", "direct"}) {
        const QRect drawn = run.box(QString::fromLatin1(road));
        EXPECT_GE(drawn.width(), 200) << road << "\n" << run.context;
        EXPECT_GE(drawn.height(), 100) << road << "\n" << run.context;
    }
    // The document handed over, which has no title, names its tab by its own name, wider than
    // the launcher's.
    EXPECT_GE(run.box(QStringLiteral("direct_tab")).width(), 180) << run.context;
    for (const char* road : {"login_run.log", "first_piece_run.log", "direct_run.log"})
        EXPECT_EQ(complaints(keptLog(road)), QStringList()) << road << "\n" << run.context;
}

// A print stream whose second page is no SVG and which stops after its third: the page view
// shows the first page, the second as a page that says it cannot be shown (named once in the
// log, where the web engine showed its raw text and the log took eight lines of the page's
// documents), and once the stream has given up the pages that came stay, below a line that says
// the rest did not come, where a tab that said "Print stream not found" took their place.
TEST_F(StartPages, APrintStreamThatBreaksOffKeepsItsPagesAndShowsABrokenPageAsOne) {
    const QString stream = world.writeFile(QStringLiteral("broken.pss"), brokenAndCutStream());
    ASSERT_FALSE(stream.isEmpty());
    const ScreenRun run = this->run("print_stream_broken.sh", {out.path(), stream});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_GE(run.box(QStringLiteral("first")).width(), 200) << run.context;
    // The second page: no rectangle of either colour, the words that say why in dark pixels.
    EXPECT_EQ(run.seen.value(QStringLiteral("second_blue")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_green")), QStringLiteral("none")) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("second_dark")).toInt(), 200) << run.context;
    EXPECT_GE(run.box(QStringLiteral("third")).width(), 200) << run.context;
    // Given up: the line above the pages, and the page still shown below it.
    EXPECT_FALSE(run.box(QStringLiteral("message")).isEmpty()) << run.context;
    EXPECT_GE(run.box(QStringLiteral("kept")).width(), 200) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("/stream/00000001.pss: page 2 cannot be shown: its SVG is not well-formed (line 1, ")), 1)
        << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral(" cannot be shown: ")), 1) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("print-stream page: Only 3 pages of the print stream came, the rest did not: ")), 1)
        << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("appendChild"))) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("Print stream not found"))) << run.context;
}

// A page of a print stream whose elements nest deeper than the page's readers walk is named
// once in the log (W), with the stream's piece it came in, whichever road shows it: the
// print-stream page of its own tab, or a script's document handed to the preview.
TEST_F(StartPages, APrintStreamsPageNestedTooDeepIsNamedOnceWithItsStreamOnEachRoad) {
    const QByteArray info = "[printstream]\r\nversion=3.0\r\ntitle=Deep\r\ndatatype=svg\r\nkey=K\r\n\r\n"
                            "[paper]\r\nsize=9\r\nwidth=2100\r\nheight=2970\r\norientation=1\r\n\r\n"
                            "[origin]\r\nx=0\r\ny=0\r\n";
    const QByteArray start = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\">";
    const QByteArray rect = "<rect x=\"30\" y=\"40\" width=\"150\" height=\"100\" fill=\"#0000ff\"/>";
    const QByteArray deep = start + QByteArray("<g>").repeated(300) + rect + QByteArray("</g>").repeated(300) + "</svg>";
    const QString stream = world.writeFile(QStringLiteral("deep.pss"), streamChunk(1, 1, info) +
                                                                           streamChunk(0, 4, start + rect + "</svg>") +
                                                                           streamChunk(0, 4, deep) + QByteArray(24, '\0'));
    ASSERT_FALSE(stream.isEmpty());
    for (const char* road : {"tab", "direct"}) {
        const ScreenRun run = this->run("print_stream_deep.sh", {out.path(), stream, QString::fromLatin1(road)});
        ASSERT_TRUE(run.finished) << road << ": still running";
        const QString port = run.seen.value(QStringLiteral("port"), QStringLiteral("none"));
        ASSERT_NE(port, QStringLiteral("none")) << run.context;
        EXPECT_EQ(run.seen.value(QStringLiteral("shown")), QStringLiteral("yes")) << road << "\n" << run.context;
        static const QRegularExpression warning(QStringLiteral("^\\S+ W .* cannot be shown: "),
                                                QRegularExpression::MultilineOption);
        EXPECT_EQ(run.printed.count(warning), 1) << road << "\n" << run.context;
        EXPECT_TRUE(run.printed.contains(
            QStringLiteral("print stream http://127.0.0.1:%1/stream/00000001.pss: page 2 cannot be shown: its elements "
                           "nest deeper than 256")
                .arg(port)))
            << road << "\n" << run.context;
    }
}

// A print stream the server does not have, one whose first piece stays empty, one whose bytes
// are no print stream and an HTML page served in a stream's place: after its retries (or at
// once) the page says so in its red message, in place of an empty preview, with why (the empty
// piece named, the HTML page called one, where they were said to be a missing piece 2 and a
// chunk of a bad size), and its tab bears a title of its own, wider than the launcher's name,
// that says which it was.
TEST_F(StartPages, PrintStreamPageNamesAStreamThatCannotBeFetchedOrIsNotValid) {
    const QString garbage = world.writeFile(QStringLiteral("garbage.pss"), QByteArray(200, 'x'));
    const QString empty = world.writeFile(QStringLiteral("empty.pss"), QByteArray());
    const QString html = world.writeFile(QStringLiteral("page.html"),
                                         "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>"
                                         "<body><form>Sign in</form></body></html>\n");
    ASSERT_FALSE(garbage.isEmpty());
    ASSERT_FALSE(empty.isEmpty());
    ASSERT_FALSE(html.isEmpty());
    const struct {
        const char* what;
        QString piece;
        const char* title;
        const char* first; // the message's first line, before the address
        const char* why;   // the second, or nothing
    } cases[] = {
        {"missing", QString(), "Print stream not found", "The print stream could not be fetched: ", ""},
        {"empty", empty, "Print stream not found", "The print stream could not be fetched: ", "the piece is empty"},
        {"invalid", garbage, "Print stream invalid", "The print stream is not valid: ",
         "it is not a print stream: it does not begin with a chunk of one"},
        {"html", html, "Print stream invalid", "The print stream is not valid: ", "it is an HTML page, not a print stream"},
    };
    for (const auto& c : cases) {
        QStringList arguments = {out.path()};
        if (!c.piece.isEmpty())
            arguments << c.piece;
        const ScreenRun run = this->run("print_stream_missing.sh", arguments);
        ASSERT_TRUE(run.finished) << c.what << ": still running";
        ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none"))
            << run.context;
        const QRect message = run.box(QStringLiteral("message"));
        ASSERT_FALSE(message.isEmpty()) << c.what << "\n" << run.context;
        // Two lines: what could not be fetched or read, and why.
        EXPECT_GE(message.width(), 300) << c.what << "\n" << run.context;
        EXPECT_GE(message.height(), 20) << c.what << "\n" << run.context;
        EXPECT_TRUE(run.printed.contains(QStringLiteral("print-stream page: %1: ").arg(QLatin1String(c.title))))
            << c.what << "\n" << run.context;
        EXPECT_TRUE(run.printed.contains(QStringLiteral("/missing/00000001.pss"))) << c.what << "\n" << run.context;
        EXPECT_FALSE(run.printed.contains(QStringLiteral("/missing/00000002.pss"))) << c.what << "\n" << run.context;
        // The message as shown, and logged: which it was with the address, then why, saying "not
        // valid" once of a stream that is not.
        const int said = run.printed.indexOf(QStringLiteral("print-stream page: "));
        const QString line = run.printed.mid(said, run.printed.indexOf(QLatin1Char('\n'), said) - said);
        EXPECT_TRUE(line.contains(QLatin1String(c.first) + QStringLiteral("http://127.0.0.1:"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(c.why))) << line.toStdString();
        EXPECT_EQ(line.count(QStringLiteral("not valid")), QLatin1String(c.first).contains(QLatin1String("not valid")) ? 1 : 0)
            << line.toStdString();
        const QRect tab = run.box(QStringLiteral("tab"));
        EXPECT_GE(tab.width(), 180) << c.what << "\n" << run.context;
    }
}

#if COMPAT_LIBRARY_BUILT
// The previous generation's print document shown at the end of its run: its pages reach the
// print-stream page in a new window through PrintPreview.previewDirect. The compatibility
// actor loads every class library and imports the compatibility archive beside the launcher:
// a copy of the launcher runs beside copies of them.
TEST_F(StartPages, ACompatibilityDocumentShowsItsPagesInThePrintStreamPage) {
    const QString program = launcherBeside({"jex_core", "jex_core_net", "jex_ui", "jex_ui_spread", "jex_ui_extra",
                                            "jex_ui_extra_print", "jex_compat", "jex_compat_print"});
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(COMPAT_ARCHIVE), world.path(QStringLiteral("bin/jex_compat.vesk"))));
    // A page whose overlay is a blue rectangle, shown (Preview 2) when the document is deleted.
    const QString script = world.writeFile(
        QStringLiteral("doc.jexkqc"),
        "namespace T { class D extends JEX::Compatible::V51::Standard::Doc { } }\n"
        "T::D d { }\n"
        "var ov = new JEX::Common::Core::XmlDocument();\n"
        "ov.parse(\"<svg xmlns=\\\"http://www.w3.org/2000/svg\\\"><rect x=\\\"100\\\" y=\\\"100\\\" "
        "width=\\\"600\\\" height=\\\"400\\\" fill=\\\"#0000ff\\\"/></svg>\");\n"
        "d.OverLay = ov;\n"
        "d.Preview = 2;\n"
        "d.ShowPage();\n"
        "d.Delete();\n");
    ASSERT_FALSE(script.isEmpty());
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/colour_shown.sh"),
                                           {program, script, out.path(),
                                            QStringLiteral("0 0 255")});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect shown = run.box(QStringLiteral("shown"));
    EXPECT_GE(shown.width(), 200) << run.context;
    EXPECT_GE(shown.height(), 200) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("Load from file - :/internal/rt/home/pss.jex"))) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}
#endif

TEST_F(StartPages, SettingsOpenOnceCheckWhatTheyStoreAndTheChangedStartPageIsUsedAtTheNextStart) {
    const ScreenRun run = this->run("settings_app.sh", {out.path(), world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first")), QStringLiteral("1")) << run.context;
    // The page fills its tab: its band spans the window, its white reaches the tab's bottom.
    const QStringList window = run.seen.value(QStringLiteral("window_size")).split(QLatin1Char(' '));
    ASSERT_EQ(window.size(), 2) << run.context;
    EXPECT_GE(run.box(QStringLiteral("settings_band")).width(), window[0].toInt() - 12) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("bottom")), QStringLiteral("255 255 255")) << run.context;
    // The second "Settings..." finds the running application and brings it to the front,
    // without a word on the terminal.
    EXPECT_LT(run.seen.value(QStringLiteral("behind")).toInt(), 5) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("front")).toInt(), 20) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second")), QStringLiteral("1")) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("settings: awaken"))) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
    // Refused values say so and store nothing; an empty start page is stored as "login".
    EXPECT_EQ(run.seen.value(QStringLiteral("port_refused")), QStringLiteral("red")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("port_refused_port")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("port_refused_start")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("empty_saved")), QStringLiteral("plain")) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("empty_start")).endsWith(QStringLiteral("startup_url=login")))
        << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("empty_port")).endsWith(QStringLiteral("port=20000"))) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("start_refused")), QStringLiteral("red")) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("start_refused_start")).endsWith(QStringLiteral("startup_url=login")))
        << run.context;
    // An address of a kind the runtime opens no script from is refused, not stored as a file.
    EXPECT_EQ(run.seen.value(QStringLiteral("script_refused")), QStringLiteral("red")) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("script_refused_start")).endsWith(QStringLiteral("startup_url=login")))
        << run.context;
    // "BLANK" is the keyword, stored as the runtime takes it, and the page says what it became.
    EXPECT_EQ(run.seen.value(QStringLiteral("saved")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("saved_said")).toStdString(), "2") << run.context;
    // Closing the tab with changes not saved asks; Escape keeps the tab, Yes with a value refused
    // keeps it too, and Yes with good values saves them and closes it.
    EXPECT_EQ(run.seen.value(QStringLiteral("close_asked")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("close_escaped")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("close_asked_again")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("close_refused")), QStringLiteral("yes")) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("close_refused_port")).endsWith(QStringLiteral("port=20000")))
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("close_asked_last")), QStringLiteral("yes")) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("close_saved_start")).endsWith(QStringLiteral("startup_url=blank")))
        << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("close_saved_port")).endsWith(QStringLiteral("port=20001")))
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("close_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("keyword_said")).toStdString(), "2") << run.context;
    // A change after a save takes back what the line said: the change is not saved.
    EXPECT_EQ(run.seen.value(QStringLiteral("changed_said")).toStdString(), "1") << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("changed_port")).endsWith(QStringLiteral("port=20000"))) << run.context;
    // A refused start page too long for a line: its message wraps within the page's margins,
    // down to its last line.
    const QRect refused = run.box(QStringLiteral("long_refused"));
    const QRect band = run.box(QStringLiteral("band"));
    ASSERT_FALSE(refused.isEmpty()) << run.context;
    EXPECT_GE(refused.height(), 60) << run.context;
    EXPECT_LE(refused.right(), band.right() - 16) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("long_refused_said")).toStdString(), "1") << run.context;
    // The local debugger's menu entry comes only while a debugger may attach: its box is greyed
    // out, and takes no tick, while the debugger's switch is off.
    EXPECT_LT(run.seen.value(QStringLiteral("local_off")).toInt(), 10) << run.context;
    EXPECT_LT(run.seen.value(QStringLiteral("local_clicked")).toInt(), 10) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("local_on")).toInt(), 50) << run.context;
    EXPECT_LT(run.seen.value(QStringLiteral("local_off_again")).toInt(), 10) << run.context;
    EXPECT_TRUE(run.seen.value(QStringLiteral("local_stored")).endsWith(QStringLiteral("local_enabled=false")))
        << run.context;
    EXPECT_EQ(QSettings(world.userSettingsFile(), QSettings::IniFormat)
                  .value(QStringLiteral("settings/login/startup_url"))
                  .toString(),
              QStringLiteral("blank"));
    // The next start runs the blank page, and "Settings..." leads from it to the login page.
    EXPECT_EQ(run.seen.value(QStringLiteral("restart")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("login_from_blank")), QStringLiteral("1")) << run.context;
}

// "Settings..." in a second window, while the settings run in a tab of the first, which the
// second covers: the first window comes to the front with its settings tab, and has the
// keyboard; no second settings page runs.
TEST_F(StartPages, SettingsFromAnotherWindowBringTheirWindowToTheFront) {
    const ScreenRun run = this->run("settings_front.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first")).toStdString(), "1") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("windows")).toStdString(), "2") << run.context;
    EXPECT_LT(run.seen.value(QStringLiteral("behind")).toInt(), 5) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("front")).toInt(), 20) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second")).toStdString(), "1") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("focus_first")).toStdString(), "yes") << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// The settings follow the window's width: scrolled down as far as it goes, Save shows whole in
// a window of any size, left of the page's scroll bar, and saves.
TEST_F(StartPages, SettingsFollowANarrowWindowAndSaveIsReachedByScrollingDown) {
    const QStringList sizes = {QStringLiteral("320x200"), QStringLiteral("450x300"), QStringLiteral("800x600")};
    const ScreenRun run = this->run("settings_sizes.sh", QStringList{out.path()} + sizes);
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    for (const QString& size : sizes) {
        const std::string where = size.toStdString() + "\n" + run.context;
        const int width = size.section(QLatin1Char('x'), 0, 0).toInt();
        EXPECT_EQ(run.box(size + QStringLiteral("_band")).width(), width) << where;
        const QRect save = run.box(size + QStringLiteral("_save"));
        ASSERT_FALSE(save.isEmpty()) << where;
        const QString edge = run.seen.value(size + QStringLiteral("_end_edge"));
        EXPECT_LT(save.right(), edge == QStringLiteral("none") ? width : edge.toInt()) << where;
        EXPECT_EQ(run.seen.value(size + QStringLiteral("_saved")).toStdString(), "yes") << where;
    }
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// Each tab bears a title a user can tell apart: an application without a title of its own is
// named by its script, wider here than the launcher's name, which the login page's tab shows.
TEST_F(StartPages, AnApplicationsTabBearsItsScriptsNameAndTheLoginPagesTheLaunchers) {
    const QString script = world.writeFile(QStringLiteral("an_application_with_a_long_name.jex"),
                                           "Form f { width = 300; height = 100;\n"
                                           "    Label l { width = 200; height = 30; title = \"no title of its own\"; } }\n");
    ASSERT_FALSE(script.isEmpty());
    const ScreenRun run = this->run("tab_titles.sh", {out.path(), script});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_GE(run.box(QStringLiteral("app_tab")).width(), 180) << run.context;
    const QRect login = run.box(QStringLiteral("login_tab"));
    EXPECT_GE(login.width(), 90) << run.context;
    EXPECT_LT(login.width(), 160) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// The settings offer the log level of a start whose command line gives none: the list shows the
// stored one and stores the one chosen, none for the launcher's default. The stored level
// writes a log file: the launcher runs from a copy.
TEST_F(StartPages, SettingsShowAndStoreTheLogLevel) {
    QSettings(world.userSettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("settings/log/level"), "e");
    const QString program = launcherBeside({"jex_core", "jex_core_net", "jex_ui", "jex_ui_extra"});
    ASSERT_FALSE(program.isEmpty());
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/settings_log_level.sh"),
                                           {program, out.path(), world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    // "Error (e)": a caption of some 50 pixels, where the default's is three times as long.
    const QRect shown = run.box(QStringLiteral("shown"));
    EXPECT_GE(shown.width(), 30) << run.context;
    EXPECT_LE(shown.width(), 80) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("warning_saved")).toStdString(), "level=w") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("default_saved")).toStdString(), "level=") << run.context;
    // The stored level served this start: its log file beside the copy.
    EXPECT_FALSE(QDir(world.path(QStringLiteral("bin/logs"))).entryList({QStringLiteral("*.log")}).isEmpty());
}

// Scrolling the settings with the mouse wheel in a narrow window changes no field, also where the
// log level's list passes under the pointer; every change, by any road, says it is not saved
// yet, the first since the page opened too; the wheel over the list that has the keyboard
// changes the level, and Save stores it.
TEST_F(StartPages, SettingsChangeNothingWhenScrolledAndSayEveryChangeIsNotSavedYet) {
    QSettings(world.userSettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("settings/log/level"), "e");
    const ScreenRun run = this->run("settings_changes.sh", {out.path(), world.userSettingsFile(), QStringLiteral("320x240")});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    // The page scrolled: its first field at its top, then out of view or further down.
    const QRect band = run.box(QStringLiteral("band"));
    const QString top = run.seen.value(QStringLiteral("narrow_top"));
    ASSERT_NE(top, QStringLiteral("none")) << run.context;
    EXPECT_LE(top.toInt(), band.bottom() + 80) << run.context;
    EXPECT_NE(run.seen.value(QStringLiteral("narrow_end")), top) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("scrolled_said")).toStdString(), "0") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("scrolled_list")).toStdString(), "same") << run.context;
    for (const char* road :
         {"first", "start_page", "switch_box", "switch_caption", "list_mouse", "list_keys", "list_wheel"})
        EXPECT_EQ(run.seen.value(QString::fromLatin1(road) + QStringLiteral("_said")).toStdString(), "yes")
            << road << "\n"
            << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("wheel_stored")).toStdString(), "level=f") << run.context;
}

// The roads of the login page that do not open, and the list of those that did: a missing
// file and an address whose server answers 404 leave the page in its tab with its message; a
// path with blanks, typed relative to the folder the runtime started in, runs; started from
// another folder the page offers that one address, resolved, and runs it; its menu removes it,
// and picked with "File..." the path runs as well.
TEST_F(StartPages, LoginPageStaysWhenAnAddressFailsAndRemembersOnlyWhatOpened) {
    const QString first = world.path(QStringLiteral("first"));
    ASSERT_TRUE(QDir().mkpath(first + QStringLiteral("/my app")));
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("second"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLES_FOLDER "/hello.jex"),
                            first + QStringLiteral("/my app/hello world.jex")));
    const ScreenRun run = this->run(
        "login_roads.sh",
        {out.path(), first, world.path(QStringLiteral("second")), QStringLiteral("my app/hello world.jex")});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect band = run.box(QStringLiteral("first_band"));
    ASSERT_FALSE(band.isEmpty()) << run.context;
    EXPECT_NE(run.seen.value(QStringLiteral("missing_message"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("missing_alive")), QStringLiteral("yes")) << run.context;
    // A jex:// address is fetched over HTTP, as on the command line.
    EXPECT_EQ(run.seen.value(QStringLiteral("jex_asked")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("unknown_band")), band) << run.context;
    EXPECT_NE(run.seen.value(QStringLiteral("unknown_message"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("unknown_alive")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first_hello")), QStringLiteral("1")) << run.context;
    // Started from another folder, the list offers the one address that opened, resolved.
    EXPECT_GE(run.seen.value(QStringLiteral("offered_dark")).toInt(), 100) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_row_dark")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_hello")), QStringLiteral("1")) << run.context;
    // Its menu removes it; picked with "File...", the path with blanks runs too.
    EXPECT_EQ(run.seen.value(QStringLiteral("removed_dark")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("third_alive")), QStringLiteral("yes")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("dialog"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("third_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("third_hello")), QStringLiteral("1")) << run.context;
}

// Odd addresses typed as a user might: each is refused or fails to open with a message on the
// page, and the page still opens a good address after it. The list of addresses opened before
// was edited into something that is no list: the page reads it as empty.
TEST_F(StartPages, LoginPageSurvivesOddAddressesAndStillOpensAGoodOne) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/good.jex"),
                                 "print(\"good\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/assets_+login.ini"),
                                 "[General]\nopened=a, b\n")
                     .isEmpty());
    // A server that refuses the connection.
    const jex::test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QString refusingServer = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    const QStringList odd = {
        QString(), QStringLiteral("   "), QStringLiteral("~"), QStringLiteral("~/"),
        QStringLiteral("~/apps/missing.jex"), QStringLiteral("~/apps"), QStringLiteral("~nobody/x.jex"),
        QStringLiteral("http://"), QStringLiteral("jex://"), QStringLiteral("jex-https://"),
        QStringLiteral("https:///x.jex"), QStringLiteral("file:"), QStringLiteral("file://host/x.jex"),
        QStringLiteral("file:///"), QStringLiteral("assets:"), QStringLiteral("ftp://127.0.0.1/x.jex"),
        QStringLiteral("javascript:alert(1)"), QStringLiteral("a b c"), QStringLiteral("http://a b/x.jex"),
        QStringLiteral("%"), QStringLiteral("%zz%00"), QStringLiteral("?"), QStringLiteral("#"), QStringLiteral("."),
        QStringLiteral(".."), QStringLiteral("../../../../.."), QStringLiteral("/"), QStringLiteral("//"),
        QStringLiteral("///x.jex"), QStringLiteral("C:\\apps\\x.jex"), QStringLiteral("\\\\server\\share\\x.jex"),
        QStringLiteral("-d s"), QStringLiteral("--help"), QStringLiteral("\"quoted.jex\""), QStringLiteral("'x'"),
        QStringLiteral("<b>x</b>"), QStringLiteral("$(touch pwned)"), QStringLiteral("http://[::1/x.jex"),
        QStringLiteral("http://%1/x.jex").arg(refusingServer), QStringLiteral("jex://") + refusingServer,
        QStringLiteral("x.jex?a=1#frag"), QString(300, QLatin1Char('a')) + QStringLiteral(".jex"),
    };
    const QString list = world.writeFile(QStringLiteral("odd.txt"), (odd.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    ASSERT_FALSE(list.isEmpty());
    const ScreenRun run = this->run("login_odd_addresses.sh", {out.path(), QStringLiteral("~/apps/good.jex"), list});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.box(QStringLiteral("band")), QRect()) << run.context;
    for (int n = 1; n <= odd.size(); ++n) {
        const QString what = QStringLiteral("\"%1\"").arg(odd[n - 1]);
        EXPECT_EQ(run.seen.value(QStringLiteral("odd_%1").arg(n)).toStdString(), "shown") << what.toStdString();
        ASSERT_EQ(run.seen.value(QStringLiteral("good_%1").arg(n)).toStdString(), "opened")
            << "after " << what.toStdString() << "\n" << run.context;
    }
    EXPECT_EQ(run.seen.value(QStringLiteral("alive")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("good_runs")), QString::number(odd.size())) << run.context;
    EXPECT_FALSE(QFile::exists(world.path(QStringLiteral("home/pwned"))));
}

// The list of addresses opened before opens an entry on a click or Return only: moving through
// it with the keyboard and removing an entry open nothing.
TEST_F(StartPages, LoginListOpensAnEntryOnAClickOrReturnOnly) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    for (const char* name : {"A", "B"})
        ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/%1.jex").arg(QLatin1String(name)),
                                     QStringLiteral("print(\"good %1\");\n"
                                                    "Application.login(\"assets:/internal/rt/home/login.jex\");\n")
                                         .arg(QLatin1String(name))
                                         .toUtf8())
                         .isEmpty());
    const ScreenRun run = this->run("login_list.sh", {out.path(), QStringLiteral("~/apps/A.jex"),
                                                      QStringLiteral("~/apps/B.jex")});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.box(QStringLiteral("band")), QRect()) << run.context;
    // Escape and Down moved the selection to the second row, and nothing opened: two runs,
    // the page alone running.
    const QStringList moved = run.seen.value(QStringLiteral("moved")).split(QLatin1Char(' '));
    ASSERT_EQ(moved.size(), 4) << run.context;
    EXPECT_EQ(moved[0].toStdString(), "255.255.255") << run.context;
    EXPECT_NE(moved[1].toStdString(), "255.255.255") << run.context;
    EXPECT_EQ(moved[2].toStdString(), "2") << run.context;
    EXPECT_EQ(moved[3].toStdString(), "1") << run.context;
    // The second row went, the first stayed, and nothing opened.
    const QStringList removed = run.seen.value(QStringLiteral("removed")).split(QLatin1Char(' '));
    ASSERT_EQ(removed.size(), 4) << run.context;
    EXPECT_GE(removed[0].toInt(), 100) << run.context;
    EXPECT_EQ(removed[1].toStdString(), "0") << run.context;
    EXPECT_EQ(removed[2].toStdString(), "2") << run.context;
    EXPECT_EQ(removed[3].toStdString(), "1") << run.context;
    // Return and a click each opened the entry left.
    EXPECT_EQ(run.seen.value(QStringLiteral("returned")).toStdString(), "ran") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("clicked")).toStdString(), "ran") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("runs")).trimmed().toStdString(), "A B B B") << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// Two login pages keep one list: the first waits for an address that never answers, the second
// opens a script meanwhile; the first's Cancel leaves the list holding the script that opened
// and not the address that did not, in the first page and after a restart.
TEST_F(StartPages, TwoLoginPagesKeepOneListOfWhatOpened) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/good.jex"),
                                 "print(\"good\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    const ScreenRun run = this->run("login_two_pages.sh", {out.path(), QStringLiteral("~/apps/good.jex")});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    ASSERT_FALSE(run.box(QStringLiteral("first_band")).isEmpty()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("second_page")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_opened")), QStringLiteral("ran")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("back")).height(), 44) << run.context;
    for (const char* when : {"first", "again"}) {
        const QStringList rows = run.seen.value(QStringLiteral("%1_rows").arg(QLatin1String(when))).split(QLatin1Char(' '));
        ASSERT_EQ(rows.size(), 2) << when << "\n" << run.context;
        EXPECT_GE(rows[0].toInt(), 100) << when << ": one entry\n" << run.context;
        EXPECT_EQ(rows[1].toStdString(), "0") << when << ": only one\n" << run.context;
    }
    EXPECT_EQ(run.seen.value(QStringLiteral("first_opens")), QStringLiteral("good")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("again_opens")), QStringLiteral("good")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("again_exit")), QStringLiteral("0")) << run.context;
    // The restart's log: the list read, and its entry opened.
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// The list shows each address as a person types it: a name with a blank and characters beyond
// ASCII is about as wide as the same name in ASCII letters (percent-encoded it would be some
// thirty characters wider), and a click on it still opens it.
TEST_F(StartPages, LoginListShowsAddressesAsTypedAndOpensThem) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    QStringList urls;
    for (const char* name : {"odd 日本.jex", "odd ab.jex"}) {
        const QString file = world.writeFile(
            QStringLiteral("home/apps/") + QString::fromUtf8(name),
            "print(\"good odd\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n");
        ASSERT_FALSE(file.isEmpty());
        urls << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    }
    ASSERT_TRUE(urls[0].contains(QStringLiteral("odd%20%E6%97%A5%E6%9C%AC.jex"))) << urls[0].toStdString();
    // The page's store, as the page writes it.
    jex::primitiveMetaType();
    QSettings(world.path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/assets_+login.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("opened"),
                  QVariant::fromValue(jex::Primitive::String(jex::string_t(urls.join(QLatin1Char('\n'))))));
    const ScreenRun run = this->run("login_shown_list.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect odd = run.box(QStringLiteral("odd_row"));
    const QRect twin = run.box(QStringLiteral("twin_row"));
    ASSERT_FALSE(odd.isEmpty()) << run.context;
    ASSERT_FALSE(twin.isEmpty()) << run.context;
    EXPECT_EQ(odd.left(), twin.left()) << run.context;
    EXPECT_LE(std::abs(odd.width() - twin.width()), 30) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("odd_opened")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// What the login page says of an address it could not open: what happened, in words, with the
// address, and the catalogue text after. A script opened from it that throws at its start or
// does not compile is logged as on the command line, with its position and call stack. Closed
// normally, the run ends with status 0: every failure was the page's to tell, and it did.
TEST_F(StartPages, LoginPageSaysWhyAnAddressDidNotOpenAndLogsAScriptsError) {
    const QString folder = world.path(QStringLiteral("served"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(world.writeFile(QStringLiteral("served/throws.jex"),
                                 "print(\"before\");\nfunction f() { throw new Exception(\"Shop\", 1, 0, \"boom\"); }\nf();\n")
                     .isEmpty());
    ASSERT_FALSE(world.writeFile(QStringLiteral("served/syntax.jex"), "var x = ;\n").isEmpty());
    const ScreenRun run = this->run("login_messages.sh", {out.path(), folder});
    ASSERT_TRUE(run.finished) << "still running";
    const QString port = run.seen.value(QStringLiteral("port"), QStringLiteral("none"));
    ASSERT_NE(port, QStringLiteral("none")) << run.context;
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(run.seen.value(QStringLiteral("message_%1").arg(n)).toStdString(), "shown") << n << "\n" << run.context;
    const QString said = QStringLiteral("login page: Could not open ");
    const QString server = QStringLiteral("http://127.0.0.1:") + port;
    const QStringList expected = {
        said + server + QStringLiteral("/missing.jex: the server answered 404 (not found). SYS-50:1 "
                                       "ResourceLoading_CommunicationError(http status failed [404])"),
        said + server + QStringLiteral("/: it is no script (a directory listing). Compiler-20:1 Syntax_SyntaxError("),
        said + QStringLiteral("/nowhere/missing.jex: no such file. SYS-50:1 ResourceLoading_CommunicationError("
                              "/nowhere/missing.jex was not found [404])"),
        QStringLiteral("login page: ") + folder +
            QStringLiteral("/throws.jex: its script stopped with an error. Shop-1:0 boom"),
        said + folder + QStringLiteral("/syntax.jex: its script does not compile. Compiler-20:1 Syntax_SyntaxError("),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(run.printed.contains(line)) << line.toStdString() << "\n" << run.context;
    // The command line's error entries, with the call stack and the position.
    const QString fileUrl = QUrl::fromLocalFile(folder).toString();
    EXPECT_TRUE(run.printed.contains(QStringLiteral("] : Shop-1:0 boom\nroot.f() - ") + fileUrl +
                                     QStringLiteral("/throws.jex [2, 22]\n")))
        << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("] : Compiler-20:1 Syntax_SyntaxError(") + fileUrl +
                                     QStringLiteral("/syntax.jex, 1, 9, ")))
        << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral(" E Rtm  ")) >= 2, true) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")).toStdString(), "0") << run.context;
}

// A message too long for the message line's two lines is shown whole: the line grows, each
// word of a long address wrapped, and the list's title moves below it; the next, short message
// takes the two lines again.
TEST_F(StartPages, LoginPageShowsALongMessageWhole) {
    const QString missing = QStringLiteral("/nowhere/") + QString(300, QLatin1Char('a')) + QStringLiteral(".jex");
    const ScreenRun run = this->run("login_long_message.sh", {out.path(), missing});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect band = run.box(QStringLiteral("band"));
    ASSERT_FALSE(band.isEmpty()) << run.context;
    const QRect message = run.box(QStringLiteral("long_message"));
    ASSERT_FALSE(message.isEmpty()) << run.context;
    // The address alone fills some four lines of the window's width; the catalogue text as many.
    EXPECT_GE(message.height(), 100) << run.context;
    EXPECT_LE(message.right(), band.right()) << "each line within the page\n" << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("title_below")).toInt(), 50) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("login page: Could not open ") + missing +
                                     QStringLiteral(": no such file.")))
        << run.context;
    const QRect shortMessage = run.box(QStringLiteral("short_message"));
    ASSERT_FALSE(shortMessage.isEmpty()) << run.context;
    EXPECT_LE(shortMessage.height(), 32) << run.context;
}

// An address typed with a user name and password opens, and the login page keeps it among the
// addresses opened before without them, as the page shows it and the log names it: no file holds
// the password. A list kept with credentials by an earlier runtime is written again without them.
TEST_F(StartPages, LoginPageKeepsAnAddressOpenedWithoutItsUserNameAndPassword) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("served"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("served/good.jex"),
                                 "print(\"good\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    const QString store = world.path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/assets_+login.ini"));
    jex::primitiveMetaType();
    QSettings(store, QSettings::IniFormat)
        .setValue(QStringLiteral("opened"),
                  QVariant::fromValue(jex::Primitive::String(jex::string_t(u"http://bob:hunter2@example.com/old.jex"))));
    const ScreenRun run =
        this->run("login_credentials.sh", {out.path(), world.path(QStringLiteral("served")),
                                           QStringLiteral("good.jex"), QStringLiteral("ann:secret")});
    ASSERT_TRUE(run.finished) << "still running";
    const QString port = run.seen.value(QStringLiteral("port"), QStringLiteral("none"));
    ASSERT_NE(port, QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("good")), QStringLiteral("yes")) << run.context;
    EXPECT_GE(run.seen.value(QStringLiteral("listed")).toInt(), 100) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;

    const QString kept =
        QSettings(store, QSettings::IniFormat).value(QStringLiteral("opened")).value<jex::Primitive>().toQString();
    EXPECT_EQ(kept.toStdString(),
              QStringLiteral("http://127.0.0.1:%1/good.jex\nhttp://example.com/old.jex").arg(port).toStdString());
    EXPECT_FALSE(run.printed.contains(QStringLiteral("secret"))) << run.context;
}

// A jex:// address is listed as typed, the scheme kept, where it was listed as the http:// one it
// is fetched by; an http:// address listed before stays beside it, and a click on the jex one
// opens it again.
TEST_F(StartPages, LoginListKeepsAJexAddressAsTypedAndOpensItAgain) {
    const QString folder = world.path(QStringLiteral("served"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(world.writeFile(QStringLiteral("served/a.jex"),
                                 "print(\"good jex\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    SiteServer server;
    ASSERT_TRUE(server.start(folder)) << server.failure.toStdString();
    const QString port = QString::number(QUrl(server.site()).port());
    const QString jexAddress = QStringLiteral("jex://127.0.0.1:%1/a.jex").arg(port);
    const QString httpAddress = QStringLiteral("http://127.0.0.1:%1/a.jex").arg(port);
    const QString store = world.path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/assets_+login.ini"));
    jex::primitiveMetaType();
    QSettings(store, QSettings::IniFormat)
        .setValue(QStringLiteral("opened"), QVariant::fromValue(jex::Primitive::String(jex::string_t(httpAddress))));
    const ScreenRun run = this->run("login_jex_list.sh", {out.path(), port});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect old = run.box(QStringLiteral("old_row"));
    const QRect jexRow = run.box(QStringLiteral("jex_row"));
    const QRect httpRow = run.box(QStringLiteral("http_row"));
    ASSERT_FALSE(old.isEmpty()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("ran")), QStringLiteral("yes")) << run.context;
    ASSERT_FALSE(jexRow.isEmpty()) << run.context;
    ASSERT_FALSE(httpRow.isEmpty()) << "the jex address was listed as the http one\n" << run.context;
    // The same address but for "jex" in place of "http", from the same place (the first
    // letters' ink may start a pixel apart): it ends before the http one does.
    EXPECT_LE(std::abs(jexRow.left() - httpRow.left()), 2) << run.context;
    EXPECT_EQ(httpRow.left(), old.left()) << run.context;
    EXPECT_EQ(httpRow.right(), old.right()) << run.context;
    EXPECT_LT(jexRow.right() + 3, httpRow.right()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("again")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(server.served(2), QStringList({QStringLiteral("GET /a.jex 200"), QStringLiteral("GET /a.jex 200")}));
    const QString kept =
        QSettings(store, QSettings::IniFormat).value(QStringLiteral("opened")).value<jex::Primitive>().toQString();
    EXPECT_EQ(kept.toStdString(), (jexAddress + QLatin1Char('\n') + httpAddress).toStdString());
    EXPECT_EQ(complaints(run), QStringList()) << run.context;
}

// The whole frames a walk reported under the key ("x0 y0 x1 y1" each, ";"-separated, or none).
std::vector<QRect> framesSeen(const ScreenRun& run, const QString& key) {
    std::vector<QRect> found;
    for (const QString& frame : run.seen.value(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = frame.split(QLatin1Char(' '));
        if (v.size() == 4)
            found.emplace_back(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt()));
    }
    return found;
}

// The window sizes the login page is walked in: from the smallest a user may give it to a wide
// one.
struct WindowSize {
    int width;
    int height;
};
const WindowSize kLoginSizes[] = {{320, 200}, {800, 250}, {800, 600}, {1600, 500}};

// What login_sizes.sh saw of the login page at each size, in each of the states: the band spans
// the window; the field, its buttons and the list are whole (none cut at the right or the
// bottom, none of a negative size), inside the page and left of its scroll bar, and overlap
// neither each other nor the message; the list takes the page's width, with its title between
// it and the message; after Return the page says why the address failed and shows its message,
// and scrolled to its end the list, three rows high at least.
void expectLoginPageFits(const ScreenRun& run, std::initializer_list<const char*> states) {
    for (const WindowSize& size : kLoginSizes) {
        const QString name = QStringLiteral("%1x%2_").arg(size.width).arg(size.height);
        const std::string where = name.toStdString() + "\n" + run.context;
        const QRect band = run.box(name + QStringLiteral("band"));
        EXPECT_EQ(band.width(), size.width) << where;
        EXPECT_EQ(band.height(), 44) << where;
        EXPECT_EQ(run.seen.value(name + QStringLiteral("said")).toStdString(), "yes") << where;
        EXPECT_FALSE(run.box(name + QStringLiteral("failed_red")).isEmpty()) << where;
        for (const char* state : states) {
            const QString at = name + QLatin1String(state);
            const std::string what = std::string(state) + " " + where;
            const QStringList rows = run.seen.value(at + QStringLiteral("_rows")).split(QLatin1Char(' '));
            ASSERT_EQ(rows.size(), 2) << what;
            const QString edge = run.seen.value(at + QStringLiteral("_edge"));
            // The page's visible part, left of its scroll bar.
            const QRect page(QPoint(0, rows[0].toInt()),
                             QPoint(edge == QStringLiteral("none") ? size.width - 1 : edge.toInt() - 1, rows[1].toInt()));
            std::vector<QRect> parts;
            for (const char* kind : {"_field", "_buttons", "_list"}) {
                for (const QRect& frame : framesSeen(run, at + QLatin1String(kind)))
                    parts.push_back(frame);
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(page.contains(parts[i])) << "part " << i << " " << what;
                for (std::size_t k = i + 1; k < parts.size(); ++k)
                    EXPECT_FALSE(parts[i].intersects(parts[k])) << "parts " << i << ", " << k << " " << what;
            }
            const QRect red = run.box(at + QStringLiteral("_red"));
            if (!red.isEmpty()) {
                EXPECT_TRUE(page.contains(red)) << what;
                for (const QRect& part : parts) {
                    EXPECT_FALSE(part.intersects(red)) << what;
                }
            }
            for (const QRect& list : framesSeen(run, at + QStringLiteral("_list"))) {
                EXPECT_EQ(list.left(), 20) << what;
                EXPECT_NEAR(list.right(), std::max(size.width, 320) - 21, 1) << what;
                if (!red.isEmpty()) {
                    EXPECT_GE(run.seen.value(at + QStringLiteral("_between")).toInt(), 100) << "its title " << what;
                }
            }
        }
        const std::vector<QRect> lists = framesSeen(run, name + QStringLiteral("failed_end_list"));
        ASSERT_EQ(lists.size(), 1u) << where;
        EXPECT_GE(lists[0].height(), 60) << where;
    }
}

ScreenRun walkLoginSizes(const LauncherWorld& world, const QTemporaryDir& out, const QString& address,
                         const QString& good) {
    QStringList arguments = {QStringLiteral(NORVANE_EXECUTABLE), out.path(), address, good};
    for (const WindowSize& size : kLoginSizes)
        arguments << QStringLiteral("%1x%2").arg(size.width).arg(size.height);
    return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/login_sizes.sh"), arguments,
                            QStringLiteral("1700x800x24"), 110000);
}

// The login page at every size with a message of some 4,300 characters, the failure of an
// address of 2,100: the page shows the message where Return leaves it and scrolls to the list.
TEST_F(StartPages, LoginPageFitsEveryWindowSizeWithALongMessage) {
    const ScreenRun run = walkLoginSizes(
        world, out, QStringLiteral("/nowhere/") + QString(2100, QLatin1Char('a')) + QStringLiteral(".jex"), QString());
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_FALSE(run.box(QStringLiteral("band")).isEmpty()) << run.context;
    expectLoginPageFits(run, {"failed", "failed_end"});
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("PropertyAccess_OutOfRange"))) << run.context;
}

// The login page at every size with a short message, and after a good address opened there: a
// fresh page shows the field and its two buttons whole, side by side where they fit and the
// buttons under the field where they do not.
TEST_F(StartPages, LoginPageFitsEveryWindowSizeWithAShortMessageAndStillOpensAGoodAddress) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/good.jex"),
                                 "print(\"good ran\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    const ScreenRun run = walkLoginSizes(world, out, QStringLiteral("/nowhere/short.jex"), QStringLiteral("~/apps/good.jex"));
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_FALSE(run.box(QStringLiteral("band")).isEmpty()) << run.context;
    expectLoginPageFits(run, {"failed", "failed_end", "good_page"});
    for (const WindowSize& size : kLoginSizes) {
        const QString name = QStringLiteral("%1x%2_").arg(size.width).arg(size.height);
        const std::string where = name.toStdString() + "\n" + run.context;
        EXPECT_EQ(run.seen.value(name + QStringLiteral("good")).toStdString(), "yes") << where;
        const std::vector<QRect> field = framesSeen(run, name + QStringLiteral("good_page_field"));
        const std::vector<QRect> buttons = framesSeen(run, name + QStringLiteral("good_page_buttons"));
        ASSERT_EQ(field.size(), 1u) << where;
        ASSERT_EQ(buttons.size(), 2u) << where;
        for (const QRect& button : buttons) {
            if (size.width < 380) {
                EXPECT_GT(button.top(), field[0].bottom()) << where;
            } else {
                EXPECT_EQ(button.top(), field[0].top()) << where;
            }
        }
    }
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("PropertyAccess_OutOfRange"))) << run.context;
}

// A user who mistypes keeps to the keys: after each failure, one said at once (a missing file)
// and one said later (an address the server does not hold), the field has the keyboard, so the
// address typed over it and a second Return try again; typed into after a long message scrolled
// the page, the field comes back into view. At every size, and a good address still opens.
TEST_F(StartPages, LoginFieldKeepsTheKeyboardAfterEveryFailure) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/good.jex"),
                                 "print(\"good ran\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    QStringList arguments = {QStringLiteral(NORVANE_EXECUTABLE), out.path(), QStringLiteral("~/apps/good.jex"),
                             QStringLiteral("/nowhere/") + QString(600, QLatin1Char('b')) + QStringLiteral(".jex")};
    for (const WindowSize& size : kLoginSizes)
        arguments << QStringLiteral("%1x%2").arg(size.width).arg(size.height);
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/login_again.sh"), arguments,
                                           QStringLiteral("1700x800x24"), 100000);
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    for (const WindowSize& size : kLoginSizes) {
        const QString name = QStringLiteral("%1x%2_").arg(size.width).arg(size.height);
        const std::string where = name.toStdString() + "\n" + run.context;
        for (const char* step : {"missing", "absent", "again", "long", "good"})
            EXPECT_EQ(run.seen.value(name + QLatin1String(step)).toStdString(), "yes") << step << " " << where;
        // The field whole on the page, in the focus's blue: one frame as wide as the field.
        const std::vector<QRect> focus = framesSeen(run, name + QStringLiteral("typed_focus"));
        ASSERT_EQ(focus.size(), 1u) << where;
        EXPECT_GE(focus[0].width(), 250) << where;
        EXPECT_NEAR(focus[0].height(), 28, 2) << where;
    }
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
}

// A user who types without a click into the field: the field has the keyboard whenever the page
// shows, at the start, in a tab of "+", "New Tab" and the settings' "Open the login page", in a
// new window, after a script gave its tab back, and where a failed start page gave way to it
// (whose address what is typed replaces); and after every failure, said at once or later, sent
// with Return, a click on Open or a click on the list. What is typed is what the page then says
// it could not open, and the field shows the focus's frame.
TEST_F(StartPages, LoginFieldHasTheKeyboardWheneverThePageShowsIt) {
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/good.jex"),
                                 "print(\"good ran\");\nApplication.login(\"assets:/internal/rt/home/login.jex\");\n")
                     .isEmpty());
    const ScreenRun run =
        this->run("login_keys.sh", {out.path(), QStringLiteral("~/apps/good.jex"), world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("good_ran")).toStdString(), "yes") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("list_failed")).toStdString(), "yes") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("fallback_message")).toStdString(), "yes") << run.context;
    expectTypedRoads(run, {"start", "open_click", "late_click", "after_late", "plus", "new_tab", "new_window",
                           "settings", "good_page", "list_click", "fallback"});
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
}

// Where no window manager runs, nothing focuses the window: the keys go to the window under the
// pointer. What the field then shows is what Return and Open take, at the start, after File...
// was cancelled, after File... opened a script that failed, and where a failed start page gave
// way to the page; and the field shows the focus's frame each time.
TEST_F(StartPages, WithoutAWindowManagerTheLoginPageTakesWhatItsFieldShows) {
    const QString broken = world.writeFile(QStringLiteral("home/broken.jex"), "var x = ;\n");
    ASSERT_FALSE(broken.isEmpty());
    const ScreenRun run = this->run("login_unfocused.sh", {out.path(), broken, world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("broken_said")).toStdString(), "yes") << run.context;
    expectTypedRoads(run, {"start", "cancelled", "after_broken", "fallback"});
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
}

// A new window neither hides another exactly nor leaves the keyboard to another: opened by the
// main menu's "New Window" and by a script's Application.login with TARGET_NEWWINDOW, each stands
// offset from the newest window of the run (also the second New Window of the first window's
// menu, and the second of two that one script opens), within the screen, and an address typed at
// once lands in the newest window's page, which says it could not open it below its field, the
// field showing the focus's frame. Walked without a window manager, where nothing else places a
// window or gives it the keyboard, and under openbox, which places and focuses windows itself.
class NewWindows : public StartPages, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewWindows, StandOffsetAndTakeTheKeys) {
    const QString windowManager = QString::fromLatin1(GetParam());
    if (!windowManager.isEmpty()) {
        const QString missing = jex::test::XvfbDisplay::windowManagerMissing(windowManager);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
    }
    const QString opener =
        world.writeFile(QStringLiteral("home/opener.jex"), "Application.login(\"\", Application.TARGET_NEWWINDOW);\n");
    const QString openerTwice = world.writeFile(QStringLiteral("home/opener_twice.jex"),
                                                "Application.login(\"\", Application.TARGET_NEWWINDOW);\n"
                                                "Application.login(\"\", Application.TARGET_NEWWINDOW);\n");
    ASSERT_FALSE(opener.isEmpty());
    ASSERT_FALSE(openerTwice.isEmpty());
    const ScreenRun run = this->run("new_window_keys.sh", {out.path(), opener, openerTwice}, windowManager);
    ASSERT_TRUE(run.finished) << "still running";
    const QRect screen(0, 0, 1024, 768);
    QRect from = run.box(QStringLiteral("first"));
    ASSERT_FALSE(from.isEmpty()) << run.context;
    for (const char* road : {"menu", "script", "menu_again", "twice1", "twice2"}) {
        const QString name = QString::fromLatin1(road);
        const std::string where = std::string(road) + " at " + run.seen.value(name).toStdString() + " after " +
                                  std::to_string(from.left()) + " " + std::to_string(from.top()) + "\n" + run.context;
        const QRect window = run.box(name);
        ASSERT_FALSE(window.isEmpty()) << where;
        // A step right of and below the window before, or back at the screen's edge in a
        // direction in which the step would have left the screen: never level with it.
        const QPoint offset = window.topLeft() - from.topLeft();
        for (const int step : {offset.x(), offset.y()})
            EXPECT_TRUE((step >= 10 && step <= 60) || step <= -10) << offset.x() << " " << offset.y() << " " << where;
        EXPECT_TRUE(screen.contains(window)) << where;
        from = window;
        if (name == QLatin1String("menu_again") || name == QLatin1String("twice1"))
            continue; // nothing typed there
        EXPECT_EQ(run.seen.value(name + QStringLiteral("_said")).toStdString(), "yes") << where;
        const QRect red = run.box(name + QStringLiteral("_red"));
        EXPECT_FALSE(red.isEmpty()) << where;
        EXPECT_TRUE(window.contains(red)) << where;
        const std::vector<QRect> focus = framesSeen(run, name + QStringLiteral("_focus"));
        ASSERT_EQ(focus.size(), 1u) << where;
        EXPECT_GE(focus[0].width(), 250) << where;
        EXPECT_TRUE(window.contains(focus[0])) << where;
    }
    EXPECT_FALSE(run.printed.contains(QStringLiteral("The page met an error"))) << run.context;
}

// (Before, each was placed from the window it was opened from: the second over the first.)
INSTANTIATE_TEST_SUITE_P(StartPages, NewWindows, ::testing::Values("", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "NoWindowManager");
                         });

// Where no window manager runs, a run's first window takes the keyboard when it shows, as a New
// Window does: with another run's New Window holding the keys, an address typed at once into the
// new run's login page is what that page says it could not open, and the other run hears
// nothing of it. Before, the keys stayed with the other run's window, hidden behind.
TEST_F(StartPages, WithoutAWindowManagerARunsFirstWindowTakesTheKeys) {
    const ScreenRun run = this->run("two_runs_keys.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    for (const char* window : {"first", "new_window", "second"})
        ASSERT_FALSE(run.box(QString::fromLatin1(window)).isEmpty()) << window << "\n" << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("second_said")).toStdString(), "yes") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first_said")).toStdString(), "no") << run.context;
}

// A start page that cannot be opened gives way to the login page wherever it opens: at the
// start, in the main menu's "New Tab" and "New Window", and from the page's own "+". No error
// box opens, and the run closed normally ends with status 0.
TEST_F(StartPages, EveryOpeningOfAFailingStartPageGivesWayToTheLoginPage) {
    QSettings(world.userSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("settings/login/startup_url"), QStringLiteral("/nowhere/start.jex"));
    const ScreenRun run = this->run("start_page_fallbacks.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    // Login pages loaded, and the program's windows: one, then two for the new window.
    EXPECT_EQ(run.seen.value(QStringLiteral("start")).toStdString(), "1 1") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_tab")).toStdString(), "2 1") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("plus")).toStdString(), "3 1") << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_window")).toStdString(), "4 2") << run.context;
    for (const char* road : {"start_message", "new_tab_message", "plus_message", "new_window_message"})
        EXPECT_NE(run.seen.value(QString::fromLatin1(road), QStringLiteral("none")), QStringLiteral("none"))
            << road << "\n" << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("login page: Start page: Could not open /nowhere/start.jex: no such "
                                               "file. SYS-50:1 ResourceLoading_CommunicationError(/nowhere/start.jex "
                                               "was not found [404])")),
              4)
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")).toStdString(), "0") << run.context;
}

// A start page that fails at the start leaves the login page in its tab, saying why.
TEST_F(StartPages, AStartPageThatFailsGivesWayToTheLoginPage) {
    QSettings(world.userSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("settings/login/startup_url"), QStringLiteral("/nowhere/start.jex"));
    const ScreenRun run = this->run("start_page_failed.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    EXPECT_NE(run.seen.value(QStringLiteral("message"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("windows")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("alive")), QStringLiteral("yes")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("the start page /nowhere/start.jex failed"))) << run.context;
}

// Addresses whose server accepts the request and never answers. While a tab waits for its
// script it says so, and the rest of the runtime goes on: the menu, another tab, a new window
// and its close box; the tab's Cancel gives up on it and closes the connection, and the
// program's end says whether a start was given up.
TEST_F(StartPages, AScriptThatDoesNotComeLeavesTheMenuTheOtherTabsAndWindowsWorking) {
    const ScreenRun run = this->run("slow_start.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("menu_for_tab")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("new_tab")).height(), 44) << "the login page beside it\n" << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("first_again")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("menu_for_window")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_window")), QStringLiteral("2")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_window_closed")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("cancelled")), QStringLiteral("gone")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("login_left")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("alive")), QStringLiteral("yes")) << run.context;
    // The address was not loaded: the run failed, without a box for what the user chose, and
    // the log names what was given up.
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("] : Could not open http://127.0.0.1:%1/app.jex: the opening was "
                                                    "cancelled. SYS-50:3 ")
                                         .arg(run.seen.value(QStringLiteral("port")))))
        << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("unhandled exception"))) << run.context;
}

// A start whose server answers after a while, with an error or by closing the connection: the box
// that says the address could not be opened shows over a tab that no longer says it opens it, and
// the run ends with status 1.
TEST_F(StartPages, AStartThatFailsAfterItsWaitShowsItsBoxOverATabNoLongerOpening) {
    const struct {
        const char* answer;
        const char* words; // what the box and the log say happened
    } answers[] = {
        {"close", "the server closed the connection before its answer was complete"},
        {"404", "the server answered 404 (not found)"},
    };
    for (const auto& a : answers) {
        // A folder of the case's own: the server of the case before may still be ending.
        const QTemporaryDir own;
        ASSERT_TRUE(own.isValid());
        const ScreenRun run = ScreenRun::start(world, own, QStringLiteral(SCREEN_FOLDER "/slow_start_failed.sh"),
                                               {QStringLiteral(NORVANE_EXECUTABLE), own.path(),
                                                QString::fromLatin1(a.answer)},
                                               QStringLiteral("1024x768x24"), 110000);
        const std::string where = std::string(a.answer) + "\n" + run.context;
        ASSERT_TRUE(run.finished) << a.answer << ": still running";
        const QString port = run.seen.value(QStringLiteral("port"), QStringLiteral("none"));
        ASSERT_NE(port, QStringLiteral("none")) << where;
        EXPECT_EQ(run.seen.value(QStringLiteral("asked")).toStdString(), "yes") << where;
        EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << where;
        EXPECT_EQ(run.seen.value(QStringLiteral("answered")).toStdString(), "yes") << where;
        EXPECT_NE(run.seen.value(QStringLiteral("box"), QStringLiteral("none")), QStringLiteral("none")) << where;
        EXPECT_EQ(run.seen.value(QStringLiteral("behind")).toStdString(), "0") << where;
        EXPECT_EQ(run.seen.value(QStringLiteral("exit")).toStdString(), "1") << where;
        EXPECT_TRUE(run.printed.contains(
            QStringLiteral("Could not open http://127.0.0.1:%1/app.jex: %2").arg(port, QLatin1String(a.words))))
            << where;
    }
}

// Quitting, or closing the only tab, while the start script is on its way ends the run as its
// Cancel does: the address was not loaded, and the status says so whichever way the user gave
// it up.
TEST_F(StartPages, QuittingOrClosingTheTabWhileAScriptDoesNotComeEndsTheRun) {
    const ScreenRun run = this->run("slow_quit.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("menu")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    // Closing its only tab ends it too.
    EXPECT_GT(run.seen.value(QStringLiteral("opening_other")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("tab_closed_exit")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("tab_connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("/other.jex was still opening when its tab closed"))) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("unhandled exception"))) << run.context;
}

TEST_F(StartPages, AStartPageThatDoesNotAnswerShowsAWindowAndItsCancelTheLoginPage) {
    const ScreenRun run = this->run("slow_start_page.sh", {out.path(), world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("band")).height(), 44) << run.context;
    EXPECT_NE(run.seen.value(QStringLiteral("message"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("alive")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("/start.jex failed"))) << run.context;
}

// A start page that does not answer, opened again by "New Tab", the login page's "+" and "New
// Window": each new tab says what it opens, and its Cancel gives way to the login page in that
// tab, with no error box; the run closed normally then ends with status 0.
TEST_F(StartPages, EveryOpeningOfAStartPageThatDoesNotAnswerGivesWayToTheLoginPageOnCancel) {
    const ScreenRun run = this->run("slow_start_page_again.sh", {out.path(), world.userSettingsFile()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const struct {
        const char* road;
        const char* pages; // login pages loaded, and the program's windows
    } roads[] = {{"start", "1 1"}, {"new_tab", "2 1"}, {"plus", "3 1"}, {"new_window", "4 2"}};
    for (std::size_t i = 0; i < std::size(roads); ++i) {
        const QString road = QString::fromLatin1(roads[i].road);
        const auto seen = [&](const char* key, const char* otherwise = "") {
            return run.seen.value(road + QLatin1Char('_') + QLatin1String(key), QLatin1String(otherwise));
        };
        const std::string where = road.toStdString() + "\n" + run.context;
        EXPECT_EQ(seen("asked"), QString::number(i + 1)) << where;
        EXPECT_GT(seen("opening").toInt(), 50) << where;
        EXPECT_EQ(seen("pages").toStdString(), roads[i].pages) << where;
        EXPECT_NE(seen("message", "none"), QStringLiteral("none")) << where;
    }
    EXPECT_EQ(run.seen.value(QStringLiteral("closed_new_window")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("/start.jex failed")), 4) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("start given up"))) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

// The archives a start imports come the start script's way: one whose server never answers
// leaves the runtime working while its tab says so, the start script is asked for only after
// it, a new tab's login page, which imports it too, says so in its own tab, and Cancel gives up
// the start, which fails the run. So does the compatibility archive
// of a compatibility-mode start, named by the settings file beside a copy of the launcher.
TEST_F(StartPages, AnImportedArchiveThatDoesNotComeLeavesTheRuntimeWorkingUntilItsCancel) {
    const QString compat = launcherBeside({"jex_core", "jex_ui"});
    ASSERT_FALSE(compat.isEmpty());
    const QString script = world.writeFile(QStringLiteral("old.jex"), "print(\"the old application ran\");\n");
    ASSERT_FALSE(script.isEmpty());
    const ScreenRun run = this->run("slow_import.sh", {out.path(), compat, world.path(QStringLiteral("bin/settings.jexconf")),
                                                        script});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("port"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("menu_for_tab")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("new_tab_asked")), QStringLiteral("2")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("new_tab_opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("start_script_asked")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("left_opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connections_closed")), QStringLiteral("2")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("start_script_asked_at_all")), QStringLiteral("0")) << run.context;
    const QString firstLog = keptLog("import_run.log");
    EXPECT_TRUE(firstLog.contains(QStringLiteral("start given up"))) << firstLog.toStdString();
    EXPECT_FALSE(firstLog.contains(QStringLiteral("unhandled exception"))) << firstLog.toStdString();

    EXPECT_EQ(run.seen.value(QStringLiteral("compat_asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("compat_opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("compat_exit")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("compat_connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("start given up"))) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("the old application ran"))) << run.context;
}

TEST_F(StartPages, TheLoginPageComesBackWhenTheUserCancelsAnAddressThatDoesNotAnswer) {
    const ScreenRun run = this->run("slow_login_page.sh", {out.path()});
    QRect band;
    ASSERT_NO_FATAL_FAILURE(expectTypedAddressOpening(run, band));
    EXPECT_EQ(run.box(QStringLiteral("back")), band) << "the page, where it was\n" << run.context;
    // On the message line (20, 120, two lines of 16), which the script looks at up to x 624.
    const QRect message = run.box(QStringLiteral("message")).translated(-band.topLeft());
    ASSERT_FALSE(message.isEmpty()) << run.context;
    EXPECT_TRUE(QRect(20, 120, 605, 32).contains(message)) << run.context;
    const QString cancelPrinted = keptLog("cancel_run.log");
    EXPECT_TRUE(cancelPrinted.contains(QStringLiteral(": the opening was cancelled. SYS-50:3 "))) << cancelPrinted.toStdString();
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("first_row_dark")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked_again")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening_again")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("closed_again")), QStringLiteral("yes")) << run.context;
    // Neither an address whose window nor one whose tab closed while it waited is offered at
    // the next start.
    EXPECT_EQ(run.box(QStringLiteral("window_closed_band")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("window_closed_row_dark")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked_third")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("opening_third")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("tab_closed_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("tab_closed_band")).height(), 44) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("tab_closed_row_dark")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("last_exit")), QStringLiteral("0")) << run.context;
}

// What a person types on while an address opens was meant for the field they typed it into: it
// is there when the page comes back, in place of the address as after any failure, and neither
// a blank nor Return presses Cancel until Tab put the keyboard on it.
TEST_F(StartPages, TypingWhileAnAddressOpensGoesToTheFieldAndPressesNoCancel) {
    const ScreenRun run = this->run("opening_keys.sh", {out.path()});
    QRect band;
    ASSERT_NO_FATAL_FAILURE(expectTypedAddressOpening(run, band));
    EXPECT_GT(run.seen.value(QStringLiteral("still_opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("closed_before_cancel")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("back")), band) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("connection_closed")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("typed_asked")), QStringLiteral("yes")) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("typed_opening")).toInt(), 50) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("/typed.jex cancelled")), 1) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

// What an input method composes, a character outside the BMP and a paste, typed while an address
// opens, reach the field whole and in order; Escape gives up on an address; and a blank typed
// after the Open button was clicked presses nothing when the page comes back.
TEST_F(StartPages, TextComposedOrPastedWhileAnAddressOpensReachesTheFieldWhole) {
    const ScreenRun run = this->run("opening_typed_text.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    if (run.seen.value(QStringLiteral("ibus")) != QStringLiteral("yes"))
        GTEST_SKIP() << "no ibus: " << run.context;
    QRect band;
    ASSERT_NO_FATAL_FAILURE(expectTypedAddressOpening(run, band));
    EXPECT_EQ(run.seen.value(QStringLiteral("cancelled")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("back")), band) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("typed_asked")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("escaped")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("asked_times")), QStringLiteral("2")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

// A jex:// address typed into the login page is named as typed while it opens and when it
// failed: its "Opening ..." line is the http:// one's but for the shorter scheme, and the page's
// message names the jex:// address.
TEST_F(StartPages, AJexAddressIsNamedAsTypedWhileItOpensAndWhenItFails) {
    const ScreenRun run = this->run("opening_jex_named.sh", {out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    const QString port = run.seen.value(QStringLiteral("port"), QStringLiteral("none"));
    ASSERT_NE(port, QStringLiteral("none")) << run.context;
    const QRect band = run.box(QStringLiteral("first_band"));
    ASSERT_EQ(band.height(), 44) << run.context;
    const QRect http = run.box(QStringLiteral("http_line"));
    const QRect jex = run.box(QStringLiteral("jex_line"));
    ASSERT_FALSE(http.isEmpty()) << run.context;
    ASSERT_FALSE(jex.isEmpty()) << run.context;
    EXPECT_EQ(jex.left(), http.left()) << run.context;
    EXPECT_LT(jex.right() + 3, http.right()) << "the jex address was named as the http one\n" << run.context;
    EXPECT_EQ(run.box(QStringLiteral("http_back")), band) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("jex_back")), band) << run.context;
    for (const char* scheme : {"http", "jex"})
        EXPECT_EQ(run.printed.count(QStringLiteral("login page: Could not open %1://127.0.0.1:%2/named.jex: the opening "
                                                   "was cancelled.")
                                        .arg(QString::fromLatin1(scheme), port)),
                  1)
            << scheme << "\n"
            << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    // The launchers' web engines on the virtual display: without a sandbox (tests may run as
    // root), drawing in software.
    for (const auto& [name, value] : jex::test::webEngineVariables())
        qputenv(name.toLatin1().constData(), value.toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
