// The design surface over a form of display objects: trackers and their geometry, the tracker
// tree, snapping, free names, the copy buffer on the clipboard (read back by Python), the path
// copy, the context menu and the selection rules.

#include "design_surface_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/design_naming.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDir>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <set>
#include <tuple>
#include <unordered_set>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using Handle = QGraphicsTrackerItem::QGraphicsHandleItem;

std::vector<int> kindsOf(const QGraphicsTrackerItem& tracker) {
    std::vector<int> kinds;
    for (const Handle* handle : tracker.handles())
        kinds.push_back(handle->kind());
    return kinds;
}

class DesignWidgetTest : public DesignSurfaceTest {
protected:
    DesignWidgetTest() {
        form = place(root(), formClass, u"Form1", QRect(20, 10, 300, 200));
        button = place(form, buttonClass, u"Button1", QRect(30, 40, 100, 50));
    }
    QGraphicsTrackerItem* trackerOf(const Object& object) { return design->findTrackerItemByHandleId(object->handleId()); }

    Object form;
    Object button;
};

TEST_F(DesignWidgetTest, TrackerOutlineBoundsAndHandles) {
    EXPECT_EQ(QGraphicsTrackerItem::outlineRect(QRectF(0, 0, 100, 50)), QRectF(-2, -2, 101, 51));
    EXPECT_EQ(QGraphicsTrackerItem::outlineRect(QRectF(-0.5, 3.7, 10.9, 4.2)), QRectF(-2, 1, 11, 5))
        << "each value truncated toward zero";

    const Class& resizeOnly = geometryClass(SpecDraft(u"T::Resizable"));
    const Class& fixed = geometryClass(SpecDraft(u"T::Fixed").meta(u"ide.resize.allow", false));
    const Object sizing = place(form, resizeOnly, u"Sizing", QRect(150, 40, 40, 40));
    const Object stiff = place(form, fixed, u"Stiff", QRect(200, 40, 40, 40));
    attach();
    QGraphicsTrackerItem* tracker = trackerOf(button);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->trackerRect(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(tracker->boundingRect(), QRectF(-6, -6, 109, 59));
    EXPECT_EQ(kindsOf(*tracker), (std::vector<int>{5, 1, 9, 4, 6, 2, 8, 10}));
    const std::vector<QPointF> expected = {{-2, -2}, {48.5, -2}, {99, -2}, {-2, 23.5}, {-2, 49},
                                           {48.5, 49}, {99, 23.5}, {99, 49}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tracker->handles()[i]->pos(), expected[i]) << "handle " << tracker->handles()[i]->kind();
        EXPECT_EQ(tracker->handles()[i]->boundingRect(), QRectF(-4, -4, 8, 8));
    }
    EXPECT_EQ(kindsOf(*trackerOf(sizing)), (std::vector<int>{2, 8, 10})) << "resizable, not movable";
    EXPECT_TRUE(kindsOf(*trackerOf(stiff)).empty());
    EXPECT_EQ(trackerOf(stiff)->boundingRect(), QRectF(-2, -2, 41, 41)) << "without handles: the outline";

    // The band is 8 units wide inside the outline.
    const QRegion band = tracker->frameBand();
    EXPECT_TRUE(band.contains(QPoint(-2, 20)));
    EXPECT_TRUE(band.contains(QPoint(5, 20)));
    EXPECT_FALSE(band.contains(QPoint(6, 20)));
    EXPECT_FALSE(band.contains(QPoint(50, 25)));
}

