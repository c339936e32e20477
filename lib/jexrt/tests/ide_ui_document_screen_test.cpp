// A form's document as a person uses it, on a real X display (Xvfb, started by the test): a
// label dragged 16 pixels to the right with the mouse shows there, the save changes only that
// label's geometry line and keeps the CRLF line ends, writes the form's picture into the
// project's image cache, and the reopened document frames the label where it was left; a
// button drawn on the form, moved and given a text adds only its own lines.

#include "actor_support.h"
#include "context_support.h"
#include "ide_core_support.h"
#include "ide_document_support.h"
#include "main_window_tabs_support.h"
#include "qstring_printer.h"
#include "xvfb_app_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// The stand-in core keeps an actor for the whole suite: when the last one leaves, the
// application quits and takes the next test's window with it.
class UiDocumentOnScreen : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms")));
        form = dir.filePath(QStringLiteral("forms/Main.jex"));
        original = read(QStringLiteral(DESIGNER_DATA "/form1.jex"));
        ASSERT_TRUE(write(form, original));
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
        ASSERT_TRUE(shownAt(*window, QRect(0, 0, 800, 600)));
    }
    void TearDown() override {
        if (!window)
            return;
        closeWindow(window);
    }

    // Opens the form and waits until the surface frames the label.
    bool open() {
        if (!window->openFileIde(symbol_t(string_t(u"Main")), MainWindow::IdeForm, dir.filePath(QStringLiteral("p.qdp")),
                                 form, QStringLiteral("p"), QStringLiteral("Main"), {}, QString()))
            return false;
        document = qobject_cast<IdeUiWidget*>(tabGroup(*window, 0)->currentWidget());
        return document && pumpUntil([this] { return labelTracker() != nullptr; });
    }
    // An object of the running form; empty while no design-time actor runs.
    Reference::Local<IJEXObject> object(const char16_t* path) const {
        RootWidget* root = document->baseWidget()->rootWidget();
        return root ? DesignUtils::findObjectByPathName(root->context(), string_t(path))
                    : Reference::Local<IJEXObject>();
    }
    Reference::Local<IJEXObject> labelObject() const { return object(u"root.Main.label1"); }
    QWidget* label() const {
        const Reference::Local<IJEXObject> object = labelObject();
        return object ? DesignUtils::getObjectWidget(object) : nullptr;
    }
    QGraphicsTrackerItem* labelTracker() const {
        const Reference::Local<IJEXObject> object = labelObject();
        DesignWidget* surface = document->designWidget();
        return object && surface->rootTracker() ? surface->findTrackerItemByHandleId(object->handleId()) : nullptr;
    }
    // The label's rectangle on the screen, shrunk past the frame and handles of a selection.
    QRect labelInside() const {
        QWidget* shown = label();
        return QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()).adjusted(6, 6, -6, -6);
    }
    void drag(QWidget* viewport, const QPoint& from, const QPoint& to) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        // One move per pixel, as the mouse reports it.
        const int steps = (to - from).manhattanLength();
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + (to - from) * step / steps;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString form;
    QByteArray original;
    MainWindow* window = nullptr;
    IdeUiWidget* document = nullptr;
};

TEST_F(UiDocumentOnScreen, ADraggedLabelMovesInFileAndPictureAndIsFramedThereWhenReopened) {
    ASSERT_TRUE(open());
    QWidget* viewport = document->designWidget()->viewport();
    ASSERT_TRUE(pumpUntil([&] { return !shownAsPainted(*window).isNull(); }));
    const QRect before = labelInside();
    const QImage inkBefore = screenArea(before);
    ASSERT_EQ(label()->geometry(), QRect(16, 16, 120, 24));

    const QPoint grip = viewport->mapFromGlobal(label()->mapToGlobal(QPoint(40, 12)));
    drag(viewport, grip, grip + QPoint(16, 0));
    EXPECT_EQ(label()->geometry(), QRect(32, 16, 120, 24)) << "the live label moved";
    ASSERT_TRUE(pumpUntil([&] { return !shownAsPainted(*window).isNull(); }));
    EXPECT_EQ(screenArea(before.translated(16, 0)), inkBefore) << "the label shows 16 pixels to the right";
    EXPECT_NE(screenArea(before), inkBefore);

    ASSERT_TRUE(document->save(false));
    const QList<QByteArray> was = original.split('\n');
    const QList<QByteArray> now = read(form).split('\n');
    ASSERT_EQ(now.size(), was.size()) << read(form).toStdString();
    for (int line = 0; line < was.size(); ++line) {
        if (line + 1 < was.size()) {
            EXPECT_TRUE(now[line].endsWith('\r')) << "line " << line << " keeps its CRLF";
        }
        if (was[line].contains("x = 16; y = 16")) {
            EXPECT_TRUE(now[line].contains("32") && !now[line].contains("x = 16")) << now[line].toStdString();
        } else {
            EXPECT_EQ(now[line], was[line]) << "line " << line;
        }
    }
    const QImage picture(dir.filePath(QStringLiteral(".image_cache/forms/Main.jex.png")));
    ASSERT_EQ(picture.size(), QSize(320, 240));
    const QRect inPicture = QRect(32, 16, 120, 24).adjusted(6, 6, -6, -6);
    EXPECT_EQ(picture.copy(inPicture).convertToFormat(QImage::Format_RGB32), inkBefore)
        << "the picture shows the label where it was left";

    const QRectF framed = labelTracker()->sceneBoundingRect();
    ASSERT_TRUE(window->closeFile(symbol_t(string_t(u"Main"))));
    document = nullptr;
    // The closed page is deleted later, as outside the event loop only a flush does.
    ASSERT_TRUE(pumpUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->tabCount() == 0;
    }));
    ASSERT_TRUE(open());
    EXPECT_EQ(label()->geometry(), QRect(32, 16, 120, 24));
    EXPECT_EQ(labelTracker()->sceneBoundingRect(), framed) << "the reopened tracker stands where it was";
}

