// The compatible print document: its paper formats, its title, its pages read back as SVG, the
// overlay laid over every page (drawn and compared pixel by pixel) and the end of its run: on a
// printer named, else on the default printer, else in the preview.

#include "converter_peer.h"
#include "cups_pdf_support.h"
#include "printed_sheet_support.h"
#include "standard_controls_support.h"
#include "support/xvfb_rerun.h"
#include "svg_page_support.h"

#include <jex_compat/objects/doc_object.h>

#include <jex_core/objects/xml_document_object.h>

#include <jex_ui/objects/container_object.h>

#include <printwell/qsvg_page_view.h>

#include <jexrt/runtime/class.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextCodec>

namespace jex::test {
namespace {

using objects::compatible::DocObject;

const std::string kDoc = "import \"plugin://jex_compat/Standard/Prepare\";\n"
                         "namespace T {\n"
                         "  class D extends JEX::Compatible::V51::Standard::Doc {\n"
                         "    function OnPageChange(e) { root.out.report(\"PageChange\", PageNumber); }\n"
                         "  }\n"
                         "}\n"
                         "T::D d { }\n";

class CompatDoc : public CompatWindowScript {
protected:
    // As a compatibility application runs it: its texts are 8-bit unless asked otherwise.
    CompatDoc() : CompatWindowScript(ContextOptions::CompatMode) {}

    void SetUp() override { ASSERT_EQ(run(kDoc), std::vector<std::string>{}); }

    DocObject* doc() {
        const Reference::Local<IJEXObject> d = context().rootObject()->getChild(symbol_t(string_t(u"d")));
        return d ? dynamic_cast<DocObject*>(d.get()) : nullptr;
    }