TEST_F(DesignWidgetTest, TheTrackerTreeLiesOverTheWidgets) {
    const Object second = place(form, buttonClass, u"Button2", QRect(160, 40, 60, 30));
    attach();
    QGraphicsTrackerItem* formTracker = design->rootTracker();
    ASSERT_NE(formTracker, nullptr);
    EXPECT_EQ(design->getJexObjectFromTrackerItem(formTracker).get(), form.get());
    EXPECT_EQ(formTracker->mapRectToScene(formTracker->trackerRect()), QRectF(20, 10, 300, 200));
    EXPECT_EQ(trackerOf(button)->mapRectToScene(trackerOf(button)->trackerRect()), QRectF(50, 50, 100, 50));
    EXPECT_EQ(trackerOf(button)->parentItem(), formTracker);
    EXPECT_EQ(design->defaultContainerTracker(), formTracker) << "the first object that takes a button";
    EXPECT_EQ(design->findTrackerItemByPosition(QPoint(60, 60)), trackerOf(button));
    EXPECT_EQ(design->findTrackerItemByPosition(QPoint(25, 15)), formTracker);
    EXPECT_EQ(design->snapColumns(), (std::set<int>{20, 50, 150, 180, 240, 320}));
    EXPECT_EQ(design->snapRows(), (std::set<int>{10, 50, 80, 100, 210}));
    EXPECT_TRUE(formTracker->isSelected()) << "nothing was selected before: the form is";

    // Trackers of one parent only are selected together.
    formTracker->setSelected(true);
    trackerOf(button)->setSelected(true);
    EXPECT_FALSE(trackerOf(button)->isSelected()) << "the form is selected: its child is refused";
    design->deselectAll();
    trackerOf(button)->setSelected(true);
    trackerOf(second)->setSelected(true);
    EXPECT_TRUE(trackerOf(second)->isSelected());
    EXPECT_TRUE(trackerOf(second)->frameItem()->isVisible());
    EXPECT_EQ(trackerOf(second)->handles().front()->isVisible(), true);
    EXPECT_EQ(formTracker->zValue(), 2) << "the path above a selection rises";
}

TEST_F(DesignWidgetTest, GuideLinesRunFromTheSelectionToTheScenesBorders) {
    attach();
    design->deselectAll();
    design->select(trackerOf(button));
    const auto guides = [&] {
        std::vector<QLineF> shown;
        for (QGraphicsItem* item : design->scene()->items(Qt::AscendingOrder))
            if (auto* line = dynamic_cast<QGraphicsLineItem*>(item); line && line->isVisible())
                shown.push_back(line->line());
        return shown;
    };
    EXPECT_TRUE(guides().empty()) << "object snapping is off";
    design->setSnapObject(true);
    const std::vector<QLineF> lines = guides();
    ASSERT_EQ(lines.size(), 8u);
    // The button's scene rectangle (50, 50, 100, 50) has the outline (48, 48) to (149, 99).
    const QRectF scene = design->sceneRect();
    std::set<std::tuple<qreal, qreal, qreal, qreal>> expected = {
        {0, 48, 48, 48},    {149, 48, scene.width(), 48}, {0, 99, 48, 99},     {149, 99, scene.width(), 99},
        {48, 0, 48, 48},    {48, 99, 48, scene.height()}, {149, 0, 149, 48},  {149, 99, 149, scene.height()}};
    std::set<std::tuple<qreal, qreal, qreal, qreal>> found;
    for (const QLineF& l : lines)
        found.insert({l.x1(), l.y1(), l.x2(), l.y2()});
    EXPECT_EQ(found, expected);
}

TEST_F(DesignWidgetTest, PrintingDrawsTheFormOnThePage) {
    attach();
    QTemporaryDir folder;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("form.pdf")));
    EXPECT_TRUE(design->print(nullptr)) << "nothing to print on is no failure";
    EXPECT_TRUE(design->print(&printer));
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image")) << "the form's picture";
}

TEST_F(DesignSurfaceTest, TheGridCountsFromAScrollingFormsContent) {
    const Object form = place(root(), formClass, u"Form1", QRect(20, 10, 300, 200));
    auto* area = new QScrollArea(rootWidget);
    area->setFrameShape(QFrame::NoFrame);
    area->setGeometry(20, 10, 300, 200);
    auto* content = new QWidget;
    content->resize(600, 400);
    area->setWidget(content);
    area->show();
    QWidget* plain = widgetOf(form);
    static_cast<ScaledObject&>(*form).shown = area;
    plain->hide();
    attach();
    EXPECT_EQ(design->gridOffset(), QPoint(20, 10));
    design->setSnapGrid(true);
    EXPECT_EQ(design->getSnappedPos(QPoint(37, 23)), QPoint(36, 26)) << "lines at 20 + 16 and 10 + 16";
    area->verticalScrollBar()->setValue(5);
    attach();
    EXPECT_EQ(design->gridOffset(), QPoint(20, 5)) << "the content scrolled up by 5";
}

