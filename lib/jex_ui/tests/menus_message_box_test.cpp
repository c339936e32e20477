// Popup menus from item lists and menu documents, the menus that windows set on their menu
// bars and the message box, each driven through the real Qt menu or box while it runs.

#include "message_box_hook.h"
#include "ui_script_support.h"

#include <support/log_capture.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <jexrt/runtime/shell.h>

#include <functional>

namespace jex::test {
namespace {

// One item of a menu as a person sees it: "-" for a separator, a title with "[x]" when
// checked, "(off)" when disabled, "=" and the data, ">" for a submenu.
std::string describe(const QAction* action) {
    if (action->isSeparator())
        return "-";
    std::string text = action->text().toStdString();
    if (action->menu())
        return text + ">";
    if (action->isCheckable())
        text += action->isChecked() ? "[x]" : "[ ]";
    if (!action->isEnabled())
        text += "(off)";
    return text + "=" + action->data().toString().toStdString();
}

std::vector<std::string> describe(const QMenu& menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu.actions())
        items.push_back(describe(action));
    return items;
}

class Menus : public UiScript {
protected:
    // Each step runs on the popup menu open at its turn of the event loop; the last one
    // must close the menu.
    void onPopups(std::vector<std::function<void(QMenu&)>> steps, std::size_t at = 0) {
        QTimer::singleShot(0, [this, steps, at] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "step " << at;
            steps[at](*menu);
            if (at + 1 < steps.size())
                onPopups(steps, at + 1);
        });
    }

