// The class view as the IDE's scripts and a person use it: its tool bar, the rows of each mode
// for its own actor and for a design-time actor, the colours of abstract and unplaceable
// classes, the script events of selections and clicks, a row dragged out as text, and a
// design-time actor that ends while the view still shows it.

#include "ui_script_support.h"

#include "class_view_support.h"

#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/reference_manager.h>

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <functional>

namespace jex::test {
namespace {

using objects::ide::ClassViewMode;
using objects::ide::ClassViewObject;
using objects::ide::QJEXClassView;

const QColor kGrey(128, 128, 128);
const QColor kGreen(64, 160, 64);

class ClassView : public UiScript {
protected:
    ClassView() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}

    void SetUp() override {
        ASSERT_EQ(run(kClassViewScript), std::vector<std::string>{});
        auto* object = dynamic_cast<ClassViewObject*>(UiScript::object("cv"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
        view->resize(420, 600);
        view->show();
    }

    QFilterTreeWidget& tree() const { return *view->tree(); }
    QFilterTreeWidgetItem* row(const char* qualified) const { return classRow(tree(), qualified); }
    // The row's colour, or an invalid colour when it keeps the tree's own.
    static QColor colour(const QFilterTreeWidgetItem* item) {
        const QVariant brush = item->data(0, Qt::ForegroundRole);
        return brush.isValid() ? qvariant_cast<QBrush>(brush).color() : QColor();
    }
    // A person clicks the mode's button.
    void click(const char* action) {
        QAction* found = classViewAction(*view, action);
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    std::vector<QString> topLevelTexts() const {
        std::vector<QString> texts;
        for (int i = 0; i < tree().topLevelItemCount(); ++i)
            texts.push_back(tree().topLevelItem(i)->text(0));
        return texts;
    }

    // The locale name under which the design-time actor's classes are described.
    QString locale() { return context().localeManager().locale().name(); }

    QJEXClassView* view = nullptr;
};

TEST_F(ClassView, StartsWithThePlaceableClassesOfItsOwnActorByNamespace) {
    std::vector<QString> texts;
    for (QAction* action : view->findChild<QToolBar*>()->actions())
        if (!action->isSeparator())
            texts.push_back(action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Selection Mode"), QStringLiteral("Placeable Classes *"),
                                            QStringLiteral("Instantiable Classes"),
                                            QStringLiteral("Class Hierarchy")}));
    for (QAction* action : view->findChild<QToolBar*>()->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->text().toStdString();
    EXPECT_EQ(tree().headerItem()->text(1), QStringLiteral("Description"));

    const std::vector<QString> namespaces = topLevelTexts();
    EXPECT_TRUE(std::is_sorted(namespaces.begin(), namespaces.end()));
    EXPECT_NE(std::find(namespaces.begin(), namespaces.end(), QStringLiteral("JEX::Common::UI")), namespaces.end());
    QFilterTreeWidgetItem* edit = row("JEX::Common::UI::EditBox");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(0), QStringLiteral("EditBox"));
    EXPECT_EQ(edit->parent()->text(0), QStringLiteral("JEX::Common::UI"));
    EXPECT_TRUE(edit->parent()->isExpanded());
    EXPECT_TRUE(edit->data(0, QJEXClassView::PlaceableRole).toBool());
    EXPECT_EQ(edit->data(0, QJEXClassView::DragTextRole).toString(), QStringLiteral("JEX::Common::UI::EditBox"));
    // No abstract, unplaceable or hidden class, and nothing coloured.
    EXPECT_EQ(row("JEX::Common::UI::WindowObject"), nullptr);
    EXPECT_EQ(row("JEX::Experimental::UI::Slider"), nullptr);
    EXPECT_EQ(row("JEX::IDE::ClassView"), nullptr);
    for (QFilterTreeWidgetItemIterator it(&tree()); *it; ++it)
        EXPECT_FALSE(colour(*it).isValid()) << (*it)->text(0).toStdString();
    // Each placeable control of the UI library shows a picture of its own, not the style's icon
    // for a class without one.
    const QImage fallback = view->style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16).toImage();
    for (int i = 0; i < edit->parent()->childCount(); ++i) {
        const QFilterTreeWidgetItem* control = edit->parent()->child(i);
        EXPECT_FALSE(control->icon(0).pixmap(16).toImage() == fallback) << control->text(0).toStdString();
    }
    // Rows of one namespace are sorted by name.
    std::vector<QString> names;
    for (int i = 0; i < edit->parent()->childCount(); ++i)
        names.push_back(edit->parent()->child(i)->text(0));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // The active mode's button pressed again stays checked and rebuilds nothing.
    edit->setData(0, Qt::UserRole + 10, true);
    click("Placeable Classes");
    EXPECT_TRUE(classViewAction(*view, "Placeable Classes")->isChecked());
    ASSERT_NE(row("JEX::Common::UI::EditBox"), nullptr);
    EXPECT_TRUE(row("JEX::Common::UI::EditBox")->data(0, Qt::UserRole + 10).toBool());
    click("Class Hierarchy");
    EXPECT_FALSE(classViewAction(*view, "Placeable Classes")->isChecked());
    EXPECT_TRUE(classViewAction(*view, "Class Hierarchy")->isChecked());
    EXPECT_FALSE(classViewAction(*view, "Selection Mode")->isChecked());
}

// Each mode with a design-time actor's classes: which rows there are, their colours, and
// (hierarchy) under which row they sit; hiding built-in classes only narrows the namespace modes.
TEST_F(ClassView, ShowsADesignTimeActorsClassesInEachModeWithTheirColours) {
    DesignActor design;
    ASSERT_TRUE(design.start(locale()));
    struct Expected {
        const char* name;
        bool shown;
        QColor colour;
        const char* under; // the parent row's text
    };
    const struct {
        const char* mode;
        bool hideBuiltins;
        std::vector<Expected> rows;
    } cases[] = {
        {"Placeable Classes", false,
         {{"JEX::Common::UI::EditBox", true, QColor(), "JEX::Common::UI"},
          {"JEX::Common::UI::Button", true, QColor(), "JEX::Common::UI"},
          {"Design::MyEdit", true, QColor(), "Design"},
          {"JEX::Experimental::UI::Slider", false, {}, ""},
          {"Design::Helper", false, {}, ""},
          {"Design::Shape", false, {}, ""},
          {"JEX::Common::UI::WindowObject", false, {}, ""}}},
        {"Instantiable Classes", false,
         {{"JEX::Common::UI::EditBox", true, QColor(), "JEX::Common::UI"},
          {"Design::MyEdit", true, QColor(), "Design"},
          {"JEX::Experimental::UI::Slider", true, kGreen, "JEX::Experimental::UI"},
          {"Design::Helper", true, kGreen, "Design"},
          {"Design::Tool", true, kGreen, "Design"},
          {"Design::Shape", false, {}, ""},
          {"JEX::Common::UI::WindowObject", false, {}, ""}}},
        {"Class Hierarchy", false,
         {{"JEX::Common::UI::EditBox", true, QColor(), "EditObject"},
          {"Design::MyEdit", true, QColor(), "EditBox"},
          {"JEX::Experimental::UI::Slider", true, kGreen, "FocusObject"},
          {"Design::Helper", true, kGreen, "Object"},
          {"Design::Shape", true, kGrey, "Object"},
          {"Design::Tool", true, kGreen, "Helper"},
          {"JEX::Common::UI::WindowObject", true, kGrey, "ContainerObject"}}},
        {"Instantiable Classes", true,
         {{"JEX::Common::UI::EditBox", false, {}, ""},
          {"JEX::Experimental::UI::Slider", false, {}, ""},
          {"Design::MyEdit", true, QColor(), "Design"},
          {"Design::Helper", true, kGreen, "Design"}}},
        {"Class Hierarchy", true,
         {{"JEX::Common::UI::EditBox", true, QColor(), "EditObject"}, {"Design::MyEdit", true, QColor(), "EditBox"}}},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.mode) + (c.hideBuiltins ? ", built-ins hidden" : "");
        EXPECT_EQ(run("cv.buildTree(\"" + design.id() + "\", null, " + (c.hideBuiltins ? "true" : "false") + ");\n"),
                  std::vector<std::string>{});
        click(c.mode);
        for (const Expected& e : c.rows) {
            const QFilterTreeWidgetItem* found = row(e.name);
            ASSERT_EQ(found != nullptr, e.shown) << label << ": " << e.name;
            if (!found)
                continue;
            EXPECT_EQ(colour(found), e.colour) << label << ": " << e.name;
            EXPECT_EQ(found->parent() ? found->parent()->text(0) : QString(), QLatin1String(e.under))
                << label << ": " << e.name;
        }
    }
    // A script class shows the picture of its nearest library base.
    const QFilterTreeWidgetItem* mine = row("Design::MyEdit");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->icon(0).cacheKey(), row("JEX::Common::UI::EditBox")->icon(0).cacheKey());
    // A class without a picture of its own shows the style's list icon.
    EXPECT_FALSE(row("Design::Helper")->icon(0).isNull());
}

