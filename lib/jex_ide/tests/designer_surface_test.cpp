// The Designer's edits of a form under design, followed to the form's design-time actor: the
// IDE's script names objects of the form, and its design surface selects, copies, pastes,
// cuts and deletes them, adds children under the project's naming rules and sets property
// values, whose assignments land in the document's script. The tool box's class lists and the
// document's raw text come back to the script. One IDE serves the whole suite: the last actor
// to leave would end the application.

#include "designer_surface_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/script_manager.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <map>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class DesignerSurface : public DesignerSurfaceTest {
protected:
    // Whether a copy has filled the clipboard since it was last emptied.
    static bool clipboardHolds() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && !data->formats().isEmpty();
    }
};

TEST_F(DesignerSurface, APropertyValueSetsTheLiveObjectWritesTheAssignmentAndAnswers) {
    const std::size_t answers = count(QStringLiteral("DesignerDownStreamMessage updateObjectProperties"));
    EXPECT_EQ(run("var p = new Array(); p[0] = \"root.Main.nothing\"; p[1] = \"root.Main.label1\";\n"
                  "designerCore.setPropertyValue(\"" + context + "\", p, false, \"title\", \"\\\"Hello\\\"\", true);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] { return text(u"root.Main.label1", u"title") == QStringLiteral("Hello"); }))
        << ide().logged();
    EXPECT_TRUE(script().contains(QStringLiteral("title = \"Hello\";"))) << script().toStdString();
    ASSERT_TRUE(pumpUntil([&] { return count(QStringLiteral("DesignerDownStreamMessage updateObjectProperties")) > answers; }))
        << "the callback flag asks for the answer";

    // Without the flag the property is set and nothing answers.
    EXPECT_EQ(run("var q = new Array(); q[0] = \"root.Main.label1\";\n"
                  "designerCore.setPropertyValue(\"" + context + "\", q, false, \"title\", \"\\\"Bye\\\"\", false);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] { return text(u"root.Main.label1", u"title") == QStringLiteral("Bye"); }));
    EXPECT_TRUE(script().contains(QStringLiteral("title = \"Bye\";"))) << script().toStdString();
    EXPECT_FALSE(script().contains(QStringLiteral("\"Hello\"")));
    EXPECT_EQ(count(QStringLiteral("DesignerDownStreamMessage updateObjectProperties")), answers + 1);
}

TEST_F(DesignerSurface, InsertedChildrenTakeTheProjectsNamingRules) {
    const std::string project = ide().path("p.qdp");
    const auto remove = [this](const char* path) {
        EXPECT_EQ(run("designerCore.deleteObject(\"" + context + "\", \"" + path + "\");\n"), "");
    };
    EXPECT_EQ(run("var list = new Map(); list[\"JEX::Common::UI::Button\"] = \"btn\";\n"
                  "var rules = new Map(); rules[\"namingList\"] = list; rules[\"namingStart\"] = 1; rules[\"namingDigits\"] = 2;\n"
                  "designerCore.setObjectNaming(\"" + project + "\", rules);\n"
                  "designerCore.insertChildrenTo(\"" + context + "\", \"root.Main\", \"JEX::Common::UI::Button\", 2);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] { return object(u"root.Main.btn01") && object(u"root.Main.btn02"); })) << script().toStdString();
    EXPECT_TRUE(script().contains(QStringLiteral("btn02"))) << script().toStdString();

    // A second insert under the same form, after the script was read back, goes on counting.
    EXPECT_EQ(run("designerCore.insertChildrenTo(\"" + context + "\", \"root.Main\", \"JEX::Common::UI::Button\", 1);\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return bool(object(u"root.Main.btn03")); })) << script().toStdString();
    EXPECT_TRUE(object(u"root.Main.btn01") && object(u"root.Main.btn02"));
    EXPECT_TRUE(script().contains(QStringLiteral("Button btn01;"))) << script().toStdString();
    EXPECT_TRUE(script().contains(QStringLiteral("Button btn03;"))) << script().toStdString();

    // Rules of another project change nothing; rules without a list still give the numbers.
    EXPECT_EQ(run("var plain = new Map(); plain[\"namingStart\"] = 5;\n"
                  "designerCore.setObjectNaming(\"" + project + "\", plain);\n"
                  "designerCore.setObjectNaming(\"elsewhere.qdp\", rules);\n"
                  "designerCore.insertChildrenTo(\"" + context + "\", \"root.Main\", \"JEX::Common::UI::Button\", 1);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] { return bool(object(u"root.Main.button5")); })) << script().toStdString();
    EXPECT_FALSE(object(u"root.Main.btn04"));
    for (const char* path : {"root.Main.btn01", "root.Main.btn02", "root.Main.btn03", "root.Main.button5"})
        remove(path);
    ASSERT_TRUE(pumpUntil([&] {
        return !object(u"root.Main.btn01") && !object(u"root.Main.btn02") && !object(u"root.Main.btn03") &&
               !object(u"root.Main.button5");
    })) << script().toStdString();
}

TEST_F(DesignerSurface, ObjectsAreSelectedCopiedPastedCutAndDeletedByName) {
    const std::string handle = std::to_string(object(u"root.Main.label1")->handleId().id());
    EXPECT_EQ(run("designerCore.selectObject(\"" + context + "\", " + handle + ");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return surface().selectedPathNames() == std::vector<string_t>{string_t(u"root.Main.label1")}; }));

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(run("designerCore.copyObject(\"" + context + "\", \"root.Main.label1\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return clipboardHolds(); }));
    EXPECT_EQ(run("designerCore.pasteToObject(\"" + context + "\", \"root.Main\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 2; })) << script().toStdString();
    const string_t pasted = surface().selectedPathNames().empty() ? string_t() : surface().selectedPathNames().front();
    ASSERT_NE(pasted, string_t(u"root.Main.label1"));
    ASSERT_TRUE(object(pasted.c_str())) << "the pasted label is selected";

    // In-place editing selects its object alone.
    EXPECT_EQ(run("designerCore.inlineEditObject(\"" + context + "\", \"root.Main.label1\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return surface().selectedPathNames() == std::vector<string_t>{string_t(u"root.Main.label1")}; }));

    QGuiApplication::clipboard()->clear();
    const std::string copy = QString(pasted.q_str()).toStdString();
    EXPECT_EQ(run("designerCore.cutObject(\"" + context + "\", \"" + copy + "\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 1 && clipboardHolds(); }));
    EXPECT_EQ(run("designerCore.pasteToObject(\"" + context + "\", \"root.Main\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 2; }));
    const string_t again = surface().selectedPathNames().front();
    EXPECT_EQ(run("designerCore.deleteObject(\"" + context + "\", \"" + QString(again.q_str()).toStdString() + "\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 1; }));
    EXPECT_EQ(script().count(QStringLiteral("Label ")), 1) << script().toStdString();
    EXPECT_TRUE(object(u"root.Main.label1"));
}

// Undo and redo select what they bring back, as the edit that made it did: a pasted label back
// by redo, a deleted one back by undo; a step that brings nothing keeps the selection.
TEST_F(DesignerSurface, UndoAndRedoSelectWhatTheyBringBack) {
    const std::string handle = std::to_string(object(u"root.Main.label1")->handleId().id());
    EXPECT_EQ(run("designerCore.selectObject(\"" + context + "\", " + handle + ");\n"), "");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(run("designerCore.copyObject(\"" + context + "\", \"root.Main.label1\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return clipboardHolds(); }));
    EXPECT_EQ(run("designerCore.pasteToObject(\"" + context + "\", \"root.Main\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 2; })) << script().toStdString();
    const std::vector<string_t> pasted = surface().selectedPathNames();
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_NE(pasted.front(), string_t(u"root.Main.label1"));

    surface().undo();
    ASSERT_EQ(labels(), 1);
    surface().redo();
    ASSERT_EQ(labels(), 2);
    EXPECT_EQ(surface().selectedPathNames(), pasted) << "the pasted label, back by redo";

    surface().deleteSelected();
    ASSERT_EQ(labels(), 1);
    surface().undo();
    ASSERT_EQ(labels(), 2);
    EXPECT_EQ(surface().selectedPathNames(), pasted) << "the deleted label, back by undo";

    // A step that brings nothing back leaves the selection as it is.
    const std::string original = std::to_string(object(u"root.Main.label1")->handleId().id());
    EXPECT_EQ(run("designerCore.selectObject(\"" + context + "\", " + original + ");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return surface().selectedPathNames() == std::vector<string_t>{string_t(u"root.Main.label1")}; }));
    surface().redo();
    ASSERT_EQ(labels(), 1);
    EXPECT_EQ(surface().selectedPathNames(), std::vector<string_t>{string_t(u"root.Main.label1")});
}

// A child inserted by the designer is read back from the script as a plain declaration, its
// ";" outside the object: the copy still takes a whole declaration, and its paste parses.
TEST_F(DesignerSurface, ACopyOfADeclarationReadBackPastesIntoTheScript) {
    EXPECT_EQ(run("var named = new Map(); named[\"JEX::Common::UI::Button\"] = \"cmd\";\n"
                  "var naming = new Map(); naming[\"namingList\"] = named; naming[\"namingStart\"] = 1; naming[\"namingDigits\"] = 1;\n"
                  "designerCore.setObjectNaming(\"" + ide().path("p.qdp") + "\", naming);\n"
                  "designerCore.insertChildrenTo(\"" + context + "\", \"root.Main\", \"JEX::Common::UI::Button\", 1);\n"),
              "");
    ASSERT_TRUE(pumpUntil([&] { return bool(object(u"root.Main.cmd1")); })) << script().toStdString();
    ASSERT_TRUE(script().contains(QStringLiteral("Button cmd1;"))) << script().toStdString();

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(run("designerCore.copyObject(\"" + context + "\", \"root.Main.cmd1\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return clipboardHolds(); }));
    QRect bounds;
    QList<DesignWidget::CopyObjectInfo> records;
    QDomDocument fragment;
    ASSERT_TRUE(DesignWidget::decodeCopyBuffer(
        QGuiApplication::clipboard()->mimeData()->data(QLatin1String(DesignWidget::copyBufferMimeType())), bounds, records,
        fragment));
    EXPECT_EQ(fragment.documentElement().text().toStdString(), "Button cmd1;");

    EXPECT_EQ(run("designerCore.pasteToObject(\"" + context + "\", \"root.Main\");\n"), "");
    // The pasted button: the form's other one.
    const auto pastedButton = [this] {
        const DesignUtils::Object form = object(u"root.Main");
        if (form)
            for (const DesignUtils::Object& child : form->getChildren(qname_t::fromString(string_t(u"JEX::Common::UI::Button")),
                                                                      IJEXObject::EnumChildrenMode::WithArrayElements))
                if (child && child->makePathName(false) != string_t(u"root.Main.cmd1"))
                    return child->makePathName(false);
        return string_t();
    };
    ASSERT_TRUE(pumpUntil([&] { return !pastedButton().empty(); })) << script().toStdString();
    const string_t pasted = pastedButton();
    EXPECT_EQ(surface().selectedPathNames(), std::vector<string_t>{pasted}) << "the paste is selected";
    const QString name = QString(pasted.q_str()).section(QLatin1Char('.'), -1);
    EXPECT_TRUE(script().contains(QStringLiteral("Button ") + name)) << script().toStdString();
    ScriptManager readBack;
    EXPECT_TRUE(readBack.parse(script(), QUrl())) << script().toStdString();
    EXPECT_FALSE(readBack.findNodeByObjectPath(QDomElement(), symbol_t(string_t(u"Main.") + string_t(name))).isNull())
        << script().toStdString();

    for (const string_t& path : {string_t(u"root.Main.cmd1"), pasted})
        EXPECT_EQ(run("designerCore.deleteObject(\"" + context + "\", \"" + QString(path.q_str()).toStdString() + "\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return !object(u"root.Main.cmd1") && !object(pasted.c_str()); })) << script().toStdString();
}

TEST_F(DesignerSurface, TheAddModeAndReselectReachTheSurface) {
    EXPECT_EQ(run("designerCore.setAddClassMode(\"" + context + "\", \"JEX::Common::UI::Button\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return surface().designerState() == DesignerState::AddObject; }));
    EXPECT_EQ(surface().classNameToAdd(), string_t(u"JEX::Common::UI::Button"));
    EXPECT_EQ(run("designerCore.setDesignerState(\"" + context + "\", 0);\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return surface().designerState() == DesignerState::Normal; }));

    const std::size_t before = count(QStringLiteral("DesignerDownStreamMessage setSelectedObject"));
    EXPECT_EQ(run("designerCore.reselect(\"" + context + "\");\n"), "");
    ASSERT_TRUE(pumpUntil([&] { return count(QStringLiteral("DesignerDownStreamMessage setSelectedObject")) > before; }))
        << "the surface re-reads its selection and reports it";
}

// Unparsable ids, ids of no actor and handles of no object: nothing happens and nothing fails.
TEST_F(DesignerSurface, IdsAndHandlesThatNameNothingDoNothing) {
    for (const std::string& id : {std::string("no uuid"), std::string("{6f1c9a3e-0000-4000-8000-000000000001}")}) {
        const std::string c = "\"" + id + "\"";
        EXPECT_EQ(run("var n = new Array(); n[0] = \"root.Main.label1\";\n"
                      "designerCore.copyObject(" + c + ", \"root.Main.label1\"); designerCore.cutObject(" + c + ", \"root.Main.label1\");\n"
                      "designerCore.pasteToObject(" + c + ", \"root.Main\"); designerCore.deleteObject(" + c + ", \"root.Main.label1\");\n"
                      "designerCore.inlineEditObject(" + c + ", \"root.Main.label1\"); designerCore.setAddClassMode(" + c + ", \"Button\");\n"
                      "designerCore.reselect(" + c + "); designerCore.selectObject(" + c + ", 1);\n"
                      "designerCore.insertChildrenTo(" + c + ", \"root.Main\", \"JEX::Common::UI::Button\", 1);\n"
                      "designerCore.setPropertyValue(" + c + ", n, false, \"title\", \"\\\"X\\\"\", true);\n"
                      "print(\"nothing \" + designerCore.text(designerCore.getAppendableClasses(" + c + ", \"\") == null));\n"),
                  "")
            << id;
    }
    EXPECT_EQ(run("designerCore.selectObject(\"" + context + "\", 999999999);\n"), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(ide().printed(QStringLiteral("nothing ")).size(), 2u);
    EXPECT_EQ(labels(), 1);
    EXPECT_EQ(surface().designerState(), DesignerState::Normal);
    EXPECT_NE(text(u"root.Main.label1", u"title"), QStringLiteral("X"));
}

// The entries the tool box shows: icon, own name, qualified name and namespace of each class
// the rule accepts, in the order of the qualified names.
TEST_F(DesignerSurface, TheToolBoxListsTheClassesThatMayBeAppendedOrNamed) {
    EXPECT_EQ(run("function line(list) {\n"
                  "    var s = \"\";\n"
                  "    for (var i = 0; i < list.length; i++) s = s + list[i][0] + \"|\" + list[i][1] + \"|\" + list[i][2] + \"|\" + list[i][3] + \";\";\n"
                  "    return s;\n"
                  "}\n"
                  "print(\"under \" + line(designerCore.getAppendableClasses(\"" + context + "\", \"root.Main\")));\n"
                  "print(\"any \" + line(designerCore.getAppendableClasses(\"" + context + "\", \"\")));\n"
                  "print(\"nowhere \" + line(designerCore.getAppendableClasses(\"" + context + "\", \"root.nothing\")));\n"
                  "print(\"named \" + line(designerCore.getNamingAvailableClasses()));\n"),
              "");
    ActorContext& design = designContext();
    const auto entries = [](ActorContext& classes, const std::function<bool(const Class&)>& keep) {
        QString line;
        for (const auto& [name, cls] : classes.classManager().exportSortedAllClasses()) {
            if (!cls || !keep(*cls))
                continue;
            const QString qualified = name.str().q_str();
            line += QStringLiteral("assets:/internal/rt/designer/classes/") + QString(qualified).replace(QStringLiteral("::"), QStringLiteral("_")) +
                    QStringLiteral(".png|") + name.name().str().q_str() + QLatin1Char('|') + qualified + QLatin1Char('|') +
                    name.ns().str().q_str() + QLatin1Char(';');
        }
        return line;
    };
    const DesignUtils::Object form = object(u"root.Main");
    const QString under = entries(design, [&form](const Class& cls) { return DesignUtils::isAppendable(form, std::vector<const Class*>{&cls}); });
    const QString any = entries(design, [](const Class& cls) { return DesignUtils::isAppendable(cls); });
    EXPECT_TRUE(under.contains(QStringLiteral(
        "assets:/internal/rt/designer/classes/JEX_Common_UI_Button.png|Button|JEX::Common::UI::Button|JEX::Common::UI;")))
        << under.toStdString();
    EXPECT_NE(under, any) << "the form's child rules decide under it";
    EXPECT_EQ(ide().printed(QStringLiteral("under ")).front().section(QStringLiteral("under "), 1), under);
    EXPECT_EQ(ide().printed(QStringLiteral("any ")).front().section(QStringLiteral("any "), 1), any);
    EXPECT_EQ(ide().printed(QStringLiteral("nowhere ")).front().section(QStringLiteral("nowhere "), 1), any);
    const QString named = entries(ideContext(), [](const Class& cls) { return DesignUtils::isNamingAvailable(cls); });
    EXPECT_EQ(ide().printed(QStringLiteral("named ")).front().section(QStringLiteral("named "), 1), named);
}

TEST_F(DesignerSurface, TheDocumentsTextComesAndGoesAsBytesInItsEncoding) {
    QPair<QByteArray, QString> editing;
    ASSERT_TRUE(ide().window->getEditingData(symbol_t(string_t(u"Main")), editing));
    EXPECT_EQ(run("var ed = designerCore.getEditingData(\"Main\");\n"
                  "print(\"editing \" + ed[\"encoding\"] + \" \" + designerCore.text(designerCore.getEditingData(\"none\") == null)"
                  " + \" \" + designerCore.text(designerCore.setEditingData(\"Main\", ed[\"data\"]))"
                  " + \" \" + designerCore.text(designerCore.setEditingData(\"none\", ed[\"data\"])));\n"),
              "");
    const std::vector<QString> shown = ide().printed(QStringLiteral("editing "));
    ASSERT_EQ(shown.size(), 1u) << ide().logged();
    EXPECT_TRUE(shown.front().endsWith(QStringLiteral("editing %1 true true false").arg(editing.second))) << shown.front().toStdString();
    QPair<QByteArray, QString> after;
    ASSERT_TRUE(ide().window->getEditingData(symbol_t(string_t(u"Main")), after));
    EXPECT_EQ(after.first, editing.first) << "the bytes came back unchanged";
}

} // namespace
} // namespace jex::test