TEST(DesignSnapTest, SnappedValues) {
    struct Case {
        std::set<int> set;
        int value;
        std::pair<int, int> snapped;
    };
    for (const Case& c : {Case{{10, 20}, 15, {15, -1}}, Case{{10, 20}, 17, {20, 3}}, Case{{12, 18}, 15, {12, 3}},
                          Case{{10, 20}, 14, {10, 4}}, Case{{}, 3, {3, -1}}})
        EXPECT_EQ(DesignWidget::getSnappedValue(c.set, c.value, 4), c.snapped) << c.value;
}

class DesignSnapPosTest : public DesignWidgetTest {};

TEST_F(DesignSnapPosTest, GridAndObjectSnapping) {
    attach();
    design->setSnapGrid(true);
    struct Case {
        QPointF topLeft;
        QPointF snapped;
    };
    for (const Case& c : {Case{{13, 3}, {16, 0}}, Case{{-3, 0}, {0, 0}}, Case{{-5, 0}, {0, 0}}, Case{{-13, 0}, {-8, 0}},
                          Case{{12, 12}, {16, 16}}})
        EXPECT_EQ(design->getSnappedPos(QRectF(c.topLeft, QSizeF())), c.snapped) << c.topLeft.x();
    EXPECT_EQ(design->getSnappedPos(QPoint(13, 3)), QPoint(16, 0));

    // Edges of other objects: the columns hold 20, 50, 150 and 320 here.
    design->setSnapGrid(false);
    design->setSnapObject(true);
    EXPECT_EQ(design->getSnappedPos(QRectF(QPointF(103.4, 0), QPointF(151.6, 0))).x(), 101)
        << "the right edge is 2 from 150: the rectangle moves with it";
    EXPECT_EQ(design->getSnappedPos(QRectF(48, 12, 10, 10)), QPointF(50, 10));
    EXPECT_EQ(design->getSnappedPos(QRectF(60, 30, 10, 10)), QPointF(60, 30)) << "nothing near";
    // Both: an edge 2 away beats a grid line 3 away; a tie goes to the edge.
    design->setSnapGrid(true);
    EXPECT_EQ(design->getSnappedPos(QRectF(21, 0, 5, 0)).x(), 20);
    EXPECT_EQ(design->getSnappedPos(QRectF(52, 0, 5, 0)).x(), 50) << "edge 2 away, grid line 56 is 4 away";
    EXPECT_EQ(host.configSyncs, (std::vector<bool>{false, false, false, false})) << "each switch tells the document";
}

using DesignNamingTest = DesignerTest;

TEST_F(DesignNamingTest, FreeNamesUnderAParent) {
    struct Case {
        const char16_t* name;
        const char16_t* prefix;
        std::vector<const char16_t*> taken;
        int start;
        int digits;
        const char16_t* expected;
    };
    // The parent holds label1 and label2; `taken` adds names given in the same operation.
    const Object parent = child(root(), cls(SpecDraft(u"T::P")), u"parent");
    const Class& label = cls(SpecDraft(u"T::L"));
    for (const char16_t* name : {u"label1", u"label2"})
        child(parent, label, name);
    for (const Case& c : {Case{u"", u"button", {}, 1, 0, u"button1"}, Case{u"", u"button", {u"button1"}, 1, 0, u"button2"},
                          Case{u"", u"btn", {}, 1, 3, u"btn001"}, Case{u"label1", u"", {}, 1, 0, u"label3"},
                          Case{u"Label12", u"", {}, 1, 0, u"Label12"}, Case{u"label2", u"", {u"LABEL3"}, 1, 0, u"label4"},
                          Case{u"", u"x", {}, 7, 2, u"x07"}}) {
        std::unordered_set<symbol_t> taken;
        for (const char16_t* t : c.taken)
            taken.insert(sym(t));
        EXPECT_EQ(str(design_naming::freeObjectName(parent, sym(c.name), sym(c.prefix), taken, c.start, c.digits).str()),
                  str(string_t(c.expected)))
            << str(string_t(c.name)) << "/" << str(string_t(c.prefix));
    }
}

// ---------------------------------------------------------------- clipboard

