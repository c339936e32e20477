// The flexible grid's scroll widget: the part free for cells, and the wheel and keys it keeps.

#include "widgets_app_support.h"

#include <jex_ui/widgets/qflex_view_widget.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Scroll bars 17 pixels wide by their size hint.
class SeventeenPixelBars : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_ScrollBarExtent ? 17 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class FlexViewWidget : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(200, 150);
        view.verticalScrollBar()->setStyle(&style);
        view.horizontalScrollBar()->setStyle(&style);
        view.verticalScrollBar()->setRange(0, 100);
        view.show();
    }
    SeventeenPixelBars style;
    QWidget parent;
    QFlexViewWidget view{&parent};
};

TEST_F(FlexViewWidget, AVisibleBarMakesTheClientRectNarrowerByItsPreferredWidth) {
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    parent.show();
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    ASSERT_EQ(view.verticalScrollBar()->sizeHint().width(), 17);
    const QRect viewport = view.viewport()->geometry();
    EXPECT_EQ(view.clientRect(), QRect(viewport.topLeft(), QSize(viewport.width() - 17, viewport.height())));
    EXPECT_EQ(view.clientOffset(), viewport.topLeft());
}

TEST_F(FlexViewWidget, WithBothBarsOffTheClientRectIsTheViewport) {
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parent.show();
    view.verticalScrollBar()->setVisible(true);
    EXPECT_EQ(view.clientRect(), view.viewport()->geometry());
}

TEST_F(FlexViewWidget, TheWheelGoesToTheGridAndMovesNoBar) {
    parent.show();
    QSignalSpy wheels(&view, &QFlexViewWidget::wheeled);
    QWheelEvent event(QPointF(10, 10), view.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(wheels.count(), 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(FlexViewWidget, AnIgnoredKeyStaysAcceptedAndScrollsReport) {
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    letter.ignore();
    QCoreApplication::sendEvent(&view, &letter);
    EXPECT_TRUE(letter.isAccepted());
    QSignalSpy scrolls(&view, &QFlexViewWidget::scrolledBy);
    view.verticalScrollBar()->setValue(30);
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.at(0).at(1).toInt(), -30);
}

} // namespace
} // namespace jex::test
