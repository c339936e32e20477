// The ObjectView in an IDE: its trees of live objects (the IDE actor's own form with an array
// and hidden names, and the form document under design), of an XML document and of an archive
// the test makes; what the user does in the tree reaching the IDE's script as events with their
// arguments, and selection, renaming and deletion by path name. One IDE serves the whole suite:
// the last actor to leave would end the application, so the deleting case comes last.

#include "designer_surface_support.h"
#include "widgets_app_support.h"

#include <jex_ide/objects/object_view_object.h>
#include <jex_ide/widgets/qjex_object_view.h>

#include <jex/archive/archive.h>

#include <jexrt/runtime/object_manager.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using objects::ide::ObjectViewObject;
using objects::ide::QJEXObjectView;

// A form of the IDE's own with an array of three buttons, a group box whose name hides it with
// its children, a label, and a box whose label comes from its class (so the designer does not
// let the user edit it); the view's handlers print each event with its arguments.
const char kObjectViewScript[] =
    "namespace Parts { class Boxed extends JEX::Common::UI::GroupBox {\n"
    "  JEX::Common::UI::Label inside { x = 0; y = 0; width = 40; height = 20; } } }\n"
    "JEX::Common::UI::Form shapes { x = 0; y = 0; width = 200; height = 200;\n"
    "  JEX::Common::UI::Button b[3] { x = 0; y = 0; width = 40; height = 20; }\n"
    "  JEX::Common::UI::GroupBox _secret { x = 0; y = 40; width = 80; height = 80;\n"
    "    JEX::Common::UI::Label inner { x = 0; y = 0; width = 40; height = 20; } }\n"
    "  JEX::Common::UI::Label title { x = 0; y = 140; width = 80; height = 20; }\n"
    "  Parts::Boxed box { x = 100; y = 0; width = 80; height = 80; }\n"
    "}\n"
    "JEX::IDE::ObjectView objView { x = 0; y = 0; width = 400; height = 300;\n"
    "  function say(parts) { print(parts.join(\" \")); }\n"
    "  function word(v) { if (v == true) return \"true\"; return \"false\"; }\n"
    "  function OnSelectObject(e) {\n"
    "    say([\"SelectObject\", e.contextId, e.object, e.pathName]);\n"
    "    if (e.pathName == \"root\") buildTree(e.contextId); }\n"
    "  function OnDoubleClickObject(e) { say([\"DoubleClickObject\", e.contextId, e.object]); }\n"
    "  function OnDoubleClickClass(e) { say([\"DoubleClickClass\", e.contextId, e.pathName]); }\n"
    "  function OnDoubleClickFunction(e) { say([\"DoubleClickFunction\", e.contextId, e.object, e.name]); }\n"
    "  function OnDoubleClickResource(e) { say([\"DoubleClickResource\", e.contextId, e.pathName, e.line, e.column]); }\n"
    "  function OnDoubleClickArchive(e) {\n"
    "    say([\"DoubleClickArchive\", e.archiveName, e.pathName, word(e.archiveHasPassword)]); }\n"
    "  function OncontextMenuRequestedObject(e) {\n"
    "    say([\"contextMenuRequestedObject\", e.pathName, e.className, e.dragText, e.line, e.column]); }\n"
    "  function OndeleteObject(e) {\n"
    "    say([\"deleteObject\", e.pathName, e.className]);\n"
    "    root.designerCore.deleteObject(e.contextId, e.pathName); }\n"
    "}\n";

class ObjectViews : public DesignerSurfaceTest {
protected:
    void SetUp() override {
        DesignerSurfaceTest::SetUp();
        if (!findView()) {
            ASSERT_EQ(run(kObjectViewScript), "");
        }
        viewObject = findView();
        ASSERT_NE(viewObject, nullptr);
        ASSERT_NE(viewObject->view(), nullptr);
        ideId = ide().ide.toString().toStdString();
    }

    static ObjectViewObject* findView() {
        const DesignUtils::Object found = DesignUtils::findObjectByPathName(ideContext(), string_t(u"root.objView"));
        return found ? dynamic_cast<ObjectViewObject*>(found.get()) : nullptr;
    }
    QJEXObjectView& view() const { return *viewObject->view(); }
    objects::ide::QJEXObjectTreeWidget& tree() const { return view().tree(); }

