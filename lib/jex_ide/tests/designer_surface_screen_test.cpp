// A property set through the Designer as a person sees it on a real X display (Xvfb, started
// by the test): the IDE's script moves the form's label by setting its "x", and the screen
// shows the label's text at the new place and nothing where it was.

#include "designer_surface_support.h"
#include "xvfb_app_support.h"

#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Pixels much darker than the form's light background: the strokes of a text.
int surfaceInk(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 96;
    return ink;
}

class DesignerSurfaceOnScreen : public DesignerSurfaceTest {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        DesignerSurfaceTest::SetUp();
    }
};

TEST_F(DesignerSurfaceOnScreen, ALabelMovedThroughTheDesignerShowsAtItsNewPlace) {
    MainWindow& window = *ide().window;
    ASSERT_TRUE(shownAt(window, QRect(0, 0, 800, 600)));
    QWidget* label = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const DesignUtils::Object found = object(u"root.Main.label1");
        label = found ? DesignUtils::getObjectWidget(found) : nullptr;
        return label && label->isVisible();
    }));
    ASSERT_EQ(label->geometry(), QRect(16, 16, 120, 24));
    const QRect was(label->mapTo(&window, QPoint(0, 0)), label->size());
    const QImage before = shownAsPainted(window);
    ASSERT_FALSE(before.isNull());
    ASSERT_GT(surfaceInk(before.copy(was)), 20) << "the label's text shows where the form puts it";

    EXPECT_EQ(run("var p = new Array(); p[0] = \"root.Main.label1\";\n"
                  "designerCore.setPropertyValue(\"" + context + "\", p, false, \"x\", \"200\", false);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] {
        const DesignUtils::Object found = object(u"root.Main.label1");
        label = found ? DesignUtils::getObjectWidget(found) : nullptr;
        return label && label->isVisible() && label->geometry() == QRect(200, 16, 120, 24);
    })) << script().toStdString();
    EXPECT_TRUE(script().contains(QStringLiteral("x = 200;"))) << script().toStdString();
    const QRect now(label->mapTo(&window, QPoint(0, 0)), label->size());
    EXPECT_EQ(now, was.translated(184, 0));
    const QImage after = shownAsPainted(window);
    ASSERT_FALSE(after.isNull());
    ASSERT_TRUE(after.rect().contains(now));
    EXPECT_GT(surfaceInk(after.copy(now)), 20) << "the text shows at the new place";
    EXPECT_EQ(surfaceInk(after.copy(QRect(was.topLeft(), QSize(now.left() - was.left(), was.height())))), 0)
        << "nothing is left where the label was";
}

} // namespace
} // namespace jex::test
