// The scalable layout alone: child widgets at their frames times the scale, truncated, with
// the opt-outs, and no geometry call where nothing changes.

#include "widgets_app_support.h"
#include "support/case_names.h"

#include <jex_ui/widgets/scalable_layout.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Counts the moves and resizes the child receives.
class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int geometryEvents = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            ++geometryEvents;
        return QWidget::event(e);
    }
};

class ScalableLayout : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    QJEXScalableLayout* layout = new QJEXScalableLayout(parent.get());

    CountingWidget* child(const QRect& frame) {
        auto* widget = new CountingWidget(parent.get());
        widget->setProperty("jex_frame", frame);
        layout->addWidget(widget);
        return widget;
    }
};

struct ScaleCase {
    const char* what;
    ScaleFactor scale;
    bool ignoreHorizontal;
    bool ignoreVertical;
    QRect placed;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class ScaledFrames : public ScalableLayout, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledFrames, PlacesTheFrameTimesTheScale) {
    QWidget* widget = child(QRect(10, 20, 100, 30));
    widget->setProperty("jex_ignore_horizontal_scaling", GetParam().ignoreHorizontal);
    widget->setProperty("jex_ignore_vertical_scaling", GetParam().ignoreVertical);
    layout->setScale(GetParam().scale);
    layout->doLayout(widget);
    EXPECT_EQ(widget->geometry(), GetParam().placed);
}

const ScaleCase kScales[] = {
    {"1.5 by 2.0", ScaleFactor(1.5, 2.0), false, false, QRect(15, 40, 150, 60)},
    {"products are truncated", ScaleFactor(1.25, 1.25), false, false, QRect(12, 25, 125, 37)},
    {"horizontal scale ignored", ScaleFactor(1.5, 2.0), true, false, QRect(10, 40, 100, 60)},
    {"vertical scale ignored", ScaleFactor(1.5, 2.0), false, true, QRect(15, 20, 150, 30)},
};
INSTANTIATE_TEST_SUITE_P(Frames, ScaledFrames, ::testing::ValuesIn(kScales));

TEST_F(ScalableLayout, NegativeProductsTruncateTowardZero) {
    QWidget* widget = child(QRect(-3, -1, 10, 10));
    layout->setScale(ScaleFactor(1.5, 1.5));
    EXPECT_EQ(widget->geometry(), QRect(-4, -1, 15, 15));
}

TEST_F(ScalableLayout, AChildWithoutAFrameGetsAnEmptyGeometry) {
    auto* widget = new QWidget(parent.get());
    widget->setGeometry(5, 5, 20, 20);
    layout->addWidget(widget);
    layout->setScale(ScaleFactor(2.0, 2.0));
    EXPECT_EQ(widget->geometry(), QRect());
}

TEST_F(ScalableLayout, OnlyAChangedScaleOrGeometryPlacesTheChildrenAgain) {
    CountingWidget* widget = child(QRect(10, 20, 100, 30));
    layout->setScale(ScaleFactor(2.0, 2.0));
    ASSERT_EQ(widget->geometry(), QRect(20, 40, 200, 60));
    // Behind the layout's back: only a real change puts it back.
    widget->setGeometry(0, 0, 1, 1);
    layout->setScale(ScaleFactor(2.0, 2.0));
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 1, 1));
    layout->setGeometry(QRect(0, 0, 300, 300));
    EXPECT_EQ(widget->geometry(), QRect(20, 40, 200, 60));
    widget->setGeometry(0, 0, 1, 1);
    layout->setGeometry(QRect(0, 0, 300, 300));
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 1, 1));
}

// A shown child already at its place gets no move or resize.
TEST_F(ScalableLayout, AChildAtItsPlaceIsNotTouched) {
    CountingWidget* widget = child(QRect(10, 20, 100, 30));
    parent->show();
    layout->setScale(ScaleFactor(2.0, 2.0));
    QCoreApplication::sendPostedEvents();
    widget->geometryEvents = 0;
    layout->doLayout(widget);
    layout->setScale(ScaleFactor(2.0, 2.0));
    EXPECT_EQ(widget->geometryEvents, 0);
    layout->setScale(ScaleFactor(1.0, 1.0));
    EXPECT_EQ(widget->geometryEvents, 2);
}

