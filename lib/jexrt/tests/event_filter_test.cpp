// The general event filter: the signals it turns input into, or its client in their place,
// positions in the coordinates of the watched widget also for inner widgets, what a consuming
// slot and the propagation switches do, and what an inactive widget gets.

#include "widgets_app_support.h"

#include <jexrt/widgets/event_filter.h>

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Counts the clicks the widget itself handles.
class ClickWidget : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        QWidget::mousePressEvent(e);
    }
};

class EventFilterTest : public ::testing::Test {
protected:
    EventFilterTest() {
        outer.resize(200, 200);
        widget = new ClickWidget(&outer);
        widget->setGeometry(20, 20, 100, 100);
        inner = new QWidget(widget);
        inner->setGeometry(10, 30, 40, 40);
        filter = new QEventFilter(widget);
        widget->installEventFilter(filter);
        QObject::connect(filter, &QEventFilter::lButtonPress, [this](QPoint p, Qt::KeyboardModifiers) {
            seen.push_back("press " + std::to_string(p.x()) + "," + std::to_string(p.y()));
            return consume;
        });
        QObject::connect(filter, &QEventFilter::lButtonRelease, [this](QPoint, Qt::KeyboardModifiers) {
            seen.push_back("release");
            return consume;
        });
        QObject::connect(filter, &QEventFilter::keyPress, [this](QKeyEvent*, int_t key, Qt::KeyboardModifiers) {
            seen.push_back("key " + std::to_string(key));
            return consume;
        });
        outer.show();
    }

    QWidget outer;
    ClickWidget* widget;
    QWidget* inner;
    QEventFilter* filter;
    bool consume = false;
    std::vector<std::string> seen;
};

TEST_F(EventFilterTest, ButtonsAndKeysBecomeSignals) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::keyClick(widget, Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<std::string>{"press 5,6", "release", "key " + std::to_string(Qt::Key_A)}));
    EXPECT_EQ(widget->presses, 1) << "an unconsumed press reaches the widget";
}

TEST_F(EventFilterTest, AConsumingSlotKeepsTheEventFromTheWidget) {
    consume = true;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(widget->presses, 0);
}

TEST_F(EventFilterTest, InnerWidgetsReportInTheWatchedWidgetsCoordinatesOnce) {
    filter->addFilteringChild(inner);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    EXPECT_EQ(seen, (std::vector<std::string>{"press 11,32"}));
}

// An inner widget that takes its clicks itself hides them unless it is a filtering child.
TEST_F(EventFilterTest, AnInnerButtonIsHeardOnlyAsAFilteringChild) {
    auto* button = new QPushButton(widget);
    button->setGeometry(60, 60, 30, 30);
    button->show();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    EXPECT_EQ(seen, std::vector<std::string>{});
    filter->addFilteringChild(button);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    filter->removeFilteringChild(button);
    filter->removeFilteringChild(nullptr);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    EXPECT_EQ(seen, (std::vector<std::string>{"release", "press 61,62"}));
}

TEST_F(EventFilterTest, AnInactiveWidgetGetsNoClickAndNoSignal) {
    widget->setEnabled(false);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(seen, std::vector<std::string>{});
    EXPECT_EQ(widget->presses, 0);
}

// With propagation prevented, the widget handles an unconsumed click itself and its parent
// never sees it.
TEST_F(EventFilterTest, PreventedPropagationStopsAtTheWidget) {
    QEventFilter parentFilter(&outer);
    outer.installEventFilter(&parentFilter);
    int parentPresses = 0;
    QObject::connect(&parentFilter, &QEventFilter::lButtonPress, [&parentPresses](QPoint, Qt::KeyboardModifiers) {
        ++parentPresses;
        return false;
    });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    const int propagated = parentPresses;
    filter->setPreventMouseEventPropagation(true);
    EXPECT_TRUE(filter->preventMouseEventPropagation());
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(parentPresses, propagated);
    EXPECT_EQ(widget->presses, 2);
}

