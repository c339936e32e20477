// The debug pane's views while the debuggee is paused: objects and entries whose children
// come when they are expanded, the property levels sorted and filtered, edits and the context
// menus becoming requests, the sources the debuggee reports, and the expanded entries that
// come back after a resume.

#include "debug_pane_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/script_pane.h>


#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QtTest/QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QJsonObject object(const char* name, bool hasChildren = false, const QJsonObject& children = {}) {
    return {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("type"), QStringLiteral("T")},
            {QStringLiteral("hasChildren"), hasChildren}, {QStringLiteral("children"), children}};
}

QJsonObject entry(const char* name, std::initializer_list<std::pair<const char*, QJsonValue>> more) {
    QJsonObject made{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("value"), QStringLiteral("v")}};
    for (const auto& [key, value] : more)
        made.insert(QLatin1String(key), value);
    return made;
}

QStringList childTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

QString nodeOf(const QTreeWidgetItem* item) {
    return item->data(0, Qt::UserRole + 16).toString();
}

class DebugPaneViews : public DebugPaneFixture {
protected:
    void SetUp() override {
        DebugPaneFixture::SetUp();
        pane->resize(900, 500);
        pane->show();
        connectAndLogIn();
    }
    // Paused in a form with a panel holding a button, a global and a namespace; the requests
    // of the pause read.
    void pauseInForm() {
        pauseAt(QJsonArray{stackFrame("f", 3, "9")},
                {{QStringLiteral("root"), QStringLiteral("1")},
                 {QStringLiteral("objects"),
                  QJsonObject{{QStringLiteral("11"), object("form1", true)},
                              {QStringLiteral("12"),
                               object("panel", true, {{QStringLiteral("13"), object("button1")}})}}},
                 {QStringLiteral("globalObjects"), QJsonObject{{QStringLiteral("20"), object("g")}}},
                 {QStringLiteral("namespaceObjects"),
                  QJsonObject{{QStringLiteral("NS"), QJsonObject{{QStringLiteral("30"), object("n")}}}}},
                 {QStringLiteral("target"), QJsonArray{QStringLiteral("1"), QStringLiteral("11")}}});
        expectRequests({R"(requestLocalVariables {"id":"9"})", R"(requestWatchInfo {"id":"9","symbols":[]})",
                        R"(requestProperties {"handleId":"11","nodeId":"","widgetId":1})"});
    }
    QTreeWidgetItem* form() const { return objects()->topLevelItem(0)->child(0); }
    void send(const char* event, const QJsonObject& params, const std::function<bool()>& arrived) {
        receiver.send(event, params);
        ASSERT_TRUE(until(arrived)) << event;
    }
};

TEST_F(DebugPaneViews, ObjectsComeWhenExpandedAndPropertiesAreSortedAndFiltered) {
    pauseInForm();
    QStringList topLevel;
    for (int i = 0; i < objects()->topLevelItemCount(); ++i)
        topLevel << objects()->topLevelItem(i)->text(0) + QLatin1Char('/') + objects()->topLevelItem(i)->text(1);
    EXPECT_EQ(topLevel, (QStringList{"///JEX::Common::UI::Root", "g/T", "NS/Namespace"}));
    QTreeWidgetItem* panel = objects()->topLevelItem(0)->child(1);
    EXPECT_TRUE(panel->isExpanded()) << "children that came with the pause";
    EXPECT_EQ(childTexts(panel), QStringList{"button1"});
    EXPECT_EQ(childTexts(form()), QStringList{QString()}) << "a placeholder until expanded";

    form()->setExpanded(true);
    const QString node = nodeOf(form());
    expectRequests({QStringLiteral(R"(requestObjectList {"handleId":"11","nodeId":"%1"})").arg(node)});
    send("objectList", {{QStringLiteral("nodeId"), node}, {QStringLiteral("objects"), QJsonObject{{QStringLiteral("14"), object("label")}}}},
         [this] { return form()->childCount() == 1 && !form()->child(0)->text(0).isEmpty(); });
    form()->setExpanded(false);
    form()->setExpanded(true);
    expectRequests({}); // loaded already

    const QJsonArray entries{entry("z", {{"property", true}, {"writable", true}}),
                             entry("a", {{"property", true}, {"reference", QStringLiteral("40")}}),
                             entry("m", {{"property", false}})};
    send("objectProperties", {{QStringLiteral("nodeId"), QStringLiteral("0")}, {QStringLiteral("widgetId"), 1},
                              {QStringLiteral("properties"), entries}},
         [this] { return properties()->topLevelItemCount() > 0; });
    QStringList names;
    for (int i = 0; i < properties()->topLevelItemCount(); ++i)
        names << properties()->topLevelItem(i)->text(0);
    EXPECT_EQ(names, (QStringList{"a", "z"})) << "sorted, without what is no property";
    properties()->topLevelItem(1)->setText(1, QStringLiteral("7"));
    properties()->topLevelItem(0)->setExpanded(true);
    expectRequests({R"(setProperty {"handleId":"11","name":"z","value":"7"})",
                    QStringLiteral(R"(requestProperties {"handleId":"40","nodeId":"%1","widgetId":1})")
                        .arg(nodeOf(properties()->topLevelItem(0)))});

    receiver.send("actorResumed");
    receiver.send("objectProperties", {{QStringLiteral("nodeId"), nodeOf(form())}, {QStringLiteral("widgetId"), 1},
                                       {QStringLiteral("properties"), entries}});
    receiver.send("actorIdle");
    expectRequests({});
    EXPECT_EQ(objects()->topLevelItemCount(), 0);
    EXPECT_EQ(properties()->topLevelItemCount(), 0) << "a late answer changes nothing";
}