// Descriptions: an annotation of the class or of a base, the locale's before the general one,
// wins over the descriptions Map; a second argument that is no Map drops the Map.
TEST_F(ClassView, DescribesClassesByAnnotationOrFromTheGivenMap) {
    DesignActor design;
    ASSERT_TRUE(design.start(locale()));
    EXPECT_EQ(run("var d = new Map(); d[\"Design::Helper\"] = \"from map\"; d[\"Design::MyEdit\"] = \"from map\";\n"
                  "d[\"Design::Shape\"] = \"from map\";\n"
                  "cv.buildTree(\"" + design.id() + "\", d);\n"),
              std::vector<std::string>{});
    const struct {
        const char* mode;
        const char* name;
        const char* text;
    } cases[] = {
        {"Instantiable Classes", "Design::Helper", "local help"},
        {"Instantiable Classes", "Design::Tool", "local help"},
        {"Instantiable Classes", "Design::MyEdit", "from map"},
        {"Class Hierarchy", "Design::Shape", "any shape"},
        {"Class Hierarchy", "JEX::Common::UI::EditBox", ""},
    };
    for (const auto& c : cases) {
        click(c.mode);
        const QFilterTreeWidgetItem* found = row(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->text(1), QLatin1String(c.text)) << c.mode << ": " << c.name;
    }
    EXPECT_EQ(run("cv.buildTree(\"" + design.id() + "\", 5);\n"), std::vector<std::string>{});
    EXPECT_EQ(row("Design::MyEdit")->text(1), QString());
    EXPECT_EQ(row("Design::Helper")->text(1), QStringLiteral("local help"));
}