// Drags: a receiver that takes nothing refuses every drag; the drop reports the buttons of the
// last accepted move on the widget, and its own buttons on a scroll area's viewport.
struct DragReport {
    std::vector<std::string> seen;
    Qt::DropActions taken;
    template <typename Filter>
    void listen(Filter* filter, Qt::DropActions actions) {
        taken = actions;
        QObject::connect(filter, &Filter::dragEnter, [this](const QMimeData*, Qt::DropAction a) {
            return taken.testFlag(a);
        });
        QObject::connect(filter, &Filter::drop, [this](const QMimeData*, Qt::DropAction a, Qt::KeyboardModifiers,
                                                       Qt::MouseButtons b, QPoint p) {
            seen.push_back("drop " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(p.x()));
        });
    }
};

// Qt delivers drags only to widgets that take drops.
Qt::DropAction dragOnto(QWidget* target, Qt::MouseButtons moveButtons) {
    target->setAcceptDrops(true);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(4, 4), both, &data, moveButtons, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(5, 5), both, &data, moveButtons, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(6, 6), both, &data, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST_F(EventFilterTest, WithoutAReceiverNoDragIsAccepted) {
    EXPECT_EQ(dragOnto(widget, Qt::LeftButton), Qt::IgnoreAction);
}

TEST_F(EventFilterTest, ADropReportsTheButtonsOfTheLastMove) {
    DragReport report;
    report.listen(filter, Qt::CopyAction | Qt::MoveAction);
    // Shift tries moving only.
    EXPECT_EQ(dragOnto(widget, Qt::RightButton), Qt::MoveAction);
    EXPECT_EQ(report.seen, std::vector<std::string>{"drop 2 2 6"});
    filter->setProcessDragDrop(false);
    EXPECT_EQ(dragOnto(widget, Qt::RightButton), Qt::IgnoreAction);
    EXPECT_EQ(report.seen.size(), 1u);
}

TEST_F(EventFilterTest, TheViewportFilterReportsTheDropsOwnButtonsAndTheLeaving) {
    QDnDEventFilter viewport(widget);
    widget->removeEventFilter(filter);
    widget->installEventFilter(&viewport);
    DragReport report;
    report.listen(&viewport, Qt::CopyAction);
    int left = 0;
    QObject::connect(&viewport, &QDnDEventFilter::dragLeave, [&left] { ++left; });
    EXPECT_EQ(dragOnto(widget, Qt::RightButton), Qt::IgnoreAction) << "Shift moves only; the receiver copies only";
    report.seen.clear();
    QDragLeaveEvent leave;
    viewport.eventFilter(widget, &leave);
    EXPECT_EQ(left, 1);
    report.taken = Qt::MoveAction;
    EXPECT_EQ(dragOnto(widget, Qt::RightButton), Qt::MoveAction);
    EXPECT_EQ(report.seen, std::vector<std::string>{"drop 2 0 6"});
}

// A client takes the reports in place of the signals, and its answers are the filter's.
struct RecordingClient : EventFilterClient {
    explicit RecordingClient(std::vector<std::string>& out) : seen(out) {}
    bool onLButtonPress(const QPoint& p, Qt::KeyboardModifiers) override {
        seen.push_back("client press " + std::to_string(p.x()) + "," + std::to_string(p.y()));
        return consume;
    }
    bool onKeyPress(QKeyEvent*, int_t key, Qt::KeyboardModifiers) override {
        seen.push_back("client key " + std::to_string(key));
        return consume;
    }
    bool onDragEnter(const QMimeData*, Qt::DropAction a) override { return a == Qt::MoveAction; }
    void onDrop(const QMimeData*, Qt::DropAction a, Qt::KeyboardModifiers, Qt::MouseButtons, const QPoint& p) override {
        seen.push_back("client drop " + std::to_string(a) + " " + std::to_string(p.x()));
    }
    void onDragLeave() override { seen.push_back("client leave"); }
    std::vector<std::string>& seen;
    bool consume = false;
};

TEST_F(EventFilterTest, AClientTakesTheReportsInPlaceOfTheSignals) {
    auto owned = std::make_unique<RecordingClient>(seen);
    RecordingClient& client = *owned;
    filter->setClient(std::move(owned));
    filter->addFilteringChild(inner);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    EXPECT_EQ(widget->presses, 1) << "an unanswered press goes on to the widget";
    client.consume = true;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::keyClick(widget, Qt::Key_A);
    EXPECT_EQ(widget->presses, 1) << "a consumed press stays from the widget";
    EXPECT_EQ(seen, (std::vector<std::string>{"client press 11,32", "client press 5,6",
                                              "client key " + std::to_string(Qt::Key_A)}));
    EXPECT_EQ(dragOnto(widget, Qt::LeftButton), Qt::MoveAction) << "Shift moves only, which the client takes";
    EXPECT_EQ(seen.back(), "client drop 2 6");
    seen.clear();
    filter->setClient(nullptr);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(seen, std::vector<std::string>{"press 5,6"}) << "without a client the signals report again";
}

TEST_F(EventFilterTest, TheViewportFiltersClientHearsTheDropAndTheLeaving) {
    QDnDEventFilter viewport(widget);
    widget->removeEventFilter(filter);
    widget->installEventFilter(&viewport);
    viewport.setClient(std::make_unique<RecordingClient>(seen));
    EXPECT_EQ(dragOnto(widget, Qt::RightButton), Qt::MoveAction);
    QDragLeaveEvent leave;
    EXPECT_TRUE(viewport.eventFilter(widget, &leave));
    EXPECT_EQ(seen, (std::vector<std::string>{"client drop 2 6", "client leave"}));
}

// The scroller's prepare step gets what the receiver filled in, and the receiver's answer.
TEST_F(EventFilterTest, ScrollPrepareTakesTheReceiversOutputs) {
    bool answer = true;
    QObject::connect(filter, &QEventFilter::scrollPrepare,
                     [&answer](QPointF start, QPointF* pos, QRectF* range, QSizeF* size) {
                         *pos = start + QPointF(1, 1);
                         *range = QRectF(0, 0, 10, 20);
                         *size = QSizeF(5, 6);
                         return answer;
                     });
    QScrollPrepareEvent prepare(QPointF(3, 4));
    EXPECT_TRUE(filter->eventFilter(widget, &prepare));
    EXPECT_TRUE(prepare.isAccepted());
    EXPECT_EQ(prepare.contentPos(), QPointF(4, 5));
    EXPECT_EQ(prepare.contentPosRange(), QRectF(0, 0, 10, 20));
    EXPECT_EQ(prepare.viewportSize(), QSizeF(5, 6));
    answer = false;
    QScrollPrepareEvent refused(QPointF(3, 4));
    EXPECT_TRUE(filter->eventFilter(widget, &refused)) << "the widget's own handling never overrides it";
    EXPECT_FALSE(refused.isAccepted());
}

// The signals in their index order, as receivers connected by name find them.
std::vector<std::string> signalsOf(const QMetaObject& meta) {
    std::vector<std::string> out;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            out.push_back(meta.method(i).methodSignature().toStdString());
    }
    return out;
}

