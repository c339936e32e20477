// The IDE's tool bar: its declaration, its buttons and their ids, the "Touch" event of a
// trigger, checked and enabled states, docking into the main window, and its own flags.

#include "ui_script_support.h"

#include <jex_ide/objects/tool_bar_object.h>

#include <jexrt/runtime/class_spec.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

namespace jex::test {
namespace {

using objects::ide::ToolBarObject;

class ToolBars : public UiScript {
protected:
    ToolBars() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(mDir.filePath(QStringLiteral("red.png")));
    }
    void SetUp() override {
        mainWindow()->resize(800, 600);
        mainWindow()->show();
    }
    // A tool bar "bar" that reports its touches, with the picture at hand as "icon".
    std::vector<std::string> runWithBar(const std::string& script) {
        return run("var icon = new Image(\"" + url("red.png") + "\");\n"
                   "JEX::IDE::ToolBar bar {\n"
                   "  function OnTouch(e) { root.out.report(\"touch\", e.id, e.checked); }\n"
                   "}\n" +
                   script);
    }
    std::string url(const char* name) const {
        return QUrl::fromLocalFile(mDir.filePath(QString::fromLatin1(name))).toString().toStdString();
    }
    QToolBar& bar() { return *dynamic_cast<ToolBarObject&>(*object("bar")).toolBar(); }
    QAction* button(int index) {
        const QList<QAction*> actions = bar().actions();
        return index < actions.size() ? actions[index] : nullptr;
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        sync();
    }

private:
    QTemporaryDir mDir;
};

TEST_F(ToolBars, IsAHiddenCloneableDisplayObjectWithItsDockAreas) {
    EXPECT_EQ(ToolBarObject::spec().super(), qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")));
    EXPECT_EQ(ToolBarObject::spec().apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(std::uint32_t(ToolBarObject::spec().features()), 1u);
    EXPECT_EQ(run("out.report(JEX::IDE::ToolBar.AREA_LEFT, JEX::IDE::ToolBar.AREA_RIGHT, JEX::IDE::ToolBar.AREA_TOP,"
                  " JEX::IDE::ToolBar.AREA_BOTTOM, JEX::IDE::ToolBar.AREA_NONE);\n"),
              std::vector<std::string>{"1 2 4 8 0"});
}

TEST_F(ToolBars, ButtonsKeepTheirIdsTextsAndIconsInOrder) {
    ASSERT_EQ(runWithBar("bar.addIcon(\"run\", icon, \"Run\");\nbar.addSeparator();\n"
                         "bar.addIcon(\"debug\", icon, \"Debug\", true);\nbar.addIcon(\"stop\", icon);\n"),
              std::vector<std::string>{});
    ASSERT_EQ(bar().actions().size(), 4);
    EXPECT_EQ(button(0)->data().toString(), QStringLiteral("run"));
    EXPECT_EQ(button(0)->text(), QStringLiteral("Run"));
    EXPECT_FALSE(button(0)->isCheckable());
    EXPECT_EQ(button(0)->icon().pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_TRUE(button(1)->isSeparator());
    EXPECT_FALSE(button(1)->data().isValid());
    EXPECT_EQ(button(2)->data().toString(), QStringLiteral("debug"));
    EXPECT_TRUE(button(2)->isCheckable());
    EXPECT_EQ(button(3)->text(), QString());
}

// The picture's own loading error reaches the script.
TEST_F(ToolBars, AnIconThatGivesNoPictureAddsNothing) {
    const std::vector<std::string> result =
        runWithBar("bar.addIcon(\"run\", \"" + url("missing.png") + "\", \"Run\");\n");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().substr(0, 6), "! SYS-") << result.front();
    EXPECT_TRUE(bar().actions().isEmpty());
}

TEST_F(ToolBars, ATriggerRaisesTouchWithTheIdAndTheCheckedStateAfterIt) {
    ASSERT_EQ(runWithBar("bar.addIcon(\"run\", icon, \"Run\");\nbar.addIcon(\"lock\", icon, \"Lock\", true);\n"
                         "bar.setChecked(\"lock\", false);\nout.report(bar.isChecked(\"lock\"));\n"),
              std::vector<std::string>{"false"});
    lines.clear();
    button(0)->trigger();
    button(1)->trigger();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"touch\" \"run\" false", "\"touch\" \"lock\" true"}));
    EXPECT_EQ(run("out.report(bar.isChecked(\"lock\"));\n"), std::vector<std::string>{"true"});
    lines.clear();
    button(1)->trigger();
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\" \"lock\" false"});
}

struct StateCall {
    const char* script;
    bool firstEnabled, firstChecked, secondEnabled, secondChecked;
    const char* reported;
};

class StateCalls : public ToolBars, public ::testing::WithParamInterface<StateCall> {};

