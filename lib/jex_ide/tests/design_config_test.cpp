// Design settings of the project's design files as scripts read and store them, and the object
// naming rule moved between a script Map and a class configuration file.

#include "project_tree_support.h"
#include "ui_script_support.h"

#include <jex_ide/project/design_config.h>
#include <jex_ide/project/project_files.h>

#include <jex_core/objects/map_object.h>

#include <gtest/gtest.h>

#include <QSize>

namespace jex::test {
namespace {

using namespace objects::ide;
using objects::core::MapObject;

MapObject& asMap(const Variant& value) {
    auto* map = dynamic_cast<MapObject*>(value.object());
    EXPECT_NE(map, nullptr);
    return *map;
}
Variant element(const Variant& map, const char16_t* key) { return asMap(map).getMapElement(string_t(key)); }

class DesignProject : public UiScript {
protected:
    void SetUp() override {
        ASSERT_TRUE(createProjectFile(projects.hooks, QStringLiteral("p"), projects.path("p")));
        project = projects.project();
        fresh = addFile(0, ItemType::Form, "fresh.jex", newDesignSettings());
        added = addFile(0, ItemType::Form, "added.jex", addedDesignSettings());
        script = addFile(4, ItemType::JexFile, "main.jex", DesignSettings());
    }
    QString addFile(int category, int type, const char* name, const DesignSettings& settings) {
        QFilterTreeWidgetItem* item = addFileItem(projects.hooks, project->child(category), type, projects.path(QString("p/") + name));
        item->setData(0, ItemRole::Name, QString::fromLatin1(name));
        if (!settings.isEmpty())
            item->setData(0, ItemRole::ProjectInfo, settings);
        updateItemText(item);
        return item->data(0, ItemRole::Id).toString();
    }
    Variant id(const QString& text) const { return Primitive::String(string_t(text)); }
    Variant map() { return Variant(context().makeMapObject()); }
    // "ShowGrid SnapGrid SnapObject width height EditLock" of getDesignConfig.
    std::string config(const QString& item) {
        const Variant got = getDesignConfig(context(), projects.hooks, id(item));
        std::vector<std::string> keys;
        IJEXObject::forEach(got.getReference(), [&keys](Variant&& key, Variant&&) { keys.push_back(key.toString().q_str().toStdString()); });
        EXPECT_EQ(keys, (std::vector<std::string>{"ShowGrid", "SnapGrid", "SnapObject", "GridSize", "EditLock"}));
        const Variant grid = element(got, u"GridSize");
        return std::to_string(element(got, u"ShowGrid").toBoolean()) + std::to_string(element(got, u"SnapGrid").toBoolean()) +
               std::to_string(element(got, u"SnapObject").toBoolean()) + " " +
               std::to_string(element(grid, u"width").toInteger()) + "x" + std::to_string(element(grid, u"height").toInteger()) +
               " " + std::to_string(element(got, u"EditLock").toBoolean());
    }

