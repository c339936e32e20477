// A form's document: its Design and Script tabs and the designer tool bar as made, its file
// saved byte for byte with a picture of the form in the project's image cache (never outside
// it), and the design settings kept in step with the IDE core through designer messages in
// both directions, the grid dialog's among them; the core's commands match their letter case.

#include "actor_support.h"
#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "qstring_printer.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/script_pane.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/tab_area.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <optional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using designer_message::operator""_key;

const QString kData = QStringLiteral(DESIGNER_DATA);

class IdeUiWidgetTest : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
        project = dir.filePath(QStringLiteral("p.qdp"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms")));
        form = dir.filePath(QStringLiteral("forms/Main.jex"));
        original = read(kData + QStringLiteral("/form1.jex"));
        ASSERT_TRUE(write(form, original));
    }
    void TearDown() override {
        closeWindow(window);
    }
    QTabWidget* group(int index) const { return tabGroup(*window, index); }
    IdeUiWidget* open() {
        EXPECT_TRUE(window->openFileIde(symbol_t(string_t(u"Main")), MainWindow::IdeForm, project, form,
                                        QStringLiteral("project"), QStringLiteral("Main"), {}, QString()));
        return qobject_cast<IdeUiWidget*>(group(0)->currentWidget());
    }
    static bool flag(const DesignerMessage& message, const char16_t* key) {
        return std::any_cast<bool>(message.at(symbol_t(string_t(key))));
    }
    static std::int64_t number(const DesignerMessage& message, const char16_t* key) {
        return std::any_cast<std::int64_t>(message.at(symbol_t(string_t(key))));
    }
    static DesignerMessage config(bool initialize) {
        return {{u"command"_key, string_t(u"setDesignConfig")},
                {u"showGrid"_key, true},
                {u"snapGrid"_key, true},
                {u"snapObject"_key, false},
                {u"gridSize"_key, QSize(10, 6)},
                {u"editLock"_key, true},
                {u"initialize"_key, initialize}};
    }

    QTemporaryDir dir;
    QString project;
    QString form;
    QByteArray original;
    MainWindow* window = nullptr;
};

