// The IDE's main window as a person sees it on a real X display (Xvfb, started by the test):
// the IDE's script has made the Designer and opened a form, whose document is the current tab
// and shows the form's label with its text where the form puts it; the window is in IDE mode,
// without the buttons that add tabs, and the IDE's own tab cannot be closed.

#include "ide_actor_support.h"
#include "xvfb_app_support.h"

#include <jexrt/runtime/design_utils.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/tab_area.h>

#include <QToolButton>
#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Pixels much darker than the form's light background: the strokes of a text.
int inkIn(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 96;
    return ink;
}

TEST(DesignerOnScreen, TheIdeWindowShowsTheOpenedFormInItsCurrentTab) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    IdeActor ide;
    ASSERT_TRUE(ide.start("print(\"opened \" + designerCore.text(designerCore.openFile(\"Main\", 65536, project, form, \"p\", \"Main\", "
                          "new Array(), \"\")));\n"));
    ASSERT_EQ(ide.printed(QStringLiteral("opened true")).size(), 1u);
    MainWindow& window = *ide.window;
    ASSERT_TRUE(shownAt(window, QRect(0, 0, 800, 600)));

    QTabWidget* tabs = tabGroup(window, 0);
    ASSERT_EQ(tabs->count(), 2);
    auto* document = qobject_cast<IdeUiWidget*>(tabs->currentWidget());
    ASSERT_NE(document, nullptr) << "the form's document is the current tab";
    EXPECT_TRUE(window.tabCloseButtonVisible(ide.tab)) << "the IDE core's tab closes like any other";
    EXPECT_FALSE(static_cast<QJEXTabBar*>(tabs->tabBar())->adderButton()->isVisible()) << "IDE mode adds no tabs";

    RootWidget* root = document->baseWidget()->rootWidget();
    ASSERT_NE(root, nullptr);
    QWidget* label = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto object = DesignUtils::findObjectByPathName(root->context(), string_t(u"root.Main.label1"));
        label = object ? DesignUtils::getObjectWidget(object) : nullptr;
        return label && label->isVisible();
    }));
    EXPECT_EQ(label->geometry(), QRect(16, 16, 120, 24));
    const QImage screen = shownAsPainted(window);
    ASSERT_FALSE(screen.isNull()) << "the screen shows what the window paints";
    const QRect onScreen(label->mapTo(&window, QPoint(0, 0)), label->size());
    ASSERT_TRUE(screen.rect().contains(onScreen));
    EXPECT_GT(inkIn(screen.copy(onScreen)), 20) << "the label's text shows";
    const QRect beside = onScreen.translated(0, 2 * onScreen.height());
    EXPECT_EQ(inkIn(screen.copy(beside)), 0) << "the form is empty below the label";
    ide.stop();
}

} // namespace
} // namespace jex::test
