// The PropertyView as the designer's scripts use it: the rows it lists for the objects of a
// design-time actor (one object by name, by type and its events, several objects' common
// properties), and the "PropertyChanged" event an edit becomes, with the stored paths following
// a rename or an array change.

#include "message_box_hook.h"
#include "ui_script_support.h"

#include "window_actor_support.h"

#include <jex_ide/objects/property_item.h>
#include <jex_ide/objects/property_view_object.h>

#include <jex_core/objects/map_object.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jex::test {
namespace {

using objects::ide::IPropertyItem;
using objects::ide::PropertyViewObject;
using objects::ide::QJEXPropertyView;
using objects::ide::QPropertyItemComboBox;

// A window actor of its own tab running a form with two buttons, as the designer runs a
// document under design.
class FormActor : public WindowActorOfItsOwn {
public:
    bool start() {
        return WindowActorOfItsOwn::start(
            "Form form1 { x = 0; y = 0; width = 300; height = 200;\n"
            "  Button ok { x = 8; y = 8; width = 80; height = 24; title = \"OK\"; }\n"
            "  Button cancel { x = 100; y = 8; width = 80; height = 24; title = \"Cancel\"; }\n"
            "}\n",
            [](Actor& actor) {
                return actor.context().rootObject() && actor.context().rootObject()->getChild(symbol_t(string_t(u"form1")));
            });
    }
};

class PropertyView : public UiScript {
protected:
    PropertyView() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}

    void SetUp() override {
        ASSERT_EQ(run("JEX::IDE::PropertyView pv { x = 0; y = 0; width = 420; height = 600;\n"
                      "  function OnPropertyChanged(e) {\n"
                      "    root.out.report(e.pathNames.join(\",\"), e.refExpr, e.name, e.value, e.newPathName, "
                      "e.needCallback);\n"
                      "  }\n"
                      "  function OnDoubleClickEvent(e) { root.out.report(\"event\", e.pathName, e.nameEvent, "
                      "e.nameFunc); }\n"
                      "  function OnDoubleClickProperty(e) { root.out.report(\"jump\", e.pathName, e.name); }\n"
                      "}\n"),
                  std::vector<std::string>{});
        auto* object = dynamic_cast<PropertyViewObject*>(UiScript::object("pv"));
        ASSERT_NE(object, nullptr);
        pv = object;
        view = object->view();
        ASSERT_NE(view, nullptr);
    }

    // The top-level rows' names as the tree shows them, sorted or not.
    QStringList topNames() const {
        QStringList names;
        const QAbstractItemModel* shown = view->tree()->model();
        for (int i = 0; i < shown->rowCount(); ++i)
            names << shown->index(i, QJEXPropertyView::NameColumn).data().toString();
        return names;
    }
    QString shownText(const char* name) const {
        QFilterTreeWidgetItem* row = view->rowOf(symbol_t(string_t(QString::fromLatin1(name))));
        IPropertyItem* editor = row ? view->editorOf(row) : nullptr;
        return editor ? editor->text() : QStringLiteral("<none>");
    }

    PropertyViewObject* pv = nullptr;
    QJEXPropertyView* view = nullptr;
};

