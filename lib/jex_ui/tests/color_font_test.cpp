// The Color and Font values as scripts use them: named colours, HSV, unchecked names and
// components, the font's measures, its default property and its operators.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <QFont>
#include <QFontMetrics>

namespace jex::test {
namespace {

struct ScriptCase {
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class ColorAndFont : public UiScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ColorAndFont, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorAndFont,
    ::testing::Values(
        ScriptCase{"out.report(new Color(Color.RED).rgba, new Color(\"#ff0000\").rgba, new Color(255, 0, 0).rgba);\n",
                   {"4294901760 4294901760 4294901760"}},
        ScriptCase{"out.report(Color.STD, Color.TRANSPARENT, Color.DGRAY, new Color(-1).getName());\n",
                   {"0 16777215 4286611584 \"#ffffffff\""}},
        // Qt's names only: DGRAY is no colour name.
        ScriptCase{"var c = new Color(\"DGRAY\");\n",
                   {"! JEX::Common::UI::Color-1:1 General_InvalidColorName(DGRAY)"}},
        // Unchecked: an unknown name or a component out of range leaves an invalid colour.
        ScriptCase{"var c = new Color(\"red\"); c.setName(\"nosuchcolour\"); out.report(c.r, c.a, c.rgba);\n"
                   "var d = new Color(256, 0, 0); out.report(d.r, d.a);\n",
                   {"0 255 4278190080", "0 255"}},
        ScriptCase{"var c = new Color(); c.setHsv(0, 255, 255); out.report(c.rgba);\n"
                   "c.setHsv(360, 255, 255, 0); out.report(c.r, c.a);\n"
                   "out.report(c == new Color(Color.RED));\n",
                   {"4294901760", "255 0", "false"}},
        ScriptCase{"var h = new Color(128, 128, 128).getHsv(); out.report(h.h + 0, h.s + 0, h.v + 0, h.a + 0);\n"
                   "var r = new Color(0, 0, 255).getHsv(); out.report(r.h + 0, r.s + 0, r.v + 0);\n",
                   {"-1 0 128 255", "240 255 255"}},
        ScriptCase{"var a = new Color(1, 2, 3); var b = new Color(4, 5, 6);\n"
                   "out.report((a << b).b, a.b, b.b);\n"
                   "var c = new Color(7, 8, 9); out.report((c >> b).r, b.r);\n",
                   {"6 6 6", "7 7"}},
        // The family is the font's default value.
        ScriptCase{"var f = new Font(\"DejaVu Sans\", 9.5); out.report(f.size, \"\" + f);\n",
                   {"9.5 \"DejaVu Sans\""}},
        ScriptCase{"var f = new Font(\"DejaVu Sans\", 12); var g = new Font(\"DejaVu Sans\", 20, true);\n"
                   "out.report((f << g).size, f.size, f.bold);\n"
                   "var h = new Font(); out.report((g >> h).size, h.size, h.bold);\n",
                   {"20 20 true", "20 20 true"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return "case" + std::to_string(info.index); });

class FontMeasures : public UiScript {};

TEST_F(FontMeasures, WidthAndHeightAreTheFontMetrics) {
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    const QFontMetrics metrics(font);
    const std::string advance = std::to_string(metrics.horizontalAdvance(QStringLiteral("Wide text")));
    const std::string bounded = std::to_string(std::max(metrics.horizontalAdvance(QStringLiteral("Wide text")),
                                                        metrics.boundingRect(QStringLiteral("Wide text")).width()));
    EXPECT_EQ(run("var f = new Font(\"DejaVu Sans\", 12);\n"
                  "out.report(f.getWidth(\"Wide text\"), f.getWidth(\"Wide text\", true), f.getHeight());\n"),
              (std::vector<std::string>{advance + " " + bounded + " " + std::to_string(metrics.height())}));
}

} // namespace
} // namespace jex::test