TEST(EventFilterSignals, AreDeclaredInTheirFixedOrder) {
    EXPECT_STREQ(QEventFilter::staticMetaObject.className(), "jex::QEventFilter");
    const std::vector<std::string> general = signalsOf(QEventFilter::staticMetaObject);
    ASSERT_EQ(general.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(general.end() - 5, general.end()),
              (std::vector<std::string>{
                  "dragEnter(const QMimeData*,Qt::DropAction)",
                  "dragMove(const QMimeData*,Qt::DropAction,Qt::KeyboardModifiers,Qt::MouseButtons,QPoint)",
                  "drop(const QMimeData*,Qt::DropAction,Qt::KeyboardModifiers,Qt::MouseButtons,QPoint)",
                  "scrollPrepare(QPointF,QPointF*,QRectF*,QSizeF*)",
                  "scroll(QPointF,QPointF,QScrollEvent::ScrollState)"}));
    EXPECT_STREQ(QDnDEventFilter::staticMetaObject.className(), "jex::QDnDEventFilter");
    EXPECT_EQ(signalsOf(QDnDEventFilter::staticMetaObject),
              (std::vector<std::string>{
                  "dragEnter(const QMimeData*,Qt::DropAction)",
                  "drop(const QMimeData*,Qt::DropAction,Qt::KeyboardModifiers,Qt::MouseButtons,QPoint)",
                  "dragMove(const QMimeData*,Qt::DropAction,Qt::KeyboardModifiers,Qt::MouseButtons,QPoint)",
                  "dragLeave()"}));
}

} // namespace
} // namespace jex::test