// What the scripts receive for each kind of edit: the paths before it, the R box as a number,
// whether the property has an edit dialog as a boolean, and the path after a rename or an array
// change.
TEST_F(PropertyView, PropertyChangedCarriesThePathsBeforeAndAfterTheEdit) {
    struct Case {
        const char* paths; // one path, or several joined by ","
        bool refExpr;
        const char* name;
        const char* value;
        std::vector<std::string> reported;
        std::vector<std::string> pathsAfter;
    };
    const Case cases[] = {
        {"form1.button1[2]",
         false,
         "<name>",
         "ok",
         {"\"form1.button1[2]\" 0 \"<name>\" \"ok\" \"form1.ok[2]\" false"},
         {"form1.ok[2]"}},
        {"button1", false, "<name>", "ok", {"\"button1\" 0 \"<name>\" \"ok\" \"ok\" false"}, {"ok"}},
        {"a.b", true, "<isArray>", "1", {"\"a.b\" 1 \"<isArray>\" \"1\" \"a.b[0]\" false"}, {"a.b[0]"}},
        {"a.b[0]", false, "<isArray>", "0", {"\"a.b[0]\" 0 \"<isArray>\" \"0\" \"a.b\" false"}, {"a.b"}},
        {"a.b", false, "<isArray>", "0", {"\"a.b\" 0 \"<isArray>\" \"0\" \"a.b\" false"}, {"a.b"}},
        {"x.a,x.b", true, "<isArray>", "1", {"\"x.a,x.b\" 1 \"<isArray>\" \"1\" \"\" false"}, {"x.a[0]", "x.b[0]"}},
        {"x.a,x.b", false, "<name>", "c", {}, {"x.a", "x.b"}},
        {"p", true, "title", "caption", {"\"p\" 1 \"title\" \"caption\" \"p\" false"}, {"p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paths) + " " + c.name);
        const QStringList paths = QString::fromLatin1(c.paths).split(QLatin1Char(','));
        std::string list = "[";
        for (const QString& path : paths)
            list += (list.size() > 1 ? ", \"" : "\"") + path.toStdString() + "\"";
        list += "]";
        const std::string call =
            paths.size() == 1
                ? "pv.buildSingleObjectList(\"\", \"" + paths[0].toStdString() + "\", new Map(), [], null);"
                : "pv.buildMultipleObjectList(\"\", " + list + ", new Map(), [], null);";
        ASSERT_EQ(run(call), std::vector<std::string>{});
        lines.clear();
        emit view->itemChanged(c.refExpr, QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        EXPECT_EQ(lines, c.reported);
        std::vector<std::string> after;
        for (const string_t& path : pv->objectPathNames())
            after.push_back(path.q_str().toStdString());
        EXPECT_EQ(after, c.pathsAfter);
    }
}

TEST_F(PropertyView, ListsTheWritablePropertiesOfAFormObject) {
    FormActor form;
    ASSERT_TRUE(form.start());
    ASSERT_EQ(run("pv.buildSingleObjectList(\"" + form.id() + "\", \"root.form1.ok\", new Map(), [], null);"),
              std::vector<std::string>{});
    const QStringList names = topNames();
    ASSERT_FALSE(names.isEmpty());
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted) << "by name, ascending";
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1Char('_'))) << name.toStdString();
    EXPECT_TRUE(names.contains("title"));
    EXPECT_EQ(shownText("title"), "\"OK\"") << "a string value is quoted";
    EXPECT_EQ(shownText("x"), "8");
    EXPECT_TRUE(view->nameEdit()->isVisible() || !view->nameEdit()->isHidden());
    EXPECT_EQ(view->nameEdit()->text(), "ok");
    // A boolean property gets the true/false box.
    QFilterTreeWidgetItem* visible = view->rowOf(symbol_t(string_t(u"visible")));
    ASSERT_NE(visible, nullptr);
    EXPECT_NE(dynamic_cast<QPropertyItemComboBox*>(view->editorOf(visible)), nullptr);

    // A committed edit of a row becomes the scripts' event.
    lines.clear();
    view->commitRow(view->rowOf(symbol_t(string_t(u"title"))), QStringLiteral("\"Yes\""));
    EXPECT_EQ(lines, std::vector<std::string>{"\"root.form1.ok\" 0 \"title\" \"\"Yes\"\" \"root.form1.ok\" false"});

    // By type: one group per class from the object's own class up, each sorted by name.
    view->viewAction(QJEXPropertyView::ByType)->trigger();
    ASSERT_GT(view->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->tree()->model()->index(0, 0).data().toString(), "JEX::Common::UI::Button");
    EXPECT_EQ(view->tree()->topLevelItem(0)->text(0), "JEX::Common::UI::Button");
    int listed = 0;
    for (int i = 0; i < view->tree()->topLevelItemCount(); ++i)
        listed += view->tree()->topLevelItem(i)->childCount();
    EXPECT_EQ(listed, names.size()) << "the same properties, grouped";

    // Events: every event of the chain, none of them with a handler yet; a double click names it.
    view->viewAction(QJEXPropertyView::Event)->trigger();
    const QStringList events = topNames();
    ASSERT_FALSE(events.isEmpty());
    QFilterTreeWidgetItem* first = view->tree()->itemFromIndex(view->tree()->model()->index(0, 0));
    EXPECT_TRUE(first->text(QJEXPropertyView::ValueColumn).isEmpty());
    lines.clear();
    view->activateRow(first);
    EXPECT_EQ(lines, std::vector<std::string>{"\"event\" \"root.form1.ok\" \"" + events[0].toStdString() + "\" \"\""});
    // The handler now counts as existing.
    view->viewAction(QJEXPropertyView::ByName)->trigger();
    view->viewAction(QJEXPropertyView::Event)->trigger();
    EXPECT_EQ(view->rowOf(symbol_t(string_t(events[0])))->text(QJEXPropertyView::ValueColumn), "on" + events[0]);
}

