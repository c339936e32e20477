// The "Event" pane: the rows it makes of the debugged process's event log, its filters and
// what its "Pause" button asks of the process.

#include "tool_pane_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/event_pane.h>
#include <jexrt/widgets/filter_tree_widget.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QLineEdit>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class EventPaneTest : public ToolPaneTest {
protected:
    static QJsonObject event(const QString& name, const QString& from, const QJsonObject& params = {}, bool post = false) {
        return {{QStringLiteral("name"), name}, {QStringLiteral("from"), from}, {QStringLiteral("params"), params},
                {QStringLiteral("post"), post}, {QStringLiteral("time"), 1700000000123.0}};
    }
    static QStringList texts(const QFilterTreeWidgetItem* row) {
        QStringList columns;
        for (int column = 0; column < 6; ++column)
            columns << row->text(column);
        return columns;
    }
    // The names of the event rows the filters let through, with their shown parameter rows.
    static QStringList shown(QFilterTreeWidget& tree) {
        QStringList names;
        const QAbstractItemModel* model = tree.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 2);
            names << index.data().toString() + QLatin1Char('/') + QString::number(model->rowCount(model->index(row, 0)));
        }
        return names;
    }

    EventPane pane{ContextWorld::app(), QStringLiteral("Event")};
    QFilterTreeWidget& tree = *pane.findChild<QFilterTreeWidget*>();
};

TEST_F(EventPaneTest, AnEventIsARowWithItsParametersInNameOrderBelowIt) {
    feed("eventLog", event(QStringLiteral("Click"), QStringLiteral("root.form.button"),
                           {{QStringLiteral("y"), QJsonArray{QStringLiteral("2"), QStringLiteral("integer")}},
                            {QStringLiteral("x"), QJsonArray{QStringLiteral("one"), QStringLiteral("string")}},
                            {QStringLiteral("bad"), QStringLiteral("not an array")}},
                           true));
    feed("eventLog", event(QStringLiteral("Idle"), QString()));
    feed("actorPaused", event(QStringLiteral("Other"), QString()));
    ASSERT_EQ(tree.topLevelItemCount(), 2) << "other events make no rows";

    const QString time = QDateTime::fromMSecsSinceEpoch(1700000000123).toLocalTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    const QFilterTreeWidgetItem* click = tree.topLevelItem(0);
    EXPECT_EQ(texts(click), (QStringList{QStringLiteral("P"), time, QStringLiteral("Click"), QStringLiteral("bad=, x=one, y=2"),
                                         QString(), QStringLiteral("root.form.button")}));
    ASSERT_EQ(click->childCount(), 3);
    EXPECT_EQ(texts(click->child(1)),
              (QStringList{QString(), QString(), QStringLiteral("x"), QStringLiteral("one"), QStringLiteral("string"), QString()}));
    EXPECT_EQ(texts(click->child(2)),
              (QStringList{QString(), QString(), QStringLiteral("y"), QStringLiteral("2"), QStringLiteral("integer"), QString()}));
    EXPECT_EQ(texts(click->child(0)).mid(2, 3), (QStringList{QStringLiteral("bad"), QString(), QString()}));

    const QFilterTreeWidgetItem* idle = tree.topLevelItem(1);
    EXPECT_EQ(idle->text(0), QStringLiteral("S"));
    EXPECT_EQ(idle->text(3), QString()) << "no parameters, no summary";
    EXPECT_EQ(idle->childCount(), 0);
}

TEST_F(EventPaneTest, TheNameAndSenderBoxesFilterEventsWithAllTheirParameters) {
    const QJsonObject one{{QStringLiteral("a"), QJsonArray{QStringLiteral("1"), QStringLiteral("integer")}}};
    feed("eventLog", event(QStringLiteral("Click"), QStringLiteral("root.Form.ok"), one));
    feed("eventLog", event(QStringLiteral("DoubleClick"), QStringLiteral("root.list"), one));
    feed("eventLog", event(QStringLiteral("Change"), QStringLiteral("root.form.name"), one));
    const QList<QComboBox*> boxes = pane.findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->lineEdit()->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(boxes[1]->lineEdit()->placeholderText(), QStringLiteral("Sender"));
    EXPECT_GE(boxes[0]->minimumWidth(), 200);

    boxes[0]->setEditText(QStringLiteral("click"));
    EXPECT_EQ(shown(tree), (QStringList{QStringLiteral("Click/1"), QStringLiteral("DoubleClick/1")}));
    boxes[1]->setEditText(QStringLiteral("FORM"));
    EXPECT_EQ(shown(tree), (QStringList{QStringLiteral("Click/1")})) << "both texts, any case";

    toolAction(pane, QStringLiteral("Clear"))->trigger();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    feed("eventLog", event(QStringLiteral("Click"), QStringLiteral("root.list")));
    feed("eventLog", event(QStringLiteral("Click"), QStringLiteral("root.form")));
    EXPECT_EQ(shown(tree), (QStringList{QStringLiteral("Click/0")})) << "the filters stay after clearing";
    EXPECT_TRUE(settleClearButtons(pane));
}

TEST_F(EventPaneTest, PauseStartsCheckedAndIsSentAgainOnEveryStartAndLogin) {
    QAction* pause = toolAction(pane, QStringLiteral("Pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isCheckable());
    EXPECT_TRUE(pause->isChecked());
    feed("loginSucceeded");
    EXPECT_EQ(requests(), QStringList{QStringLiteral("enableEventLog off")});
    pause->setChecked(false);
    feed("actorStarted");
    EXPECT_EQ(requests(), (QStringList{QStringLiteral("enableEventLog on"), QStringLiteral("enableEventLog on")}));
    pause->setChecked(true);
    feed("eventLog", event(QStringLiteral("Late"), QString()));
    EXPECT_EQ(requests(), QStringList{QStringLiteral("enableEventLog off")});
    EXPECT_EQ(tree.topLevelItemCount(), 1) << "what arrives while paused is still shown";
}

} // namespace
} // namespace jex::test
