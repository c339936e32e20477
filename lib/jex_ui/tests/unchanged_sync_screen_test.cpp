// On an X server of the test's own: a green Label drawn, synchronised again and again with
// nothing changed and painted between, then moved and its Form rescaled, is drawn where its new
// frame puts it and nowhere near its old place.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kGreen = qRgb(0, 255, 0);

class UnchangedSyncOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 640; height = 480;\n"
                      "  Label l { x = 10; y = 20; width = 100; height = 30; bgColor = 0xFF00FF00; } }\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // The Label queued and synchronised with nothing changed, then the window painted.
    void syncUnchangedAndPaint() {
        for (int i = 0; i < 3; ++i) {
            context().objectManager().regSync(object("f.l")->handleId());
            sync();
            ASSERT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        }
    }

    // The screen's pixels of an area of the Form's content.
    QImage shownOfContent(const QRect& area) {
        EXPECT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        QWidget* content = widget("f.l")->parentWidget();
        return screenArea(QRect(content->mapToGlobal(area.topLeft()), area.size()));
    }

    static int greenPixels(const QImage& image) {
        int green = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green += image.pixel(x, y) == kGreen;
        return green;
    }
};

TEST_F(UnchangedSyncOnScreen, AMoveAfterUnchangedSyncsShowsAtTheNewFrameWhenTheFormIsRescaled) {
    ASSERT_EQ(greenPixels(shownOfContent(QRect(10, 20, 100, 30))), 100 * 30) << "drawn at its first frame";
    syncUnchangedAndPaint();
    ASSERT_EQ(run("f.l.x = 200;\n"), std::vector<std::string>{});
    syncUnchangedAndPaint();
    EXPECT_EQ(greenPixels(shownOfContent(QRect(200, 20, 100, 30))), 100 * 30);
    // The Form's layout places the Label again, by the frame its widget was last given.
    ASSERT_EQ(run("f.horizontalScale = 2.0;\n"), std::vector<std::string>{});
    syncUnchangedAndPaint();
    EXPECT_EQ(greenPixels(shownOfContent(QRect(400, 20, 200, 30))), 200 * 30) << "at the new frame, scaled";
    EXPECT_EQ(greenPixels(shownOfContent(QRect(0, 0, 380, 100))), 0) << "nothing left at the old place";
}

} // namespace
} // namespace jex::test