// A name that another object of the form holds is refused with a box, the object keeping its
// own; the language does not tell names apart by case, so a name differing from another's in
// case alone is refused too, and the object's own name in other letters is a rename of it.
TEST_F(PropertyView, ANameAnotherObjectHoldsIsRefusedWhateverItsCase) {
    FormActor form;
    ASSERT_TRUE(form.start());
    std::vector<std::string> boxes;
    const MessageBoxHook answers([&boxes](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        return int(QMessageBox::Ok);
    });
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"cancel", true}, {"CANCEL", true}, {"Cancel", true}, {"OK", false}, {"Ok", false}, {"accept", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(run("pv.buildSingleObjectList(\"" + form.id() + "\", \"root.form1.ok\", new Map(), [], null);"),
                  std::vector<std::string>{});
        lines.clear();
        boxes.clear();
        emit view->itemChanged(false, QStringLiteral("<name>"), QString::fromLatin1(c.typed));
        QCoreApplication::sendPostedEvents();
        if (c.refused) {
            EXPECT_TRUE(lines.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes.front().find("is the name of another object"), std::string::npos) << boxes.front();
            EXPECT_EQ(pv->objectPathNames(), std::vector<string_t>{string_t(u"root.form1.ok")});
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(lines, std::vector<std::string>{"\"root.form1.ok\" 0 \"<name>\" \"" + std::string(c.typed) +
                                                      "\" \"root.form1." + c.typed + "\" false"});
        }
    }
}

TEST_F(PropertyView, SeveralObjectsShowTheirCommonPropertiesWithDifferingValuesEmpty) {
    FormActor form;
    ASSERT_TRUE(form.start());
    ASSERT_EQ(run("pv.buildMultipleObjectList(\"" + form.id() +
                  "\", [\"root.form1.ok\", \"root.form1.cancel\"], new Map(), [], null);"),
              std::vector<std::string>{});
    EXPECT_EQ(view->nameLabel()->text(), "Common properties of cancel, ok");
    EXPECT_EQ(shownText("title"), "") << "the buttons' titles differ";
    EXPECT_EQ(shownText("width"), "80") << "their widths agree";
    EXPECT_EQ(shownText("x"), "");
    // By type the groups start at the class the objects share; an empty group is left out.
    view->viewAction(QJEXPropertyView::ByType)->trigger();
    ASSERT_GT(view->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->tree()->topLevelItem(0)->text(0), "JEX::Common::UI::Button");
    for (int i = 0; i < view->tree()->topLevelItemCount(); ++i)
        EXPECT_GT(view->tree()->topLevelItem(i)->childCount(), 0)
            << view->tree()->topLevelItem(i)->text(0).toStdString();
    view->viewAction(QJEXPropertyView::Event)->trigger();
    EXPECT_EQ(view->tree()->topLevelItemCount(), 0) << "no events for several objects";

    // A path that names nothing rebuilds nothing.
    view->viewAction(QJEXPropertyView::ByName)->trigger();
    ASSERT_EQ(run("pv.buildSingleObjectList(\"" + form.id() + "\", \"root.form1.ok\", new Map(), [], null);"),
              std::vector<std::string>{});
    const int rows = view->tree()->topLevelItemCount();
    ASSERT_EQ(run("pv.buildSingleObjectList(\"" + form.id() + "\", \"root.form1.none\", new Map(), [], null);"),
              std::vector<std::string>{});
    EXPECT_EQ(view->tree()->topLevelItemCount(), rows);
    ASSERT_EQ(run("pv.clearAllProperties();"), std::vector<std::string>{});
    EXPECT_EQ(view->tree()->topLevelItemCount(), 0);
}