    // The tree as lines "depth name|path|hierarchy|actionable", depth first.
    std::vector<std::string> shape() const {
        std::vector<std::string> lines;
        const std::function<void(const QFilterTreeWidgetItem*, int)> walk = [&](const QFilterTreeWidgetItem* item, int depth) {
            for (int i = 0; i < item->childCount(); ++i) {
                const QFilterTreeWidgetItem* child = item->child(i);
                lines.push_back(std::to_string(depth) + " " + child->text(0).toStdString() + "|" +
                                child->data(0, QJEXObjectView::PathNameRole).toString().toStdString() + "|" +
                                child->text(2).toStdString() + "|" +
                                (child->data(0, QJEXObjectView::ActionableRole).toBool() ? "1" : "0"));
                walk(child, depth + 1);
            }
        };
        walk(tree().invisibleRootItem(), 0);
        return lines;
    }
    // The first item whose column 0 reads the text, anywhere in the tree.
    QFilterTreeWidgetItem* item(const QString& text) const {
        const std::function<QFilterTreeWidgetItem*(QFilterTreeWidgetItem*)> find = [&](QFilterTreeWidgetItem* parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QFilterTreeWidgetItem* child = parent->child(i);
                if (child->text(0) == text)
                    return child;
                if (QFilterTreeWidgetItem* below = find(child))
                    return below;
            }
            return static_cast<QFilterTreeWidgetItem*>(nullptr);
        };
        return find(tree().invisibleRootItem());
    }
    // The tree's report of a double click (the screen test makes real ones).
    void doubleClick(QFilterTreeWidgetItem* target) { emit tree().itemDoubleClicked(target, 0); }
    // What the script printed last after the prefix; empty when it printed no such line.
    static QString printedAfter(const char* prefix) {
        const std::vector<QString> lines = ide().printed(QString::fromLatin1(prefix));
        return lines.empty() ? QString() : lines.back().section(QString::fromLatin1(prefix), 1);
    }
    // The script's lines that begin with the event name, waited for when the count is given.
    static std::vector<std::string> events(const char* name, std::size_t atLeast = 0) {
        std::vector<std::string> found;
        pumpUntil([&] {
            found.clear();
            for (const QString& line : QString::fromStdString(ide().logged()).split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String(name) + QLatin1Char(' ')))
                    found.push_back(line.toStdString());
            return found.size() >= atLeast;
        });
        return found;
    }

    // The last such line, waited for; empty when none came.
    static std::string lastEvent(const char* name) {
        const std::vector<std::string> found = events(name, 1);
        return found.empty() ? std::string() : found.back();
    }

    // Opens the class file through the designer; the address of its design-time actor once the
    // object at the path stands there, else empty.
    static std::string openClassDocument(const char* name, const char* text, const char16_t* path) {
        QFile source(QString::fromStdString(ide().path("classes/")) + QLatin1String(name) + QStringLiteral(".jex"));
        if (!QDir().mkpath(QString::fromStdString(ide().path("classes"))) || !source.open(QIODevice::WriteOnly))
            return std::string();
        source.write(text);
        source.close();
        const std::vector<ActorAddress> before = ide().designActors();
        const std::string opened = run("objView.say([\"class opened\", designerCore.openFile(\"" + std::string(name) +
                                       "\", 196608, \"" + ide().path("p.qdp") + "\", \"" + source.fileName().toStdString() +
                                       "\", \"p\", \"" + name + "\", new Array(), \"\")]);\n");
        if (!opened.empty())
            return std::string();
        ActorAddress found;
        pumpUntil([&] {
            for (const ActorAddress& address : ide().designActors())
                if (std::find(before.begin(), before.end(), address) == before.end())
                    if (const std::shared_ptr<Actor> actor = IdeActor::actors().findSameThreadActor(address))
                        if (DesignUtils::findObjectByPathName(actor->context(), string_t(path))) {
                            found = address;
                            return true;
                        }
            return false;
        });
        return found.isNull() ? std::string() : found.toString().toStdString();
    }

    ObjectViewObject* viewObject = nullptr;
    std::string ideId;
};

