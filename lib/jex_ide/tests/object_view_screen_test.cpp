// The ObjectView as a person sees it on a real X display (Xvfb, started by the test), docked
// on the left of the IDE's window as the IDE's scripts dock their panes: the tree's rows show
// their class icons, a class's own parts are drawn grey, and a real double click on an archive
// entry, or a context menu on a row, reaches the IDE's script.

#include "designer_surface_support.h"
#include "xvfb_app_support.h"

#include <jex_ide/objects/object_view_object.h>
#include <jex_ide/widgets/qjex_object_view.h>

#include <jex/archive/archive.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QTest>
#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using objects::ide::ObjectViewObject;
using objects::ide::QJEXObjectView;

const char kDockedViewScript[] =
    "namespace Shown { class Boxed extends JEX::Common::UI::GroupBox {\n"
    "  JEX::Common::UI::Label inside { x = 0; y = 0; width = 40; height = 20; } } }\n"
    "JEX::Common::UI::Form panel { x = 0; y = 0; width = 200; height = 200;\n"
    "  JEX::Common::UI::Button go { x = 0; y = 0; width = 40; height = 20; }\n"
    "  JEX::Common::UI::ProgressBar bar { x = 0; y = 30; width = 40; height = 20; }\n"
    "  Shown::Boxed box { x = 100; y = 0; width = 80; height = 80; }\n"
    "}\n"
    "JEX::IDE::DockingFrame objectFrame { title = \"Objects\";\n"
    "  JEX::IDE::DockingForm pane {\n"
    "    JEX::IDE::ObjectView objects { x = 0; y = 0; width = 300; height = 500;\n"
    "      function say(parts) { print(parts.join(\" \")); }\n"
    "      function OnDoubleClickArchive(e) { say([\"DoubleClickArchive\", e.archiveName, e.pathName]); }\n"
    "      function OncontextMenuRequestedObject(e) {\n"
    "        say([\"contextMenuRequestedObject\", e.pathName, e.className, e.dragText, e.line, e.column]); }\n"
    "      function OndeleteObject(e) { say([\"deleteObject\", \"[\" + e.pathName + \"]\", \"[\" + e.className + \"]\"]); }\n"
    "    } } }\n"
    "objectFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n";

// Pixels of the colour (alpha ignored) in the area of the image.
int pixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return hits;
}

// The darkest grey level among the area's pixels: text strokes reach black, grey text 128.
int darkest(const QImage& image, const QRect& area) {
    int level = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    return level;
}

class ObjectViewOnScreen : public DesignerSurfaceTest {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        DesignerSurfaceTest::SetUp();
        if (!findView()) {
            ASSERT_EQ(run(kDockedViewScript), "");
        }
        viewObject = findView();
        ASSERT_NE(viewObject, nullptr);
        ASSERT_NE(viewObject->view(), nullptr);
        ASSERT_TRUE(pumpUntil([this] { return tree().viewport()->isVisible() && tree().viewport()->width() > 200; }));
    }
    static ObjectViewObject* findView() {
        const DesignUtils::Object found =
            DesignUtils::findObjectByPathName(ideContext(), string_t(u"root.objectFrame.pane.objects"));
        return found ? dynamic_cast<ObjectViewObject*>(found.get()) : nullptr;
    }
    QFilterTreeWidget& tree() const { return viewObject->view()->tree(); }
    // The main window on the screen, once it shows what it paints.
    static QImage screenshot() { return shownAsPainted(*ide().window); }
    // A row's rectangle in the main window.
    QRect onWindow(const QFilterTreeWidgetItem* item) const {
        return tree().visualItemRect(item).translated(tree().viewport()->mapTo(ide().window.data(), QPoint(0, 0)));
    }
    // As a person double-clicks: a click, then the second press that the system reports as a
    // double click.
    void doubleClick(const QFilterTreeWidgetItem* item) const {
        const QPoint at = tree().visualItemRect(item).center();
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QFilterTreeWidgetItem* row(const QString& text) const {
        const QList<QFilterTreeWidgetItem*> found = tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A person looking at the result names a folder for the screenshots in JEX_SCREENSHOTS.
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }

    ObjectViewObject* viewObject = nullptr;
};