TEST_F(IdeUiWidgetTest, IsBuiltWithItsTabsAndTheToolBarsStartingStates) {
    IdeUiWidget document(ContextWorld::app(), nullptr);
    document.initialize();
    ASSERT_NE(document.tabs(), nullptr);
    EXPECT_EQ(document.tabs()->count(), 2);
    EXPECT_EQ(document.tabs()->tabText(0), QStringLiteral("Design"));
    EXPECT_EQ(document.tabs()->tabText(1), QStringLiteral("Script"));
    EXPECT_TRUE(document.isDesignTabCurrent());
    EXPECT_EQ(document.tabs()->tabPosition(), QTabWidget::South);
    EXPECT_TRUE(document.baseWidget()->isDesignMode());
    ASSERT_NE(document.designWidget(), nullptr);
    EXPECT_EQ(document.designWidget()->parentWidget(), document.baseWidget());

    ASSERT_TRUE(document.designAction());
    EXPECT_TRUE(document.designAction()->isChecked());
    EXPECT_EQ(document.designAction()->text(), QStringLiteral("Edit"));
    for (QAction* setting : {document.editLockAction(), document.snapGridAction(), document.showGridAction(),
                             document.snapObjectAction()}) {
        ASSERT_NE(setting, nullptr);
        EXPECT_TRUE(setting->isEnabled() && setting->isCheckable() && !setting->isChecked()) << setting->text().toStdString();
    }
    const QMap<QString, QPointer<QAction>>& actions = document.selectionActions();
    EXPECT_EQ(actions.size(), 21);
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        ASSERT_TRUE(it.value()) << it.key().toStdString();
        EXPECT_FALSE(it.value()->isEnabled()) << it.key().toStdString();
        EXPECT_FALSE(it.value()->isChecked()) << it.key().toStdString();
    }
    EXPECT_TRUE(actions.value(QStringLiteral("fontBold"))->isCheckable());
    EXPECT_FALSE(actions.value(QStringLiteral("layout3VSpacing"))->isCheckable());

    const QToolBar* bar = document.tabs()->widget(0)->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    for (const QAction* action : bar->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts.join(QLatin1Char(',')),
              QStringLiteral("Edit,|,Move Lock,|,Bold,Italic,Underline,|,Left,Center,Right,Top,Vertical Center,Bottom,|,"
                             "Snap to Grid,Show Grid,Grid Setting,Show Guide and Snap to Object,|,Align Left,Align "
                             "Center,Align Right,Align Top,Align Vertical Center,Align Bottom,|,Align Widths,Align "
                             "Heights,Align Horizontal Position,Align Vertical Position,|,Align Horizontal "
                             "Spacing,Align Vertical Spacing"));
    EXPECT_TRUE(sent(u"tabChanged").empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(IdeUiWidgetTest, ShiftAloneAtTheReleaseOnAlignWidthsOrHeightsAsksForTheSmallestSize) {
    IdeUiWidget document(ContextWorld::app(), nullptr);
    document.initialize();
    QToolBar* bar = document.tabs()->widget(0)->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    struct Case {
        const char* key;
        Qt::KeyboardModifiers mods;
        bool adjustToMin;
    };
    const Case cases[] = {
        {"layout2Width", Qt::ShiftModifier, true},
        {"layout2Width", Qt::ShiftModifier | Qt::ControlModifier, false},
        {"layout2Height", Qt::ShiftModifier, true},
        {"layout2Height", Qt::ShiftModifier | Qt::AltModifier, false},
        {"layout2Height", Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        QAction* action = document.selectionActions().value(QLatin1String(c.key));
        action->setEnabled(true); // as with two selected objects
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseRelease(button, Qt::LeftButton, c.mods, button->rect().center());
        EXPECT_EQ(document.adjustToMin(), c.adjustToMin) << c.key << " " << int(c.mods);
    }
    QWidget* bold = bar->widgetForAction(document.selectionActions().value(QStringLiteral("fontBold")));
    document.selectionActions().value(QStringLiteral("fontBold"))->setEnabled(true);
    QTest::mouseRelease(bold, Qt::LeftButton, Qt::ShiftModifier, bold->rect().center());
    EXPECT_FALSE(document.adjustToMin()) << "other buttons are not watched";
}

TEST_F(IdeUiWidgetTest, TheTitleAlignmentsOfAGroupActAsRadioButtons) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    const QMap<QString, QPointer<QAction>>& actions = document->selectionActions();
    const auto checked = [&actions] {
        QStringList on;
        for (const char* key : {"hAlignLeft", "hAlignCenter", "hAlignRight", "vAlignTop", "vAlignMiddle", "vAlignBottom"})
            if (actions.value(QLatin1String(key))->isChecked())
                on << QLatin1String(key);
        return on.join(QLatin1Char(','));
    };
    for (const QPointer<QAction>& action : actions)
        action->setEnabled(true); // as with a selected label
    actions.value(QStringLiteral("hAlignLeft"))->trigger();
    actions.value(QStringLiteral("vAlignBottom"))->trigger();
    EXPECT_EQ(checked(), QStringLiteral("hAlignLeft,vAlignBottom"));
    actions.value(QStringLiteral("hAlignRight"))->trigger();
    EXPECT_EQ(checked(), QStringLiteral("hAlignRight,vAlignBottom")) << "only its own group";
    actions.value(QStringLiteral("hAlignRight"))->trigger();
    EXPECT_EQ(checked(), QStringLiteral("vAlignBottom")) << "unchecked again, none of the three";
}

TEST(IdeUiImageCache, LiesInsideTheProjectsCacheFolderOnly) {
    struct Case {
        const char* document;
        const char* picture; // relative to the project folder; empty: none
    };
    const Case cases[] = {
        {"P/forms/Main.jex", "P/.image_cache/forms/Main.jex.png"},
        {"P/Main.jex", "P/.image_cache/Main.jex.png"},
        {"P/a/b/Dialog.frm", "P/.image_cache/a/b/Dialog.frm.png"},
        {"P/forms/../Main.jex", "P/.image_cache/Main.jex.png"},
        {"Q/Main.jex", ""},
        {"Main.jex", ""},
        {"P2/Main.jex", ""},
        {"P/../Q/Main.jex", ""},
        {"", ""},
    };
    const QString root = QStringLiteral("/tmp/norvane-cache-rule");
    for (const Case& c : cases) {
        const QString document = *c.document ? root + QLatin1Char('/') + QLatin1String(c.document) : QString();
        const QString expected = *c.picture ? root + QLatin1Char('/') + QLatin1String(c.picture) : QString();
        EXPECT_EQ(IdeUiWidget::imageCacheFile(root + QStringLiteral("/P/p.qdp"), document), expected) << c.document;
    }
    EXPECT_EQ(IdeUiWidget::imageCacheFile(QString(), root + QStringLiteral("/P/Main.jex")), QString()) << "no project";
}

TEST_F(IdeUiWidgetTest, AFormOpensInDesignAndSavesByteForByteWithAPictureOfTheForm) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isDesignTabCurrent());
    EXPECT_FALSE(document->designWidget()->isHidden()) << "the surface lies over the built form";
    EXPECT_EQ(document->designWidget()->geometry(), document->baseWidget()->rect());
    EXPECT_EQ(window->findIdeActorWidget(document->actorAddress()), document);
    ASSERT_EQ(sent(u"rebuild").size(), 1u);

    ASSERT_TRUE(document->save(true));
    EXPECT_EQ(read(form), original) << "the byte-order mark and the CRLF line ends kept";
    const QString picture = dir.filePath(QStringLiteral(".image_cache/forms/Main.jex.png"));
    const QImage image(picture);
    ASSERT_FALSE(image.isNull()) << "written at the save";
    EXPECT_EQ(image.size(), QSize(320, 240)) << "the form itself";
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(document->save(true));
    EXPECT_TRUE(QFileInfo::exists(picture)) << "written again at every save";
}

