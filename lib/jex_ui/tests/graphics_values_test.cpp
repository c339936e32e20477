// The fill and margin values: Brush, Gradient and Margin made by scripts, copied, compared,
// and given to display objects, whose style sheets show them.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace jex::test {
namespace {

class GraphicsValues : public UiScript {};

TEST_F(GraphicsValues, ANewBrushIsSolidBlackAndItsStyleIsRangeChecked) {
    EXPECT_EQ(run("var b = new Brush();\nout.report(b.style, b.color.rgba);\nb.style = 8;\nout.report(b.style);\n"
                  "b.style = 20;\n"),
              (std::vector<std::string>{"0 4278190080", "8",
                                        "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::Brush, style)"}));
}

TEST_F(GraphicsValues, BrushesFromOtherValues) {
    EXPECT_EQ(run("out.report(new Brush(new Color(0xFFFF0000), 8).style);\n"
                  "out.report(new Brush(0xFFFF0000, 99).style);\n"
                  "out.report(new Brush(new Gradient(2), 8).style);\n"
                  "var solid = new Brush(0xFF00FF00);\n"
                  "out.report(solid.gradation.type, new Brush(solid).color.rgba);\n"
                  "var a = new Brush(); var c = new Brush(0xFF0000FF, 3);\n"
                  "var d = a << c;\nout.report(d == a, a.style, a.color.rgba, a == c, a == new Brush());\n"),
              (std::vector<std::string>{"8", "99", "21", "1 4278255360", "true 3 4278190335 true false"}));
}

TEST_F(GraphicsValues, ANewGradientRunsDownFromBlackToWhite) {
    EXPECT_EQ(run("var g = new Gradient();\n"
                  "out.report(g.type, g.lineDirection, g.spread, g.radialSize, g.conicalAngle);\n"
                  "var r = new Gradient(2);\nr.lineDirection = 4;\nout.report(r.radialSize, r.lineDirection);\n"
                  "g.spread = 2;\nout.report(g.spread);\n"),
              (std::vector<std::string>{"1 2 1 0 0", "1 2", "2"}));
}

// A script error ends the script, so each refused kind runs alone.
class RefusedGradient : public UiScript, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedGradient, KindsOutsideOneToThreeAreRefused) {
    EXPECT_EQ(run(GetParam()), (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"}));
}
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedGradient, ::testing::Values("new Gradient(0);\n", "new Gradient(4);\n"));

TEST_F(GraphicsValues, FillsReadBackInTheStyleSheet) {
    run("Label l { bgColor = new Gradient(); }\n");
    EXPECT_EQ(widget("l")->styleSheet(),
              QStringLiteral("#l {background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
                             "#ff000000, stop:1 #ffffffff); } "));
    EXPECT_EQ(run("out.report(l.bgColor.style, l.bgColor.gradation.type);\n"), (std::vector<std::string>{"20 1"}));
    run("l.bgColor = new Color(255, 0, 0, 128);\n");
    EXPECT_EQ(widget("l")->styleSheet(), QStringLiteral("#l {background-color: #80ff0000; } "));
    run("l.bgColor = new Brush(0xFFFF0000, -1);\n");
    EXPECT_EQ(widget("l")->styleSheet(), QStringLiteral("#l {background-color: transparent; } "));
    run("l.bgColor = \"blue\";\n");
    EXPECT_EQ(widget("l")->styleSheet(), QStringLiteral("#l {background-color: #ff0000ff; } "));
}

// A pattern is a PNG picture whose set bits are the brush's colour and the rest transparent.
TEST_F(GraphicsValues, APatternBrushIsAPictureOfItsBitsInItsColour) {
    run("Label l { bgColor = new Brush(0xFFFF0000, 10); }\n");
    const QString sheet = widget("l")->styleSheet();
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("background-image: url\\(([^)]+)\\); ")).match(sheet);
    ASSERT_TRUE(found.hasMatch()) << sheet.toStdString();
    const QImage pattern(found.captured(1), "PNG");
    ASSERT_FALSE(pattern.isNull());
    int red = 0, clear = 0;
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) {
            const QRgb pixel = pattern.pixel(x, y);
            red += pixel == 0xFFFF0000u;
            clear += qAlpha(pixel) == 0;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(clear, 0);
    EXPECT_EQ(red + clear, pattern.width() * pattern.height());
    // Another fill deletes the picture.
    run("l.bgColor = 0xFF00FF00;\n");
    EXPECT_FALSE(QFile::exists(found.captured(1)));
}

