// The "Network Logs" pane as a person sees it, on an X server of the test's own: the status
// codes of failed requests are drawn in red, those of successful ones are not.

#include "tool_pane_screen_support.h"

#include <jexrt/widgets/copyable_tree_widget.h>
#include <jexrt/widgets/network_pane.h>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// How many pixels of the area are clearly red (text is drawn with smoothed edges).
int redPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.red() - c.green() > 90 && c.red() - c.blue() > 90 ? 1 : 0;
        }
    }
    return count;
}

using NetworkPaneOnScreen = ToolPaneOnScreenTest;

TEST_F(NetworkPaneOnScreen, FailedStatusCodesAreRed) {
    // The pane docked in a window of its own, as the main window holds it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* docked = new NetworkPane(ContextWorld::app(), QStringLiteral("Network Logs"), &window);
    NetworkPane& pane = *docked;
    layout->addWidget(docked);
    const int statuses[] = {204, 304, 404, 200};
    for (int i = 0; i < 4; ++i) {
        const QString id = QString::number(i);
        feed("requestLog", {{QStringLiteral("id"), id}, {QStringLiteral("verb"), 1},
                            {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/") + id}, {QStringLiteral("time"), 0}});
        feed("responseLog", {{QStringLiteral("id"), id}, {QStringLiteral("status"), statuses[i]}, {QStringLiteral("time"), 5}});
    }
    window.resize(760, 300);
    window.move(10, 10);
    window.show();
    auto* list = pane.findChild<QCopyableTreeWidget*>();
    ASSERT_NE(list, nullptr);
    // The list wide enough for its status column; the details keep the rest.
    pane.findChild<QSplitter*>()->setSizes({560, 200});
    const QImage shown = shownAsPainted(window);
    const QRect viewport(list->viewport()->mapTo(&window, QPoint(0, 0)), list->viewport()->size());
    ASSERT_FALSE(shown.isNull());

    for (int i = 0; i < 4; ++i) {
        const QModelIndex status = list->indexFromItem(list->topLevelItem(i), 3);
        const QRect cell(list->viewport()->mapTo(&window, list->visualRect(status).topLeft()), list->visualRect(status).size());
        ASSERT_TRUE(viewport.contains(cell)) << i;
        const bool failed = statuses[i] / 100 != 2;
        EXPECT_EQ(redPixels(shown, cell) > 4, failed) << statuses[i] << " has " << redPixels(shown, cell) << " red pixels";
        // The URL beside it stays in the text colour.
        const QModelIndex url = list->indexFromItem(list->topLevelItem(i), 2);
        const QRect urlCell(list->viewport()->mapTo(&window, list->visualRect(url).topLeft()), list->visualRect(url).size());
        EXPECT_EQ(redPixels(shown, urlCell), 0) << i;
    }
}

} // namespace
} // namespace jex::test