TEST_F(ObjectViews, ALiveTreeShowsArraysByCountAndHidesUnderscoreNamesWithTheirChildren) {
    ASSERT_EQ(run("objView.buildTree(\"" + ideId + "\");\n"), "");
    const std::vector<std::string> lines = shape();
    const auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_EQ(lines.front(), "0 //|root|" + std::string("|1"));
    EXPECT_TRUE(has("1 shapes|root.shapes|shapes|1")) << ::testing::PrintToString(lines);
    // One item for the array, named by its count, standing for its first element.
    EXPECT_TRUE(has("2 b[3]|root.shapes.b[0]|shapes.b[0]|1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("2 title|root.shapes.title|shapes.title|1"));
    // What the box's class declares is shown, grey and deaf to the user.
    EXPECT_TRUE(has("2 box|root.shapes.box|shapes.box|1")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("3 inside|root.shapes.box.inside|shapes.box.inside|0")) << ::testing::PrintToString(lines);
    for (int column : {0, 1, 2})
        EXPECT_EQ(item(QStringLiteral("inside"))->foreground(column).color(), QColor(128, 128, 128, 255)) << column;
    EXPECT_EQ(view().findItem(QStringLiteral("root.shapes.box.inside")), nullptr);
    EXPECT_EQ(item(QStringLiteral("title"))->foreground(0).style(), Qt::NoBrush);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("inner"), std::string::npos) << line;
        EXPECT_EQ(line.find("b[0]|root.shapes.b[1]"), std::string::npos) << line;
    }
    QFilterTreeWidgetItem* button = item(QStringLiteral("b[3]"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(1), QStringLiteral("JEX::Common::UI::Button"));
    EXPECT_EQ(button->data(0, QJEXObjectView::ClassNameRole).toString(), QStringLiteral("JEX::Common::UI::Button"));
    EXPECT_EQ(button->data(0, QJEXObjectView::DragTextRole).toString(), QStringLiteral("shapes.b[0]"));
    // Class icons come from the class or the nearest base that has one; the root falls back.
    EXPECT_EQ(button->icon(0).pixmap(16).toImage(),
              QIcon(QStringLiteral(":/internal/rt/designer/classes/JEX_Common_UI_Button.png")).pixmap(16).toImage());
    EXPECT_EQ(tree().topLevelItem(0)->icon(0).pixmap(16).toImage(),
              view().style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16).toImage());
    EXPECT_TRUE(tree().topLevelItem(0)->isExpanded());
    EXPECT_FALSE(item(QStringLiteral("shapes"))->isExpanded()) << "only the first top-level item is expanded";
    EXPECT_TRUE(tree().isColumnHidden(2));
    EXPECT_FALSE(tree().isColumnHidden(1));

    // A script's function is shown as one; a double click names it and the object it belongs to.
    QFilterTreeWidgetItem* say = item(QStringLiteral("say"));
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->text(1), QStringLiteral("Function"));
    doubleClick(say);
    const std::string owner = std::to_string(DesignUtils::findObjectByPathName(ideContext(), string_t(u"root.objView"))->handleId().id());
    EXPECT_EQ(lastEvent("DoubleClickFunction"), "DoubleClickFunction " + ideId + " " + owner + " say");
}

// The actor's global instances follow its root's objects, each top-level and named by its
// full path; one whose name begins with "_" is left out like any other.
TEST_F(ObjectViews, GlobalInstancesStandAtTheTopUnderTheirFullPath) {
    ObjectManager& objects = ideContext().objectManager();
    const DesignUtils::Object title = DesignUtils::findObjectByPathName(ideContext(), string_t(u"root.shapes.title"));
    const DesignUtils::Object secret = DesignUtils::findObjectByPathName(ideContext(), string_t(u"root.shapes._secret"));
    ASSERT_TRUE(title && secret);
    const qname_t shown = qname_t::fromString(string_t(u"Shown"));
    const qname_t hidden = qname_t::fromString(string_t(u"Hidden"));
    objects.registerPermanentReference(PermanentReferenceType::GlobalObject, shown, title);
    objects.registerPermanentReference(PermanentReferenceType::GlobalObject, hidden, secret);
    const std::string built = run("objView.buildTree(\"" + ideId + "\");\n");
    objects.unregisterPermanentReference(PermanentReferenceType::GlobalObject, shown);
    objects.unregisterPermanentReference(PermanentReferenceType::GlobalObject, hidden);
    ASSERT_EQ(built, "");
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), QStringLiteral("//"));
    const QFilterTreeWidgetItem* global = tree().topLevelItem(1);
    EXPECT_EQ(global->text(0), QStringLiteral("title"));
    EXPECT_EQ(global->text(2), QStringLiteral("root.shapes.title"));
    EXPECT_EQ(global->data(0, QJEXObjectView::PathNameRole).toString(), QStringLiteral("root.shapes.title"));
}

