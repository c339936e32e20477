// The TabFrame with its TabForm pages and its tab bar: the value before and after the first
// sync, the first page chosen, a page selected by a script, hidden pages, the tab bar's style
// sheet, insertion, and the tab bar's own announcements and records.

#include "ui_script_support.h"

#include <jex_ui/objects/tab_form_object.h>
#include <jex_ui/objects/tab_frame_object.h>
#include <jex_ui/widgets/qjex_tab_bar_object.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace jex::test {
namespace {

using objects::ui::QJEXTabBarObject;
using objects::ui::TabFormObject;
using objects::ui::TabFrameObject;

class TabFrames : public UiScript {
protected:
    // A form with a tab frame t of the given settings and pages.
    void make(const std::string& frameSettings, const std::string& pages) {
        base().show();
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300; TabFrame t { x = 0; y = 0; width = 300; "
                      "height = 200; " +
                      frameSettings + " " + pages + " } }\n"),
                  std::vector<std::string>{});
        lines.clear();
    }
    TabFrameObject& frame() { return dynamic_cast<TabFrameObject&>(*object("f.t")); }
    QTabWidget& tabs() { return *qobject_cast<QTabWidget*>(widget("f.t")); }
    QJEXTabBarObject& bar() { return *frame().tabBar(); }
    // Lets the activation timer of the first sync run, however late a loaded machine runs it.
    void settle() {
        sync();
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame().isActivated(); }, 5000));
        sync();
    }
    std::string selectedFlags() {
        return run("out.report(f.t.a.selected, f.t.b.selected, f.t.c.selected);\n").front();
    }
};

TEST_F(TabFrames, ValueIsZeroBeforeTheFirstSyncWithPagesAndMinusOneWithout) {
    EXPECT_EQ(run("Form f { TabFrame t { TabForm a; TabForm b; } TabFrame e; }\n"
                  "out.report(f.t.value, f.e.value, f.t.count);\n"),
              std::vector<std::string>{"0 -1 2"});
    EXPECT_EQ(run("out.report(f.t.value, f.e.value, f.t.a.selected, TabFrame.TAB_RAGGEDRIGHT);\n"),
              std::vector<std::string>{"0 -1 true 3"});
}

TEST_F(TabFrames, ANewPageReadsItsDefaults) {
    EXPECT_EQ(run("Form f { TabFrame t { TabForm p; } }\nout.report(f.t.p.selected, f.t.p.title, f.t.p.icon);\n"
                  "f.t.p.tabFgColor = 0; f.t.p.tabBgColor = 0;\n"),
              std::vector<std::string>{"false \"\" null"});
    auto& page = dynamic_cast<TabFormObject&>(*object("f.t.p"));
    EXPECT_EQ(page.getTabFgColor(), QColor(0, 0, 0));
    EXPECT_EQ(page.getTabBgColor(), QColor(255, 255, 255));
}

struct FirstChoice {
    const char* pages;
    const char* value;
    const char* expected;
};

class TabFrameFirstChoice : public TabFrames, public ::testing::WithParamInterface<FirstChoice> {};