TEST_F(IdeUiWidgetTest, AFormOutsideTheProjectFolderLeavesNoPicture) {
    project = dir.filePath(QStringLiteral("forms/sub/p.qdp"));
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->save(true));
    EXPECT_EQ(read(form), original);
    QStringList left;
    for (const QFileInfo& entry : QDir(dir.path(), QString(), QDir::Name, QDir::AllEntries | QDir::Hidden |
                                                                                QDir::NoDotAndDotDot)
                                      .entryInfoList())
        left << entry.fileName();
    EXPECT_EQ(left, QStringList{QStringLiteral("forms")}) << "no cache beside or above the project";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("forms/sub/.image_cache"))));
}

TEST_F(IdeUiWidgetTest, TheCoresSettingsReachTheSurfaceThroughItsActorAndOnlyChangesAreReportedBack) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    DesignWidget* surface = document->designWidget();

    DesignerMessage incomplete = config(true);
    incomplete.erase(u"gridSize"_key);
    EXPECT_FALSE(document->onUpStreamMessageReceived(incomplete));
    EXPECT_FALSE(surface->showGrid()) << "nothing changed before the missing key was seen";

    Parcel initial(Actor::PH_RT_OnDesignerUpStreamMessage);
    initial.writeAny(std::any(config(true)));
    ASSERT_TRUE(manager().unicast(ActorAddress(), document->actorAddress(), std::move(initial)));
    deliver();
    EXPECT_EQ(surface->grid(), QSize(10, 6));
    EXPECT_TRUE(surface->showGrid() && surface->snapGrid() && !surface->snapObject() && surface->editLock());
    EXPECT_TRUE(document->showGridAction()->isChecked());
    EXPECT_TRUE(document->snapGridAction()->isChecked());
    EXPECT_FALSE(document->snapObjectAction()->isChecked());
    EXPECT_TRUE(document->editLockAction()->isChecked());
    EXPECT_TRUE(sent(u"saveDesignConfig").empty()) << "values from the core are not sent back";

    EXPECT_TRUE(document->onUpStreamMessageReceived(config(false)));
    std::vector<DesignerMessage> saved = sent(u"saveDesignConfig");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(number(saved[0], u"gridSize.width"), 10);
    EXPECT_EQ(number(saved[0], u"gridSize.height"), 6);

    document->showGridAction()->trigger();
    saved = sent(u"saveDesignConfig");
    ASSERT_EQ(saved.size(), 2u) << "one message per click";
    EXPECT_FALSE(flag(saved[1], u"showGrid"));
    EXPECT_TRUE(flag(saved[1], u"snapGrid"));
    EXPECT_TRUE(flag(saved[1], u"editLock"));
    EXPECT_FALSE(flag(saved[1], u"snapObject"));
    EXPECT_EQ(std::any_cast<symbol_t>(saved[1].at(u"id"_key)), symbol_t(string_t(u"Main")));
    EXPECT_EQ(text(saved[1], u"contextId"_key), string_t(document->actorAddress().toString()));
}

