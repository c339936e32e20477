// Labels of a grid Form on an X server of the test's own: each fills its cell, and a Label
// given the colours a plain one shows as colours of its own looks pixel for pixel like it; a
// Label with other colours shows them over its whole cell.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// The Form fills the test's 640 x 480 window, so it is drawn unscaled; its content (inside a
// one-pixel border) splits evenly into 11 x 2 cells, which the Labels fill.
constexpr int kColumns = 11;
constexpr int kRows = 2;

std::string argb(const QColor& color) {
    return "0x" + QString::number(color.rgba(), 16).toStdString();
}

std::string labelName(int column, int row) {
    return "l" + std::to_string(column) + "_" + std::to_string(row);
}

class LabelGridOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        std::string source = "Form f { x = 0; y = 0; width = 640; height = 480; childLayout = 3;\n";
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                source += "  Label " + labelName(c, r) + " { title = \"Ag\"; }\n";
        }
        source += "}\nvar p = new Placement();\n";
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                source += "p.left = " + std::to_string(c) + "; p.top = " + std::to_string(r) + "; f." +
                          labelName(c, r) + ".placement = p;\n";
        }
        ASSERT_EQ(run(source), std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    QWidget& label(int column, int row) {
        const std::string path = "f." + labelName(column, row);
        return *widget(path.c_str());
    }

    // The screen's pixels of a label once the screen shows what the window paints.
    QImage shown(int column, int row) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        QWidget& at = label(column, row);
        return screenArea(QRect(at.mapToGlobal(QPoint(0, 0)), at.size()));
    }
};

TEST_F(LabelGridOnScreen, DefaultColoursGivenExplicitlyLookLikeNoColours) {
    // The colours the plain Label shows: its background at the far corner, its text the
    // darkest pixel.
    const QImage plain = shown(0, 0);
    ASSERT_EQ(plain.size(), label(0, 0).size());
    const QColor window = QColor(plain.pixel(plain.width() - 1, plain.height() - 1));
    QColor text = window;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (qGray(plain.pixel(x, y)) < qGray(text.rgb()))
                text = QColor(plain.pixel(x, y));
        }
    }
    ASSERT_LT(qGray(text.rgb()), qGray(window.rgb()) - 100) << "no text drawn";
    // The second row gets them as colours of its own, in turn both, the text colour with an
    // inactive one (shown only when disabled), and the background alone.
    std::string colours;
    for (int c = 0; c < kColumns; ++c) {
        const std::string name = "f." + labelName(c, 1);
        if (c % 3 == 0)
            colours += name + ".fgColor = " + argb(text) + "; " + name + ".bgColor = " + argb(window) + ";\n";
        else if (c % 3 == 1)
            colours += name + ".fgColor = " + argb(text) + "; " + name + ".inactiveFgColor = 0xFFFF0000;\n";
        else
            colours += name + ".bgColor = " + argb(window) + ";\n";
    }
    ASSERT_EQ(run(colours), std::vector<std::string>{});
    EXPECT_FALSE(label(0, 1).styleSheet().isEmpty());
    // The cells tile the content: each Label starts where its left or upper neighbour ends,
    // and is within a pixel of an even share of the content.
    const QSize content = label(0, 0).parentWidget()->size();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QRect at = label(c, r).geometry();
            EXPECT_EQ(at.left(), c == 0 ? 0 : label(c - 1, r).geometry().right() + 1) << labelName(c, r);
            EXPECT_EQ(at.top(), r == 0 ? 0 : label(c, r - 1).geometry().bottom() + 1) << labelName(c, r);
            EXPECT_LE(std::abs(at.width() - content.width() / kColumns), 1) << labelName(c, r);
            EXPECT_LE(std::abs(at.height() - content.height() / kRows), 1) << labelName(c, r);
            EXPECT_EQ(at.height(), label(0, r).height()) << labelName(c, r);
        }
    }
    // Pixel for pixel: each Label like the plain one above it.
    for (int c = 0; c < kColumns; ++c)
        EXPECT_TRUE(shown(c, 1) == shown(c, 0)) << labelName(c, 1) << " is drawn unlike " << labelName(c, 0);
}

TEST_F(LabelGridOnScreen, OwnColoursFillTheCell) {
    ASSERT_EQ(run("f.l1_0.bgColor = 0xFF00FF00; f.l1_0.fgColor = 0xFF0000FF;\n"), std::vector<std::string>{});
    const QImage coloured = shown(1, 0);
    int blue = 0;
    for (int y = 0; y < coloured.height(); ++y) {
        for (int x = 0; x < coloured.width(); ++x) {
            blue += coloured.pixel(x, y) == qRgb(0, 0, 255);
        }
    }
    EXPECT_GT(blue, 0);
    // Every pixel at the edges is the background: the colour covers the whole cell.
    for (int x = 0; x < coloured.width(); ++x) {
        EXPECT_EQ(coloured.pixel(x, 0), qRgb(0, 255, 0));
        EXPECT_EQ(coloured.pixel(x, coloured.height() - 1), qRgb(0, 255, 0));
    }
    // Its neighbours keep their look.
    EXPECT_TRUE(shown(0, 0) == shown(0, 1));
    EXPECT_TRUE(shown(2, 0) == shown(2, 1));
    EXPECT_NE(shown(0, 0).pixel(0, 0), qRgb(0, 255, 0));
}

// A sheet above the Labels that would give every QLabel a border gives it to their cells, not to
// the text inside: each Label looks pixel for pixel like one given that border as its own, and
// like a plain one again once the sheet goes.
TEST_F(LabelGridOnScreen, ASheetAboveBordersTheCellsNotTheirText) {
    std::vector<QImage> plain;
    for (int c = 0; c < kColumns; ++c)
        plain.push_back(shown(c, 0));
    std::string own = "var b = new Border(3, 2, \"#FF0000\");\n";
    for (int c = 0; c < kColumns; ++c)
        own += "f." + labelName(c, 1) + ".border = b;\n";
    ASSERT_EQ(run(own), std::vector<std::string>{});
    std::vector<QImage> bordered;
    for (int c = 0; c < kColumns; ++c)
        bordered.push_back(shown(c, 1));
    ASSERT_EQ(bordered[0].pixel(0, 0), qRgb(255, 0, 0));
    ASSERT_EQ(bordered[0].pixel(1, 1), qRgb(255, 0, 0));
    ASSERT_NE(bordered[0].pixel(2, 2), qRgb(255, 0, 0)) << "the border is 2 pixels wide";
    ASSERT_EQ(run("f._optionalStyle = \"QLabel { border: 2px solid #ffff0000; padding: 0px; }\";\n"),
              std::vector<std::string>{});
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_TRUE(shown(c, 0) == bordered[std::size_t(c)]) << labelName(c, 0) << " is drawn unlike " << labelName(c, 1);
        EXPECT_TRUE(shown(c, 1) == bordered[std::size_t(c)]) << labelName(c, 1) << " changed under the sheet";
    }
    ASSERT_EQ(run("f._optionalStyle = \"\";\n"), std::vector<std::string>{});
    for (int c = 0; c < kColumns; ++c)
        EXPECT_TRUE(shown(c, 0) == plain[std::size_t(c)]) << labelName(c, 0) << " kept a look of the sheet";
}

} // namespace
} // namespace jex::test
