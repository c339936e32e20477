// A colour number written through a previous-generation cell wrapper as a person sees it, on
// an X server of the test's own: the one cell it wraps fills with the colour, and number 0
// gives the row's own background back.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "compat_actor_support.h"

#include <jex_ui/objects/flex_view_object.h>

#include <QAbstractScrollArea>
#include <QTest>

namespace jex::test {
namespace {

class FlexWrapperOnScreen : public CompatWindowScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run(kExtension4Groups + "import \"plugin://jex_compat/Extension4/FlexView/Stage2\";\n"
                                          "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                          "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                                          "    FlexRecord rec { FlexHeader h { width = 40; } FlexLabel a { width = 80; }\n"
                                          "      FlexLabel b { width = 60; } } } }\n"
                                          "f.v.insertRow(3);\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // The bounding box of the viewport's pixels of the colour, and how many there are.
    std::pair<QRect, int> painted(QRgb colour) {
        sync();
        QCoreApplication::processEvents();
        QWidget* port = dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v")).view()->viewport();
        port->repaint();
        const QImage shot = screenArea(QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
        QRect box;
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == colour) {
                    box |= QRect(x, y, 1, 1);
                    ++n;
                }
        return {box, n};
    }
};

TEST_F(FlexWrapperOnScreen, AColourNumberFillsTheWrappedCellOnly) {
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(painted(red).second, 0);
    ASSERT_EQ(run(writtenOut("var r = new @FlexRow(f.v.getRow(2)); r.b.BgColor = $FF0000; out.report(r.b.BgColor);\n",
                             "@", "JEX::Compatible::V51::Extension4::")),
              std::vector<std::string>{"6"});
    // Row 2 of column b: below the titles and two rows, right of the header and column a.
    const auto [box, count] = painted(red);
    EXPECT_EQ(box, QRect(QPoint(121, 61), QPoint(180, 79)));
    EXPECT_EQ(count, box.width() * box.height());
    run(writtenOut("new @FlexRow(f.v.getRow(2)).b.BgColor = 0;\n", "@", "JEX::Compatible::V51::Extension4::"));
    EXPECT_EQ(painted(red).second, 0);
}

} // namespace
} // namespace jex::test