TEST_F(IdeUiWidgetTest, CommandsMatchTheirLetterCaseExactly) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    const auto command = [](const char16_t* name) { return DesignerMessage{{u"command"_key, string_t(name)}}; };
    EXPECT_FALSE(document->onUpStreamMessageReceived(command(u"Setup")));
    EXPECT_FALSE(document->onUpStreamMessageReceived(command(u"SETUP")));
    EXPECT_FALSE(document->onUpStreamMessageReceived(DesignerMessage{{u"state"_key, std::int64_t(1)}}))
        << "no command";
    EXPECT_TRUE(document->onUpStreamMessageReceived(command(u"setup")));
    EXPECT_TRUE(document->onUpStreamMessageReceived(command(u"reselect")));
    EXPECT_FALSE(document->onUpStreamMessageReceived(
        {{u"command"_key, string_t(u"requestDesigner")},
         {u"requestName"_key, string_t(u"noSuchRequest")},
         {u"paramRequest"_key, DesignerMessage()}}));
    EXPECT_TRUE(sent(u"responseDesignWidget").empty());
}

TEST_F(IdeUiWidgetTest, TheSurfaceAnswersTheCoresRequestForTheScriptsCommonProperties) {
    ASSERT_TRUE(write(form, QByteArrayLiteral("Form Main {\r\n    Label a { title = \"A\"; x = 1; }\r\n"
                                              "    Label b { title = \"B\"; x = 1; }\r\n}\r\n")));
    window->show(); // only shown objects get trackers
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(pumpUntil([document] { return document->designWidget()->rootTracker() != nullptr; }));
    deliver();
    messages.clear();
    const DesignerMessage request{
        {u"command"_key, string_t(u"requestDesigner")},
        {u"requestName"_key, string_t(u"getPropertyMapOnScript")},
        {u"paramRequest"_key,
         DesignerMessage{{u"vecPathNames"_key, std::vector<string_t>{string_t(u"root.Main.a"), string_t(u"root.Main.b"),
                                                                     string_t(u"root.Main.none")}}}}};
    EXPECT_TRUE(document->onUpStreamMessageReceived(request));
    const std::vector<DesignerMessage> answers = sent(u"responseDesignWidget");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(text(answers[0], u"requestName"_key), string_t(u"getPropertyMapOnScript"));
    EXPECT_EQ(text(answers[0], u"contextId"_key), string_t(document->actorAddress().toString()));
    const auto& common = std::any_cast<const std::unordered_map<symbol_t, std::pair<bool, string_t>>&>(
        answers[0].at(symbol_t(string_t(u"commonPropertyMapOnScript"))));
    EXPECT_EQ(common.count(symbol_t(string_t(u"title"))), 1u);
    EXPECT_EQ(common.count(symbol_t(string_t(u"x"))), 1u);
    const auto& differing = std::any_cast<const std::unordered_set<symbol_t>&>(
        answers[0].at(symbol_t(string_t(u"differentValueProperty"))));
    EXPECT_EQ(differing, std::unordered_set<symbol_t>{symbol_t(string_t(u"title"))});

    EXPECT_TRUE(document->onUpStreamMessageReceived(
        {{u"command"_key, string_t(u"requestDesigner")},
         {u"requestName"_key, string_t(u"getObjectAvailability")},
         {u"paramRequest"_key, DesignerMessage{{u"pathName"_key, string_t(u"root.Main.a")}}}}));
    const std::vector<DesignerMessage> availability = sent(u"responseDesignWidget");
    ASSERT_EQ(availability.size(), 2u);
    EXPECT_EQ(text(availability[1], u"requestName"_key), string_t(u"getObjectAvailability"));
    EXPECT_TRUE(flag(availability[1], u"copyAvailable"));
    EXPECT_TRUE(flag(availability[1], u"deleteAvailable"));
    EXPECT_FALSE(flag(availability[1], u"pasteAvailable")) << "a label takes no children";

    document->designWidget()->sendDownStreamMessage(
        {{u"command"_key, string_t(u"probe")}, {u"contextId"_key, string_t(u"{mine}")}});
    ASSERT_EQ(sent(u"probe").size(), 1u);
    EXPECT_EQ(text(sent(u"probe")[0], u"contextId"_key), string_t(u"{mine}")) << "a message's own document is kept";
}