    // A core XML document holding the SVG text.
    Reference::Local<IJEXObject> xmlDocument(const QString& svg) {
        QDomDocument dom;
        dom.setContent(svg);
        const Class& cls = context().classManager().get(objects::core::XmlDocumentObject::spec());
        return Reference::Local<IJEXObject>(
            Reference::Local<objects::core::XmlDocumentObject>::make(context(), cls, symbol_t(), dom));
    }
};

TEST_F(CompatDoc, ANewDocumentIsAnInvisibleA4PortraitPage) {
    EXPECT_EQ(run("out.report(d.Format, d.PageNumber, d.Preview, d.Printer == \"\", d.Title == \"\", d.OverLay == null);\n"
                  "out.report(d.width, d.height, d.paperWidth, d.paperHeight, d.paperSize, d.orientation);\n"),
              (std::vector<std::string>{"A4V 1 0 1 1 1", "793 1122 2100 2970 9 1"}));
    ASSERT_NE(doc(), nullptr);
    EXPECT_FALSE(doc()->isVisible());
}

TEST_F(CompatDoc, FormatsSetFormAndPaperAndUnknownNamesChangeNothing) {
    struct Case {
        const char* format;
        const char* reported;
    };
    for (const Case& c : {Case{"A5H", "A5H 793 599 2100 1480 11 2"}, Case{"B4V", "B4V 971 1375 2570 3640 12 1"},
                          Case{"A3H", "A3H 1587 1122 4200 2970 8 2"}, Case{"A4V", "A4V 793 1122 2100 2970 9 1"}})
        EXPECT_EQ(run(std::string("d.Format = \"") + c.format +
                      "\"; out.report(d.Format, d.width, d.height, d.paperWidth, d.paperHeight, d.paperSize, "
                      "d.orientation);\n"),
                  std::vector<std::string>{c.reported})
            << c.format;
    EXPECT_EQ(shortenedErrors(run("d.Format = \"A5H\"; d.Format = \"a4v\";")), std::vector<std::string>{"! jex-146"});
    EXPECT_EQ(run("out.report(d.Format, d.width, d.height, d.paperSize);"), std::vector<std::string>{"A5H 793 599 11"});
}

// No title, or the empty one, names the pages and the print job by the product; the document
// printed takes it.
TEST_F(CompatDoc, NoTitleOrAnEmptyOneGivesThePagesTheProductsName) {
    ASSERT_NE(doc(), nullptr);
    EXPECT_EQ(doc()->documentTitle().q_str(), QStringLiteral("Norvane KQ"));
    EXPECT_EQ(run("d.ShowPage(); out.report(d.Title == \"\");"), (std::vector<std::string>{"PageChange 1", "1"}));
    ASSERT_TRUE(doc()->document());
    EXPECT_EQ(doc()->document()->title().q_str(), QStringLiteral("Norvane KQ"));
    run("d.Title = \"\";");
    EXPECT_EQ(doc()->documentTitle().q_str(), QStringLiteral("Norvane KQ"));
    EXPECT_EQ(run("out.report(d.Title == \"\"); d.Title = \"Invoice\";"), std::vector<std::string>{"1"});
    EXPECT_EQ(doc()->documentTitle().q_str(), QStringLiteral("Invoice"));
}

TEST_F(CompatDoc, ShowPageRendersNumberedPagesThatReadBackUntilTheRunIsFinished) {
    EXPECT_EQ(shortenedErrors(run("out.report(d.GetPageFile(1)); d.ShowPage(); d.ShowPage();\n"
                                  "var svg = d.GetPageFile(2); out.report(svg.indexOf(\"encoding='Shift_JIS'\") > 0);\n"
                                  "d.ShowPage(); out.report(d.PageNumber); d.GetPageFile(3);\n")),
              (std::vector<std::string>{"", "PageChange 1", "PageChange 2", "1", "3", "! PKG-7"}));
    EXPECT_EQ(shortenedErrors(run("d.GetPageFile(0);")), std::vector<std::string>{"! PKG-7"});
    // The error's wording, in the previous generation's tables, names the page.
    EXPECT_EQ(run(archiveScript("messages.jex") +
                  "for (var p = 0; p <= 9; p += 9) try { d.GetPageFile(p); } catch (e) { out.report(e.Message); }\n"),
              (std::vector<std::string>{"\"The page is not in the document\"", "\"The page is not in the document\""}));
}

// The reader is the compatibility archive's own File class, as an application of that
// generation gets it: over a temporary file holding the page, read from its start.
TEST_F(CompatDoc, APageReaderIsTheArchivesFileOverATemporaryFileHoldingThePage) {
    const std::vector<std::string> seen =
        run(archiveScript("runtime_file.jex") +
            "out.report(d.GetPageReader(1)); d.ShowPage(); var r = d.GetPageReader(1);\n"
            "out.report(r.className, r.position, r.pathName); var bytes = r.read(); out.report(r.isEof, bytes.length > 100);\n");
    ASSERT_EQ(seen.size(), 4u) << seen[0];
    EXPECT_EQ(seen[0], "null");
    const std::string prefix = "\"JEX::Compatible::V51::Runtime::File\" 0 \"";
    ASSERT_EQ(seen[2].rfind(prefix, 0), 0u) << seen[2];
    EXPECT_EQ(seen[3], "1 1");
    QFile file(QString::fromStdString(seen[2].substr(prefix.size(), seen[2].size() - prefix.size() - 1)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seen[2];
    const QByteArray page = file.readAll();
    EXPECT_TRUE(page.startsWith("<?xml version='1.0' encoding='Shift_JIS'")) << page.left(80).toStdString();
    EXPECT_TRUE(page.contains("<svg")) << page.left(200).toStdString();
}

// A page declares Shift-JIS: what that cannot hold is one character reference, a character
// outside the BMP one reference and no pair of halves, and the reader's file holds the bytes
// of Shift-JIS, which an XML reader (Python's, given the file's bytes as Shift-JIS) reads back
// to the label's text.
TEST_F(CompatDoc, APageHoldsWhatShiftJisCannotAsOneReferenceACharacter) {
    ASSERT_EQ(run(standardControls() + archiveScript("runtime_file.jex") +
                  "T::D p { JEX::Compatible::V51::Standard::Label l { x = 100; y = 100; width = 300; height = 40; } }\n"
                  "p.l.Value = \"\U0001F600 \u8ACB\u6C42 \u00E9 a<b\";\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));\n"
                                              "var r = p.GetPageReader(1); out.report(r.pathName);\n");
    ASSERT_EQ(seen.size(), 3u);
    const std::string& svg = seen[1];
    // The label's runs of one font each, as the page draws them.
    for (const char* run : {">&#x1f600; </text>", ">\u8ACB\u6C42</text>", ">&#xe9; a&lt;b</text>"})
        EXPECT_NE(svg.find(run), std::string::npos) << run << " in " << svg;
    EXPECT_EQ(svg.find("&#xd83d;"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("&#xde00;"), std::string::npos) << svg;
    QFile file(QString::fromStdString(seen[2].substr(1, seen[2].size() - 2)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seen[2];
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(QTextCodec::codecForName("Shift-JIS")->fromUnicode(QStringLiteral("\u8ACB\u6C42"))));
    EXPECT_EQ(QString::fromUtf8(pythonBytes("'|'.join(t.text for t in __import__('xml.etree.ElementTree').etree."
                                            "ElementTree.fromstring(d.decode('shift_jis')).iter("
                                            "'{http://www.w3.org/2000/svg}text') if t.text).encode('utf-8')",
                                            bytes)),
              QStringLiteral("\U0001F600 |\u8ACB\u6C42|\u00E9 a<b"));
}

// The marker the run draws for the overlay never stays: the overlay's own elements take its
// place, on top of the page.
TEST_F(CompatDoc, TheOverlayIsDrawnOnEveryPageInPlaceOfItsMarker) {
    const Reference::Local<IJEXObject> overlay =
        xmlDocument(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                   "<rect x=\"100\" y=\"200\" width=\"300\" height=\"100\" fill=\"#ff0000\"/></svg>"));
    context().rootObject()->appendChild(overlay, symbol_t(string_t(u"ov")), Handle::Id());
    std::vector<std::string> seen = run("d.OverLay = ov; out.report(d.OverLay == ov); d.ShowPage(); d.ShowPage();\n"
                                        "out.report(d.GetPageFile(2));\n");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "1");
    const std::string page = seen[3];
    EXPECT_EQ(page.find("SVG Overlay"), std::string::npos);
    const std::string& svg = page;
    const QImage image = drawnPage(svg);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(793, 1122));
    EXPECT_EQ(image.pixel(250, 250), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(105, 205), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(95, 250), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(250, 310), qRgb(255, 255, 255));

    EXPECT_EQ(shortenedErrors(run("d.OverLay = \"text\";")).size(), 1u);
    // The compatibility scripts' XML document stands for its core document and is what the
    // property gives back.
    EXPECT_EQ(run("namespace JEX::Compatible::V51::XML {\n"
                  "  class XmlDocument extends JEX::Common::Core::Object {\n"
                  "    property _nativeNode { get { return n; } set(x) { n = x; } var n = null; }\n"
                  "  }\n"
                  "}\n"
                  "var wrapped = new JEX::Compatible::V51::XML::XmlDocument(); wrapped._nativeNode = ov;\n"
                  "d.OverLay = wrapped; out.report(d.OverLay == wrapped);\n"
                  "var empty = new JEX::Compatible::V51::XML::XmlDocument();\n"
                  "try { d.OverLay = empty; } catch (e) { out.report(d.OverLay == wrapped); }\n"
                  "d.OverLay = null; out.report(d.OverLay == null);\n"),
              (std::vector<std::string>{"1", "1", "1"}));
}

// A label is drawn from its properties, not by its widget: its text as SVG text at the page's
// own scale inside the dashed frame that "BorderStyle" 9 asks for.
TEST_F(CompatDoc, ALabelIsDrawnAsTextInsideItsStyledFrame) {
    ASSERT_EQ(run(standardControls() + "T::D p { JEX::Compatible::V51::Standard::Label l { x = 100; y = 100; width = 200; "
                                "height = 40; } }\n"
                                "p.l.Value = \"Hello\"; p.l.Border = true; p.l.BorderStyle = 9;\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));");
    ASSERT_EQ(seen.size(), 2u);
    const std::string& svg = seen[1];
    EXPECT_NE(svg.find(">Hello</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("matrix(0.125,0,0,0.125,"), std::string::npos) << svg;
    const QImage image = drawnPage(svg);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int darkOnTop = 0;
    for (int x = 100; x < 300; ++x)
        darkOnTop += dark(x, 100) ? 1 : 0;
    // A dashed line: dark for part of the edge, not for all of it.
    EXPECT_GT(darkOnTop, 60);
    EXPECT_LT(darkOnTop, 190);
    int darkInside = 0;
    for (int y = 102; y < 138; ++y)
        for (int x = 102; x < 160; ++x)
            darkInside += dark(x, y) ? 1 : 0;
    EXPECT_GT(darkInside, 20);
    int darkOutside = 0;
    for (int y = 150; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            darkOutside += dark(x, y) ? 1 : 0;
    EXPECT_EQ(darkOutside, 0);
}

// The archive's group box as a stand-in: the library's group box with the title settings the
// page reads.
const std::string kBoxClass =
    "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
    "import \"plugin://jex_compat/Extension4/Prepare\";\n"
    "namespace T {\n"
    "  class Box extends JEX::Compatible::V51::Extension4::GroupBox {\n"
    "    property TitleAlign { get { return a; } set(x) { a = x; } var a = 0; }\n"
    "    property TitlePosition { get { return p; } set(x) { p = x; } var p = 0; }\n"
    "  }\n"
    "}\n";

struct Line {
    int x1, y1, x2, y2;
};

// The straight lines of a page, as the SVG generator writes them.
std::vector<Line> linesOf(const std::string& svg) {
    std::vector<Line> lines;
    const QRegularExpression polyline(QStringLiteral("points=\"(-?\\d+),(-?\\d+) (-?\\d+),(-?\\d+) \""));
    for (auto it = polyline.globalMatch(QString::fromStdString(svg)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        lines.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()});
    }
    return lines;
}

// A group box 200 by 100 at (100, 100) with a title set into its top side, centred: the top edge
// runs through the title's middle with a gap for it, or, with the title beside the frame, along
// its inner side without a gap; a box drawn from its middle has no bottom edge.
TEST_F(CompatDoc, AGroupBoxSetsItsTitleIntoItsFrame) {
    struct Case {
        int borderStyle;
        int boxStyle;
        bool gap;
        bool beside;
        bool bottom;
    };
    int round = 0;
    for (const Case& c : {Case{2, 0, true, false, true}, Case{0, 0, false, true, true}, Case{9, 2, true, false, false}}) {
        const std::string name = "p" + std::to_string(round++);
        ASSERT_EQ(run((round == 1 ? kBoxClass : std::string()) + "T::D " + name +
                      " { T::Box b { x = 100; y = 100; width = 200; height = 100; } }\n" + name +
                      ".b.title = \"Ab\"; " + name + ".b.TitleAlign = 2; " + name + ".b.TitlePosition = 1;\n" + name +
                      ".b.BorderStyle = " + std::to_string(c.borderStyle) + "; " + name +
                      ".b.BoxStyle = " + std::to_string(c.boxStyle) + ";\n"),
                  std::vector<std::string>{});
        const std::vector<std::string> seen = run(name + ".ShowPage(); out.report(" + name + ".GetPageFile(1));");
        ASSERT_EQ(seen.size(), 2u);
        const std::string& svg = seen[1];
        const QRegularExpressionMatch clip =
            QRegularExpression(QStringLiteral("height=\"(\\d+)\"[^>]*width=\"(\\d+)\"|width=\"(\\d+)\"[^>]*height=\"(\\d+)\""))
                .match(QString::fromStdString(svg.substr(svg.find("<clipPath"))));
        ASSERT_TRUE(clip.hasMatch()) << svg;
        const int th = (clip.captured(1).isEmpty() ? clip.captured(4) : clip.captured(1)).toInt() / 8;
        const int top = c.boxStyle == 2 ? 150 : 100;
        const int edge = top + (c.beside ? th : th / 2);
        std::vector<Line> topLines;
        bool bottom = false;
        for (const Line& l : linesOf(svg)) {
            if (l.y1 == l.y2 && l.y1 == edge)
                topLines.push_back(l);
            bottom = bottom || (l.y1 == l.y2 && l.y1 == 200);
        }
        ASSERT_EQ(topLines.size(), c.gap ? 2u : 1u) << c.borderStyle << "\n" << svg;
        EXPECT_EQ(topLines.front().x1, 100);
        EXPECT_EQ(topLines.back().x2, 300);
        if (c.gap) {
            EXPECT_LT(topLines[0].x2, topLines[1].x1);
            EXPECT_LE(std::abs(topLines[0].x2 + topLines[1].x1 - 400), 1) << "the gap is centred";
        }
        EXPECT_EQ(bottom, c.bottom) << c.borderStyle;
        EXPECT_NE(svg.find(">Ab</text>"), std::string::npos);
    }
}

// Only a selected item's mark is filled; a list box's selected row is a black band.
TEST_F(CompatDoc, ChoiceControlsShowWhichItemsAreSelected) {
    ASSERT_EQ(run(standardControls() +
                  "T::D p {\n"
                  "  JEX::Compatible::V51::Standard::CheckBox cb { x = 100; y = 100; width = 200; height = 60;\n"
                  "    JEX::Compatible::V51::Standard::CheckItem on { x = 0; y = 0; width = 100; height = 20; }\n"
                  "    JEX::Compatible::V51::Standard::CheckItem off { x = 0; y = 30; width = 100; height = 20; } }\n"
                  "  JEX::Compatible::V51::Standard::OptionButton ob { x = 100; y = 200; width = 200; height = 60;\n"
                  "    JEX::Compatible::V51::Standard::OptionItem on { x = 0; y = 0; width = 100; height = 20; }\n"
                  "    JEX::Compatible::V51::Standard::OptionItem off { x = 0; y = 30; width = 100; height = 20; } }\n"
                  "  JEX::Compatible::V51::Standard::ListBox lb { x = 400; y = 100; width = 100; height = 200;\n"
                  "    JEX::Compatible::V51::Standard::ListItem first { }\n"
                  "    JEX::Compatible::V51::Standard::ListItem second { } }\n"
                  "}\n"
                  "p.cb.on.Selected = 1; p.cb.on.Title = \"On\"; p.ob.on.Selected = 1;\n"
                  "p.lb.first.Selected = true; p.lb.first.Title = \"a\"; p.lb.second.Title = \"b\";\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));");
    ASSERT_EQ(seen.size(), 2u);
    const QImage image = drawnPage(seen[1]);
    const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    EXPECT_LT(grey(108, 110), 64) << "selected check mark";
    EXPECT_GT(grey(108, 140), 192) << "unselected check mark";
    EXPECT_LT(grey(108, 134), 64) << "the unselected mark's frame";
    EXPECT_LT(grey(108, 210), 64) << "selected option";
    EXPECT_GT(grey(108, 240), 192) << "unselected option";
    EXPECT_NE(seen[1].find(">On</text>"), std::string::npos);
    EXPECT_LT(grey(490, 103), 64) << "selected row";
    EXPECT_GT(grey(490, 160), 192) << "below the rows";
    EXPECT_NE(seen[1].find(">b</text>"), std::string::npos);
}

// The archive's image label as a stand-in: its picture label and formatted value come from two
// methods the page calls by name.
const std::string kImageLabelClass =
    "namespace JEX::Compatible::V51::Extension4 {\n"
    "  class ImageLabel extends ImageLabelBase {\n"
    "    property Text { get { return t; } set(x) { t = x; } var t = \"\"; }\n"
    "    property Shown { get { return s; } set(x) { s = x; } var s = false; }\n"
    "    function _getImageLabel() { return Shown ? pic : null; }\n"
    "    function _getFormattedValue() { return Text; }\n"
    "    JEX::Common::UI::Label pic { x = 0; y = 0; width = 1; height = 1; visible = false; }\n"
    "  }\n"
    "}\n";

// A button is framed with its title centred; an image label without a picture label draws
// nothing, with one its text.
TEST_F(CompatDoc, ImageControlsPlaceTheirTexts) {
    ASSERT_EQ(run(kBoxClass + kImageLabelClass +
                  "T::D p {\n"
                  "  JEX::Compatible::V51::Extension4::ImageButton go { x = 100; y = 100; width = 200; height = 60; }\n"
                  "  JEX::Compatible::V51::Extension4::ImageLabel hidden { x = 100; y = 200; width = 200; height = 30; }\n"
                  "  JEX::Compatible::V51::Extension4::ImageLabel shown { x = 100; y = 300; width = 200; height = 30; }\n"
                  "}\n"
                  "p.go.title = \"Go\"; p.hidden.Text = \"Hidden\"; p.shown.Text = \"Shown\"; p.shown.Shown = true;\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));");
    ASSERT_EQ(seen.size(), 2u);
    const std::string& svg = seen[1];
    EXPECT_NE(svg.find(">Go</text>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find(">Hidden</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Shown</text>"), std::string::npos) << svg;
    const QImage image = drawnPage(svg);
    EXPECT_LT(qGray(image.pixel(100, 130)), 160) << "the button's frame";
    EXPECT_LT(qGray(image.pixel(200, 100)), 160) << "the button's frame";
    int darkLeft = 0, darkMiddle = 0;
    for (int y = 102; y < 158; ++y) {
        for (int x = 102; x < 170; ++x)
            darkLeft += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        for (int x = 170; x < 230; ++x)
            darkMiddle += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_EQ(darkLeft, 0) << "the title is centred";
    EXPECT_GT(darkMiddle, 10);
}

// A table loaded into the row array of a sheet on the document pages itself: a frame 300 high
// with a border, a header line and rows 20 high hold (300 - 2 - header) / 20 = 14 rows, so 30
// rows print two full pages and leave 2 rows for the script's last page. DejaVu Sans at 9 points
// is a header line 14 pixels high.
TEST_F(CompatDoc, RowsLoadedIntoASheetOnTheDocumentPageThemselves) {
    std::string csv;
    for (int n = 1; n <= 30; ++n)
        csv += std::to_string(n) + "\\n";
    EXPECT_EQ(run("T::D p {\n"
                  "  JEX::Compatible::V51::Standard::SpreadBase s { x = 0; y = 0; width = 300; height = 300; Border = true;\n"
                  "    JEX::Compatible::V51::Standard::SpreadRow r[] { Height = 20;\n"
                  "      JEX::Compatible::V51::Standard::SpreadColumn a { Width = 100; } } }\n"
                  "}\n"
                  "p.s.font = new JEX::Common::UI::Font(\"DejaVu Sans\", 9);\n"
                  "var t = new JEX::Common::Core::CsvDocument(); t.parse(\"" + csv + "\");\n"
                  "p.s.r << t; out.report(p.s.r.length, p.s.r[0].a.Value, p.PageNumber);\n"),
              (std::vector<std::string>{"PageChange 1", "PageChange 2", "2 \"29\" 3"}));
}

// A sheet on the document prints as a grid: only the columns that fit are shown, the last one
// widened to the grid's edge; rows share the height's remainder (inside the border 203 over ten
// rows of 20, each less its grid line: 19, 20, ...); a suppressing column prints a repeated value
// once.
TEST_F(CompatDoc, ASheetPrintsAsAGridOfItsRows) {
    ASSERT_EQ(run(standardControls() +
                  "T::D p {\n"
                  "  JEX::Compatible::V51::Standard::Spread s { x = 0; y = 0; width = 300; height = 205;\n"
                  "    ShowLabel = false;\n"
                  "    JEX::Compatible::V51::Standard::SpreadRow r[] { Height = 20;\n"
                  "      JEX::Compatible::V51::Standard::SpreadColumn a { Width = 100; Suppress = true; }\n"
                  "      JEX::Compatible::V51::Standard::SpreadColumn b { Width = 500; } } }\n"
                  "}\n"
                  "var t = new JEX::Common::Core::CsvDocument(); t.parse(\"A,one\\nA,two\\nB,three\\n\");\n"
                  "p.s.r << t;\n"),
              std::vector<std::string>{});
    const std::vector<std::string> seen = run("p.ShowPage(); out.report(p.GetPageFile(1));");
    ASSERT_EQ(seen.size(), 2u);
    const std::string& svg = seen[1];
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(">A</text>"), 1u) << svg;
    EXPECT_EQ(count(">B</text>"), 1u);
    EXPECT_EQ(count(">one</text>") + count(">two</text>") + count(">three</text>"), 0u) << "a column past the edge";
    // The texts start one pixel right of the column's left and at the top of their rows: the
    // first row inside the border, the third after rows of 19 and 20 and their lines.
    EXPECT_NE(svg.find("matrix(1,0,0,1,3,1)"), std::string::npos) << svg;
    EXPECT_NE(svg.find("matrix(1,0,0,1,3,42)"), std::string::npos) << svg;
}

// With nothing named to print on and no default printer (the test's own print server has none),
// Delete shows the run in the preview and unlinks the document; closing the run alone unlinks it
// too, and a Preview the document does not know is refused.
TEST_F(CompatDoc, DeleteWithoutAPrinterFoundShowsThePreviewAndUnlinks) {
    if (privateCupsPdf().running())
        ASSERT_TRUE(QPrinterInfo::defaultPrinterName().isEmpty());
    else if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this machine has a default printer";
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(run("d.ShowPage(); d.Delete();"), std::vector<std::string>{"PageChange 1"});
    EXPECT_EQ(doc(), nullptr);
    QSvgPageView* preview = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!windows.contains(w) && w->isVisible())
                    if (auto* v = w->findChild<QSvgPageView*>(); v && v->getNumSvgs() == 1)
                        preview = v;
            return preview != nullptr;
        },
        10000));
    if (preview)
        preview->window()->close();
    EXPECT_EQ(run("T::D d { }\nd.Preview = 1; d.Delete();"), std::vector<std::string>{});
    EXPECT_EQ(doc(), nullptr);
    EXPECT_EQ(shortenedErrors(run("T::D d { }\nd.Preview = 3;")).size(), 1u);
}

// With no printer named the run goes to the system's default printer: the test's own print
// server's queue made its default. Printing goes through the web engine's page view: on an Xvfb
// display.
TEST_F(CompatDoc, WithoutAPrinterNamedTheRunGoesToTheDefaultPrinter) {
    if (!onXvfbDisplay())
        GTEST_SKIP() << "runs on the Xvfb display of CompatDocOnScreen";
    if (!privateCupsPdf().running())
        GTEST_SKIP() << "needs the test's own print server, whose default it sets";
    const PrintedFolder folder;
    ASSERT_TRUE(folder.held()) << "another test program kept the printed files' folder";
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QLatin1String(PrivateCupsPdf::kQueue)});
    ASSERT_TRUE(lpadmin.waitForFinished(30000));
    ASSERT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAllStandardError().toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QLatin1String(PrivateCupsPdf::kQueue));
    ASSERT_EQ(run(standardControls()), std::vector<std::string>{});
    folder.removeJobsOf(QStringLiteral("NorvaneDocDefault"));
    EXPECT_EQ(run("T::D p { JEX::Compatible::V51::Standard::Label l { x = 20; y = 20; width = 300; height = 60; } }\n"
                  "p.l.Value = \"Printed\"; p.l.Border = true; p.Title = \"NorvaneDocDefault\";\n"
                  "p.ShowPage(); p.Delete();\n"),
              std::vector<std::string>{"PageChange 1"});
    const QString printed = waitForPrintedFile(folder.dir(), QStringLiteral("NorvaneDocDefault"));
    ASSERT_FALSE(printed.isEmpty());
    const PrintedPage first = firstPrintedPage(printed);
    EXPECT_EQ(first.pages, 1);
    EXPECT_FALSE(first.ink.isEmpty());
    QFile::remove(printed);
}

TEST(CompatDocOnScreen, PrintsOnTheDefaultPrinterOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the run on the display itself";
    if (!privateCupsPdf().running())
        GTEST_SKIP() << "needs the test's own print server";
    runOnXvfb(QStringLiteral("CompatDoc.WithoutAPrinterNamedTheRunGoesToTheDefaultPrinter"), 1, webEngineVariables());
}

// With a printer named the run ends on that queue (through the preview class's direct print)
// on the document's paper: upright A4, and A5 across turned onto its sheet as Qt hands the
// queue every page across, the label's frame at the top left ending at the sheet's bottom left
// and running up it. Printing goes through the web engine's page view: on an Xvfb display.
TEST_F(CompatDoc, APrinterNamedGetsTheRunOnTheDocumentsPaper) {
    if (!onXvfbDisplay())
        GTEST_SKIP() << "runs on the Xvfb display of CompatDocOnScreen";
    const QString printer = cupsPdfPrinter();
    if (printer.isEmpty())
        GTEST_SKIP() << "no cups-pdf queue";
    const PrintedFolder folder;
    ASSERT_TRUE(folder.held()) << "another test program kept the printed files' folder";
    ASSERT_EQ(run(standardControls()), std::vector<std::string>{});
    struct Case {
        const char* format;
        const char* title;
        QSizeF points;
        bool across;
    };
    for (const Case& c : {Case{"A4V", "NorvaneDocA4V", {595, 842}, false}, Case{"A5H", "NorvaneDocA5H", {420, 595}, true}}) {
        folder.removeJobsOf(QLatin1String(c.title));
        EXPECT_EQ(run(std::string("T::D p { JEX::Compatible::V51::Standard::Label l { x = 20; y = 20; width = 300; height = 60; } }\n"
                                  "p.l.Value = \"Printed\"; p.l.Border = true; p.Format = \"") + c.format +
                      "\"; p.Title = \"" + c.title + "\"; p.Printer = \"" + printer.toStdString() +
                      "\";\np.ShowPage(); p.Delete();\n"),
                  std::vector<std::string>{"PageChange 1"})
            << c.format;
        const QString printed = waitForPrintedFile(folder.dir(), QLatin1String(c.title));
        ASSERT_FALSE(printed.isEmpty()) << c.format;
        const PrintedPage first = firstPrintedPage(printed);
        EXPECT_EQ(first.pages, 1) << c.format;
        EXPECT_NEAR(first.points.width(), c.points.width(), 4) << c.format;
        EXPECT_NEAR(first.points.height(), c.points.height(), 4) << c.format;
        ASSERT_FALSE(first.ink.isEmpty()) << c.format;
        EXPECT_LT(first.ink.left(), first.pixels.width() / 4) << c.format;
        if (c.across) {
            EXPECT_GT(first.ink.bottom(), first.pixels.height() * 3 / 4) << c.format;
            EXPECT_GT(first.ink.height(), first.ink.width()) << c.format;
        } else {
            EXPECT_LT(first.ink.top(), first.pixels.height() / 4) << c.format;
            EXPECT_GT(first.ink.width(), first.ink.height()) << c.format;
        }
        QFile::remove(printed);
    }
}

TEST(CompatDocOnScreen, PrintsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the run on the display itself";
    if (cupsPdfPrinter().isEmpty())
        GTEST_SKIP() << "no cups-pdf queue";
    runOnXvfb(QStringLiteral("CompatDoc.APrinterNamedGetsTheRunOnTheDocumentsPaper"), 1, webEngineVariables());
}

// Wherever a document sits, the nearest container above it takes its widget, hidden; it takes
// the UI root's font unless it has one, and leaving stops its timer and frees its widget.
TEST_F(CompatDoc, ADocumentJoinsTheNearestContainerHiddenAndLeavesItWithItsTimerStopped) {
    auto& root = dynamic_cast<objects::ui::DisplayObject&>(*context().rootObject());
    root.setFont(QFont(QStringLiteral("DejaVu Serif"), 17));
    ASSERT_EQ(run("JEX::Common::UI::Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  JEX::Common::Core::Object holder { T::D inner { } }\n"
                  "  T::D own { font = new JEX::Common::UI::Font(\"DejaVu Sans\", 9); }\n"
                  "}\n"
                  "f.holder.inner.setTimer(60);\n"),
              std::vector<std::string>{});
    const auto child = [&](const std::vector<const char16_t*>& path) {
        Reference::Local<IJEXObject> o = context().rootObject();
        for (const char16_t* name : path)
            o = o ? o->getChild(symbol_t(string_t(name))) : o;
        return o.cast<DocObject>();
    };
    const Reference::Local<DocObject> inner = child({u"f", u"holder", u"inner"});
    const Reference::Local<DocObject> own = child({u"f", u"own"});
    const auto* form = dynamic_cast<objects::ui::ContainerObject*>(context().rootObject()->getChild(symbol_t(string_t(u"f"))).get());
    ASSERT_TRUE(inner && own && form);
    for (const DocObject* d : {inner.get(), own.get()}) {
        ASSERT_NE(d->widget(), nullptr);
        EXPECT_EQ(d->widget()->parentWidget(), form->containerWidget());
        EXPECT_TRUE(d->widget()->isHidden());
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(inner->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(inner->font().pointSize(), 17);
    EXPECT_EQ(own->font().pointSize(), 9);
    ASSERT_NE(inner->timerId(), 0);
    ASSERT_EQ(run("f.holder.inner.Preview = 1; f.holder.inner.Delete();"), std::vector<std::string>{});
    EXPECT_FALSE(child({u"f", u"holder", u"inner"}));
    EXPECT_EQ(inner->timerId(), 0);
    EXPECT_EQ(inner->widget()->parentWidget(), nullptr);
}

} // namespace
} // namespace jex::test