// A translation of the view's texts, one source text to one translation.
class HeaderTranslator : public QTranslator {
public:
    HeaderTranslator(const char* source, const char* translation) : mSource(source), mTranslation(translation) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        return qstrcmp(context, "jex::objects::ide::QJEXClassView") == 0 && mSource == source
                   ? QString::fromUtf8(mTranslation)
                   : QString();
    }

private:
    QByteArray mSource;
    const char* mTranslation;
};

// The description column reads "Description"; a translation names it under that text, and one
// made when the header was spelt "Descirption" still does.
TEST(ClassViewHeader, ReadsDescriptionAndKeepsTranslationsOfEitherSpelling) {
    struct Case {
        const char* source;
        const char* translation;
        const char* shown;
    };
    for (const Case& c : {Case{"", "", "Description"}, Case{"Description", "説明", "説明"},
                          Case{"Descirption", "説明 (旧)", "説明 (旧)"}, Case{"Name", "名前", "Description"}}) {
        HeaderTranslator translator(c.source, c.translation);
        if (*c.source) {
            ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        }
        QJEXClassView view;
        EXPECT_EQ(view.tree()->headerItem()->text(1), QString::fromUtf8(c.shown)) << c.source;
        QCoreApplication::removeTranslator(&translator);
    }
}

// The descriptions Map is held from the class view object, not as a root: once the script lets
// go of it, the view's reference alone does not keep it from the collector's reach, so the
// actor's end does not find it still held.
TEST_F(ClassView, HoldsTheDescriptionsFromItsObjectAndNotAsARoot) {
    DesignActor design;
    ASSERT_TRUE(design.start(locale()));
    EXPECT_EQ(run("function give() { var d = new Map(); d[\"Design::MyEdit\"] = \"from map\";\n"
                  "cv.buildTree(\"" + design.id() + "\", d); }\ngive();\n"),
              std::vector<std::string>{});
    click("Instantiable Classes");
    ASSERT_NE(row("Design::MyEdit"), nullptr);
    EXPECT_EQ(row("Design::MyEdit")->text(1), QStringLiteral("from map"));
    const IJEXObject* descriptions = view->descriptions();
    ASSERT_NE(descriptions, nullptr);
    const ReferenceManager& references = context().referenceManager();
    EXPECT_EQ(references.getLocalReferencedCount(descriptions->handleId()), 0u);
    EXPECT_EQ(references.getStrongReferencedCount(descriptions->handleId()), 1u) << "from the class view";
}

