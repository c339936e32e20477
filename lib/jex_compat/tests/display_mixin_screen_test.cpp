// The display mixin's colour numbers as a person sees them, on an X server of the test's own:
// a background colour by number, cleared while transparent, and the text in its foreground
// colour by number.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "compat_actor_support.h"

#include <QTest>

namespace jex::test {
namespace {

class CompatColoursOnScreen : public CompatWindowScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n"
                      "namespace T { class Panel extends JEX::Common::UI::Label\n"
                      "  mixin JEX::Compatible::V51::Standard::DisplayObject { } }\n"
                      "JEX::Common::UI::Form f { x = 0; y = 0; width = 300; height = 200; bgColor = 0xFFFFFFFF;\n"
                      "  T::Panel p { x = 20; y = 20; width = 120; height = 60; title = \"WWWW\"; } }\n"
                      "f.p.bgColor = $FF0000; f.p.fgColor = $BLUE; f.p.fontSize = 30;\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // How many pixels of the panel's area have the colour.
    int count(QRgb colour) {
        sync();
        QCoreApplication::processEvents();
        base().window()->repaint();
        QWidget* panel = widget("f.p");
        const QImage area = screenArea(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
        int n = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                n += area.pixel(x, y) == colour;
        return n;
    }
};

TEST_F(CompatColoursOnScreen, NumbersPaintTheirColoursAndTransparencyClearsTheBackground) {
    const int red = count(qRgb(255, 0, 0));
    EXPECT_GT(red, 120 * 60 / 2);
    EXPECT_GT(count(qRgb(0, 0, 255)), 0);
    run("f.p.transparent = true;\n");
    EXPECT_EQ(count(qRgb(255, 0, 0)), 0);
    EXPECT_GT(count(qRgb(255, 255, 255)), 120 * 60 / 2);
    run("f.p.transparent = false;\n");
    EXPECT_EQ(count(qRgb(255, 0, 0)), red);
}

} // namespace
} // namespace jex::test