TEST_P(TabFrameFirstChoice, PicksTheFirstVisibleSelectedOrIndexedPage) {
    make(GetParam().value, GetParam().pages);
    EXPECT_EQ(run("out.report(f.t.value);\n").front(), GetParam().expected);
    EXPECT_EQ(tabs().currentIndex(), std::stoi(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabFrameFirstChoice,
    ::testing::Values(FirstChoice{"TabForm a; TabForm b { selected = true; } TabForm c { selected = true; }", "", "1"},
                      FirstChoice{"TabForm a; TabForm b { selected = true; visible = false; } "
                                  "TabForm c { selected = true; }",
                                  "", "2"},
                      FirstChoice{"TabForm a; TabForm b; TabForm c;", "", "0"},
                      FirstChoice{"TabForm a; TabForm b; TabForm c { visible = false; }", "value = 2;", "0"},
                      FirstChoice{"TabForm a { visible = false; } TabForm b; TabForm c;", "value = 0;", "1"}));

TEST_F(TabFrames, OnlyTheChosenPageReadsSelected) {
    make("", "TabForm a; TabForm b { selected = true; } TabForm c { selected = true; }");
    EXPECT_EQ(selectedFlags(), "false true false");
}

TEST_F(TabFrames, AScriptSelectedPageBecomesTheValueAtOnceAndTheTabAtTheSync) {
    make("", "TabForm a; TabForm b; TabForm c;");
    settle();
    EXPECT_EQ(run("f.t.c.selected = true; out.report(f.t.value, f.t.a.selected, f.t.c.selected);\n"),
              std::vector<std::string>{"2 false true"});
    EXPECT_EQ(tabs().currentIndex(), 2);
}

TEST_F(TabFrames, AnOutOfRangeValueLastsUntilTheNextSync) {
    make("", "TabForm a; TabForm b; TabForm c;");
    settle();
    EXPECT_EQ(run("f.t.value = 5; out.report(f.t.value, f.t.a.selected, f.t.b.selected, f.t.c.selected);\n"),
              std::vector<std::string>{"5 false false false"});
    EXPECT_EQ(run("out.report(f.t.value);\n"), std::vector<std::string>{"0"});
}

TEST_F(TabFrames, TheScriptsValueWinsOverAClickBeforeTheSync) {
    make("", "TabForm a; TabForm b; TabForm c;");
    settle();
    run("f.t.value = 2;\n");
    EXPECT_EQ(tabs().currentIndex(), 2);
    // A user's change reaches the value one turn of the event loop later.
    tabs().setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(run("out.report(f.t.value, f.t.b.selected);\n"), std::vector<std::string>{"1 true"});
}

TEST_F(TabFrames, AHiddenPagesTabShowsNothingAndTakesNoRoom) {
    make("", "TabForm a { title = \"A\"; } TabForm b { title = \"B\"; } TabForm c { title = \"C\"; }");
    settle();
    run("f.t.a.visible = false;\n");
    sync();
    EXPECT_EQ(bar().tabRect(0).width(), 0);
    EXPECT_EQ(bar().tabText(0), QString());
    EXPECT_EQ(bar().tabRect(1).left(), 0);
    EXPECT_EQ(tabs().currentIndex(), 1);
    EXPECT_EQ(run("out.report(f.t.value, f.t.a.title);\n"), std::vector<std::string>{"1 \"A\""});
    run("f.t.a.visible = true;\n");
    sync();
    EXPECT_EQ(bar().tabText(0), QStringLiteral("A"));
    EXPECT_GT(bar().tabRect(0).width(), 0);
}

TEST_F(TabFrames, TitleColoursAndBackgroundReachTheTab) {
    make("", "TabForm a { title = \"One\"; tabFgColor = 0xFFFF0000; tabBgColor = 0xFF00FF00; } TabForm b;");
    settle();
    run("f.t.a.title = \"Two\"; f.t.a.title = \"Three\"; f.t.b.tabFgColor = 0;\n");
    EXPECT_EQ(bar().tabText(0), QStringLiteral("Three"));
    EXPECT_EQ(bar().tabTextColor(0), QColor(255, 0, 0));
    EXPECT_EQ(bar().tabTextColor(1), QColor(0, 0, 0));
    ASSERT_NE(bar().tabExtra(0), nullptr);
    EXPECT_EQ(bar().tabExtra(0)->background, QColor(0, 255, 0));
}

TEST_F(TabFrames, TabBarSheetOfPushTabsAtTheBottom) {
    make("tabPosition = TabFrame.TAB_BOTTOM; tabStyle = TabFrame.TAB_PUSH; tabWidth = 100; tabHeight = 30;",
         "TabForm a;");
    EXPECT_EQ(bar().styleSheet().toStdString(),
              " QTabBar::tab {border: 1px solid #fff; padding: 1px;width: 92px; height: 22px; }"
              " QTabBar::tab:selected {border-left-color: #888; border-top-color: #888;}"
              " QTabBar::tab:!selected {border-right-color: #888; border-bottom-color: #888;} ");
    EXPECT_EQ(tabs().tabPosition(), QTabWidget::South);
}

TEST_F(TabFrames, FlatTabsOnTopAndTheRaggedArrangement) {
    make("tabWidth = 10;", "TabForm a;");
    EXPECT_EQ(bar().styleSheet().toStdString(),
              " QTabBar::tab {padding: 5px; padding-bottom: 2px; border: 1px solid #fff; border-right-color: #444; "
              "border-bottom-color: #444; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: "
              "4px;width: 1px; } QTabBar::tab:selected {margin-left: -2px; padding-left: 7px; margin-right: -2px; "
              "padding-right: 7px; background-color: #fff;} QTabBar::tab:!selected {padding-top: 2px; margin-top: "
              "3px;} QTabBar::tab:first:selected {margin-left: 0px; padding-left: 5px;} QTabBar::tab:last:selected "
              "{margin-right: 0px; padding-right: 5px;} ");
    run("f.t.arrangement = 2; f.t.tabStyle = 1;\n");
    EXPECT_FALSE(tabs().usesScrollButtons());
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(bar().styleSheet(), QString());
    run("f.t.tabStyle = \"color: red\";\n");
    EXPECT_EQ(bar().styleSheet(), QStringLiteral(" QTabBar::tab {color: red;} "));
    EXPECT_EQ(run("out.report(f.t.tabStyle); f.t.tabStyle = \"2\"; out.report(f.t.tabStyle);\n"),
              (std::vector<std::string>{"\"color: red\"", "2"}));
}

TEST_F(TabFrames, AnArrangementOutOfRangeIsRefused) {
    make("", "TabForm a;");
    EXPECT_EQ(run("f.t.arrangement = 4;\n"),
              std::vector<std::string>{"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::TabFrame, arrangement)"});
}

TEST_F(TabFrames, InsertPutsTheNewTabInFrontOfThePage) {
    make("", "TabForm a { title = \"a\"; } TabForm b { title = \"b\"; }");
    settle();
    run("var p = new TabForm(); p.title = \"new\"; f.t.b.insert(p, \"n\");\n");
    EXPECT_EQ(tabs().widget(1), widget("f.t.n"));
    EXPECT_EQ(tabs().tabText(1), QStringLiteral("new"));
    EXPECT_EQ(dynamic_cast<TabFormObject&>(*object("f.t.n")).insertIndex(), -1);
    EXPECT_EQ(run("out.report(f.t.getForm(1).title, f.t.getForm(7));\n"), std::vector<std::string>{"\"new\" null"});
}

TEST_F(TabFrames, OnlyTheCurrentPageIsATabStop) {
    make("", "TabForm a; TabForm b;");
    settle();
    EXPECT_TRUE(object("f.t.a")->tabStoppable());
    EXPECT_FALSE(object("f.t.b")->tabStoppable());
    const Reference::Local<IJEXObject> copy = object("f.t.a")->clone();
    EXPECT_TRUE(dynamic_cast<TabFormObject&>(*copy).getSelected());
}

TEST_F(TabFrames, AClonedFrameKeepsItsTabsMovable) {
    make("tabMovable = true;", "TabForm a;");
    const Reference::Local<IJEXObject> copy = frame().clone();
    EXPECT_TRUE(qobject_cast<QTabWidget*>(dynamic_cast<TabFrameObject&>(*copy).widget())->isMovable());
}

TEST_F(TabFrames, PagesStayOpaque) {
    make("", "TabForm a;");
    run("f.t.a.opacity = 0.5;\n");
    EXPECT_EQ(widget("f.t.a")->graphicsEffect(), nullptr);
}

TEST_F(TabFrames, AControlInAnUnsyncedFrameRaisesNoGetFocus) {
    base().show();
    QApplication::setActiveWindow(&base());
    loginScript(context(),
                "Form f { x = 0; y = 0; width = 300; height = 200; TabFrame t { width = 200; height = 100; TabForm a {"
                " Button b { x = 1; y = 1; width = 50; height = 20; function OnGetFocus(e) { "
                "root.out.report(\"focus\"); } } } }\n"
                "Button c { x = 1; y = 150; width = 50; height = 20; function OnGetFocus(e) { root.out.report(\"c\"); }"
                " } }\n",
                lines);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(widget("f.t.a.b"), &in);
    QCoreApplication::sendEvent(widget("f.c"), &in);
    EXPECT_EQ(lines, std::vector<std::string>{"\"c\""});
}

TEST(TabBars, HiddenTabsAreEmptyAndAnnouncementsSkipDisabledTabs) {
    QJEXTabBarObject bar;
    for (const char* text : {"a", "b", "c", "d"})
        bar.addTab(QString::fromLatin1(text));
    bar.resize(400, 30);
    ASSERT_EQ(bar.tabExtraCount(), 4);
    bar.tabExtra(1)->visible = false;
    EXPECT_EQ(bar.tabSizeHint(1), QSize(0, 0));
    EXPECT_EQ(bar.minimumTabSizeHint(1), QSize(0, 0));
    EXPECT_NE(bar.tabSizeHint(2), QSize(0, 0));
    bar.setTabEnabled(2, false);
    QSignalSpy spy(&bar, &QJEXTabBarObject::currentChanging);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &left);
    EXPECT_EQ(spy.count(), 0);
    bar.setCurrentIndex(1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &right);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 3);
    // A press on another tab announces it, on the current tab nothing; the wheel up on the
    // first tab finds nothing before it.
    bar.show();
    ASSERT_EQ(bar.currentIndex(), 3);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(0).center());
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(0).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(bar.currentIndex(), 0);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(0).center());
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(0).center());
    QWheelEvent up(QPointF(5, 5), QPointF(bar.mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&bar, &up);
    EXPECT_EQ(spy.count(), 0);
    // Records follow their tabs.
    bar.tabExtra(0)->background = QColor(Qt::red);
    bar.moveTab(0, 3);
    EXPECT_EQ(bar.tabExtra(3)->background, QColor(Qt::red));
    bar.removeTab(3);
    EXPECT_EQ(bar.tabExtraCount(), 3);
    EXPECT_EQ(bar.tabExtra(3), nullptr);
}