TEST_F(DebugPaneViews, ElementsAreNamedAfterTheirParentAndExpandedVariablesComeBackAfterAResume) {
    pauseInForm();
    const QJsonObject arr{{QStringLiteral("arr"), QJsonObject{{QStringLiteral("value"), QStringLiteral("[2]")},
                                                              {QStringLiteral("reference"), QStringLiteral("50")}}}};
    send("localVariables", {{QStringLiteral("id"), QStringLiteral("9")}, {QStringLiteral("variables"), arr}},
         [this] { return variables()->topLevelItemCount() == 1; });
    QTreeWidgetItem* array = variables()->topLevelItem(0);
    array->setExpanded(true);
    const QString node = nodeOf(array);
    expectRequests({QStringLiteral(R"(requestProperties {"handleId":"50","nodeId":"%1","widgetId":0})").arg(node)});
    send("objectProperties",
         {{QStringLiteral("nodeId"), node},
          {QStringLiteral("properties"), QJsonArray{entry("1", {{"element", true}}), entry("0", {{"element", true}})}}},
         [array] { return array->childCount() == 2; });
    EXPECT_EQ(childTexts(array), (QStringList{"arr[0]", "arr[1]"}));

    resume();
    pauseInForm();
    send("localVariables", {{QStringLiteral("id"), QStringLiteral("9")}, {QStringLiteral("variables"), arr}},
         [this] { return variables()->topLevelItemCount() == 1; });
    EXPECT_TRUE(variables()->topLevelItem(0)->isExpanded()) << "expanded as before the resume";
    expectRequests({QStringLiteral(R"(requestProperties {"handleId":"50","nodeId":"%1","widgetId":0})")
                        .arg(nodeOf(variables()->topLevelItem(0)))});
}

