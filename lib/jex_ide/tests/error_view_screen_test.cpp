// The error view on an X server of the test's own: an error and a warning logged from another
// thread show as two rows below the tool bar, the error with the stop icon and the warning
// with the warning icon in the first column, under a header whose sections have the pane's
// widths; a double click on a row opens its place; hiding warnings leaves the error row alone
// on the screen.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1280x800x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ide/objects/error_view_object.h>
#include <jex_ide/widgets/qjex_error_view.h>

#include <support/log_capture.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <QToolBar>

#include <thread>

namespace jex::test {
namespace {

using objects::ide::ErrorViewObject;
using objects::ide::QJEXErrorView;

class ErrorViewOnScreen : public UiScript {
protected:
    ErrorViewOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {
        Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
    }

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 1100, 500)));
        ASSERT_EQ(run("JEX::IDE::ErrorView errors { x = 0; y = 0; width = 1000; height = 300;\n"
                      "  function OnItemDoubleClicked(e) { root.out.report(\"open\", e.url, e.line, e.index); }\n"
                      "}\n"),
                  std::vector<std::string>{});
        auto* object = dynamic_cast<ErrorViewObject*>(UiScript::object("errors"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
        // The records come from another thread, as a worker's would.
        std::thread([] {
            Log::e(LogType::Ide, u"Compiler-E:12 missing ; @ file:///p/a.jex [3, 7]");
            Log::w(LogType::Ide, u"JEX::IDE-1:1 the project has no main form");
        }).join();
        const QDeadlineTimer deadline(5000);
        while (view->tree().topLevelItemCount() < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(view->tree().topLevelItemCount(), 2);
    }
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
    // The tree's viewport as the screen shows it.
    QImage shownRows() {
        sync();
        QImage shown = shownAsPainted(*view->tree().viewport());
        EXPECT_FALSE(shown.isNull()) << "the screen never showed the rows as painted";
        return shown;
    }
    // The share of the area's pixels for which the test holds.
    template <class Test>
    static double share(const QImage& image, const QRect& area, Test test) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                hits += test(QColor(image.pixel(x, y)));
        return double(hits) / double(area.width() * area.height());
    }
    static bool reddish(const QColor& c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
    static bool yellowish(const QColor& c) { return c.red() > 170 && c.green() > 130 && c.blue() < 100; }
    static bool dark(const QColor& c) { return c.lightness() < 100; }
    QRect rowCell(int row, int column) {
        QFilterTreeWidget& tree = view->tree();
        const QRect line = tree.visualItemRect(tree.topLevelItem(row));
        return QRect(tree.header()->sectionViewportPosition(column), line.top(), tree.header()->sectionSize(column),
                     line.height());
    }

    SavedLogLevels saved;
    QJEXErrorView* view = nullptr;
};

TEST_F(ErrorViewOnScreen, AnErrorAndAWarningShowWithTheirIconsUnderTheColumns) {
    const QImage shown = shownRows();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "error_view_rows.png");
    QFilterTreeWidget& tree = view->tree();
    QHeaderView* header = tree.header();
    const int widths[] = {32, 100, 340, 340, 48, 48};
    int left = 0;
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(header->sectionViewportPosition(c), left) << c;
        // The last shown section stretches to the view's right edge.
        if (c < 5)
            EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
        else
            EXPECT_EQ(left + header->sectionSize(c), tree.viewport()->width());
        left += widths[c];
    }
    EXPECT_TRUE(header->isSectionHidden(6));
    // The tool bar sits on top, the header right below it; the step actions show their arrows.
    EXPECT_EQ(view->toolBar()->geometry().top(), 0);
    EXPECT_GE(header->mapTo(view, QPoint(0, 0)).y(), view->toolBar()->geometry().bottom());
    const QImage whole = shownAsPainted(*view);
    ASSERT_FALSE(whole.isNull());
    keep(whole, "error_view.png");
    for (const char* text : {"Previous Item", "Next Item"})
        for (QAction* action : view->toolBar()->actions()) {
            if (action->text() != QLatin1String(text))
                continue;
            const QRect button = view->toolBar()->widgetForAction(action)->geometry();
            EXPECT_GT(share(whole, button, [](const QColor& c) { return c.blue() > 150 && c.red() < 90; }), 0.05)
                << text;
        }

    const QRect errorIcon = rowCell(0, 0);
    const QRect warningIcon = rowCell(1, 0);
    ASSERT_GT(errorIcon.height(), 10);
    EXPECT_EQ(warningIcon.top(), errorIcon.bottom() + 1);
    EXPECT_GT(share(shown, errorIcon, reddish), 0.05);
    EXPECT_LT(share(shown, errorIcon, yellowish), 0.02);
    EXPECT_GT(share(shown, warningIcon, yellowish), 0.05);
    EXPECT_LT(share(shown, warningIcon, reddish), 0.02);
    // Code, description, file, line and index of the error, and the warning's description and
    // place, are drawn; the warning has no file.
    for (int c = 1; c < 6; ++c)
        EXPECT_GT(share(shown, rowCell(0, c), dark), 0.001) << "error row, column " << c;
    EXPECT_GT(share(shown, rowCell(1, 2), dark), 0.01);
    EXPECT_EQ(share(shown, rowCell(1, 3), dark), 0.0);
    // Line and index sit at the right of their cells.
    for (int c = 4; c < 6; ++c) {
        const QRect cell = rowCell(0, c);
        EXPECT_EQ(share(shown, QRect(cell.left(), cell.top(), cell.width() / 2, cell.height()), dark), 0.0) << c;
    }

    // A double click on the error row's description opens its place.
    lines.clear();
    const QRect description = rowCell(0, 2);
    // The first click of the two presses the row; the test library's double click is only the second.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, description.center());
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, description.center());
    EXPECT_EQ(lines, std::vector<std::string>{"\"open\" \"file:///p/a.jex\" 3 7"});

    // Without warnings only the error row is left, in the first line, not selected.
    tree.clearSelection();
    for (QAction* action : view->toolBar()->actions())
        if (action->text() == QLatin1String("Show Warnings"))
            action->setChecked(false);
    const QImage errorsOnly = shownRows();
    ASSERT_FALSE(errorsOnly.isNull());
    keep(errorsOnly, "error_view_errors_only.png");
    EXPECT_GT(share(errorsOnly, errorIcon, reddish), 0.05);
    EXPECT_LT(share(errorsOnly, warningIcon, yellowish), 0.01);
    EXPECT_EQ(share(errorsOnly, rowCell(0, 2).translated(0, errorIcon.height()), dark), 0.0);
}

} // namespace
} // namespace jex::test