const QString kForm = QStringLiteral("Form Form1 {\r\n"
                                     "\tx = 20; y = 10;\r\n"
                                     "\tButton Button1 {\r\n"
                                     "\t\tx = 30; y = 40; width = 100; height = 50;\r\n"
                                     "\t\ttitle = \"OK\";\r\n"
                                     "\t}\r\n"
                                     "}\r\n");

// The copy buffer decoded by Python's struct module: a JSON line per field.
QString decodeWithPython(const QByteArray& bytes) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(DESIGN_TESTS_DIR "/copy_buffer_reader.py")});
    python.write(bytes);
    python.closeWriteChannel();
    if (!python.waitForFinished(20000))
        return QStringLiteral("<python did not finish>");
    return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
}

TEST_F(DesignWidgetTest, CopyPutsTheBufferOnTheClipboardInItsOneFormat) {
    host.script = kForm;
    attach();
    design->deselectAll();
    design->select(trackerOf(button));
    design->copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/quillon-copy-buffer")});
    const QString decoded = decodeWithPython(data->data(QStringLiteral("application/quillon-copy-buffer")));
    EXPECT_EQ(decoded.section(QLatin1Char('\n'), 0, 3),
              QStringLiteral("rect 30 40 129 89\ncount 1\nrecord Button1 JEX::Common::UI::Button 30 40 129 89 "
                             "children 0\nproperties title=\"OK\";\\n"))
        << decoded.toStdString();
    EXPECT_TRUE(decoded.contains(QStringLiteral("root copybuffer children 1"))) << decoded.toStdString();

    QRect rect;
    QList<DesignWidget::CopyObjectInfo> records;
    QDomDocument document;
    ASSERT_TRUE(DesignWidget::decodeCopyBuffer(data->data(QStringLiteral("application/quillon-copy-buffer")), rect,
                                               records, document));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].rect, QRect(30, 40, 100, 50));
    EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("copybuffer"));

    // Only the form selected: an empty buffer.
    design->deselectAll();
    design->select(design->rootTracker());
    design->copy();
    ASSERT_TRUE(DesignWidget::decodeCopyBuffer(
        QApplication::clipboard()->mimeData()->data(QStringLiteral("application/quillon-copy-buffer")), rect, records,
        document));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_TRUE(rect.isNull());
}

TEST_F(DesignWidgetTest, TheBufferKeepsTheLineBreaksAndIndentsOfTheCopiedSource) {
    // What the script manager's tree holds: the text between the statements as nodes of their own.
    QDomDocument copied;
    QDomElement root = copied.createElement(QStringLiteral("copybuffer"));
    copied.appendChild(root);
    QDomElement object = copied.createElement(QStringLiteral("object"));
    root.appendChild(object);
    for (const char* text : {"x = 18;", "\r\n\t", "y = 18;", " "})
        object.appendChild(copied.createTextNode(QString::fromLatin1(text)));
    root.appendChild(copied.createTextNode(QStringLiteral("\r\n")));
    QRect rect;
    QList<DesignWidget::CopyObjectInfo> records;
    QDomDocument document;
    ASSERT_TRUE(DesignWidget::decodeCopyBuffer(DesignWidget::encodeCopyBuffer(QRect(), {}, copied), rect, records,
                                               document));
    EXPECT_EQ(document.documentElement().text(), QStringLiteral("x = 18;\r\n\ty = 18; \r\n"));
}

TEST_F(DesignWidgetTest, PathCopyLeavesOutTheRoot) {
    const Object second = place(form, buttonClass, u"Button2", QRect(160, 40, 60, 30));
    attach();
    design->deselectAll();
    design->copyObjectPathSelected();
    EXPECT_EQ(QApplication::clipboard()->text(), QString()) << "nothing selected";
    design->select(trackerOf(button));
    design->copyObjectPathSelected();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Form1.Button1"));
    design->select(trackerOf(second));
    design->copyObjectPathSelected();
    EXPECT_EQ(QApplication::clipboard()->text().split(QLatin1Char(',')).size(), 2);
}

// A stream of the buffer's layout, for the reader's limits.
QByteArray bufferOf(qint32 count, const std::function<void(QDataStream&)>& records, bool fragment = true) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QRect(0, 0, 10, 10) << count;
    records(stream);
    if (fragment)
        stream << QStringLiteral("<copybuffer/>");
    return bytes;
}

