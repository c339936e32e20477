// The debug pane as a person sees it on an X server of the test's own: the stack's columns at
// their widths with each frame's texts inside its column, and the Pause button turning into
// the Resume button when the debuggee stops.

#include "context_support.h"
#include "xvfb_app_support.h"

#include <jexrt/widgets/debug_pane.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QJsonArray>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

int countPixels(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}
bool dark(QRgb p) {
    return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
}
// The pause bars are blue, the resume triangle green.
bool blue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 150;
}
bool green(QRgb p) {
    return qGreen(p) > 120 && qRed(p) < 90 && qBlue(p) < 110;
}

class DebugPaneOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        pane = std::make_unique<DebugPane>(ContextWorld::app(), QStringLiteral("Debug"));
        pane->setFloating(true);
        pane->setGeometry(10, 10, 780, 420);
        pane->show();
    }
    QToolButton* button(const QString& text) const {
        for (QToolButton* b : pane->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == text)
                return b;
        return nullptr;
    }
    // The screen's pixels of an area of a widget.
    static QImage onScreen(QWidget& widget, const QRect& area) {
        return screenArea(QRect(widget.mapToGlobal(area.topLeft()), area.size()));
    }

    std::unique_ptr<DebugPane> pane;
};

TEST_F(DebugPaneOnScreen, TheStackShowsEachFrameInItsColumnsAndPauseTurnsIntoResume) {
    QToolButton* pause = button(QStringLiteral("Pause"));
    ASSERT_NE(pause, nullptr);
    pane->onDebugEvent(symbol_t(string_t(u"actorStarted")), {}); // a disabled button draws its icon grey
    ASSERT_FALSE(shownAsPainted(*pane).isNull()) << "the screen shows the pane as it paints itself";
    const QImage before = onScreen(*pause, pause->rect());
    EXPECT_GT(countPixels(before, blue), 10) << "the pause bars";
    EXPECT_EQ(countPixels(before, green), 0);

    auto frame = [](const char* name, int line) {
        return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                           {QStringLiteral("url"), QStringLiteral("file:///project/a.jex")},
                           {QStringLiteral("line"), line},
                           {QStringLiteral("id"), QStringLiteral("1")}};
    };
    pane->onDebugEvent(symbol_t(string_t(u"actorPaused")),
                       {{QStringLiteral("stackTrace"), QJsonArray{frame("", 0), frame("inner", 41)}}});
    ASSERT_FALSE(shownAsPainted(*pane).isNull());
    QToolButton* resume = button(QStringLiteral("Resume"));
    ASSERT_EQ(resume, pause) << "the same button";
    const QImage after = onScreen(*resume, resume->rect());
    EXPECT_GT(countPixels(after, green), 10) << "the resume triangle";
    EXPECT_EQ(countPixels(after, blue), 0);

    auto* stack = qobject_cast<QTreeWidget*>(static_cast<QSplitter*>(pane->findChild<QTabWidget*>()->widget(0))->widget(0));
    ASSERT_NE(stack, nullptr);
    static_cast<QSplitter*>(stack->parentWidget())->setSizes({600, 160}); // all three columns in view
    ASSERT_FALSE(shownAsPainted(*pane).isNull());
    const QHeaderView* header = stack->header();
    struct Column {
        int index;
        int left;
        int width;
    };
    // The last column stretches to the list's edge, as tree headers do.
    for (const Column& c : {Column{0, 0, 160}, Column{1, 160, 320}, Column{2, 480, 60}}) {
        EXPECT_EQ(header->sectionViewportPosition(c.index), c.left) << c.index;
        EXPECT_GE(header->sectionSize(c.index), c.width) << c.index;
        if (c.index < 2) {
            EXPECT_EQ(header->sectionSize(c.index), c.width) << c.index;
        }
    }
    // Each row's texts lie inside their columns on the screen: text pixels in every column,
    // the line column's short texts ("1", "42") in its left half.
    for (int row = 0; row < 2; ++row) {
        const QRect rowArea = stack->visualItemRect(stack->topLevelItem(row));
        ASSERT_GT(rowArea.height(), 8) << row;
        for (const Column& c : {Column{0, 0, 160}, Column{1, 160, 320}, Column{2, 480, 60}}) {
            const QImage cell = onScreen(*stack->viewport(), QRect(c.left, rowArea.top(), c.width, rowArea.height()));
            EXPECT_GT(countPixels(cell, dark), 3) << "row " << row << " column " << c.index;
        }
        const QImage lineRight =
            onScreen(*stack->viewport(), QRect(480 + 36, rowArea.top(), 24, rowArea.height()));
        EXPECT_EQ(countPixels(lineRight, dark), 0) << "row " << row;
    }
    EXPECT_EQ(stack->topLevelItem(1)->text(2), QStringLiteral("42"));
}