// The project, its tree and the tab follow the form's name in the script once it is saved:
// reading, parsing and typing change nothing, so that an edit thrown away at the tab's close
// leaves them as they were, and a name half typed or taken is never asked for.
TEST_F(IdeUiWidgetTest, TheTabNamesProjectDocumentAndFileAndFollowsTheSavedScriptsFormName) {
    window->newFileIde(symbol_t(string_t(u"New")), MainWindow::IdeForm, project, QStringLiteral("project"), QString(),
                       QStringLiteral("Form Main {\n}\n"), {}, QString());
    EXPECT_EQ(group(0)->tabText(0), QStringLiteral("project:nothing(NewFile)*")) << "unsaved until saved";
    EXPECT_EQ(group(0)->tabToolTip(0), QStringLiteral("NewFile"));

    ASSERT_TRUE(write(form, QByteArrayLiteral("JEX::Common::UI::Form Main {\r\n    x = 0;\r\n}\r\n")));
    ASSERT_TRUE(window->openFileIde(symbol_t(string_t(u"Main")), MainWindow::IdeForm, project, form,
                                    QStringLiteral("project"), QStringLiteral("Other"), {}, QString()));
    auto* document = qobject_cast<IdeUiWidget*>(group(0)->currentWidget());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(group(0)->tabText(1), QStringLiteral("project:Other(Main.jex)"));
    EXPECT_EQ(group(0)->tabToolTip(1), form);
    window->show(); // a hidden script pane skips parsing
    deliver();
    messages.clear();
    document->tabs()->setCurrentIndex(1);
    ScriptPane* pane = document->findChild<ScriptPane*>();
    ASSERT_NE(pane, nullptr);
    pane->editorView()->parseDocument(false);
    deliver();
    EXPECT_TRUE(sent(u"setDesignName").empty()) << "the script shown and parsed: nothing";
    EXPECT_EQ(group(0)->tabText(1), QStringLiteral("project:Other(Main.jex)"));

    // Typed, not saved: nothing.
    ICodeEditor* editor = pane->editorView();
    editor->setPosition(0);
    editor->setAnchor(editor->length());
    editor->insert(QStringLiteral("JEX::Common::UI::Form Next {\r\n    x = 0;\r\n}\r\n"));
    editor->parseDocument(false);
    deliver();
    EXPECT_TRUE(sent(u"setDesignName").empty()) << "an edit not saved renames nothing";
    EXPECT_EQ(group(0)->tabText(1), QStringLiteral("project:Other(Main.jex)*"));

    // Saved: the project is asked to take the name, once.
    ASSERT_TRUE(document->save(false));
    deliver();
    const std::vector<DesignerMessage> renamed = sent(u"setDesignName");
    ASSERT_EQ(renamed.size(), 1u) << "the saved script's form is named Next";
    EXPECT_EQ(text(renamed[0], u"name"_key), string_t(u"Next"));
    EXPECT_EQ(group(0)->tabText(1), QStringLiteral("project:Next(Main.jex)"));
    ASSERT_TRUE(document->save(true));
    deliver();
    EXPECT_EQ(sent(u"setDesignName").size(), 1u) << "the same name again: nothing";
}

// The form renamed in its script and saved: what was selected stays selected under the form's
// new name, and the core is told so (its Properties view names it anew); an object gone from the
// script leaves the form selected.
TEST_F(IdeUiWidgetTest, TheSelectionFollowsTheFormRenamedInItsScript) {
    ASSERT_TRUE(write(form, QByteArrayLiteral("Form Main {\r\n    width = 300; height = 200;\r\n"
                                              "    Label a { x = 10; y = 10; width = 50; height = 20; }\r\n}\r\n")));
    window->show(); // only shown objects get trackers
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    DesignWidget* design = document->designWidget();
    ASSERT_TRUE(pumpUntil([design] { return design->rootTracker() != nullptr; }));
    const auto selectedPaths = [this] {
        deliver();
        const std::vector<DesignerMessage> selections = sent(u"setSelectedObject");
        return selections.empty() ? std::vector<string_t>()
                                  : std::any_cast<std::vector<string_t>>(selections.back().at(u"pathNames"_key));
    };
    const auto renameTo = [document](const char* name, const char* body) {
        ICodeEditor* editor = document->scriptPane()->editorView();
        editor->setPlainText(QStringLiteral("Form %1 {\r\n    width = 300; height = 200;\r\n%2}\r\n")
                                 .arg(QLatin1String(name), QLatin1String(body)));
        EXPECT_TRUE(document->save(false));
        // As the core does once the document says it was built again.
        document->onUpStreamMessageReceived({{u"command"_key, string_t(u"reselect")}});
    };
    design->deselectAll();
    design->selectObject(design->getObjectFromParam({{u"pathName"_key, string_t(u"root.Main.a")}}));
    ASSERT_EQ(design->selectedPathNames(), std::vector<string_t>{string_t(u"root.Main.a")});

    renameTo("Renamed", "    Label a { x = 10; y = 10; width = 50; height = 20; }\r\n");
    EXPECT_EQ(selectedPaths(), std::vector<string_t>{string_t(u"root.Renamed.a")});
    EXPECT_EQ(design->selectedPathNames(), std::vector<string_t>{string_t(u"root.Renamed.a")});

    renameTo("Again", "");
    EXPECT_EQ(selectedPaths(), std::vector<string_t>{string_t(u"root.Again")}) << "the label went: the form";
}