void nested(QDataStream& stream, int depth) {
    stream << QStringLiteral("a") << QStringLiteral("T::A") << QRect() << QString() << qint32(depth > 1 ? 1 : 0);
    if (depth > 1)
        nested(stream, depth - 1);
}

TEST(DesignCopyBufferTest, TheReaderRefusesBrokenAndOversizedBuffers) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
    };
    const auto flat = [](int n) {
        return [n](QDataStream& s) {
            for (int i = 0; i < n; ++i)
                nested(s, 1);
        };
    };
    const QByteArray whole = bufferOf(2, flat(2));
    for (const Case& c : {Case{"two records", whole, true}, Case{"cut short", whole.left(whole.size() - 6), false},
                          Case{"no records at all", QByteArray(), false},
                          Case{"more records than written", bufferOf(3, flat(2)), false},
                          Case{"negative count", bufferOf(-1, flat(0)), false},
                          Case{"over the record limit", bufferOf(10001, flat(0), false), false},
                          Case{"64 levels", bufferOf(1, [](QDataStream& s) { nested(s, 64); }), true},
                          Case{"65 levels", bufferOf(1, [](QDataStream& s) { nested(s, 65); }), false}}) {
        QRect rect(1, 1, 1, 1);
        QList<DesignWidget::CopyObjectInfo> records;
        QDomDocument document;
        EXPECT_EQ(DesignWidget::decodeCopyBuffer(c.bytes, rect, records, document), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(rect, QRect(1, 1, 1, 1)) << c.what << ": nothing taken";
        }
    }
    // Children nest in the same layout.
    QRect rect;
    QList<DesignWidget::CopyObjectInfo> records;
    QDomDocument document;
    ASSERT_TRUE(DesignWidget::decodeCopyBuffer(bufferOf(1, [](QDataStream& s) { nested(s, 3); }), rect, records, document));
    ASSERT_EQ(records.size(), 1);
    ASSERT_EQ(records[0].children.size(), 1);
    EXPECT_EQ(records[0].children[0].children.size(), 1);
    EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("copybuffer"));
}

// ---------------------------------------------------------------- context menu

TEST_F(DesignWidgetTest, TheContextMenuOffersItsCommandsByTheSelection) {
    QApplication::clipboard()->clear();
    attach();
    design->deselectAll();
    design->select(trackerOf(button));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 60), design->mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(design->viewport(), &event);
    QMenu* menu = design->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QStringList enabled;
    for (QAction* action : menu->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isEnabled() && !action->isSeparator())
            enabled << action->text();
    }
    EXPECT_EQ(entries.join(QLatin1Char('|')),
              QStringLiteral("&Undo|&Redo|-|Cu&t|&Copy|&Paste|Delete|-|Select All|-|C&opy object's path|"
                             "&Go to definition|-|Inline edit"));
    EXPECT_EQ(enabled.join(QLatin1Char('|')),
              QStringLiteral("Cu&t|&Copy|Delete|Select All|C&opy object's path|&Go to definition"));
    menu->close();

    // With the form selected neither cut nor copy.
    design->deselectAll();
    design->select(design->rootTracker());
    QApplication::sendEvent(design->viewport(), &event);
    menu = design->findChildren<QMenu*>().back();
    QStringList formEnabled;
    for (QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator())
            formEnabled << action->text();
    EXPECT_EQ(formEnabled.join(QLatin1Char('|')),
              QStringLiteral("Delete|Select All|C&opy object's path|&Go to definition"));
    menu->close();
}

TEST_F(DesignWidgetTest, TheDesignerStateIsToldDownStreamOnlyWhenItChanges) {
    attach();
    design->setDesignerState(DesignerState::AddObject);
    design->setDesignerState(DesignerState::AddObject);
    design->setDesignerState(DesignerState::Normal);
    const auto states = host.messages(u"setDesignerState");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(std::any_cast<std::int64_t>(states[0].at(sym(u"state"))), 1);
    EXPECT_EQ(std::any_cast<std::int64_t>(states[1].at(sym(u"state"))), 0);
}

// ---------------------------------------------------------------- selection order and deletion