// The pane's font (the default font with the user's pane settings) goes to every widget below
// the pane, the search box a line taller than its text.
TEST_F(ObjectViews, TheFontConfigurationReachesEveryWidgetBelowThePane) {
    auto* search = view().findChild<QComboBox*>();
    ASSERT_NE(search, nullptr);
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(before.pointSize() + 9);
    QApplication::setFont(large);
    const std::string ran = run("objView.updateFontConfig();\n");
    QApplication::setFont(before);
    ASSERT_EQ(ran, "");
    // Without settings of its own the pane's font is the default font of the moment.
    for (QWidget* below : std::vector<QWidget*>{&tree(), &view().toolBar(), search, search->view()})
        EXPECT_EQ(below->font().pointSize(), large.pointSize()) << below->metaObject()->className();
    EXPECT_EQ(search->minimumHeight(), QFontMetrics(large).height() + 4);
    ASSERT_EQ(run("objView.updateFontConfig();\n"), "");
    EXPECT_EQ(search->minimumHeight(), QFontMetrics(before).height() + 4);
}

// Typing into the search box filters the tree; expanding by path name opens that item only.
TEST_F(ObjectViews, TheSearchBoxFiltersAndExpandingOpensOneItem) {
    ASSERT_EQ(run("objView.buildTree(\"" + ideId + "\");\n"), "");
    QFilterTreeWidgetItem* shapes = item(QStringLiteral("shapes"));
    QFilterTreeWidgetItem* box = item(QStringLiteral("box"));
    ASSERT_TRUE(shapes && box);
    ASSERT_EQ(run("objView.expandAll(\"root.shapes.box\");\n"), "");
    EXPECT_TRUE(box->isExpanded());
    EXPECT_FALSE(shapes->isExpanded()) << "the parent stays closed";
    ASSERT_EQ(run("objView.expandAll(\"root.shapes\");\nobjView.collapseAll(\"root.shapes.box\");\n"), "");
    EXPECT_TRUE(shapes->isExpanded());
    EXPECT_FALSE(box->isExpanded());

    auto* search = view().findChild<QComboBox*>();
    ASSERT_NE(search, nullptr);
    const auto shownBelowShapes = [&] {
        QStringList names;
        const QModelIndex at = tree().indexFromItem(shapes);
        for (int row = 0; row < tree().model()->rowCount(at); ++row)
            names << tree().model()->index(row, 0, at).data().toString();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(shownBelowShapes(), "b[3] title box");
    search->setEditText(QStringLiteral("TIT"));
    EXPECT_EQ(shownBelowShapes(), "title");
    search->setEditText(QString());
    EXPECT_EQ(shownBelowShapes(), "b[3] title box");
}

// The tree built again for the same actor (as the designer builds it after each undo) keeps the
// items the person opened open, and those closed closed. (Before, it folded up to its first item.)
TEST_F(ObjectViews, ATreeBuiltAgainKeepsWhatWasOpen) {
    ASSERT_EQ(run("objView.buildTree(\"" + ideId + "\");\n"), "");
    ASSERT_EQ(run("objView.expandAll(\"root.shapes\");\nobjView.expandAll(\"root.shapes.box\");\n"), "");
    ASSERT_EQ(run("objView.buildTree(\"" + ideId + "\");\n"), "");
    QFilterTreeWidgetItem* shapes = item(QStringLiteral("shapes"));
    QFilterTreeWidgetItem* box = item(QStringLiteral("box"));
    ASSERT_TRUE(shapes && box);
    EXPECT_TRUE(tree().topLevelItem(0)->isExpanded());
    EXPECT_TRUE(shapes->isExpanded());
    EXPECT_TRUE(box->isExpanded());
    ASSERT_EQ(run("objView.collapseAll(\"root.shapes.box\");\nobjView.buildTree(\"" + ideId + "\");\n"), "");
    EXPECT_TRUE(item(QStringLiteral("shapes"))->isExpanded());
    EXPECT_FALSE(item(QStringLiteral("box"))->isExpanded());
}

// The tool bar's modes: hierarchical under the root, or every item top-level and sorted by name
// with the hierarchy column beside it. Choosing the mode that is set changes no column.
TEST_F(ObjectViews, TheModesShowTheTreeNestedOrFlatAndSorted) {
    ASSERT_EQ(run("objView.buildTree(\"" + ideId + "\");\n"), "");
    QAction* hierarchical = view().toolBar().actions().value(0);
    QAction* alphabetical = view().toolBar().actions().value(1);
    ASSERT_TRUE(hierarchical && alphabetical);
    EXPECT_EQ(hierarchical->text(), QStringLiteral("Hierarchical"));
    EXPECT_EQ(alphabetical->text(), QStringLiteral("Alphabetical"));

    struct Case {
        QAction* action;
        bool flat;
        bool hierarchyShown;
    };
    for (const Case& c : {Case{alphabetical, true, true}, Case{alphabetical, true, true}, Case{hierarchical, false, false},
                          Case{hierarchical, false, false}}) {
        c.action->trigger();
        EXPECT_EQ(view().viewMode(), c.flat ? QJEXObjectView::Alphabetical : QJEXObjectView::Hierarchical);
        EXPECT_TRUE(c.action->isChecked());
        EXPECT_EQ(hierarchical->isChecked(), !c.flat);
        EXPECT_EQ(tree().isColumnHidden(2), !c.hierarchyShown);
        QStringList top;
        for (int i = 0; i < tree().topLevelItemCount(); ++i) {
            EXPECT_EQ(tree().topLevelItem(i)->childCount(), c.flat ? 0 : tree().topLevelItem(i)->childCount());
            top << tree().topLevelItem(i)->text(0);
        }
        if (c.flat) {
            EXPECT_TRUE(top.contains(QStringLiteral("b[3]")) && top.contains(QStringLiteral("title"))) << top.join(' ').toStdString();
            EXPECT_FALSE(top.contains(QStringLiteral("//")));
            // The view shows the items sorted by name.
            QStringList shown;
            for (int row = 0; row < tree().model()->rowCount(); ++row)
                shown << tree().model()->index(row, 0).data().toString();
            QStringList sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(shown, sorted);
        } else {
            EXPECT_EQ(top.front(), QStringLiteral("//"));
        }
    }
}

TEST_F(ObjectViews, AnXmlDocumentShowsItsElementsWithTheirPositions) {
    ASSERT_EQ(run("var doc = new XmlDocument();\n"
                  "doc.parse(\"<resources line='1' column='1'><string line='2' column='5'><b/></string><!-- c --><plain/></resources>\");\n"
                  "objView.xmlBuildTree(\"" + context + "\", 0x70000, doc);\n"
                  "objView.say([\"xml type\", objView.type]);\n"),
              "");
    EXPECT_EQ(shape(), (std::vector<std::string>{"0 resources|1,1|resources|1", "1 string|2,5|resources::string|1",
                                                 "2 b|,|resources::string::b|1", "1 plain|,|resources::plain|1"}));
    EXPECT_TRUE(view().toolBar().isHidden());
    EXPECT_TRUE(tree().header()->isHidden());
    EXPECT_TRUE(tree().isColumnHidden(1) && tree().isColumnHidden(2));
    EXPECT_EQ(printedAfter("xml type "), QStringLiteral("458752")) << ide().logged();

    // A double click reports the element's position; one without gives 0 and 0.
    doubleClick(item(QStringLiteral("string")));
    doubleClick(item(QStringLiteral("plain")));
    const std::vector<std::string> clicks = events("DoubleClickResource", 2);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], "DoubleClickResource " + context + " 2,5 2 5");
    EXPECT_EQ(clicks[1], "DoubleClickResource " + context + " , 0 0");

    // Anything that is no XML document empties the tree.
    ASSERT_EQ(run("objView.xmlBuildTree(\"" + context + "\", 0x70000, new Array());\n"), "");
    EXPECT_EQ(tree().topLevelItemCount(), 0);
}