TEST_F(IdeUiWidgetTest, TheSelectionsActionsFollowHowManyObjectsAreSelectedAndWhatTheyAllow) {
    ASSERT_TRUE(write(form, QByteArrayLiteral("Form Main {\r\n    width = 300; height = 200;\r\n"
                                              "    Label a { x = 10; y = 10; width = 50; height = 20; }\r\n"
                                              "    Label b { x = 10; y = 40; width = 50; height = 20; }\r\n"
                                              "    Label c { x = 10; y = 70; width = 50; height = 20; }\r\n}\r\n")));
    window->show(); // only shown objects get trackers
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    DesignWidget* surface = document->designWidget();
    ASSERT_TRUE(pumpUntil([surface] { return surface->rootTracker() != nullptr; }));
    QList<QGraphicsTrackerItem*> labels;
    for (QGraphicsItem* child : surface->rootTracker()->childItems())
        if (auto* tracker = dynamic_cast<QGraphicsTrackerItem*>(child))
            labels.append(tracker);
    ASSERT_EQ(labels.size(), 3);
    const QMap<QString, QPointer<QAction>>& actions = document->selectionActions();
    const auto enabled = [&actions] {
        QStringList on;
        for (auto it = actions.begin(); it != actions.end(); ++it)
            if (it.value()->isEnabled())
                on << it.key();
        return on.join(QLatin1Char(','));
    };
    // A label takes fonts and both alignments of its text.
    const QString fonts = QStringLiteral("fontBold,fontItalic,fontUnderline,hAlignCenter,hAlignLeft,hAlignRight");
    const QString layout1 = QStringLiteral("layout1Bottom,layout1Center,layout1Left,layout1Middle,layout1Right,layout1Top");
    const QString vertical = QStringLiteral(",vAlignBottom,vAlignMiddle,vAlignTop");
    struct Case {
        int selected;
        QString expected; // the enabled keys in key order
    };
    const Case cases[] = {
        {1, fonts + QLatin1Char(',') + layout1 + vertical},
        {2, fonts + QLatin1Char(',') + layout1 + QStringLiteral(",layout2HPos,layout2Height,layout2VPos,layout2Width") +
                vertical},
        {3, fonts + QLatin1Char(',') + layout1 +
                QStringLiteral(",layout2HPos,layout2Height,layout2VPos,layout2Width,layout3HSpacing,layout3VSpacing") +
                vertical},
        {0, QString()},
    };
    for (const Case& c : cases) {
        surface->deselectAll();
        surface->select(labels.mid(0, c.selected));
        document->updateCheckedAndEnabled();
        EXPECT_EQ(enabled(), c.expected) << c.selected << " selected";
        for (const QPointer<QAction>& action : actions)
            EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    }
}