bool red(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90;
}

// A watch whose getter threw in the debuggee shows the exception's words in red in its value
// cell; the watch beside it shows its value in the text colour, and so does the first one once
// a later answer gives it a value.
TEST_F(DebugPaneOnScreen, AWatchWhoseGetterThrewShowsTheErrorInRedInItsRow) {
    auto* tabs = pane->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    auto* watches = qobject_cast<QTreeWidget*>(tabs->widget(2));
    ASSERT_NE(watches, nullptr);
    watches->topLevelItem(0)->setText(0, QStringLiteral("box.broken"));
    ASSERT_EQ(watches->topLevelItemCount(), 2);
    watches->topLevelItem(1)->setText(0, QStringLiteral("box.fine"));
    pane->onDebugEvent(symbol_t(string_t(u"actorPaused")),
                       {{QStringLiteral("stackTrace"),
                         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("OnPing")},
                                                {QStringLiteral("url"), QStringLiteral("file:///project/a.jex")},
                                                {QStringLiteral("line"), 10},
                                                {QStringLiteral("id"), QStringLiteral("1")}}}}});
    tabs->setCurrentIndex(2);
    const auto node = [&](int row) { return watches->topLevelItem(row)->data(0, Qt::UserRole + 16).toString(); };
    ASSERT_FALSE(node(0).isEmpty());
    const auto answer = [&](const QJsonObject& first) {
        pane->onDebugEvent(symbol_t(string_t(u"watchInfo")),
                           {{QStringLiteral("listData"),
                             QJsonArray{first, QJsonObject{{QStringLiteral("nodeId"), node(1)},
                                                           {QStringLiteral("exists"), true},
                                                           {QStringLiteral("value"), QStringLiteral("5")},
                                                           {QStringLiteral("type"), QStringLiteral("integer")}}}}});
        EXPECT_FALSE(shownAsPainted(*pane).isNull());
    };
    const auto valueCell = [&](int row) {
        const QRect rect = watches->visualRect(watches->model()->index(row, 1));
        return onScreen(*watches->viewport(), rect);
    };
    answer({{QStringLiteral("nodeId"), node(0)},
            {QStringLiteral("exists"), true},
            {QStringLiteral("symbol"), QStringLiteral("box.broken")},
            {QStringLiteral("error"), QStringLiteral("Watched-7:0 no value here")}});
    EXPECT_EQ(watches->topLevelItem(0)->text(1), QStringLiteral("Watched-7:0 no value here"));
    EXPECT_GT(countPixels(valueCell(0), red), 30) << "the error's words in red";
    EXPECT_EQ(countPixels(valueCell(1), red), 0);
    EXPECT_GT(countPixels(valueCell(1), dark), 3) << "the other watch's value";

    answer({{QStringLiteral("nodeId"), node(0)},
            {QStringLiteral("exists"), true},
            {QStringLiteral("value"), QStringLiteral("6")},
            {QStringLiteral("type"), QStringLiteral("integer")}});
    EXPECT_EQ(countPixels(valueCell(0), red), 0) << "a value again, in the text colour";
    EXPECT_GT(countPixels(valueCell(0), dark), 3);
}

} // namespace
} // namespace jex::test