// The form's tab made current again tells the core whether its design surface shows, so that
// the property view shows the selection again (and not nothing, as for a script).
TEST_F(UiDocumentOnScreen, TheFormsTabMadeCurrentAgainSaysWhetherItsSurfaceShows) {
    ASSERT_TRUE(open());
    QTabWidget* tabs = tabGroup(*window, 0);
    window->addTab(QStringLiteral("other"), QIcon());
    const auto shownAgain = [&] {
        tabs->setCurrentWidget(document);
        const std::vector<DesignerMessage> changes = sent(u"currentContextChanged");
        using designer_message::operator""_key;
        const auto found = changes.empty() ? nullptr : &changes.back();
        return found && found->count(u"designMode"_key) ? std::any_cast<bool>(found->at(u"designMode"_key)) : false;
    };
    EXPECT_TRUE(shownAgain()) << "on its Design tab";
    document->tabs()->setCurrentIndex(1);
    window->addTab(QStringLiteral("another"), QIcon());
    EXPECT_FALSE(shownAgain()) << "on its Script tab";
}

TEST_F(UiDocumentOnScreen, AButtonDrawnOnTheFormMovedAndGivenATextAddsOnlyItsOwnLines) {
    ASSERT_TRUE(open());
    DesignWidget* surface = document->designWidget();
    QWidget* viewport = surface->viewport();
    ASSERT_TRUE(document->onUpStreamMessageReceived(
        {{symbol_t(string_t(u"command")), string_t(u"setAddClass")},
         {symbol_t(string_t(u"className")), string_t(u"JEX::Common::UI::Button")}}));
    QWidget* shownForm = label()->parentWidget();
    const QPoint corner = viewport->mapFromGlobal(shownForm->mapToGlobal(QPoint(160, 100)));
    drag(viewport, corner, corner + QPoint(80, 40));
    const Reference::Local<IJEXObject> added = object(u"root.Main.button1");
    ASSERT_TRUE(added) << "the drawn rectangle became button1";
    QWidget* button = DesignUtils::getObjectWidget(added);
    const QRect drawn = button->geometry();
    EXPECT_EQ(drawn.topLeft(), QPoint(160, 100));

    const QPoint grip = viewport->mapFromGlobal(button->mapToGlobal(button->rect().center()));
    drag(viewport, grip, grip + QPoint(16, 0));
    button = DesignUtils::getObjectWidget(object(u"root.Main.button1"));
    EXPECT_EQ(button->geometry(), drawn.translated(16, 0)) << "moved 16 pixels to the right";
    const QImage screen = shownAsPainted(*window);
    ASSERT_FALSE(screen.isNull());
    const QPoint at = button->mapTo(window, button->rect().center());
    EXPECT_NE(screen.pixel(at), screen.pixel(button->mapTo(window, QPoint(-30, 0)))) << "the button shows there";

    ASSERT_TRUE(document->onUpStreamMessageReceived(
        {{symbol_t(string_t(u"command")), string_t(u"setPropertyValue")},
         {symbol_t(string_t(u"vecPathNames")), std::vector<string_t>{string_t(u"root.Main.button1")}},
         {symbol_t(string_t(u"refExpr")), false},
         {symbol_t(string_t(u"propertyName")), string_t(u"title")},
         {symbol_t(string_t(u"strValue")), string_t(u"\"Press\"")}}));
    EXPECT_EQ(object(u"root.Main.button1")->property(symbol_t(string_t(u"title")), -1).get().toString(),
              string_t(u"Press"))
        << "the live button has its text";

    ASSERT_TRUE(document->save(false));
    const QList<QByteArray> was = original.split('\n');
    const QList<QByteArray> now = read(form).split('\n');
    ASSERT_GT(now.size(), was.size());
    int kept = 0;
    for (int line = 0; line < now.size(); ++line) {
        if (line + 1 < now.size()) {
            EXPECT_TRUE(now[line].endsWith('\r')) << "line " << line << " ends with CRLF";
        }
        if (kept < was.size() && now[line] == was[kept])
            ++kept;
    }
    EXPECT_EQ(kept, was.size()) << "every line of the form stands as it was, in order:\n" << read(form).toStdString();
    EXPECT_TRUE(read(form).contains("button1")) << read(form).toStdString();
    EXPECT_TRUE(read(form).contains("\"Press\"")) << read(form).toStdString();
    EXPECT_TRUE(read(form).contains(QByteArray::number(drawn.x() + 16))) << read(form).toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".image_cache/forms/Main.jex.png"))));
}

} // namespace
} // namespace jex::test