TEST_F(ObjectViews, AnArchiveShowsItsEntriesInFoldersAndADoubleClickNamesTheEntry) {
    const std::shared_ptr<archive::Archive> made = archive::Archive::create(string_t(u"secret"));
    for (const char16_t* path : {u"images/logo.png", u"readme.txt", u"images/icons/a.png"})
        made->addEntry(archive::Entry::create(VirtualPath(string_t(path)), binary_t(QByteArray("bytes"))));
    const std::string project = ide().path("p.qdp");
    const std::string file = ide().path("lib/parts.vsk");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ide().path("lib"))));
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_GT(out.write(static_cast<const QByteArray&>(made->saveToBinary())), 0);
    out.close();

    ASSERT_EQ(run("objView.archiveBuildTree(\"" + project + "\", \"" + file + "\");\nobjView.say([\"archive type\", objView.type]);\n"), "");
    EXPECT_EQ(printedAfter("archive type "), QStringLiteral("393216")) << ide().logged();
    EXPECT_EQ(shape(), (std::vector<std::string>{"0 images|||0", "1 icons|||0", "2 a.png|/images/icons/a.png||1",
                                                 "1 logo.png|/images/logo.png||1", "0 readme.txt|/readme.txt||1"}));
    EXPECT_EQ(item(QStringLiteral("logo.png"))->data(0, QJEXObjectView::DragTextRole).toString(),
              QStringLiteral("lib/parts.vsk/images/logo.png"));
    EXPECT_EQ(item(QStringLiteral("icons"))->data(0, QJEXObjectView::DragTextRole).toString(),
              QStringLiteral("lib/parts.vsk/images/icons"));

    // A folder reports nothing; an entry its path, with the archive and its password flag.
    doubleClick(item(QStringLiteral("images")));
    doubleClick(item(QStringLiteral("logo.png")));
    const std::vector<std::string> clicks = events("DoubleClickArchive", 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "DoubleClickArchive " + file + " /images/logo.png true");

    // A file that cannot be opened empties the tree and says so.
    const std::string missing = ide().path("lib/none.vsk");
    ASSERT_EQ(run("objView.archiveBuildTree(\"" + project + "\", \"" + missing + "\");\n"), "");
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    EXPECT_NE(ide().logged().find("archive file open failed: " + missing), std::string::npos);
}

