// The calculator popup on an X server of the test's own, at the size the number fields open it:
// every key shows its whole caption.

#include "xvfb_app_support.h"

#include "widgets/calculator.h"

#include <jex_ui/widgets/calculator_dialog.h>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStyle>
#include <QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);

class CalculatorOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(shownAt(dialog, QRect(40, 40, 300, 300)));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    Button* key(const QString& text) const {
        for (Button* button : dialog.calculator()->findChildren<Button*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    CalculatorDialog dialog{nullptr, 4};
};

TEST_F(CalculatorOnScreen, EveryCaptionFitsItsKey) {
    const QList<Button*> keys = dialog.calculator()->findChildren<Button*>();
    ASSERT_EQ(keys.size(), 27);
    for (const Button* button : keys) {
        // The style draws the caption inside the key's frame.
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const QFontMetrics metrics(button->font());
        const QRect room = button->rect().adjusted(frame, frame, -frame, -frame);
        EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width()) << button->text().toStdString();
        EXPECT_LE(metrics.height(), room.height()) << button->text().toStdString();
        EXPECT_GT(button->font().pixelSize(), 0) << button->text().toStdString();
    }
    // The digits keep the size the 0 key gives them.
    EXPECT_EQ(key(QStringLiteral("7"))->font().pixelSize(), key(QStringLiteral("0"))->font().pixelSize());
}

} // namespace
} // namespace jex::test