TEST_F(DesignWidgetTest, TabWalksTheStackingOrder) {
    // The form R holds Button1 (placed by the fixture), A and B: created in that order.
    const Object a = place(form, buttonClass, u"A", QRect(150, 40, 20, 20));
    const Object b = place(form, buttonClass, u"B", QRect(200, 40, 20, 20));
    attach();
    const auto selectedName = [&] {
        const Object object = design->getSelectedObject();
        return object ? str(object->name().str()) : std::string("-");
    };
    design->deselectAll();
    design->selectNext();
    EXPECT_EQ(selectedName(), "Form1") << "nothing selected: the first tracker";
    // Trackers are made from the last child to the first, a later one above an earlier one, so
    // from the bottom: Form1, B, A, Button1; a selected branch rises above its siblings.
    design->selectNext();
    EXPECT_EQ(selectedName(), "B");
    design->selectNext();
    EXPECT_EQ(selectedName(), "Form1") << "B rose to the top: the walk starts again";
    design->deselectAll();
    trackerOf(a)->setSelected(true);
    design->selectPrev();
    EXPECT_EQ(selectedName(), "Button1");
    design->deselectAll();
    design->selectPrev();
    EXPECT_EQ(selectedName(), "Button1") << "nothing selected: the last tracker";
}

TEST_F(DesignWidgetTest, DeletingTheSelectionTakesObjectTrackerAndDeclaration) {
    host.script = kForm;
    attach();
    design->deleteSelected();
    EXPECT_TRUE(form->getChild(sym(u"Button1"))) << "the form is selected: nothing is deleted";
    design->deselectAll();
    trackerOf(button)->setSelected(true);
    EXPECT_TRUE(design->isDeleteAvailable({button}));
    EXPECT_FALSE(design->isDeleteAvailable({form})) << "the form stays";
    design->deleteSelected();
    EXPECT_FALSE(form->getChild(sym(u"Button1")));
    EXPECT_EQ(trackerOf(button), nullptr);
    EXPECT_FALSE(host.script.contains(QStringLiteral("Button1"))) << host.script.toStdString();
    EXPECT_TRUE(host.script.startsWith(QStringLiteral("Form Form1 {\r\n"))) << "the rest of the text is kept";
}

// The design's changes are steps of the script editor's history: Ctrl+Z takes the last one
// back, Ctrl+Y and Ctrl+Shift+Z (as in the editor itself) bring it again.
TEST_F(DesignWidgetTest, TheKeysUndoAndRedoTheScriptsChanges) {
    QWidget holder;
    ICodeEditor* editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &holder);
    editor->setPlainText(kForm);
    editor->setPosition(editor->length());
    editor->insert(QStringLiteral("# moved\r\n"));
    host.editor = editor;
    host.script = kForm;
    attach();
    const QString changed = kForm + QStringLiteral("# moved\r\n");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } steps[] = {
        {Qt::Key_Z, Qt::ControlModifier, kForm},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, changed},
        {Qt::Key_Z, Qt::ControlModifier, kForm},
        {Qt::Key_Y, Qt::ControlModifier, changed},
        {Qt::Key_Z, Qt::ShiftModifier, changed},
    };
    for (const auto& step : steps) {
        QTest::keyClick(design, step.key, step.modifiers);
        EXPECT_EQ(editor->plainText(), step.text) << QKeySequence(int(step.key) | int(step.modifiers)).toString().toStdString();
    }
}

// ---------------------------------------------------------------- selection information

// A font object: three yes/no styles of its own.
class FontObject : public TestObject {
public:
    using TestObject::TestObject;
    bool styles[3] = {false, false, false};
};

class DesignSelectionInfoTest : public DesignWidgetTest {
protected:
    DesignSelectionInfoTest()
        : fontClass(makeFontClass()),
          labelClass(geometryClass(SpecDraft(u"T::Label")
                                       .property(u"font")
                                       .meta(u"ide.font.allow", true)
                                       .meta(u"ide.font.property", string_t(u"font"))
                                       .meta(u"ide.move.allow", true)
                                       .meta(u"ide.horizontalAlign.allow", true)
                                       .meta(u"ide.horizontalAlign.property", string_t(u"y"))
                                       .meta(u"ide.horizontalAlign.left.value", 1LL)
                                       .meta(u"ide.horizontalAlign.right.value", 3LL))) {}