// After the objects changed, the scripts' texts win, an object's own value fills in, a text
// stays for several objects only where all of them agree, and a name no object has is passed by.
TEST_F(PropertyView, UpdatedTextsReachTheRowsTheyName) {
    FormActor form;
    ASSERT_TRUE(form.start());
    const std::string id = form.id();
    ASSERT_EQ(run("pv.buildSingleObjectList(\"" + id +
                  "\", \"root.form1.ok\", new Map(), [], null);\n"
                  "var m = new Map(); m[\"title\"] = \"New\"; m[\"x\"] = \"\";\n"
                  "pv.updateObjectProperties([\"title\", \"x\", \"nosuch\"], m);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(shownText("title"), "\"New\"") << "a string property's text is quoted";
    EXPECT_EQ(shownText("x"), "8") << "an empty text of the scripts leaves the object's value";

    ASSERT_EQ(run("pv.buildMultipleObjectList(\"" + id +
                  "\", [\"root.form1.ok\", \"root.form1.cancel\"], new Map(), [], null);\n"
                  "pv.updateObjectProperties([\"title\", \"width\"], new Map());\n"),
              std::vector<std::string>{});
    EXPECT_EQ(shownText("width"), "80");
    EXPECT_EQ(shownText("title"), "") << "the titles differ";

    // A double click on a property's name is the scripts' only with one object shown.
    lines.clear();
    view->activateRow(view->rowOf(symbol_t(string_t(u"width"))));
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(run("pv.buildSingleObjectList(\"" + id + "\", \"root.form1.ok\", new Map(), [], null);\n"),
              std::vector<std::string>{});
    view->activateRow(view->rowOf(symbol_t(string_t(u"width"))));
    EXPECT_EQ(lines, std::vector<std::string>{"\"jump\" \"root.form1.ok\" \"width\""});
}

// What only the scripts know: the source texts and R boxes of the values (records of a Number
// "bool" and a String "string", the first of two keys naming one property winning), the
// comment, the tooltips under the newest API version that has one, and which reference
// properties have an edit dialog.
TEST_F(PropertyView, ShowsWhatTheScriptsSayOfTheValues) {
    FormActor form;
    ASSERT_TRUE(form.start());
    ASSERT_EQ(run("JEX::IDE::PropertyView pd { x = 0; y = 0; width = 420; height = 600;\n"
                  "  function OnEditDialogAvailable(e) { return e.name == \"font\"; }\n"
                  "  function OnEditDialogShow(e) { root.out.report(\"show\", e.name, e.type); }\n"
                  "  function OnPropertyChanged(e) { root.out.report(e.name, e.refExpr, e.needCallback); }\n"
                  "}\n"),
              std::vector<std::string>{});
    auto* object = dynamic_cast<PropertyViewObject*>(UiScript::object("pd"));
    ASSERT_NE(object, nullptr);
    view = object->view();

    ActorContext& own = context();
    const auto record = [&own](int isRefExpr, const char16_t* text) {
        const Reference::Local<IJEXObject> made = own.makeRecordObject();
        made->appendChild(own.makeNumberObject(isRefExpr), symbol_t(string_t(u"bool")), Handle::Id());
        made->appendChild(own.makeStringObject(string_t(text)), symbol_t(string_t(u"string")), Handle::Id());
        return Variant(made);
    };
    const Reference::Local<IJEXObject> states = own.makeMapObject();
    auto& statesMap = static_cast<objects::core::MapObject&>(*states);
    statesMap.setMapElement(string_t(u"title"), record(1, u"caption1"));
    statesMap.setMapElement(string_t(u"TITLE"), record(0, u"ignored"));
    statesMap.setMapElement(string_t(u"<comment>"), record(0, u"remark"));

    // The tooltips go under the class that declares "title"; which one that is, the rows by type tell.
    view->setViewType(QJEXPropertyView::ByType);
    const auto build = [&](const Reference::Local<IJEXObject>& descriptions) {
        object->method(symbol_t(string_t(u"buildSingleObjectList")), -1)
            .invoke({Variant(Primitive::String(string_t(QString::fromStdString(form.id())))),
                     Variant(Primitive::String(string_t(u"root.form1.ok"))), Variant(states),
                     Variant(own.makeArrayObject()), descriptions ? Variant(descriptions) : Variant()},
                    false);
    };
    build(Reference::Local<IJEXObject>());
    QFilterTreeWidgetItem* title = view->rowOf(symbol_t(string_t(u"title")));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->parent(), nullptr);
    const QString declaring = title->parent()->text(0);
    const Reference::Local<IJEXObject> tips = own.makeMapObject();
    auto& tipsMap = static_cast<objects::core::MapObject&>(*tips);
    tipsMap.setMapElement(string_t(declaring + QStringLiteral(".title")),
                          Variant(Primitive::String(string_t(u"plain"))));
    tipsMap.setMapElement(string_t(declaring + QStringLiteral(".title.ApiVer2")),
                          Variant(Primitive::String(string_t(u"second"))));
    tipsMap.setMapElement(string_t(declaring + QStringLiteral(".title.ApiVer9")),
                          Variant(Primitive::String(string_t(u"too new"))));
    view->setViewType(QJEXPropertyView::ByName);
    build(tips);

    title = view->rowOf(symbol_t(string_t(u"title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(view->editorOf(title)->text(), "caption1");
    EXPECT_EQ(title->checkState(QJEXPropertyView::RColumn), Qt::Checked);
    EXPECT_EQ(title->toolTip(QJEXPropertyView::NameColumn), "second");
    EXPECT_EQ(view->commentEdit()->toPlainText(), "remark");

    // "font" has an edit dialog: its edits ask for the callback, and its button asks for the dialog.
    QFilterTreeWidgetItem* font = view->rowOf(symbol_t(string_t(u"font")));
    ASSERT_NE(font, nullptr);
    auto* reference = dynamic_cast<objects::ide::QPropertyItemJex*>(view->editorOf(font));
    ASSERT_NE(reference, nullptr);
    lines.clear();
    view->commitRow(font, QStringLiteral("f"));
    view->commitRow(title, QStringLiteral("caption2"));
    reference->dialogButton()->click();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"font\" 0 true");
    EXPECT_EQ(lines[1], "\"title\" 1 false");
    EXPECT_EQ(lines[2].rfind("\"show\" \"font\" \"JEX::", 0), 0u) << lines[2];

    // The dialog's answer comes back as the new value; a property without a dialog takes none.
    const auto setValue = [&](const char16_t* name, const char16_t* text) {
        object->method(symbol_t(string_t(u"setPropertyValue")), -1)
            .invoke({Variant(Primitive::String(string_t(name))), Variant(Primitive::Integer(3)),
                     Variant(Primitive::String(string_t(text)))},
                    false);
    };
    setValue(u"font", u"newFont");
    setValue(u"title", u"unwanted");
    EXPECT_EQ(view->editorOf(font)->text(), "newFont");
    EXPECT_EQ(view->editorOf(title)->text(), "caption1");
}

} // namespace
} // namespace jex::test