// Two checkable buttons share the id "a"; a third has "b".
TEST_P(StateCalls, ReachOnlyTheFirstButtonOfTheId) {
    ASSERT_EQ(runWithBar("bar.addIcon(\"a\", icon, \"1\", true);\nbar.addIcon(\"a\", icon, \"2\", true);\n"
                         "bar.addIcon(\"b\", icon, \"3\");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run(std::string(GetParam().script) + "out.report(bar.isChecked(\"a\"), bar.isChecked(\"b\"), "
                                                    "bar.isChecked(\"none\"));\n"),
              std::vector<std::string>{GetParam().reported});
    EXPECT_EQ(button(0)->isEnabled(), GetParam().firstEnabled);
    EXPECT_EQ(button(0)->isChecked(), GetParam().firstChecked);
    EXPECT_EQ(button(1)->isEnabled(), GetParam().secondEnabled);
    EXPECT_EQ(button(1)->isChecked(), GetParam().secondChecked);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StateCalls,
    ::testing::Values(StateCall{"", true, false, true, false, "false false false"},
                      StateCall{"bar.setChecked(\"a\");\n", true, true, true, false, "true false false"},
                      StateCall{"bar.setChecked(\"a\", true); bar.setChecked(\"a\", false);\n", true, false, true,
                                false, "false false false"},
                      StateCall{"bar.setEnabled(\"a\", false);\n", false, false, true, false, "false false false"},
                      StateCall{"bar.setEnabled(\"a\", false); bar.setEnabled(\"a\");\n", true, false, true, false,
                                "false false false"},
                      // A button that is not checkable stays unchecked; unknown ids change nothing.
                      StateCall{"bar.setChecked(\"b\"); bar.setChecked(\"none\"); bar.setEnabled(\"none\", false);\n",
                                true, false, true, false, "false false false"}));

TEST_F(ToolBars, NoTouchIsRaisedWhileTheActorFinishes) {
    ASSERT_EQ(runWithBar("bar.addIcon(\"run\", icon);\n"), std::vector<std::string>{});
    lines.clear();
    static_cast<TestActor&>(context().actor()).setFinishing();
    button(0)->trigger();
    EXPECT_TRUE(lines.empty());
}

struct Docking {
    const char* script;
    bool docked;
    Qt::ToolBarArea area;
};

class Dockings : public ToolBars, public ::testing::WithParamInterface<Docking> {};

TEST_P(Dockings, PlaceTheToolBarInTheMainWindowForSingleAreasOnly) {
    ASSERT_EQ(runWithBar(std::string("bar.addIcon(\"run\", icon, \"Run\");\n") + GetParam().script),
              std::vector<std::string>{});
    settle();
    if (!GetParam().docked) {
        EXPECT_NE(bar().parentWidget(), mainWindow());
        return;
    }
    EXPECT_EQ(bar().parentWidget(), mainWindow());
    EXPECT_EQ(mainWindow()->toolBarArea(&bar()), GetParam().area);
    EXPECT_TRUE(bar().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Areas, Dockings,
    ::testing::Values(Docking{"bar.dock(JEX::IDE::ToolBar.AREA_TOP);\n", true, Qt::TopToolBarArea},
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_LEFT);\n", true, Qt::LeftToolBarArea},
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_RIGHT);\n", true, Qt::RightToolBarArea},
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_BOTTOM);\n", true, Qt::BottomToolBarArea},
                      // Docked again elsewhere, it moves there.
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_TOP); bar.dock(JEX::IDE::ToolBar.AREA_BOTTOM);\n",
                              true, Qt::BottomToolBarArea},
                      // No area, or several, leave it where it is.
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_LEFT); bar.dock(JEX::IDE::ToolBar.AREA_NONE);\n",
                              true, Qt::LeftToolBarArea},
                      Docking{"bar.dock(JEX::IDE::ToolBar.AREA_NONE);\n", false, Qt::NoToolBarArea},
                      Docking{"bar.dock(3); bar.dock(15); bar.dock(-1);\n", false, Qt::NoToolBarArea}));

TEST_F(ToolBars, TitleAndFlagsAreTheToolBars) {
    ASSERT_EQ(runWithBar("bar.title = \"Build\"; bar.movable = false; bar.floatable = false;\n"
                         "out.report(bar.title, bar.movable, bar.floatable);\n"),
              std::vector<std::string>{"\"Build\" false false"});
    EXPECT_EQ(bar().windowTitle(), QStringLiteral("Build"));
    EXPECT_FALSE(bar().isMovable());
    EXPECT_FALSE(bar().isFloatable());
    EXPECT_EQ(run("bar.movable = true; out.report(bar.movable);\n"), std::vector<std::string>{"true"});
    EXPECT_TRUE(bar().isMovable());
}

TEST_F(ToolBars, AToolBarThatQtDeletedIsLeftAlone) {
    ASSERT_EQ(runWithBar("bar.addIcon(\"run\", icon);\nbar.dock(JEX::IDE::ToolBar.AREA_TOP);\n"),
              std::vector<std::string>{});
    delete &bar();
    EXPECT_EQ(run("bar.addIcon(\"x\", icon); bar.addSeparator(); bar.setChecked(\"run\"); bar.setEnabled(\"run\");\n"
                  "bar.dock(JEX::IDE::ToolBar.AREA_LEFT); bar.title = \"t\";\n"
                  "out.report(bar.isChecked(\"run\"), bar.movable);\n"),
              std::vector<std::string>{"false false"});
}

TEST_F(ToolBars, AClonedToolBarHasNoButtons) {
    ASSERT_EQ(runWithBar("bar.title = \"Build\"; bar.addIcon(\"run\", icon);\n"), std::vector<std::string>{});
    const Reference::Local<IJEXObject> copy = object("bar")->clone();
    auto* cloned = dynamic_cast<ToolBarObject*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned->toolBar(), nullptr);
    EXPECT_NE(cloned->toolBar(), &bar());
    EXPECT_TRUE(cloned->toolBar()->actions().isEmpty());
    EXPECT_EQ(cloned->title(), QStringLiteral("Build"));
    EXPECT_EQ(cloned->toolBar()->windowTitle(), QStringLiteral("Build"));
}

} // namespace
} // namespace jex::test