// The view holds the chosen actor by its address: once that actor has ended, a mode switch
// leaves the tree empty instead of reading its classes. An empty contextId empties the tree
// and a mode switch fills it again from the actor shown before.
TEST_F(ClassView, ForgetsADesignTimeActorThatHasEnded) {
    EXPECT_EQ(run("cv.buildTree(\"\");\n"), std::vector<std::string>{});
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    click("Class Hierarchy");
    EXPECT_NE(row("JEX::Common::UI::EditBox"), nullptr);

    DesignActor design;
    ASSERT_TRUE(design.start(locale()));
    // An address that names no actor changes nothing.
    EXPECT_EQ(run("cv.buildTree(\"{00000000-0000-0000-0000-000000000001}\");\ncv.buildTree(\"not an id\");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(row("Design::Helper"), nullptr);
    EXPECT_EQ(run("cv.buildTree(\"" + design.id() + "\");\n"), std::vector<std::string>{});
    ASSERT_NE(row("Design::Helper"), nullptr);

    ASSERT_TRUE(design.stop());
    click("Instantiable Classes");
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    click("Placeable Classes");
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    EXPECT_EQ(view->viewMode(), ClassViewMode::PlaceableClasses);
}

TEST_F(ClassView, TellsTheScriptWhatWasSelectedOrClicked) {
    click("Instantiable Classes");
    QFilterTreeWidgetItem* edit = row("JEX::Common::UI::EditBox");
    QFilterTreeWidgetItem* map = row("JEX::Common::Core::Map");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->data(0, QJEXClassView::PlaceableRole).toBool());
    const auto clickRow = [this](QFilterTreeWidgetItem* item) {
        tree().scrollToItem(item);
        const QPoint at = tree().visualItemRect(item).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, tree().viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree().viewport(), &event);
        }
    };
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> reported;
    } cases[] = {
        {"a placeable class selected", [&] { tree().setCurrentItem(edit); },
         {"\"changed\" \"JEX::Common::UI::EditBox\""}},
        {"the selected class clicked", [&] { clickRow(edit); }, {"\"clicked\""}},
        {"an unplaceable class clicked", [&] { clickRow(map); }, {"\"mode\"", "\"mode\""}},
        {"a namespace row selected", [&] { tree().setCurrentItem(edit->parent()); }, {"\"mode\""}},
        {"the selection cleared", [&] { tree().clearSelection(); }, {"\"mode\""}},
        {"the Selection Mode button", [&] { click("Selection Mode"); }, {"\"mode\""}},
        {"the Selection Mode button again", [&] { click("Selection Mode"); }, {"\"mode\""}},
    };
    for (const auto& c : cases) {
        lines.clear();
        c.act();
        EXPECT_EQ(lines, c.reported) << c.what;
    }
    // F1 on a row asks for its class; a namespace row has no help.
    tree().setCurrentItem(map);
    EXPECT_EQ(view->helpKey(), QStringLiteral("JEX::Common::Core::Map"));
    tree().setCurrentItem(map->parent());
    EXPECT_EQ(view->helpKey(), QString());
    // The button stays checked; writing the property raises nothing.
    EXPECT_EQ(run("root.out.report(cv.selectMode); cv.selectMode = false; root.out.report(cv.selectMode);\n"),
              (std::vector<std::string>{"true", "false"}));
}

// A class row drags its qualified name, as "text/plain" only; a namespace row drags nothing.
TEST_F(ClassView, DragsAClassRowsQualifiedName) {
    const int distance = QApplication::startDragDistance();
    QFilterTreeWidgetItem* edit = row("JEX::Common::UI::EditBox");
    ASSERT_NE(edit, nullptr);
    const struct {
        QFilterTreeWidgetItem* item;
        int moved;
        const char* dragged; // null: no drag
    } cases[] = {
        {edit, distance, nullptr},
        {edit, distance + 1, "JEX::Common::UI::EditBox"},
        {edit->parent(), 3 * distance, nullptr},
    };
    for (const auto& c : cases) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(tree().findChild<QDrag*>(), nullptr);
        tree().scrollToItem(c.item);
        const QPoint from = tree().visualItemRect(c.item).center();
        const QPoint to = from + QPoint(c.moved, 0);
        const auto send = [this](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, tree().viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(tree().viewport(), &event);
        };
        // The platform's drag would run until the drop: the first chance to look ends it.
        QObject guard;
        QTimer::singleShot(0, &guard, [] { QDrag::cancel(); });
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        const QDrag* drag = tree().findChild<QDrag*>();
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(drag != nullptr, c.dragged != nullptr) << c.moved;
        if (!drag)
            continue;
        EXPECT_EQ(drag->mimeData()->formats(), QStringList(QStringLiteral("text/plain")));
        EXPECT_EQ(drag->mimeData()->text(), QLatin1String(c.dragged));
    }
}

} // namespace
} // namespace jex::test
