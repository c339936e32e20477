// The root widget of a window actor: made by the shell in the actor's tab, it knows its base
// widget, reports its resizes to the shell, and cuts the connections of the processes below it
// before they are destroyed with it.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QProcess>
#include <QResizeEvent>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(RootWidget, KnowsItsBaseWidgetOnceAttached) {
    WindowShellActor actor;
    RootWidget root(actor.context());
    EXPECT_EQ(root.baseWidget(), nullptr);
    BaseWidget base;
    base.attachRootWidget(&root);
    EXPECT_EQ(root.baseWidget(), &base);
    EXPECT_EQ(&root.context(), &actor.context());
    root.setParent(nullptr);
}

TEST(RootWidget, TheShellMakesItInTheTabAndReportsEachResize) {
    WindowShellActor actor;
    BaseWidget base;
    actor.shell().setup(actor.context(), &base);
    RootWidget* root = actor.shell().rootWidget();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->baseWidget(), &base);
    std::vector<QSize> sizes;
    QObject::connect(&actor.shell(), &Shell::resized, [&sizes](QResizeEvent* e) { sizes.push_back(e->size()); });
    base.resize(300, 200);
    base.show();
    base.resize(310, 210);
    QCoreApplication::processEvents();
    EXPECT_EQ(sizes.back(), QSize(310, 210));
    EXPECT_EQ(sizes.size(), 2u);
    // The menu bar comes on request, above the root widget.
    EXPECT_EQ(actor.shell().rootMenu(), base.rootMenu());
    EXPECT_EQ(base.findChildren<QMenuBar*>().size(), 1);
    actor.shell().dispose();
    EXPECT_TRUE(base.findChildren<RootWidget*>().isEmpty());
}

TEST(RootWidget, ProcessesBelowItAreCutOffBeforeTheyGo) {
    WindowShellActor actor;
    auto* root = new RootWidget(actor.context());
    auto* inner = new QWidget(root);
    auto* process = new QProcess(inner);
    bool called = false;
    QObject::connect(process, &QObject::destroyed, [&called] { called = true; });
    QObject::connect(process, &QProcess::stateChanged, [&called] { called = true; });
    delete root;
    EXPECT_FALSE(called);
}

} // namespace
} // namespace jex::test
