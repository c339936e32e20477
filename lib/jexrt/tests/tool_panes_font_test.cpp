// The evaluation, event, network and profiling panes as the main window reaches them: as the
// pane-font interface of a dock widget, with the style sheet and font it hands every pane.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/eval_pane.h>
#include <jexrt/widgets/event_pane.h>
#include <jexrt/widgets/network_pane.h>
#include <jexrt/widgets/pane_font_config.h>
#include <jexrt/widgets/profiling_pane.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QToolBar>

#include <functional>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(ToolPanes, EachIsFoundAsItsFontInterfaceAndTakesTheStyleSheetAndFont) {
    const std::pair<const char*, std::function<QDockWidget*()>> panes[] = {
        {"eval", [] { return new EvalPane(ContextWorld::app(), QStringLiteral("Eval")); }},
        {"event", [] { return new EventPane(ContextWorld::app(), QStringLiteral("Event")); }},
        {"network", [] { return new NetworkPane(ContextWorld::app(), QStringLiteral("Network Logs")); }},
        {"profiling", [] { return new ProfilingPane(ContextWorld::app(), QStringLiteral("Profiling")); }},
    };
    const QString sheet = QStringLiteral("color: #123456;");
    QFont font(QStringLiteral("Monospace"));
    font.setPointSize(17);
    for (const auto& [name, make] : panes) {
        std::unique_ptr<QDockWidget> pane(make());
        auto* config = qobject_cast<IPaneFontConfig*>(pane.get());
        ASSERT_NE(config, nullptr) << name;
        config->setPaneStyleSheet(sheet);
        // The content views take the sheet; the log panes then put the dock's own look on themselves.
        int styled = 0;
        for (const QAbstractItemView* view : pane->findChildren<QAbstractItemView*>())
            styled += view->styleSheet() == sheet ? 1 : 0;
        EXPECT_GE(styled, 1) << name;
        if (QLatin1String(name) != QLatin1String("eval")) {
            EXPECT_TRUE(pane->styleSheet().startsWith(paneDockStyleSheet())) << name;
        }

        config->setPaneFont(font);
        for (const QWidget* widget : {static_cast<QWidget*>(pane->findChild<QToolBar*>()),
                                      static_cast<QWidget*>(pane->findChild<QAbstractItemView*>())})
            EXPECT_EQ(widget->font().pointSize(), 17) << name;
    }
}

} // namespace
} // namespace jex::test