// A person's selection is told once, with the object resolved in the design-time actor; a
// script's selection is not told back.
TEST_F(ObjectViews, SelectionGoesBothWaysAndIsToldOnlyWhenThePersonMakesIt) {
    ASSERT_EQ(run("objView.buildTree(\"" + context + "\");\nobjView.expandAll(\"root.Main\");\n"), "");
    QFilterTreeWidgetItem* label = item(QStringLiteral("label1"));
    ASSERT_NE(label, nullptr) << ::testing::PrintToString(shape());
    ASSERT_TRUE(item(QStringLiteral("Main"))->isExpanded());
    EXPECT_EQ(label->data(0, QJEXObjectView::PathNameRole).toString(), QStringLiteral("root.Main.label1"));
    const std::string handle = std::to_string(object(u"root.Main.label1")->handleId().id());
    const std::string form = std::to_string(object(u"root.Main")->handleId().id());

    const std::size_t before = events("SelectObject").size();
    tree().setCurrentItem(item(QStringLiteral("Main")));
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Down);
    ASSERT_EQ(tree().currentItem(), label);
    std::vector<std::string> told = events("SelectObject", before + 2);
    ASSERT_EQ(told.size(), before + 2) << ::testing::PrintToString(told);
    EXPECT_EQ(told[before], "SelectObject " + context + " " + form + " root.Main");
    EXPECT_EQ(told[before + 1], "SelectObject " + context + " " + handle + " root.Main.label1");

    // Scripts select quietly; another context or an unknown path changes nothing but the selection.
    ASSERT_EQ(run("objView.selectObject(\"" + context + "\", \"root.Main\");\n"), "");
    EXPECT_EQ(tree().currentItem(), item(QStringLiteral("Main")));
    ASSERT_EQ(run("objView.selectObject(\"" + ideId + "\", \"root.Main.label1\");\n"), "");
    EXPECT_EQ(tree().currentItem(), item(QStringLiteral("Main")));
    ASSERT_EQ(run("objView.selectObject(\"" + context + "\", \"root.Main.nothing\");\n"), "");
    EXPECT_EQ(tree().currentItem(), item(QStringLiteral("Main")));
    EXPECT_TRUE(tree().selectedItems().isEmpty());
    ASSERT_EQ(run("objView.deselectObject();\n"), "");
    EXPECT_EQ(tree().currentItem(), nullptr);
    EXPECT_EQ(events("SelectObject").size(), before + 2);

    // A drag out of the tree carries the current row's drag text; with no row, nothing.
    EXPECT_EQ(emit tree().requestDragText(), QString());
    ASSERT_EQ(run("objView.selectObject(\"" + context + "\", \"root.Main.label1\");\n"), "");
    EXPECT_EQ(emit tree().requestDragText(), QStringLiteral("Main.label1"));

    // A handler that rebuilds the tree while the selection is being told: the new tree keeps
    // the row, and the rebuild tells nothing more.
    tree().setCurrentItem(tree().topLevelItem(0));
    EXPECT_EQ(lastEvent("SelectObject"), "SelectObject " + context + " " + std::to_string(object(u"root")->handleId().id()) + " root");
    ASSERT_NE(tree().currentItem(), nullptr);
    EXPECT_EQ(tree().currentItem()->text(0), QStringLiteral("//"));
    EXPECT_EQ(events("SelectObject").size(), before + 3);

    // A rebuild keeps the current item, quietly.
    ASSERT_EQ(run("objView.selectObject(\"" + context + "\", \"root.Main.label1\");\nobjView.buildTree(\"" + context + "\");\n"), "");
    ASSERT_NE(tree().currentItem(), nullptr);
    EXPECT_EQ(tree().currentItem()->text(0), QStringLiteral("label1"));
    EXPECT_EQ(events("SelectObject").size(), before + 3);

    // A double click on a live object names it by its handle.
    doubleClick(item(QStringLiteral("label1")));
    EXPECT_EQ(lastEvent("DoubleClickObject"), "DoubleClickObject " + context + " " + handle);
}