TEST_F(ScalableLayout, TheSizeHintAsksForNoSizeUnlessAFrameLiesAboveOrLeft) {
    child(QRect(10, 20, 100, 30));
    EXPECT_EQ(layout->sizeHint(), QSize(-1, -1));
    EXPECT_EQ(layout->minimumSize(), QSize(-1, -1));
    QJEXScalableLayout alone(nullptr);
    QWidget lone;
    lone.setProperty("jex_frame", QRect(-20, -10, 5, 5));
    alone.addWidget(&lone);
    EXPECT_EQ(alone.sizeHint(), QSize(-16, -6));
    delete alone.takeAt(0);
}

// The layout keeps the frames and opt-outs it was given and follows every later change of them.
TEST_F(ScalableLayout, FramesAndOptOutsChangedLaterAreFollowed) {
    QWidget* widget = child(QRect(10, 20, 100, 30));
    layout->setScale(ScaleFactor(2.0, 2.0));
    ASSERT_EQ(widget->geometry(), QRect(20, 40, 200, 60));
    widget->setProperty("jex_frame", QRect(-5, -8, 10, 10));
    layout->doLayout(widget);
    EXPECT_EQ(widget->geometry(), QRect(-10, -16, 20, 20));
    EXPECT_EQ(layout->sizeHint(), QSize(-1, -1));
    widget->setProperty("jex_frame", QRect(-20, -10, 5, 5));
    EXPECT_EQ(layout->sizeHint(), QSize(-16, -6));
    widget->setProperty("jex_ignore_horizontal_scaling", true);
    widget->setProperty("jex_ignore_vertical_scaling", true);
    layout->doLayout(widget);
    EXPECT_EQ(widget->geometry(), QRect(-20, -10, 5, 5));
    widget->setProperty("jex_ignore_vertical_scaling", QVariant());
    layout->doLayout(widget);
    EXPECT_EQ(widget->geometry(), QRect(-20, -20, 5, 10));
}

TEST_F(ScalableLayout, IndexesOutOfRangeFindNothing) {
    child(QRect(0, 0, 1, 1));
    EXPECT_EQ(layout->itemAt(-1), nullptr);
    EXPECT_EQ(layout->itemAt(1), nullptr);
    EXPECT_EQ(layout->takeAt(-1), nullptr);
    EXPECT_EQ(layout->takeAt(1), nullptr);
    EXPECT_EQ(layout->count(), 1);
}

TEST_F(ScalableLayout, AWidgetItDoesNotHoldIsLeftAlone) {
    QWidget other(parent.get());
    other.setProperty("jex_frame", QRect(1, 2, 3, 4));
    other.setGeometry(5, 5, 5, 5);
    layout->doLayout(&other);
    EXPECT_EQ(other.geometry(), QRect(5, 5, 5, 5));
}

// The widgets stay on the parent where they are; their later changes reach the layout no more,
// and one added again is placed as before.
TEST_F(ScalableLayout, ClearingLetsGoOfEveryItemAndLeavesTheWidgets) {
    CountingWidget* first = child(QRect(10, 10, 20, 20));
    CountingWidget* second = child(QRect(40, 10, 20, 20));
    layout->setScale(ScaleFactor{2.0, 2.0});
    layout->clear();
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(layout->itemAt(0), nullptr);
    EXPECT_FALSE(layout->holds(first));
    EXPECT_EQ(first->parentWidget(), parent.get());
    EXPECT_EQ(second->geometry(), QRect(80, 20, 40, 40));
    second->setProperty("jex_frame", QRect(0, 0, 5, 5));
    layout->setScale(ScaleFactor{3.0, 3.0});
    EXPECT_EQ(second->geometry(), QRect(80, 20, 40, 40));
    layout->addWidget(second);
    layout->doLayout(second);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 15, 15));
}

} // namespace
} // namespace jex::test
