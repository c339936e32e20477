// The window examples and the login page as a person meets them on a virtual X display: each
// shows its window with its header's colour, logs no warning or error, prints what it says it
// prints, and ends with status 0 when its window is asked to close. Each picture is the README's
// (docs_picture.h).

#include "docs_picture.h"
#include "printed_lines.h"
#include "screen_run.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <string>

namespace {

struct WindowExample {
    const char* name;    // the picture's name under docs/images/
    const char* script;  // under examples/; empty: the launcher without an address
    const char* colour;  // "R G B" of the header the window shows
    int headerWidth;     // of that colour's box at least
    const char* printed; // the lines the run prints, joined by "\n"
};

const WindowExample kExamples[] = {
    {"login_page", "", "31 58 95", 600, ""},
    {"first_window", "first_window.jex", "255 0 0", 100, ""},
    {"list_and_tree", "list_and_tree.jex", "46 109 180", 400, "6 cities, Kyoto selected"},
    {"sheet_and_chart", "sheet_and_chart.jex", "46 109 180", 680, ""},
    {"report_preview", "report_preview.jex", "46 109 180", 600, "2 pages"},
};

class Examples : public ScreenTest, public ::testing::WithParamInterface<WindowExample> {};

TEST_P(Examples, ShowTheirWindowAndEndCleanlyWhenItCloses) {
    const WindowExample& example = GetParam();
    const QString script =
        *example.script ? QStringLiteral(EXAMPLES_FOLDER "/") + QString::fromLatin1(example.script) : QString();
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/window_example.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE), script, out.path(),
                                            QString::fromLatin1(example.colour)});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect header = run.box(QStringLiteral("colour"));
    ASSERT_GE(header.width(), example.headerWidth) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    static const QRegularExpression complaint(QStringLiteral("^[0-9:.']+ [WEF] "),
                                              QRegularExpression::MultilineOption);
    EXPECT_FALSE(run.printed.contains(complaint)) << run.context;
    EXPECT_EQ(printedLines(run.printed).join(QLatin1Char('\n')).toStdString(), std::string(example.printed))
        << run.context;

    expectDocsPicture(QImage(out.filePath(QStringLiteral("shown.png"))), QString::fromLatin1(example.name));
}

// The list and the tree follow each other both ways: a city clicked in the tree is selected in
// the list, on the same row, and named in the header.
TEST(ListAndTree, ACityClickedInTheTreeIsSelectedInTheListAndNamed) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/list_and_tree.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(EXAMPLES_FOLDER "/list_and_tree.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_FALSE(run.box(QStringLiteral("header")).isEmpty()) << run.context;
    const QString tree = run.seen.value(QStringLiteral("tree"));
    ASSERT_NE(tree, QStringLiteral("none")) << "the clicked row is selected in the tree\n" << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("list")), tree) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("header_changed")), QStringLiteral("yes")) << run.context;
}

INSTANTIATE_TEST_SUITE_P(Windows, Examples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<WindowExample>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