TEST_F(IdeUiWidgetTest, TheCoreShowsAPropertysAssignmentInTheScript) {
    window->show(); // only shown objects get trackers
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(pumpUntil([document] { return document->designWidget()->rootTracker() != nullptr; }));
    const auto browse = [document](const char16_t* property, std::optional<bool> switchToScript) {
        DesignerMessage message{{u"command"_key, string_t(u"browsePropertyOnScript")},
                                {u"pathName"_key, string_t(u"root.Main.label1")},
                                {u"propertyName"_key, string_t(property)}};
        if (switchToScript)
            message.emplace(u"switchToScript"_key, *switchToScript);
        return document->onUpStreamMessageReceived(message);
    };
    ICodeEditor* editor = document->scriptPane()->editorView();
    const int title = int(editor->toPlainText().indexOf(QStringLiteral("title")));
    const auto line = [editor](int position) {
        int at = 0;
        int index = 0;
        editor->getLineIndexFromPosition(position, at, index);
        return at;
    };
    EXPECT_TRUE(browse(u"bgColor", std::nullopt)) << "never assigned: handled, nothing shown";
    EXPECT_TRUE(document->isDesignTabCurrent());
    EXPECT_TRUE(browse(u"title", false));
    EXPECT_TRUE(document->isDesignTabCurrent()) << "asked not to switch";
    EXPECT_EQ(line(editor->position()), line(title));
    editor->setPosition(0);
    EXPECT_TRUE(browse(u"title", std::nullopt));
    EXPECT_FALSE(document->isDesignTabCurrent()) << "switching is the default";
    EXPECT_EQ(line(editor->position()), line(title));
}

// The designer writes the script anew after each edit: the breakpoints stay on the statements
// they were set on, through the surface's undo and redo too, and the document hands them to a
// run on those lines.
TEST_F(IdeUiWidgetTest, BreakpointsStayOnTheirStatementsThroughTheDesignersEdits) {
    ASSERT_TRUE(write(form, QByteArray("Form Main {\r\n"
                                       "    x = 0; y = 0; width = 320; height = 240;\r\n"
                                       "    Label label1 {\r\n"
                                       "        x = 16; y = 16; width = 120; height = 24;\r\n"
                                       "        title = \"Name \xf0\x9f\x98\x80\";\r\n"
                                       "    }\r\n"
                                       "    if (!Application.DESIGNTIME) {\r\n"
                                       "        var i = 1;\r\n"
                                       "        print(i);\r\n"
                                       "    }\r\n"
                                       "}\r\n")));
    window->show(); // the surface reads the script once it shows
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    DesignWidget* design = document->designWidget();
    ASSERT_TRUE(pumpUntil([design] { return design->rootTracker() != nullptr; }));
    ICodeEditor* editor = document->scriptPane()->editorView();
    const auto lineOf = [editor](const char* statement) {
        return int(editor->plainText().left(int(editor->plainText().indexOf(QLatin1String(statement)))).count(u'\n'));
    };
    const auto statements = [&lineOf] { return QList<int>{lineOf("var i = 1;"), lineOf("print(i);")}; };
    editor->breakPointAdd(7);
    editor->breakPointAdd(8);
    ASSERT_EQ(document->breakPoints(), statements());
    const DesignWidget::Object label =
        design->getObjectFromParam({{u"pathName"_key, string_t(u"root.Main.label1")}});
    ASSERT_TRUE(label);

    // A handler added above the statements, then a size changed on the label's line.
    design->addFunction(label, string_t(u"OnClick"), {string_t(u"e")});
    ASSERT_GT(lineOf("var i = 1;"), 7) << editor->plainText().toStdString();
    EXPECT_EQ(document->breakPoints(), statements());
    design->setPropertyValue({label}, false, string_t(u"height"), string_t(u"30"));
    ASSERT_TRUE(editor->plainText().contains(QStringLiteral("height = 30;")));
    EXPECT_EQ(document->breakPoints(), statements());

    design->undo();
    design->undo();
    ASSERT_EQ(lineOf("var i = 1;"), 7);
    EXPECT_EQ(document->breakPoints(), (QList<int>{7, 8}));
    design->redo();
    ASSERT_GT(lineOf("var i = 1;"), 7);
    EXPECT_EQ(document->breakPoints(), statements());
}