TEST_F(GraphicsValues, MarginsTakeLeftRightTopBottom) {
    EXPECT_EQ(run("var m = new Margin(1, 2, 3, 4);\nout.report(m.left, m.right, m.top, m.bottom);\n"
                  "m.left = 4294967301;\nm.top = -7;\nout.report(m.left, m.top);\n"
                  "var n = new Margin(); n << m;\nout.report(n.left, n == m, new Margin().bottom);\n"),
              (std::vector<std::string>{"1 2 3 4", "5 -7", "5 true 0"}));
}

TEST_F(GraphicsValues, AMarginIsTheWidgetsPadding) {
    run("Label l { margin = new Margin(1, 3, 2, 4); }\n");
    EXPECT_EQ(widget("l")->styleSheet(),
              QStringLiteral("#l {padding-left: 1px; padding-right: 3px; padding-top: 2px; padding-bottom: 4px;} "));
    EXPECT_EQ(run("var m = l.margin; m.left = 9;\nout.report(l.margin.left, l.margin.top);\nl.margin = 8;\n"
                  "out.report(l.margin.left, l.margin.right, l.margin.top);\n"),
              (std::vector<std::string>{"1 2", "8 8 0"}));
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

TEST_F(GraphicsValues, ANewBorderIsSolidBlackAndChecksItsStyle) {
    EXPECT_EQ(run("var b = new Border();\nout.report(b.style, b.width, b.color.rgba, b.radius);\n"
                  "var c = new Border(10, -2, \"red\", 3);\nout.report(c.style, c.width, c.color.rgba, c.radius);\n"
                  "var d = new Border(); d << c;\nout.report(d == c, d == b);\n"
                  "b.style = 11;\n"),
              (std::vector<std::string>{"3 1 4278190080 0", "10 -2 4294901760 3", "true false",
                                        "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::Border, style)"}));
}

class RefusedBorder : public UiScript, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedBorder, StylesOutsideTheTableAreRefused) {
    EXPECT_EQ(run(GetParam()), (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"}));
}
INSTANTIATE_TEST_SUITE_P(Styles, RefusedBorder, ::testing::Values("new Border(11);\n", "new Border(-1);\n"));

TEST_F(GraphicsValues, PlacementValuesReadBackWithTheirUnits) {
    EXPECT_EQ(run("var p = new Placement();\nout.report(p.left == null);\n"
                  "p.left = \"12px\"; p.right = \"12\"; p.width = \"12.5%\"; p.top = \"Fixed\"; p.bottom = \"12PX\";\n"
                  "p.height = 7; p.minHeight = \"fixed\"; p.maxHeight = \"*\";\n"
                  "out.report(p.left, p.right, p.width, p.top, p.bottom, p.height, p.minHeight, p.maxHeight);\n"
                  "var q = new Placement(); q << p;\nout.report(q == p, q == new Placement());\n"),
              (std::vector<std::string>{"true", "\"12px\" 12 \"12.5%\" 0 12 7 \"fixed\" \"*\"", "true false"}));
}

// The layout takes a display object's placement: half of the form's 300 pixels, or the
// minimum width when that is more.
TEST_F(GraphicsValues, AnObjectsPlacementReadsBackAndSizesIt) {
    EXPECT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 100; Label l; }\n"
                  "var p = new Placement(); p.left = 0; p.width = \"50%\";\nf.l.placement = p;\n"
                  "out.report(f.l.placement.width);\n"),
              (std::vector<std::string>{"\"50%\""}));
    const objects::ui::PlacementInfo& placement = object("f.l")->placement();
    QFont font;
    EXPECT_EQ(placement.pixelWidth(300, font, true), 150);
    run("var m = f.l.placement; m.minWidth = 200; f.l.placement = m;\n");
    EXPECT_EQ(object("f.l")->placement().pixelWidth(300, font, true), 200);
}

