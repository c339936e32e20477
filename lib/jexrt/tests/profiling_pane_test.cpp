// The "Profiling" pane: the rows it makes of a profile of the debugged process, their
// sorting and filtering, and what its "Pause" button asks of the process.

#include "tool_pane_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/copyable_tree_widget.h>
#include <jexrt/widgets/profiling_pane.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabWidget>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QJsonObject record(int count, double time, double maxTime, double minTime) {
    return {{QStringLiteral("count"), count}, {QStringLiteral("time"), time}, {QStringLiteral("maxTime"), maxTime},
            {QStringLiteral("minTime"), minTime}};
}

class ProfilingPaneTest : public ToolPaneTest {
protected:
    ProfilingPaneTest() {
        const QTabWidget* tabs = pane.findChild<QTabWidget*>();
        instances = qobject_cast<QCopyableTreeWidget*>(tabs->widget(0));
        classes = qobject_cast<QCopyableTreeWidget*>(tabs->widget(1));
    }

    static QStringList row(const QCopyableTreeWidget* list, int index) {
        QStringList texts;
        for (int column = 0; column < 6; ++column)
            texts << list->topLevelItem(index)->text(column);
        return texts;
    }
    // The "Function" texts in the order the view shows them.
    static QStringList shown(const QCopyableTreeWidget* list) {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data().toString();
        return names;
    }

    ProfilingPane pane{ContextWorld::app(), QStringLiteral("Profiling")};
    QCopyableTreeWidget* instances = nullptr;
    QCopyableTreeWidget* classes = nullptr;
};

TEST_F(ProfilingPaneTest, TimesShowInMillisecondsAndAnUncalledMethodHasNoAverage) {
    ASSERT_NE(instances, nullptr);
    ASSERT_NE(classes, nullptr);
    const QTabWidget* tabs = pane.findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Instance"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Class"));
    feed("profiling", {{QStringLiteral("instance"),
                        QJsonObject{{QStringLiteral("root.form::f"), record(4, 12000, 5000, 1500)},
                                    {QStringLiteral("root.form::g"), QJsonObject{{QStringLiteral("time"), 10}}}}},
                       {QStringLiteral("class"), QJsonObject{{QStringLiteral("T::Form::f"), record(1, 7, 7, 7)}}}});
    ASSERT_EQ(instances->topLevelItemCount(), 2);
    EXPECT_EQ(row(instances, 0), (QStringList{QStringLiteral("root.form::f"), QStringLiteral("4"), QStringLiteral("12.00"),
                                              QStringLiteral("3.00"), QStringLiteral("5.00"), QStringLiteral("1.50")}));
    EXPECT_EQ(row(instances, 1), (QStringList{QStringLiteral("root.form::g"), QStringLiteral("0"), QStringLiteral("0.01"),
                                              QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")}))
        << "a count of 0 has the average 0, not a quotient";
    EXPECT_EQ(instances->topLevelItem(1)->data(3, Qt::UserRole).toDouble(), 0.0);
    EXPECT_EQ(instances->topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    ASSERT_EQ(classes->topLevelItemCount(), 1);
    EXPECT_EQ(row(classes, 0)[5], QStringLiteral("0.01"));

    feed("profiling", {{QStringLiteral("instance"), QJsonObject()}});
    EXPECT_EQ(instances->topLevelItemCount(), 0) << "each profile replaces the last";
    EXPECT_EQ(classes->topLevelItemCount(), 0);
}

TEST_F(ProfilingPaneTest, SortingIsNumericOrWithoutCaseAndTheSearchFiltersBothTabs) {
    const QJsonObject profile{{QStringLiteral("b"), record(10, 900, 1, 1)},
                              {QStringLiteral("C"), record(9, 20000, 1, 1)},
                              {QStringLiteral("a"), record(100, 50, 1, 1)}};
    feed("profiling", {{QStringLiteral("instance"), profile}, {QStringLiteral("class"), profile}});
    instances->header()->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(shown(instances), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")}));
    instances->header()->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(shown(instances), (QStringList{QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")}))
        << "9 < 10 < 100";
    instances->header()->setSortIndicator(2, Qt::DescendingOrder);
    EXPECT_EQ(shown(instances), (QStringList{QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")}));

    pane.findChild<QComboBox*>()->setEditText(QStringLiteral("c"));
    EXPECT_EQ(shown(instances), QStringList{QStringLiteral("C")});
    EXPECT_EQ(shown(classes), QStringList{QStringLiteral("C")});
    feed("profiling", {{QStringLiteral("class"), QJsonObject{{QStringLiteral("cc"), record(1, 1, 1, 1)},
                                                             {QStringLiteral("d"), record(1, 1, 1, 1)}}}});
    EXPECT_EQ(shown(classes), QStringList{QStringLiteral("cc")}) << "the next profile is filtered too";
    EXPECT_TRUE(settleClearButtons(pane));
}

TEST_F(ProfilingPaneTest, PauseStartsCheckedAndAStartOrLoginEmptiesTheListsAndSendsIt) {
    QAction* pause = toolAction(pane, QStringLiteral("Pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isChecked());
    EXPECT_EQ(toolAction(pane, QStringLiteral("Clear")), nullptr);
    feed("profiling", {{QStringLiteral("instance"), QJsonObject{{QStringLiteral("f"), record(1, 1, 1, 1)}}}});
    feed("loginSucceeded");
    EXPECT_EQ(instances->topLevelItemCount(), 0);
    EXPECT_EQ(requests(), QStringList{QStringLiteral("enableProfiling off")});
    pause->setChecked(false);
    feed("actorStarted");
    EXPECT_EQ(requests(), (QStringList{QStringLiteral("enableProfiling on"), QStringLiteral("enableProfiling on")}));
}

} // namespace
} // namespace jex::test