    // Chooses the item with the title on the open menu, through the keyboard.
    static void choose(QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions()) {
            if (action->text() == title) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, action->menu() ? Qt::Key_Right : Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    std::vector<std::string> shown;
};

TEST_F(Menus, TextsBecomeNumberedItemsSeparatorsCheckedAndDisabledItems) {
    onPopups({[this](QMenu& menu) {
        shown = describe(menu);
        choose(menu, QStringLiteral("Bold"));
    }});
    EXPECT_EQ(run("Label l;\nout.report(l.popupMenu(\"Open\", \"-\", \"*Bold\", \"~Print\"));\n"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(shown, (std::vector<std::string>{"Open=1", "-", "Bold[x]=3", "Print(off)=4"}));
    EXPECT_TRUE(widget("l")->findChildren<QMenu*>().isEmpty()) << "the menu is gone after use";
}

TEST_F(Menus, EscapeChoosesNothing) {
    onPopups({[](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }});
    EXPECT_EQ(run("Label l;\nout.report(l.popupMenu(\"Open\", \"Close\"));\n"), std::vector<std::string>{"0"});
}

struct ChildCase {
    int child;
    const char* expected;
};

class MenuChildren : public Menus, public ::testing::WithParamInterface<ChildCase> {};

// The object's children are numbered below the object's own number 3.
TEST_P(MenuChildren, AreASubmenuNumberedBelowTheirObject) {
    std::vector<std::string> submenu;
    onPopups({[this](QMenu& menu) {
                  shown = describe(menu);
                  menu.setActiveAction(menu.actions().back());
                  QTest::keyClick(&menu, Qt::Key_Right);
              },
              [&submenu](QMenu& menu) {
                  submenu = describe(menu);
                  menu.setActiveAction(menu.actions().value(GetParam().child));
                  QTest::keyClick(&menu, Qt::Key_Return);
              }});
    EXPECT_EQ(run("Label l;\nObject sub { Object a { } Object b { } }\n"
                  "out.report(l.popupMenu(\"one\", \"two\", sub));\n"),
              std::vector<std::string>{GetParam().expected});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].back(), '>');
    EXPECT_EQ(submenu.size(), 2u);
}

const ChildCase kChildren[] = {{0, "301"}, {1, "302"}};
INSTANTIATE_TEST_SUITE_P(Children, MenuChildren, ::testing::ValuesIn(kChildren));

TEST_F(Menus, AnArrayArgumentGivesOneNumberPerElement) {
    onPopups({[this](QMenu& menu) {
        shown = describe(menu);
        choose(menu, QStringLiteral("c"));
    }});
    EXPECT_EQ(run("Label l;\nout.report(l.popupMenu(\"a\", [\"b\", \"c\"], \"d\"));\n"), std::vector<std::string>{"3"});
    EXPECT_EQ(shown, (std::vector<std::string>{"a=1", "b=2", "c=3", "d=4"}));
}

// An array inside itself would be walked without end: refused before any menu shows.
TEST_F(Menus, AnArrayThatHoldsItselfIsRefused) {
    EXPECT_EQ(run("Label l;\nvar a = [\"x\"]; a[1] = [\"y\", a];\nout.report(l.popupMenu(\"top\", a));\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(widget("l")->findChildren<QMenu*>().isEmpty());
}

struct DocumentCase {
    const char* name;
    const char* document; // script lines that make the document d
    const char* choice;
    const char* expected;
};

// Script lines that make the XML document d from a text without double quotes.
std::string xmlDocument(const std::string& text) {
    return "var d = new XmlDocument(); d.parse(\"" + text + "\");\n";
}

class MenuDocuments : public Menus, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(MenuDocuments, ReturnTheChosenIdAsAWholeNumber) {
    onPopups({[this](QMenu& menu) {
        shown = describe(menu);
        choose(menu, QString::fromLatin1(GetParam().choice));
    }});
    EXPECT_EQ(run(std::string("Label l;\n") + GetParam().document + "out.report(l.popupMenu(d));\n"),
              std::vector<std::string>{GetParam().expected});
    EXPECT_EQ(shown, (std::vector<std::string>{"Seven=7", "Letters=abc", "Part=2.9"}));
}

#define ITEMS_XML                                                                                                      \
    "var d = new XmlDocument(); d.parse(\"<m><menuitem title='Seven' id='7'/><menuitem title='Letters' id='abc'/>"  \
    "<menuitem title='Part' id='2.9'/></m>\");\n"
#define ITEMS_JSON                                                                                                     \
    "var d = new JsonDocument(); d.parse(\"{\\\"m\\\": {\\\"menuitem\\\": [{\\\"@title\\\": \\\"Seven\\\", "       \
    "\\\"@id\\\": \\\"7\\\"}, {\\\"@title\\\": \\\"Letters\\\", \\\"@id\\\": \\\"abc\\\"}, {\\\"@title\\\": "       \
    "\\\"Part\\\", \\\"@id\\\": \\\"2.9\\\"}]}}\");\n"

const DocumentCase kDocuments[] = {
    {"XmlWholeId", ITEMS_XML, "Seven", "7"},
    {"XmlTextId", ITEMS_XML, "Letters", "0"},
    {"XmlFractionIsTruncated", ITEMS_XML, "Part", "2"},
    {"JsonWholeId", ITEMS_JSON, "Seven", "7"},
    {"JsonTextId", ITEMS_JSON, "Letters", "0"},
    {"JsonFractionIsTruncated", ITEMS_JSON, "Part", "2"},
};
INSTANTIATE_TEST_SUITE_P(Ids, MenuDocuments, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, ADocumentSkipsItemsWithoutIdAndReadsOnlyTheExactTrue) {
    onPopups({[this](QMenu& menu) {
        shown = describe(menu);
        QTest::keyClick(&menu, Qt::Key_Escape);
    }});
    EXPECT_EQ(run("Label l;\n" +
                  xmlDocument("<m><menuitem title='A' id='1' checked='True'/><menuitem title='B' id='2' checked='true' "
                              "grayed='true'/><menuitem title='C'/><separator/><menuitem title='D'><!-- only a "
                              "comment --></menuitem><other id='3'/></m>") +
                  "out.report(l.popupMenu(d));\n"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(shown, (std::vector<std::string>{"A=1", "B[x](off)=2", "-", "D>"}));
}

TEST_F(Menus, TwentyFiveLevelsShowLevelsZeroToNineteen) {
    std::string xml = "<m>";
    for (int level = 0; level < 25; ++level)
        xml += "<menuitem title='L" + std::to_string(level) + "'>";
    xml += "<menuitem title='leaf' id='1'/>";
    for (int level = 0; level < 25; ++level)
        xml += "</menuitem>";
    xml += "</m>";
    std::vector<std::string> titles;
    bool deepestEmpty = false;
    onPopups({[&](QMenu& menu) {
        for (const QMenu* current = &menu; current;) {
            if (current->actions().isEmpty()) {
                deepestEmpty = true;
                break;
            }
            titles.push_back(current->actions().front()->text().toStdString());
            current = current->actions().front()->menu();
        }
        QTest::keyClick(&menu, Qt::Key_Escape);
    }});
    EXPECT_EQ(run("Label l;\n" + xmlDocument(xml) + "out.report(l.popupMenu(d));\n"), std::vector<std::string>{"0"});
    ASSERT_EQ(titles.size(), 20u);
    EXPECT_EQ(titles.front(), "L0");
    EXPECT_EQ(titles.back(), "L19");
    EXPECT_TRUE(deepestEmpty) << "the submenu that would hold level 20 stays empty";
}

// --- menu bars of the root and the frame window ---

class MenuBars : public UiScript {
protected:
    MenuBars() : UiScript(ApiVersion(8), {}, true) {}

    static std::vector<std::string> titles(const QMenuBar& bar) {
        std::vector<std::string> seen;
        for (const QAction* action : bar.actions())
            seen.push_back(describe(action));
        return seen;
    }
};

#define BAR_XML                                                                                                        \
    "var d = new XmlDocument(); d.parse(\"<bar><menu title='File'><menuitem title='Open' id='open'/><separator/>"    \
    "</menu><menuitem title='Stray' id='9'/><separator/><menu title='Edit' grayed='true'><menuitem title='Cut' "     \
    "id='cut'/></menu></bar>\");\n"

TEST_F(MenuBars, TheRootBarTakesOnlyMenusAndReportsTheChosenId) {
    EXPECT_EQ(run(BAR_XML "function OnMenuSelected(e) { out.report(e.id); }\nroot.setMenu(d);\n"),
              std::vector<std::string>{});
    QMenuBar* bar = context().shell().rootMenu();
    ASSERT_EQ(titles(*bar), (std::vector<std::string>{"File>", "Edit>"}));
    EXPECT_FALSE(bar->actions()[1]->isEnabled());
    QMenu* file = bar->actions()[0]->menu();
    EXPECT_EQ(describe(*file), (std::vector<std::string>{"Open=open", "-"}));
    lines.clear();
    file->actions()[0]->trigger();
    EXPECT_EQ(lines, std::vector<std::string>{"\"open\""});
}

TEST_F(MenuBars, SettingAgainReplacesAndNullEmpties) {
    run(BAR_XML "root.setMenu(d); root.setMenu(d);\n");
    EXPECT_EQ(context().shell().rootMenu()->actions().size(), 2);
    EXPECT_EQ(run("root.setMenu(null);\n"), std::vector<std::string>{});
    EXPECT_TRUE(context().shell().rootMenu()->actions().isEmpty());
}

TEST_F(MenuBars, AValueThatIsNoDocumentIsRefusedAndLeavesTheBarEmpty) {
    EXPECT_EQ(run(BAR_XML "root.setMenu(d);\nroot.setMenu(5);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_TRUE(context().shell().rootMenu()->actions().isEmpty());
}

// A JSON document is read as XML: an element's attributes are its "@" members, so a menu is
// {"@title": ...} holding "menuitem" members of "@title" and "@id".
TEST_F(MenuBars, AJsonDocumentGivesTheMenusOfItsXmlForm) {
    const LogRecorder log;
    EXPECT_EQ(run("var d = new JsonDocument(); d.parse('{\"menu\": [{\"@title\": \"File\", \"menuitem\": ["
                  "{\"@title\": \"Open\", \"@id\": \"open\"}, "
                  "{\"@title\": \"Recent\", \"menuitem\": {\"@title\": \"a.txt\", \"@id\": \"7\"}}]}, "
                  "{\"@title\": \"Edit\", \"@grayed\": \"true\"}]}');\nroot.setMenu(d);\n"),
              std::vector<std::string>{});
    QMenuBar* bar = context().shell().rootMenu();
    ASSERT_EQ(titles(*bar), (std::vector<std::string>{"File>", "Edit>"}));
    EXPECT_FALSE(bar->actions()[1]->isEnabled());
    EXPECT_EQ(describe(*bar->actions()[0]->menu()), (std::vector<std::string>{"Open=open", "Recent>"}));
    EXPECT_EQ(describe(*bar->actions()[0]->menu()->actions()[1]->menu()), (std::vector<std::string>{"a.txt=7"}));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("menu document")).empty());
}

// The shapes a writer guesses give what their XML form says (no menu, an empty one), each told
// in a W line that says how the menu is written.
struct GuessedMenu {
    const char* name;
    const char* json;
    std::vector<std::string> bar; // the bar's entries then
    const char* told;             // the W line's beginning
};

void PrintTo(const GuessedMenu& c, std::ostream* os) { *os << c.name; }

class GuessedMenus : public MenuBars, public ::testing::WithParamInterface<GuessedMenu> {};

TEST_P(GuessedMenus, AreToldInAWarning) {
    const LogRecorder log;
    EXPECT_EQ(run(std::string("var d = new JsonDocument(); d.parse('") + GetParam().json + "');\nroot.setMenu(d);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(titles(*context().shell().rootMenu()), GetParam().bar);
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("menu document"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QString::fromUtf8(GetParam().told))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"@title\""))) << told[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GuessedMenus,
    ::testing::Values(
        GuessedMenu{"NoMenuElement", "{\"menus\": [{\"title\": \"File\"}]}", {},
                    "menu document: <root> holds no <menu> element, so the menu bar stays empty"},
        GuessedMenu{"TitlesAsMembers",
                    "{\"menu\": [{\"title\": \"File\", \"menuitem\": [{\"title\": \"Open\", \"id\": \"1\"}]}]}",
                    {">"}, "menu document: <menu> gives its title as an element <title>, which is no item"},
        GuessedMenu{"AnItemsIdAsAMember",
                    "{\"menu\": [{\"@title\": \"File\", \"menuitem\": [{\"@title\": \"Open\", \"id\": \"1\"}]}]}",
                    {"File>"}, "menu document: <menuitem> \"Open\" gives its id as an element <id>, which is no item"}),
    [](const ::testing::TestParamInfo<GuessedMenu>& info) { return std::string(info.param.name); });

TEST_F(MenuBars, TheFrameWindowFillsItsOwnBar) {
    EXPECT_EQ(run(BAR_XML "root.getFrameWindow().setMenu(d);\n"), std::vector<std::string>{});
    EXPECT_EQ(titles(*mainWindow()->menuBar()), (std::vector<std::string>{"File>", "Edit>"}));
    EXPECT_EQ(run("root.getFrameWindow().setMenu(null);\n"), std::vector<std::string>{});
    EXPECT_TRUE(mainWindow()->menuBar()->actions().isEmpty());
}

// --- message box ---

// The box runs modally as on a screen, so that the step at its opening answers it by hand.
class MessageBoxes : public UiScript {
protected:
    MessageBoxHook mScreen{[](QMessageBox& box) { return box.exec(); }};

    void whenOpen(std::function<void(QMessageBox&)> step) {
        QTimer::singleShot(0, [step] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            step(*box);
        });
    }
};

constexpr const char* kYesNoCancel =
    "Label l;\nout.report(l.messageBox(\"m\", \"t\", MB_YESNOCANCEL + MB_ICON_EXCLAMATION + MB_DEFBUTTON2));\n";

TEST_F(MessageBoxes, YesNoCancelWithTheWarningIconAndNoAsDefaultAnswersNo) {
    whenOpen([](QMessageBox& box) {
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("t"));
        EXPECT_EQ(box.text(), QStringLiteral("m"));
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(run(kYesNoCancel), std::vector<std::string>{"3"});
}

TEST_F(MessageBoxes, ClosingTheWindowAnswersCancel) {
    whenOpen([](QMessageBox& box) { box.close(); });
    EXPECT_EQ(run(kYesNoCancel), std::vector<std::string>{"1"});
}

TEST_F(MessageBoxes, EscapeOnOkCancelAnswersCancel) {
    whenOpen([](QMessageBox& box) {
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ok));
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(run("Label l;\nout.report(l.messageBox(\"m\", \"t\", MB_OKCANCEL + MB_DEFBUTTON1));\n"),
              std::vector<std::string>{"1"});
}

TEST_F(MessageBoxes, TheMessageAloneShowsOneOkWithoutIconOrTitle) {
    whenOpen([](QMessageBox& box) {
        QList<QAbstractButton*> shown;
        for (QAbstractButton* button : box.buttons())
            if (!button->isHidden())
                shown << button;
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(box.standardButton(shown.front()), QMessageBox::Ok);
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_TRUE(box.windowTitle().isEmpty());
        shown.front()->click();
    });
    EXPECT_EQ(run("Label l;\nout.report(l.messageBox(\"only\"));\n"), std::vector<std::string>{"0"});
}

// Off screen nobody answers: the box's texts go to the log, it shows nothing, and it answers
// as closed without a choice, Cancel, for each button set.
TEST_F(UiScript, AMessageBoxOffScreenIsLoggedAndAnsweredAsClosed) {
    struct Case {
        const char* flags;
        const char* answer;
    };
    const Case cases[] = {{"MB_YESNOCANCEL + MB_ICON_EXCLAMATION", "1"}, {"MB_YESNO", "1"}, {"MB_OKCANCEL", "1"},
                          {"MB_RETRYCANCEL", "1"}, {"MB_OK", "1"}, {"0", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const LogRecorder log;
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                box->done(QMessageBox::Cancel);
            }
        });
        EXPECT_EQ(run(std::string("Label l;\nout.report(l.messageBox(\"the text\", \"t\", ") + c.flags + "));\n"),
                  std::vector<std::string>{c.answer});
        EXPECT_FALSE(shown);
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the text")).size() +
                      log.find(LogLevel::Info, LogType::ClsLib, QStringLiteral("the text")).size(),
                  1u);
    }
}

} // namespace
} // namespace jex::test
