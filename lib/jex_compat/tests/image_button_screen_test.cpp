// The image button as a person sees it, on an X server of the test's own at 96 dpi: a 100 by
// 30 button with a 16 by 16 picture and a 13-pixel caption of the pinned font shows the
// picture at (35, 7) and the caption's glyphs from (53, 9).

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "compat_actor_support.h"

#include <jex_compat/objects/image_button_object.h>

#include <jex_ui/objects/image_object.h>

#include <QFontDatabase>
#include <QLabel>
#include <QTest>

namespace jex::test {
namespace {

class CompatImageButtonOnScreen : public CompatWindowScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run(kExtension4Groups +
                      "JEX::Common::UI::Form f { x = 0; y = 0; width = 200; height = 80; bgColor = 0xFFFFFFFF;\n"
                      "  JEX::Compatible::V51::Extension4::ImageButton b { x = 20; y = 20; width = 100; height = 30;\n"
                      "    title = \"ab\"; } }\n"),
                  std::vector<std::string>{});
        ASSERT_GE(QFontDatabase::addApplicationFont(QStringLiteral(COMPAT_FIXTURES "/fonts/DejaVuSans.ttf")), 0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        button().label()->setFont(font);
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        std::vector<Variant> args;
        args.emplace_back(objects::ui::ImageObject::fromQImage(context(), picture));
        object("f.b")->method(sym(u"setImage"), -1).invoke(std::move(args), false);
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    objects::compatible::ImageButtonObject& button() {
        return dynamic_cast<objects::compatible::ImageButtonObject&>(*object("f.b"));
    }
    // The bounding box, in the button's coordinates, of the pixels the test accepts.
    template <class Test>
    QRect where(const QImage& shown, Test test) {
        QRect box;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (test(QColor(shown.pixel(x, y))))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
};

TEST_F(CompatImageButtonOnScreen, ThePictureAndTheCaptionStandWhereThePlacementPutsThem) {
    ASSERT_EQ(QFontMetrics(button().label()->font()).height(), 13);
    sync();
    QWidget* own = widget("f.b");
    const QImage shown = shownAsPainted(*own);
    ASSERT_EQ(shown.size(), QSize(100, 30));
    const QRect red = where(shown, [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
    EXPECT_EQ(red, QRect(35, 7, 16, 16));
    // The caption's glyphs: dark pixels right of the picture.
    const QImage right = shown.copy(52, 0, 48, 30);
    const QRect text = where(right, [](const QColor& c) { return c.lightness() < 110; }).translated(52, 0);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 53);
    EXPECT_LE(text.left(), 55);
    EXPECT_GE(text.top(), 9);
    EXPECT_LE(text.bottom(), 9 + 13);
}

} // namespace
} // namespace jex::test