// The style sheets the bar sets while painting its tabs in their colours lay nothing out
// again and ask for no further paint.
TEST(TabBars, PaintingTabsInTheirColoursSettles) {
    QJEXTabBarObject bar;
    for (const char* text : {"a", "b", "c"})
        bar.addTab(QString::fromLatin1(text));
    bar.tabExtra(0)->background = QColor(Qt::red);
    bar.tabExtra(1)->background = QColor(0, 0, 255, 0);
    bar.setStyleSheet(QStringLiteral(" QTabBar::tab {padding: 1px;} "));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    bar.installEventFilter(&counter);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::qWait(20);
    ASSERT_GT(counter.paints, 0);
    const QRect first = bar.tabRect(0);
    counter.paints = 0;
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(bar.tabRect(0), first);
    EXPECT_EQ(bar.styleSheet(), QStringLiteral(" QTabBar::tab {padding: 1px;} "));
    // What a paint draws: the red tab in red, the transparent one like a tab without colour.
    const QImage image = bar.grab().toImage();
    const auto share = [&image](const QRect& rect, const QColor& colour) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += image.pixelColor(x, y) == colour;
        return double(count) / (rect.width() * rect.height());
    };
    EXPECT_GT(share(bar.tabRect(0), QColor(Qt::red)), 0.5);
    EXPECT_EQ(share(bar.tabRect(1), QColor(0, 0, 255)), 0.0);
}

} // namespace
} // namespace jex::test