// Neither the placement values nor a display object's placement exist there.
class OlderActor : public UiScript {
protected:
    OlderActor() : UiScript(ApiVersion(3)) {}
};

TEST_F(OlderActor, HasNoPlacement) {
    EXPECT_EQ(run("Label l; out.report(l.placement);\n"), std::vector<std::string>{"null"});
    const std::vector<std::string> seen = run("var p = new Placement(); p.left = 1;\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("! ", 0), 0u) << seen[0];
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

struct BorderSheetCase {
    const char* what;
    const char* source;
    const char* fragment;
};

void PrintTo(const BorderSheetCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class BorderSheets : public UiScript, public ::testing::WithParamInterface<BorderSheetCase> {};

TEST_P(BorderSheets, WriteTheBorderAtTheObjectsScale) {
    run(std::string("Form f { x = 0; y = 0; width = 200; height = 100; Label l; }\n") + GetParam().source);
    const QString sheet = widget("f.l")->styleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("#fl {") + QString::fromLatin1(GetParam().fragment))) << sheet.toStdString();
}

const BorderSheetCase kBorderSheets[] = {
    {"a border kind", "f.l.border = JEX::Common::UI::DisplayObject.BORDER_PLANE;\n",
     "border: 1px solid #ff000000; padding: 0px; "},
    {"a wider form", "f.horizontalScale = 2; f.l.border = 8;\n",
     "border: 1px solid #ff000000; padding: 0px; border-left-width: 2px; border-right-width: 2px; "},
    {"an even scale", "f.horizontalScale = 1.5; f.verticalScale = 1.5; f.l.border = 8;\n",
     "border: 1.5px solid #ff000000; padding: 0px; "},
    {"a Border object", "f.l.border = new Border(2, 3, 0xFF00FF00, 4);\n",
     "border: 3px dashed #ff00ff00; padding: 0px; border-radius: 4px; "},
};
INSTANTIATE_TEST_SUITE_P(Kinds, BorderSheets, ::testing::ValuesIn(kBorderSheets));

TEST_F(GraphicsValues, ABorderReadsBackAsANewBorder) {
    EXPECT_EQ(run("Label l; out.report(l.border.style, l.border.width);\n"
                  "l.border = new Border(9, 2);\nvar b = l.border; b.width = 7;\nout.report(l.border.style, l.border.width);\n"
                  "l.border = JEX::Common::UI::DisplayObject.BORDER_STD;\nl.border = 13;\n"),
              (std::vector<std::string>{"3 1", "9 2",
                                        "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::Label, border)"}));
    EXPECT_FALSE(widget("l")->styleSheet().contains(QStringLiteral("border:")));
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// What the widgets draw: a vertical gradient runs from black at the top to white at the
// bottom, and a label at opacity 0 leaves the form's background showing.
TEST_F(GraphicsValues, FillsAndOpacityAreDrawn) {
    run("Form f { x = 0; y = 0; width = 200; height = 100; bgColor = 0xFF0000FF;\n"
        "  Label g { x = 0; y = 0; width = 40; height = 50; bgColor = new Gradient(); }\n"
        "  Label o { x = 100; y = 0; width = 40; height = 50; bgColor = 0xFFFF0000; opacity = 0; } }\n");
    base().show();
    const QImage form = widget("f")->grab().toImage();
    EXPECT_LT(qGray(form.pixel(20, 1)), 20);
    EXPECT_GT(qGray(form.pixel(20, 48)), 230);
    EXPECT_EQ(QColor(form.pixel(120, 25)), QColor(0, 0, 255));
    run("f.o.opacity = 1;\n");
    EXPECT_EQ(QColor(widget("f")->grab().toImage().pixel(120, 25)), QColor(255, 0, 0));
}

} // namespace
} // namespace jex::test