TEST_F(IdeUiWidgetTest, TheGridDialogSetsTheGridAndReportsIt) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    QString shownTitle;
    QList<int> shownValues;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownTitle = dialog->windowTitle();
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        for (QSpinBox* box : boxes)
            shownValues << box->value() << box->minimum() << box->maximum();
        if (boxes.size() == 2) {
            boxes[0]->setValue(16);
            boxes[1]->setValue(12);
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    document->layoutGridSize();
    EXPECT_EQ(shownTitle, QStringLiteral("Grid Setting"));
    EXPECT_EQ(shownValues, (QList<int>{8, 2, 64, 8, 2, 64})) << "the current grid, 2 to 64";
    EXPECT_EQ(document->designWidget()->grid(), QSize(16, 12));
    const std::vector<DesignerMessage> saved = sent(u"saveDesignConfig");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(number(saved[0], u"gridSize.width"), 16);
    EXPECT_EQ(number(saved[0], u"gridSize.height"), 12);

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->findChild<QSpinBox*>()->setValue(30);
            dialog->reject();
        }
    });
    document->layoutGridSize();
    EXPECT_EQ(document->designWidget()->grid(), QSize(16, 12)) << "cancelled: nothing changes";
    EXPECT_EQ(sent(u"saveDesignConfig").size(), 1u);
}

TEST_F(IdeUiWidgetTest, SwitchingTabsTellsTheCoreWhetherTheDesignShows) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    document->tabs()->setCurrentIndex(1);
    document->tabs()->setCurrentIndex(0);
    const std::vector<DesignerMessage> changes = sent(u"tabChanged");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(flag(changes[0], u"designMode"));
    EXPECT_TRUE(flag(changes[1], u"designMode"));
    EXPECT_FALSE(document->designWidget()->isHidden());

    ActorContext& design = document->baseWidget()->rootWidget()->context();
    EXPECT_TRUE(design.isIdeDesignMode()) << "the actor learns it from its tab";
    document->designAction()->trigger();
    EXPECT_TRUE(document->designWidget()->isHidden()) << "design mode off: the form shows as it runs";
    EXPECT_FALSE(document->baseWidget()->isDesignMode());
    EXPECT_FALSE(design.isIdeDesignMode());
}

TEST_F(IdeUiWidgetTest, AFailedBuildOnTheWayToTheDesignEndsOnTheScriptWithOneMessage) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    document->tabs()->setCurrentIndex(1);
    document->scriptPane()->editorView()->setPlainText(QStringLiteral("Form Main {\r\n"));
    deliver();
    messages.clear();
    document->tabs()->setCurrentIndex(0);
    EXPECT_EQ(document->tabs()->currentIndex(), 1);
    const std::vector<DesignerMessage> changes = sent(u"tabChanged");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(flag(changes[0], u"designMode"));
    // The status line says why, also when the same failure is met again. (Before, the Design
    // tab stayed shut with no word.)
    for (int round = 0; round < 2; ++round) {
        window->showPassingMessage(QString());
        document->tabs()->setCurrentIndex(0);
        EXPECT_EQ(document->tabs()->currentIndex(), 1);
        EXPECT_TRUE(window->statusMessage().contains(QStringLiteral("The design cannot be shown")))
            << window->statusMessage().toStdString();
    }
}

TEST_F(IdeUiWidgetTest, WithEditOffTheDesignTabShowsTheRunningFormWithoutTheSurface) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    document->designAction()->trigger();
    document->tabs()->setCurrentIndex(1);
    document->scriptPane()->editorView()->setPlainText(QString::fromUtf8(original.mid(3)).replace(
        QStringLiteral("width = 120"), QStringLiteral("width = 140")));
    deliver();
    messages.clear();
    document->tabs()->setCurrentIndex(0);
    EXPECT_EQ(sent(u"rebuild").size(), 1u) << "the changed text is built";
    ASSERT_EQ(sent(u"tabChanged").size(), 1u);
    EXPECT_TRUE(flag(sent(u"tabChanged")[0], u"designMode"));
    EXPECT_TRUE(document->designWidget()->isHidden());
}

TEST_F(IdeUiWidgetTest, TheDesignAreaGrowsOnlyPastTheScreen) {
    IdeUiWidget* document = open();
    ASSERT_NE(document, nullptr);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    BaseWidget* area = document->baseWidget();
    ASSERT_EQ(area->size(), screen);
    emit area->requestAdjustSize(screen - QSize(10, 10));
    EXPECT_EQ(area->size(), screen);
    emit area->requestAdjustSize(QSize(screen.width() + 50, 10));
    EXPECT_EQ(area->size(), QSize(screen.width() + 150, screen.height()));
    EXPECT_EQ(document->designWidget()->size(), area->size());

    IdeUiWidget unbuilt(ContextWorld::app(), nullptr);
    EXPECT_FALSE(unbuilt.onUpStreamMessageReceived({{u"command"_key, string_t(u"setup")}})) << "no surface";
}

} // namespace
} // namespace jex::test