TEST_F(ObjectViewOnScreen, RowsShowClassIconsAndAClassesOwnPartsInGrey) {
    ASSERT_EQ(run("root.objectFrame.pane.objects.buildTree(\"" + ide().ide.toString().toStdString() + "\");\n"
                  "root.objectFrame.pane.objects.expandAll(\"root.panel\");\n"
                  "root.objectFrame.pane.objects.expandAll(\"root.panel.box\");\n"),
              "");
    QFilterTreeWidgetItem* inside = row(QStringLiteral("inside"));
    ASSERT_NE(inside, nullptr);
    ASSERT_TRUE(inside->parent()->isExpanded());
    QFilterTreeWidgetItem* form = row(QStringLiteral("panel"));
    QFilterTreeWidgetItem* button = row(QStringLiteral("go"));
    ASSERT_TRUE(form && button);
    const QImage shown = screenshot();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "object_view_tree.png");

    const QRect formRow = onWindow(form);
    const QRect buttonRow = onWindow(button);
    const QRect insideRow = onWindow(inside);
    ASSERT_TRUE(shown.rect().contains(insideRow)) << "every row is on the screen";
    // The rows are stacked one below the other, each indented below its parent.
    EXPECT_LT(formRow.top(), buttonRow.top());
    EXPECT_LT(buttonRow.top(), insideRow.top());
    // The form's icon is its blue window, the button's its grey face; the rows hold each only.
    EXPECT_GT(pixelsOf(shown, formRow, qRgb(60, 110, 190)), 20);
    EXPECT_EQ(pixelsOf(shown, buttonRow, qRgb(60, 110, 190)), 0);
    EXPECT_GT(pixelsOf(shown, buttonRow, qRgb(214, 214, 214)), 20);
    // Black text on the button's row, grey (never darker than 128) on the class's own label.
    const QRect buttonText(buttonRow.left() + 24, buttonRow.top(), 60, buttonRow.height());
    const QRect insideText(insideRow.left() + 24, insideRow.top(), 60, insideRow.height());
    EXPECT_LT(darkest(shown, buttonText), 64);
    EXPECT_GE(darkest(shown, insideText), 120);
    EXPECT_LT(darkest(shown, insideText), 200) << "the grey text is there";

    // A control whose class chain has no picture of its own (a ProgressBar) shows the icon that
    // stands for any class, as the class view does, and its name stands where its siblings'
    // names stand. Before, it had no icon and its name stood an icon's width to the left.
    QFilterTreeWidgetItem* box = row(QStringLiteral("bar"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->icon(0).isNull());
    const auto firstInk = [&shown](const QRect& area) {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (qGray(shown.pixel(x, y)) < 100)
                    return x;
        return -1;
    };
    // The name's first stroke, past the icon's place: the icon's own ink comes first.
    const QRect boxRow = onWindow(box);
    const int iconEnd = buttonRow.left() + 22;
    EXPECT_EQ(firstInk(QRect(iconEnd, boxRow.top(), 60, boxRow.height())),
              firstInk(QRect(iconEnd, buttonRow.top(), 60, buttonRow.height())));
    EXPECT_GT(firstInk(QRect(buttonRow.left(), boxRow.top(), 22, boxRow.height())), 0) << "the icon's ink";
}

TEST_F(ObjectViewOnScreen, ADoubleClickOnAnArchiveEntryAndAContextMenuReachTheScript) {
    const std::shared_ptr<archive::Archive> made = archive::Archive::create(string_t());
    for (const char16_t* path : {u"images/logo.png", u"readme.txt"})
        made->addEntry(archive::Entry::create(VirtualPath(string_t(path)), binary_t(QByteArray("bytes"))));
    const std::string file = ide().path("parts.vsk");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_GT(out.write(static_cast<const QByteArray&>(made->saveToBinary())), 0);
    out.close();
    ASSERT_EQ(run("root.objectFrame.pane.objects.archiveBuildTree(\"" + ide().path("p.qdp") + "\", \"" + file + "\");\n"), "");
    QFilterTreeWidgetItem* logo = row(QStringLiteral("logo.png"));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->parent()->isExpanded());
    const QImage shown = screenshot();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "object_view_archive.png");

    // A double click on the folder starts nothing and does not fold it.
    doubleClick(logo->parent());
    EXPECT_TRUE(logo->parent()->isExpanded());
    doubleClick(logo);
    const std::vector<QString> clicks = ide().printed(QStringLiteral("DoubleClickArchive "));
    ASSERT_EQ(clicks.size(), 1u) << ide().logged();
    EXPECT_EQ(clicks.front(), QString::fromStdString("DoubleClickArchive " + file + " /images/logo.png"));

    // The context menu names the row under the mouse, not the current one.
    tree().setCurrentItem(row(QStringLiteral("readme.txt")));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tree().visualItemRect(logo).center());
    QCoreApplication::sendEvent(tree().viewport(), &menu);
    const std::vector<QString> menus = ide().printed(QStringLiteral("contextMenuRequestedObject "));
    ASSERT_EQ(menus.size(), 1u) << ide().logged();
    EXPECT_EQ(menus.front(), QStringLiteral("contextMenuRequestedObject /images/logo.png  parts.vsk/images/logo.png -1 -1"));

    // The Delete key asks for the current row even when it is a folder, which names nothing.
    tree().setCurrentItem(logo->parent());
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Delete);
    const std::vector<QString> deletes = ide().printed(QStringLiteral("deleteObject "));
    ASSERT_EQ(deletes.size(), 1u) << ide().logged();
    EXPECT_EQ(deletes.front(), QStringLiteral("deleteObject [] []"));
}

// The context menu on an element of a resource tree gives the element's position, 0 and 0 for
// one without.
TEST_F(ObjectViewOnScreen, AContextMenuOnAnXmlElementGivesItsPosition) {
    ASSERT_EQ(run("var doc = new XmlDocument(); doc.parse(\"<res line='3' column='7'><plain/></res>\");\n"
                  "root.objectFrame.pane.objects.xmlBuildTree(\"" + context + "\", 0x70000, doc);\n"),
              "");
    QFilterTreeWidgetItem* res = row(QStringLiteral("res"));
    QFilterTreeWidgetItem* plain = row(QStringLiteral("plain"));
    ASSERT_TRUE(res && plain);
    ASSERT_FALSE(screenshot().isNull());
    const auto menus = [] {
        std::vector<std::string> lines;
        for (const QString& line : QString::fromStdString(ide().logged()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("contextMenuRequestedObject ")))
                lines.push_back(line.toStdString());
        return lines;
    };
    const std::size_t before = menus().size();
    for (QFilterTreeWidgetItem* element : {res, plain}) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, tree().visualItemRect(element).center());
        QCoreApplication::sendEvent(tree().viewport(), &menu);
    }
    ASSERT_TRUE(pumpUntil([&] { return menus().size() >= before + 2; })) << ide().logged();
    const std::vector<std::string> told = menus();
    EXPECT_EQ(std::vector<std::string>(told.begin() + before, told.end()),
              (std::vector<std::string>{"contextMenuRequestedObject 3,7  res 3 7",
                                        "contextMenuRequestedObject ,  res::plain 0 0"}));
}

} // namespace
} // namespace jex::test