    const Class& makeFontClass() {
        SpecDraft draft(u"T::Font");
        draft.base(u"__builtin::__Object").property(u"bold").property(u"italic").property(u"underline");
        std::unique_ptr<Class> made = Class::make(context(), keep(draft),
                                                  [](ActorContext& c, const Class& k, const symbol_t& subType) {
                                                      return Object(Reference::Local<FontObject>::make(c, k, subType));
                                                  },
                                                  {});
        const char16_t* const names[] = {u"bold", u"italic", u"underline"};
        for (int i = 0; i < 3; ++i)
            made->registerMemberProperty(
                sym(names[i]), ApiVersion::undefined,
                [i](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<FontObject*>(o)->styles[i])); },
                [i](IJEXObject* o, Variant&& v) { static_cast<FontObject*>(o)->styles[i] = v.toBoolean(); },
                TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(made), false);
    }
    // A label whose font has the styles; its "y" stands for its alignment.
    Object label(const char16_t* name, int x, std::array<bool, 3> styles, int align) {
        const Object made = place(form, labelClass, name, QRect(x, align, 40, 20));
        const Object font = make(fontClass, u"");
        std::copy(styles.begin(), styles.end(), static_cast<FontObject&>(*font).styles);
        made->property(sym(u"font"), -1).set(Variant(font), false);
        fonts.push_back(font);
        return made;
    }
    DesignWidget::SelectionInfo infoOf(const std::vector<Object>& objects, std::int64_t& count) {
        design->deselectAll();
        for (const Object& object : objects)
            design->findTrackerItemByHandleId(object->handleId())->setSelected(true);
        DesignWidget::SelectionInfo info;
        count = design->getSelectedObjectsInfo(info);
        return info;
    }
    static std::string text(const DesignWidget::SelectionInfo& info, const char16_t* key) {
        const auto found = info.find(string_t(key));
        return found == info.end() ? std::string("<none>") : str(found->second);
    }

    const Class& fontClass;
    const Class& labelClass;
    std::vector<Object> fonts;
};

TEST_F(DesignSelectionInfoTest, FontAlignmentAndGeometryOfTheSelection) {
    const Object bold = label(u"Label1", 0, {true, false, false}, 1);
    const Object boldItalic = label(u"Label2", 50, {true, true, false}, 3);
    const Object italic = label(u"Label3", 100, {false, true, false}, 1);
    // Placed after the labels, so below them: the view lists it after them.
    const Object later = place(form, buttonClass, u"Button9", QRect(150, 1, 40, 20));
    attach();
    std::int64_t count = 0;
    DesignWidget::SelectionInfo info = infoOf({bold, boldItalic}, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text(info, u"font"), "enable");
    EXPECT_EQ(text(info, u"fontbold"), "on");
    EXPECT_EQ(text(info, u"fontitalic"), "mix");
    EXPECT_EQ(text(info, u"fontunderline"), "off");
    EXPECT_EQ(text(info, u"halign"), "mix") << "left and right";
    EXPECT_EQ(text(info, u"valign"), "disable");
    EXPECT_EQ(text(info, u"x"), "enable");
    EXPECT_EQ(text(info, u"width"), "enable");

    info = infoOf({bold, italic}, count);
    EXPECT_EQ(text(info, u"halign"), "left");
    EXPECT_EQ(text(info, u"fontbold"), "mix");

    // A button takes no font: the font is disabled, the first label's styles stay.
    info = infoOf({bold, later}, count);
    EXPECT_EQ(text(info, u"font"), "disable");
    EXPECT_EQ(text(info, u"fontbold"), "on");
    EXPECT_EQ(text(info, u"halign"), "disable");
    info = infoOf({button, bold}, count);
    EXPECT_EQ(text(info, u"font"), "disable");
    EXPECT_EQ(text(info, u"fontbold"), "<none>") << "the first object listed takes no font";

    // The form selected, or nothing: no summary.
    design->deselectAll();
    design->rootTracker()->setSelected(true);
    EXPECT_EQ(design->getSelectedObjectsInfo(info), 0);
    EXPECT_TRUE(info.empty());
    design->deselectAll();
    EXPECT_EQ(design->getSelectedObjectsInfo(info), 0);
    EXPECT_EQ(info.size(), 4u);
    EXPECT_EQ(text(info, u"height"), "disable");
}

} // namespace
} // namespace jex::test
