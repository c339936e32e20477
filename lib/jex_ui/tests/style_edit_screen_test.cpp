// A StyleEdit on an X server of the test's own: a keyword style draws its keyword in the
// style's colour, inside the keyword's box on the screen, and leaves other words alone; extra
// line spacing moves the following lines down on the screen by its pixels.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/style_edit_object.h>

#include <QTest>

#include <Qsci/qscilexer.h>

namespace jex::test {
namespace {

using objects::ui::QJEXStyleEdit;
using objects::ui::StyleEditObject;

class StyleEditOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 200;\n"
                      "  StyleEdit s { x = 10; y = 10; width = 300; height = 150; value = \"while wx\\nend\"; } }\n"
                      "f.s.setKeywordStyle(0, \"while end\", 0, \"#ff0000\");\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        lines.clear();
    }
    QJEXStyleEdit& edit() { return *dynamic_cast<StyleEditObject&>(*object("f.s")).styleEdit(); }
    // The screen area of the bytes from..to of a line, as the editor lays them out.
    QImage textBox(long from, long to) {
        QJEXStyleEdit& e = edit();
        const int x0 = int(e.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, from));
        const int x1 = int(e.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, to));
        const int y = int(e.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, from));
        const int height = int(e.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL));
        return screenArea(QRect(e.viewport()->mapToGlobal(QPoint(x0, y)), QSize(x1 - x0, height)));
    }
    static int countPixels(const QImage& image, bool (*test)(QRgb)) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
    static bool reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
    static bool dark(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }
};

TEST_F(StyleEditOnScreen, KeywordsAreDrawnInTheirStylesColour) {
    QCoreApplication::processEvents();
    edit().window()->repaint();
    const QImage keyword = textBox(0, 5);  // "while"

    ASSERT_GT(keyword.width(), 10);
    EXPECT_GT(countPixels(keyword, reddish), 10) << "the keyword is red";
    EXPECT_EQ(countPixels(keyword, dark), 0);
    // "wx" holds no keyword: drawn in the text colour.
    const QImage plain = textBox(6, 8);
    EXPECT_EQ(countPixels(plain, reddish), 0);
    EXPECT_GT(countPixels(plain, dark), 3);
    // The keyword on the second line is coloured too.
    EXPECT_GT(countPixels(textBox(9, 12), reddish), 5) << "\"end\"";
}

// The second line's keyword "end" lies below the first line's "while" in the same columns: its
// top is the first red screen row after a row without red.
TEST_F(StyleEditOnScreen, LineSpacingMovesTheNextLineDownByItsPixels) {
    const auto topRed = [this] {
        edit().window()->repaint();
        QJEXStyleEdit& e = edit();
        const int x0 = int(e.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, 9L));
        const int x1 = int(e.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, 12L));
        const QImage column =
            screenArea(QRect(e.viewport()->mapToGlobal(QPoint(x0, 0)), QSize(x1 - x0, e.viewport()->height())));
        bool seenRed = false, gap = false;
        for (int y = 0; y < column.height(); ++y) {
            bool red = false;
            for (int x = 0; x < column.width() && !red; ++x)
                red = reddish(column.pixel(x, y));
            if (red && gap)
                return y;
            seenRed = seenRed || red;
            gap = seenRed && !red;
        }
        return -1;
    };
    const int before = topRed();
    ASSERT_GT(before, 0) << "\"end\" is drawn";
    run("f.s._lineSpacing = 6;\n");
    EXPECT_EQ(topRed(), before + 6);
    run("f.s._lineSpacing = 0;\n");
    EXPECT_EQ(topRed(), before);
}

} // namespace
} // namespace jex::test