TEST_F(DebugPaneViews, TheMenusCopyPathsAddWatchesAndDeleteThem) {
    pauseInForm();
    QTreeWidgetItem* button = objects()->topLevelItem(0)->child(1)->child(0);
    EXPECT_EQ(contextMenu(objects(), button, 0, QStringLiteral("Copy object path")),
              (QStringList{"Move current object", "-", "Copy object path", "Jump to defined position (off)",
                           "Add to Watch List"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("//.panel.button1"));
    contextMenu(objects(), button, 0, QStringLiteral("Add to Watch List"));
    ASSERT_EQ(watches()->topLevelItemCount(), 2);
    EXPECT_EQ(watches()->topLevelItem(0)->text(0), QStringLiteral("//.panel.button1"));
    expectRequests({QStringLiteral(R"(requestWatchInfo {"id":"","symbols":[["//.panel.button1","%1"]]})")
                        .arg(nodeOf(watches()->topLevelItem(0)))});

    send("objectProperties",
         {{QStringLiteral("widgetId"), 1}, {QStringLiteral("properties"), QJsonArray{entry("caption", {{"property", true}})}}},
         [this] { return properties()->topLevelItemCount() == 1; });
    EXPECT_EQ(contextMenu(properties(), properties()->topLevelItem(0), 1, QStringLiteral("Add to Watch List")),
              (QStringList{"Copy", "Edit (off)", "-", "Add to Watch List"}));
    EXPECT_EQ(watches()->topLevelItem(1)->text(0), QStringLiteral("//.form1.caption")) << "the current object's path first";
    receiver.next();

    QTreeWidgetItem* empty = watches()->topLevelItem(2);
    EXPECT_EQ(contextMenu(watches(), empty, 0, QStringLiteral("Delete")), (QStringList{"Copy", "Edit", "Delete"}));
    EXPECT_EQ(watches()->topLevelItemCount(), 3) << "the empty last entry stays";
    contextMenu(watches(), watches()->topLevelItem(0), 0, QStringLiteral("Delete"));
    ASSERT_EQ(watches()->topLevelItemCount(), 2);
    EXPECT_EQ(watches()->topLevelItem(0)->text(0), QStringLiteral("//.form1.caption"));

    contextMenu(stack(), stack()->topLevelItem(0), 1, QStringLiteral("Copy object path"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("f"));
    EXPECT_EQ(contextMenu(stack(), nullptr, 0, QString()), QStringList()) << "no item, no menu";
    expectRequests({});
}

TEST_F(DebugPaneViews, ReportedSourcesAreShownAndForgottenWhenTheSessionEnds) {
    auto* urls = pane->findChild<QComboBox*>();
    auto* splitter = qobject_cast<QSplitter*>(pane->widget());
    auto* source = pane->findChild<ScriptPane*>();
    ASSERT_NE(source, nullptr);
    ICodeEditor* editor = source->editorView();
    EXPECT_EQ(splitter->sizes().value(0), 0) << "collapsed at start";
    const QString url = QStringLiteral("http://example.com/lib.jex");
    send("urlChanged", {{QStringLiteral("url"), url}, {QStringLiteral("code"), QStringLiteral("a\nb\nc")}},
         [urls] { return urls->count() == 1; });
    EXPECT_GT(splitter->sizes().value(0), 0);
    EXPECT_EQ(editor->plainText(), QStringLiteral("a\nb\nc"));
    receiver.send("urlChanged", {{QStringLiteral("url"), url}, {QStringLiteral("code"), QStringLiteral("other")}});
    pauseAt(QJsonArray{}, {{QStringLiteral("resourceId"), url}, {QStringLiteral("line"), 1}});
    EXPECT_EQ(urls->count(), 1);
    EXPECT_EQ(editor->plainText(), QStringLiteral("a\nb\nc")) << "the code first reported";

    // F9 on the last line of the read-only source: the breakpoint goes to the debuggee under
    // the source's URL, and the text stays as reported.
    QsciScintillaGlobalComplete* keys = static_cast<QCodeEditorScintilla*>(editor->widget())->editingWidget();
    editor->setPosition(4);
    QTest::keyClick(keys, Qt::Key_F9);
    QTest::keyClick(keys, Qt::Key_X);
    EXPECT_EQ(editor->plainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(source->getBreakPointList(), QList<int>{2});
    expectRequests({QStringLiteral(R"(addBreakPoint {"line":2,"resourceId":"%1"})").arg(url)});
    QTest::keyClick(keys, Qt::Key_F9);
    expectRequests({QStringLiteral(R"(removeBreakPoint {"line":2,"resourceId":"%1"})").arg(url)});
    QTest::keyClick(keys, Qt::Key_F9);
    receiver.next();
    // Another source and back: each keeps its own breakpoints.
    const QString other = QStringLiteral("http://example.com/other.jex");
    send("urlChanged", {{QStringLiteral("url"), other}, {QStringLiteral("code"), QStringLiteral("x")}},
         [urls] { return urls->count() == 2; });
    urls->setCurrentText(other);
    EXPECT_EQ(editor->plainText(), QStringLiteral("x"));
    EXPECT_TRUE(source->getBreakPointList().isEmpty());
    urls->setCurrentText(url);
    EXPECT_EQ(source->getBreakPointList(), QList<int>{2});

    watches()->topLevelItem(0)->setText(0, QStringLiteral("w"));
    receiver.next();
    send("watchInfo",
         {{QStringLiteral("listData"), QJsonArray{QJsonObject{{QStringLiteral("nodeId"), nodeOf(watches()->topLevelItem(0))},
                                                              {QStringLiteral("exists"), true},
                                                              {QStringLiteral("value"), QStringLiteral("5")}}}}},
         [this] { return watches()->topLevelItem(0)->text(1) == QLatin1String("5"); });
    closeClient();
    EXPECT_EQ(urls->count(), 0);
    EXPECT_EQ(editor->plainText(), QString());
    EXPECT_EQ(splitter->sizes().value(0), 0);
    EXPECT_EQ(watches()->topLevelItem(0)->text(0), QStringLiteral("w")) << "the names stay";
    EXPECT_EQ(watches()->topLevelItem(0)->text(1), QString());
    EXPECT_FALSE(action("Stop")->isEnabled());
    EXPECT_TRUE(action("Remote Debug")->isEnabled());
}

} // namespace
} // namespace jex::test