    ProjectTree projects;
    QFilterTreeWidgetItem* project = nullptr;
    QString fresh, added, script;
};

TEST_F(DesignProject, NewAddedAndScriptFilesReportTheirSettings) {
    EXPECT_EQ(config(fresh), "111 8x8 0");
    EXPECT_EQ(config(added), "100 8x8 0");
    EXPECT_EQ(config(script), "000 -1x-1 0");
    EXPECT_THROW(getDesignConfig(context(), projects.hooks, id("{00000000-0000-0000-0000-000000000000}")), jex_exception);
}

TEST_F(DesignProject, SavedSettingsGoToTheItemAndTheUserFile) {
    const Variant grid = map();
    asMap(grid).setMapElement(string_t(u"width"), Primitive::Integer(24));
    asMap(grid).setMapElement(string_t(u"height"), Primitive::Integer(16));
    const Variant values = map();
    // "ShowGrid" is not the key read: the grid display is stored off.
    asMap(values).setMapElement(string_t(u"ShowGrid"), Primitive::Boolean(true));
    asMap(values).setMapElement(string_t(u"snapGrid"), Primitive::Boolean(true));
    asMap(values).setMapElement(string_t(u"editLock"), Primitive::Boolean(true));
    asMap(values).setMapElement(string_t(u"gridSize"), Variant(grid));
    saveDesignConfig(projects.hooks, id(fresh), values);
    EXPECT_EQ(config(fresh), "010 24x16 1");
    EXPECT_TRUE(QString::fromUtf8(projects.read("p/p.qdp.user"))
                    .contains(QLatin1String("<form path=\"fresh.jex\">\n<grid show=\"0\" snap=\"1\" size=\"24,16\" "
                                            "snapObject=\"0\" />\n<design lock=\"1\" />\n")));

    // Without a gridSize Map nothing is stored; an unknown id stores nothing and is no error.
    asMap(values).setMapElement(string_t(u"gridSize"), Primitive::Integer(8));
    EXPECT_THROW(saveDesignConfig(projects.hooks, id(added), values), jex_exception);
    EXPECT_EQ(config(added), "100 8x8 0");
    asMap(values).setMapElement(string_t(u"gridSize"), Variant(grid));
    EXPECT_NO_THROW(saveDesignConfig(projects.hooks, id("{unknown}"), values));
    EXPECT_EQ(projects.messageTexts(), std::vector<std::string>{});
}

const QByteArray kClassConfig = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!-- This file was automatically generated by the Quillon. It should not be modified "
                                "manually. -->\n"
                                "<quillon fileversion=\"06.00.00\">\n"
                                "<class_settings>\n"
                                "<indexrule start=\"3\" digits=\"2\" />\n"
                                "<naming class=\"A&amp;&quot;&lt;B&gt;\" object=\"p&amp;&quot;q\" />\n"
                                "<naming class=\"JEX::Common::UI::Label\" object=\"lbl\" />\n"
                                "</class_settings>\n"
                                "</quillon>\n";

TEST_F(DesignProject, TheNamingRuleSurvivesASaveAndALoad) {
    const Variant list = map();
    asMap(list).setMapElement(string_t(u"JEX::Common::UI::Label"), Primitive::String(string_t(u"lbl")));
    asMap(list).setMapElement(string_t(u"A&\"<B>"), Primitive::String(string_t(u"p&\"q")));
    const Variant data = map();
    asMap(data).setMapElement(string_t(u"namingList"), Variant(list));
    asMap(data).setMapElement(string_t(u"namingStart"), Primitive::Integer(3));
    asMap(data).setMapElement(string_t(u"namingDigits"), Primitive::Integer(2));
    const QString file = projects.path("naming.xml");
    ASSERT_TRUE(saveObjectNaming(projects.hooks, Primitive::String(string_t(file)), data));
    EXPECT_EQ(projects.read("naming.xml"), kClassConfig);

    const Variant loaded = map();
    asMap(loaded).setMapElement(string_t(u"other"), Primitive::Integer(9));
    ASSERT_TRUE(loadObjectNaming(context(), projects.hooks, Primitive::String(string_t(file)), loaded));
    EXPECT_EQ(element(element(loaded, u"namingList"), u"A&\"<B>").toString().q_str(), "p&\"q");
    EXPECT_EQ(element(element(loaded, u"namingList"), u"JEX::Common::UI::Label").toString().q_str(), "lbl");
    EXPECT_EQ(element(loaded, u"namingStart").toInteger(), 3);
    EXPECT_EQ(element(loaded, u"namingDigits").toInteger(), 2);
    EXPECT_EQ(element(loaded, u"other").toInteger(), 9) << "other elements stay";

    // A Map without namingStart writes 0; a namingList that is no Map writes no naming line.
    const Variant sparse = map();
    asMap(sparse).setMapElement(string_t(u"namingList"), Primitive::String(string_t(u"x")));
    ASSERT_TRUE(saveObjectNaming(projects.hooks, Primitive::String(string_t(file)), sparse));
    EXPECT_TRUE(projects.read("naming.xml").contains("<class_settings>\n<indexrule start=\"0\" digits=\"0\" />\n</class_settings>\n"));

    EXPECT_FALSE(saveObjectNaming(projects.hooks, Primitive::String(string_t()), data));
    EXPECT_FALSE(saveObjectNaming(projects.hooks, Primitive::String(string_t(file)), Primitive::Integer(1)));
    EXPECT_FALSE(saveObjectNaming(projects.hooks, Primitive::String(string_t(projects.path("none/naming.xml"))), data));
    EXPECT_EQ(projects.messageTexts(), std::vector<std::string>{"File can not be created"});
}

TEST_F(DesignProject, ClassConfigurationFilesAreCheckedBeforeTheyFillTheMap) {
    const struct {
        const char* text; // null: no file
        bool loaded;
        const char* message; // null: none
        const char* naming;  // "start digits class=prefix..." when loaded
    } cases[] = {
        {"<quillon fileversion=\"06.00.00\"><class_settings><naming class=\"A\" object=\"a\"/></class_settings></quillon>",
         true, nullptr, "1 0 A=a"},
        {"<quillon fileversion=\"06.00.00\"><class_settings><indexrule start=\"\" digits=\"4\"/></class_settings></quillon>",
         true, nullptr, "0 4"},
        {"<x><quillon fileversion=\"06.00.00\"><y><class_settings><z><naming class=\"A\" object=\"a\"/></z>"
         "<naming class=\"A\" object=\"b\"/></class_settings></y></quillon></x>",
         true, nullptr, "1 0 A=b"},
        {"<quillon fileversion=\"07.00.00\"><class_settings/></quillon>", false, "Unsupported version", nullptr},
        {"<quillon><class_settings/></quillon>", false, "Unsupported version", nullptr},
        {"<quillon fileversion=\"06.00.00\"><project/></quillon>", false, "Not a class configuration file", nullptr},
        {"<quillon fileversion=\"06.00.00\">", false, "Invalid format", nullptr},
        {"<other fileversion=\"06.00.00\"><class_settings/></other>", false, "Invalid format", nullptr},
        {nullptr, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        ProjectTree files;
        if (c.text) {
            ASSERT_TRUE(files.write("c.xml", c.text));
        }
        const Variant data = map();
        asMap(data).setMapElement(string_t(u"namingStart"), Primitive::Integer(77));
        EXPECT_EQ(loadObjectNaming(context(), files.hooks, Primitive::String(string_t(files.path("c.xml"))), data), c.loaded);
        EXPECT_EQ(files.messageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (!c.loaded) {
            EXPECT_EQ(element(data, u"namingStart").toInteger(), 77) << "the Map is left as it was";
            EXPECT_FALSE(asMap(data).hasMapElement(string_t(u"namingList")));
            continue;
        }
        QStringList naming{QString::number(element(data, u"namingStart").toInteger()),
                           QString::number(element(data, u"namingDigits").toInteger())};
        IJEXObject::forEach(element(data, u"namingList").getReference(), [&naming](Variant&& name, Variant&& prefix) {
            naming << name.toString().q_str() + QLatin1Char('=') + prefix.toString().q_str();
        });
        EXPECT_EQ(naming.join(QLatin1Char(' ')).toStdString(), c.naming);
    }
    EXPECT_FALSE(loadObjectNaming(context(), projects.hooks, Primitive::String(string_t()), map()));
}

} // namespace
} // namespace jex::test
