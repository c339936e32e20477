// A tree of widgets made ready for its deletion: a widget laid into the shown tree, which Qt
// would show once the event loop comes round, stays hidden; the widgets outside the tree keep
// what the tree's many widgets had Qt drop, their polish and their repaint.

#include <jexrt/widgets/tree_deletion.h>

#include "widget_event_count.h"
#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Runs the events until the condition holds (false after 10 s).
bool eventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A shown window whose tree holds a form of many labels, laid into the tree's layout after the
// window was shown: Qt shows the form once the event loop comes round.
struct ShownTree {
    QWidget window;
    QWidget* tree = new QWidget(&window);
    QPointer<QWidget> form = new QWidget;

    explicit ShownTree(int labels) {
        new QVBoxLayout(tree);
        window.resize(200, 200);
        window.show();
        for (int i = 0; i < labels; ++i)
            new QLabel(QStringLiteral("label"), form);
        tree->layout()->addWidget(form);
    }
};

TEST(TreeDeletion, AFormLaidIntoTheShownTreeIsNotShownOnItsWayOut) {
    ShownTree kept(10);
    ShownTree going(10);
    ASSERT_FALSE(going.form->isVisible());
    prepareForDeletion(*going.tree);
    ASSERT_TRUE(eventsUntil([&] { return kept.form->isVisible(); })) << "Qt shows what is laid into a shown widget";
    EXPECT_FALSE(going.form->isVisible());
    delete going.tree;
    EXPECT_TRUE(going.form.isNull());
}

struct Size {
    const char* what;
    int labels;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.what; }

class TreeOfSize : public ::testing::TestWithParam<Size> {};

TEST_P(TreeOfSize, WidgetsOutsideKeepTheirPolishAndTheirRepaint) {
    auto other = std::make_unique<QWidget>();
    other->resize(100, 100);
    other->show();
    ASSERT_TRUE(eventsUntil([&] { return other->testAttribute(Qt::WA_WState_Polished); }));
    // Made or shown since the event loop last ran: the tree's widgets and these wait for their
    // polish, the child shown in the other window for its update.
    ShownTree going(GetParam().labels);
    (new QWidget(other.get()))->show();
    QWidget unshown;
    ASSERT_FALSE(unshown.testAttribute(Qt::WA_WState_Polished));
    const WidgetEventCount polishes(&unshown, QEvent::PolishRequest);
    const WidgetEventCount paints(other.get(), QEvent::Paint);

    prepareForDeletion(*going.tree);
    delete going.tree;
    EXPECT_TRUE(eventsUntil([&] { return unshown.testAttribute(Qt::WA_WState_Polished); }));
    EXPECT_EQ(polishes.count(), 1) << "asked for once";
    EXPECT_TRUE(eventsUntil([&] { return paints.count() > 0; })) << "the other window is drawn";
}

const Size kSizes[] = {{"few", 10}, {"many", 2000}};
INSTANTIATE_TEST_SUITE_P(Trees, TreeOfSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