// The view holds the shown actor weakly: once that actor has ended, a mode switch finds no
// context and leaves the tree empty, where it would have read the dead actor's objects.
TEST_F(ObjectViews, AModeSwitchAfterTheShownActorEndedLeavesAnEmptyTree) {
    QFile source(QString::fromStdString(ide().path("other.jex")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("JEX::Common::UI::Form other { x = 0; y = 0; width = 100; height = 100;\n"
                 "  JEX::Common::UI::Label note { x = 0; y = 0; width = 40; height = 20; } }\n");
    source.close();
    const ActorAddress other = IdeActor::actors().makeWindowActor(
        ActorAddress(), ide().window->addTab(QString(), QIcon(), -1),
        Actor::InitParams(QUrl::fromLocalFile(source.fileName())));
    ASSERT_TRUE(pumpUntil([&] {
        const std::shared_ptr<Actor> actor = IdeActor::actors().findSameThreadActor(other);
        return actor && DesignUtils::findObjectByPathName(actor->context(), string_t(u"root.other.note"));
    }));
    ASSERT_EQ(run("objView.buildTree(\"" + other.toString().toStdString() + "\");\n"), "");
    ASSERT_NE(item(QStringLiteral("note")), nullptr);

    IdeActor::actors().unicast(ActorAddress(), other, Parcel(Actor::PH_Actor_Stop));
    ASSERT_TRUE(pumpUntil([&] { return !IdeActor::actors().findSameThreadActor(other); }));
    EXPECT_EQ(view().viewContext(), nullptr);
    for (QAction* mode : view().toolBar().actions()) {
        mode->trigger();
        EXPECT_EQ(tree().topLevelItemCount(), 0) << mode->text().toStdString();
    }
}

// A class document's tree: no root item, every member editable, kinds as class labels, and
// path names as scripts write them ("::" after a namespace, "." before anything else).
TEST_F(ObjectViews, AClassDocumentNamesItsMembersAsScriptsWriteThem) {
    const std::string shopId = openClassDocument("Shop",
                                                 "namespace shop {\n"
                                                 "    const LIMIT = 10;\n"
                                                 "    class Item extends Form {\n"
                                                 "        const MAX = 3;\n"
                                                 "        property price { get { return 1; } set(v) { } }\n"
                                                 "        function show() { }\n"
                                                 "    }\n"
                                                 "    function total() { return 0; }\n"
                                                 "}\n",
                                                 u"root.shop");
    ASSERT_FALSE(shopId.empty()) << ide().logged();
    view().toolBar().actions().value(0)->trigger(); // hierarchical, whatever an earlier case left
    ASSERT_EQ(run("objView.buildTree(\"" + shopId + "\", 0x30000);\n"), "");
    EXPECT_EQ(shape(), (std::vector<std::string>{
                           "0 shop|shop|shop|1", "1 LIMIT|shop.LIMIT|shop.LIMIT|1", "1 Item|shop::Item|shop::Item|1",
                           "2 MAX|shop::Item.MAX|shop::Item.MAX|1", "2 price|shop::Item.price|shop::Item.price|1",
                           "2 show|shop::Item.show|shop::Item.show|1", "1 total|shop.total|shop.total|1"}));
    const std::map<QString, QString> labels{{QStringLiteral("shop"), QStringLiteral("Namespace")},
                                            {QStringLiteral("LIMIT"), QStringLiteral("Constant")},
                                            {QStringLiteral("Item"), QStringLiteral("Class")},
                                            {QStringLiteral("price"), QStringLiteral("Property")},
                                            {QStringLiteral("show"), QStringLiteral("Method")},
                                            {QStringLiteral("total"), QStringLiteral("Function")}};
    for (const auto& [name, label] : labels) {
        ASSERT_NE(item(name), nullptr) << name.toStdString();
        EXPECT_EQ(item(name)->text(1), label) << name.toStdString();
    }
    doubleClick(item(QStringLiteral("show")));
    EXPECT_EQ(lastEvent("DoubleClickClass"), "DoubleClickClass " + shopId + " shop::Item.show");

    // A package is labelled as one and joins its classes the same way.
    const std::string toolsId = openClassDocument("Tools", "package tools {\n    class Knife { }\n}\n", u"root.tools");
    ASSERT_FALSE(toolsId.empty()) << ide().logged();
    ASSERT_EQ(run("objView.buildTree(\"" + toolsId + "\", 0x30000);\n"), "");
    EXPECT_EQ(shape(), (std::vector<std::string>{"0 tools|tools|tools|1", "1 Knife|tools::Knife|tools::Knife|1"}));
    EXPECT_EQ(item(QStringLiteral("tools"))->text(1), QStringLiteral("Package"));
}

// Renaming changes what later lookups find, not what the tree shows; the Delete key asks the
// IDE's script, whose handler has the designer delete the object in the design-time actor.
TEST_F(ObjectViews, RenamingAndTheDeleteKeyReachTheDesignTimeActor) {
    ASSERT_EQ(run("objView.buildTree(\"" + context + "\");\n"
                  "objView.renameObject(\"root.Main.label1\", \"root.Main.caption\");\n"
                  "objView.selectObject(\"" + context + "\", \"root.Main.caption\");\n"),
              "");
    QFilterTreeWidgetItem* label = item(QStringLiteral("label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(view().findItem(QStringLiteral("root.Main.caption")), label);
    EXPECT_EQ(view().findItem(QStringLiteral("root.Main.label1")), nullptr);
    EXPECT_EQ(tree().currentItem(), label);
    ASSERT_EQ(run("objView.renameObject(\"root.Main.caption\", \"root.Main.label1\");\n"), "");

    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Delete);
    EXPECT_EQ(lastEvent("deleteObject"), "deleteObject root.Main.label1 JEX::Common::UI::Label");
    ASSERT_TRUE(pumpUntil([&] { return labels() == 0; })) << script().toStdString();
    EXPECT_FALSE(script().contains(QStringLiteral("label1"))) << script().toStdString();
    ASSERT_EQ(run("objView.buildTree(\"" + context + "\");\n"), "");
    EXPECT_EQ(item(QStringLiteral("label1")), nullptr);
    EXPECT_NE(item(QStringLiteral("Main")), nullptr);
}

} // namespace
} // namespace jex::test
