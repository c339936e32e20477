// The root as scripts see it: a frame that is always its widget's, the base scales of every
// visible object, the status indicator and menu bar of the actor's tab, the question asked
// before the tab closes, and the events it declares.

#include "ui_script_support.h"

#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>

#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>

#include <set>

namespace jex::test {
namespace {

class RootMembers : public UiScript {};

TEST_F(RootMembers, TheFrameIsTheWidgetsAndTakesNoOther) {
    const QSize size = context().shell().rootWidget()->size();
    const std::string shown = "0 0 " + std::to_string(size.width()) + " " + std::to_string(size.height());
    EXPECT_EQ(run("out.report(root.x, root.y, root.width, root.height);\n"
                  "root.x = 50; root.y = 7; root.width = 5; root.height = 9;\n"
                  "out.report(root.x, root.y, root.width, root.height);\n"),
              (std::vector<std::string>{shown, shown}));
}

// The root's scales multiply every object's frame and font below it.
TEST_F(RootMembers, ItsScalesReachEveryObjectAtTheNextSync) {
    ASSERT_EQ(run("Form f { width = 200; height = 100;\n"
                  "  Label l { x = 10; y = 10; width = 30; height = 20; font = new Font(\"DejaVu Sans\", 20); } }\n"),
              std::vector<std::string>{});
    ASSERT_EQ(widget("f.l")->geometry(), QRect(10, 10, 30, 20));
    EXPECT_EQ(run("root._horizontalScale = 2; root._verticalScale = 1.5; root._fontScale = 0.5;\n"
                  "out.report(root._horizontalScale, root._verticalScale, root._fontScale, f.l.width);\n"),
              (std::vector<std::string>{"2 1.5 0.5 30"}));
    EXPECT_EQ(widget("f")->size(), QSize(400, 150));
    EXPECT_EQ(widget("f.l")->geometry(), QRect(20, 15, 60, 30));
    EXPECT_EQ(widget("f.l")->font().pointSizeF(), 10.0);
    EXPECT_EQ(run("root._fontScale = 0;\n").back().substr(0, 23), "! SYS-22:5 PropertyAcce");
    EXPECT_EQ(run("root._horizontalScale = 10.5;\n").back().substr(0, 23), "! SYS-22:5 PropertyAcce");
}

TEST_F(RootMembers, TheIndicatorAndTheMenuBarAreTheTabs) {
    EXPECT_EQ(run("root.indicator = root.INDTYPE_SILENT + root.INDSTAT_FILE; out.report(root.indicator);\n"),
              (std::vector<std::string>{"131075"}));
    EXPECT_EQ(std::uint32_t(context().shell().indicatorMode()), 0x20003u);
    EXPECT_EQ(run("root.indicator = 0x100000;\n").back().substr(0, 23), "! SYS-22:5 PropertyAcce");
    EXPECT_EQ(run("root.menuBar = false; out.report(root.menuBar);\n"), (std::vector<std::string>{"false"}));
    EXPECT_TRUE(context().shell().rootMenu()->isHidden());
    EXPECT_EQ(run("root.menuBar = true; out.report(root.menuBar);\n"), (std::vector<std::string>{"true"}));
    EXPECT_FALSE(context().shell().rootMenu()->isHidden());
}

struct CloseCase {
    const char* handler;
    bool answer;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.handler;
}

class RootClose : public UiScript, public ::testing::WithParamInterface<CloseCase> {};

// The main window asks by name when the user closes the tab.
TEST_P(RootClose, TheCloseHandlerDecides) {
    ASSERT_EQ(run(GetParam().handler), std::vector<std::string>{});
    const Method::Accessor confirm = context().rootObject()->method(symbol_t(string_t(u"<confirmClose>")), -1);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm.invoke({}, false).toBoolean(), GetParam().answer);
}

const CloseCase kCloses[] = {
    {"", true},
    {"function OnClose(e) { return false; }\n", false},
    {"function OnClose(e) { return true; }\n", true},
};
INSTANTIATE_TEST_SUITE_P(Handlers, RootClose, ::testing::ValuesIn(kCloses));

TEST_F(RootMembers, SetWindowStateReturnsAndDeclaresItsState) {
    EXPECT_EQ(run("root.setWindowState(root.STATE_FRONT); root.setWindowState(0); out.report(root.STATE_FRONT);\n"),
              (std::vector<std::string>{"8"}));
}

class RootInMainWindow : public UiScript {
protected:
    RootInMainWindow() : UiScript(ApiVersion(8), {}, true) {}
};

TEST_F(RootInMainWindow, StateFrontBringsTheActorsTabToTheFront) {
    ASSERT_NE(mainWindow(), nullptr);
    // As the runtime's window actor tells its tab.
    base().setActorAddress(context().address());
    QTabWidget* tabs = mainWindow()->findChild<QTabWidget*>();
    mainWindow()->addTab(QStringLiteral("other"), QIcon());
    ASSERT_NE(tabs->currentWidget(), &base());
    EXPECT_EQ(run("root.setWindowState(0);\n"), std::vector<std::string>{});
    EXPECT_NE(tabs->currentWidget(), &base());
    EXPECT_EQ(run("root.setWindowState(root.STATE_FRONT);\n"), std::vector<std::string>{});
    EXPECT_EQ(tabs->currentWidget(), &base());
}

// A tab without a title of its application's bears the name of what it started from; the
// runtime's own pages bear the product's name.
TEST_F(RootInMainWindow, WithoutATitleTheTabBearsTheNameOfItsStart) {
    ASSERT_NE(mainWindow(), nullptr);
    const struct {
        const char* start;
        const char* text;
        const char* toolTip;
    } cases[] = {
        {"file:///apps/my%20app%20%E6%97%A5.jex", "my app 日.jex", "/apps/my app 日.jex"},
        {"http://ann:secret@example.com/shop/", "shop", "http://example.com/shop/"},
        {"https://example.com", "example.com", "https://example.com"},
        {"assets:/internal/rt/home/login.jex", "Norvane", "Norvane"},
    };
    QTabWidget* tabs = mainWindow()->findChild<QTabWidget*>();
    for (const auto& c : cases) {
        context().setInitialLoginURL(QUrl(QString::fromUtf8(c.start)));
        context().shell().showTabTitle();
        EXPECT_EQ(mainWindow()->tabText(&base()).toStdString(), c.text) << c.start;
        EXPECT_EQ(tabs->tabToolTip(tabs->indexOf(&base())).toStdString(), c.toolTip) << c.start;
    }
    context().setInitialLoginURL(QUrl(QStringLiteral("file:///apps/main.jex")));
    run("root.title = \"Shop\";\n");
    EXPECT_EQ(mainWindow()->tabText(&base()), QStringLiteral("Shop"));
    run("root.title = \"\";\n");
    EXPECT_EQ(mainWindow()->tabText(&base()), QStringLiteral("main.jex")) << "an emptied title gives the name back";
}

TEST_F(RootInMainWindow, TitleIsTheActorsTabText) {
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(run("root.title = \"Home page\"; out.report(root.title);\n"),
              std::vector<std::string>{"\"Home page\""});
    EXPECT_EQ(context().shell().title(), QStringLiteral("Home page"));
    EXPECT_EQ(mainWindow()->tabText(&base()), QStringLiteral("Home page"));
}

TEST(RootDeclaration, DeclaresItsEvents) {
    std::vector<std::string> events;
    for (const EventSpec& e : objects::ui::RootObject::spec().events())
        events.push_back(e.name().str().q_str().toStdString() + (e.model() == EventModel::Send ? " send" : " post"));
    EXPECT_EQ(events, (std::vector<std::string>{"MenuSelected send", "Close send", "Exception send",
                                                "WindowStateChanged post", "InterContextMessage post"}));
}

} // namespace
} // namespace jex::test
