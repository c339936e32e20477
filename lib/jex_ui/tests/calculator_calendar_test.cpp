// The calculator keypad worked by its keys, the calculator popup's result, and the calendar
// popup's reports while the selection moves and when it is left with Escape.

#include "widgets_app_support.h"

#include "widgets/calculator.h"

#include <jex_ui/widgets/calculator_dialog.h>
#include <jex_ui/widgets/calendar_dialog.h>

#include <gtest/gtest.h>

#include <cmath>

#include <QCalendarWidget>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Presses the keys named by their texts, separated by blanks ("_" stands for a blank in a
// key's text).
void press(Calculator& calculator, const QString& keys) {
    for (QString text : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        text.replace(QLatin1Char('_'), QLatin1Char(' '));
        Button* key = nullptr;
        for (Button* button : calculator.findChildren<Button*>()) {
            if (button->text() == text)
                key = button;
        }
        ASSERT_NE(key, nullptr) << text.toStdString();
        key->click();
    }
}

struct KeysCase {
    double initial;
    const char* keys;
    const char* display;
    // The value the last key reports; NaN: none.
    double reported;
};

class CalculatorKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(CalculatorKeys, ShowAndReport) {
    const KeysCase& c = GetParam();
    Calculator calculator(nullptr, c.initial);
    QSignalSpy reports(&calculator, &Calculator::onEqualClicked);
    press(calculator, QString::fromUtf8(c.keys));
    EXPECT_EQ(calculator.display()->text().toStdString(), c.display);
    if (std::isnan(c.reported)) {
        EXPECT_EQ(reports.count(), 0);
    } else {
        ASSERT_GE(reports.count(), 1);
        EXPECT_DOUBLE_EQ(reports.last().at(0).toDouble(), c.reported);
    }
}

const double kNone = std::nan("");
const KeysCase kKeys[] = {
    {12.5, "=", "12.5", 12.5},
    {0, "1 2 + 3 × 4 =", "24", kNone},
    {0, "1 2 + 3 × 4 = =", "24", 24},
    {0, "7 ÷ 0 =", "####", kNone},
    {0, "7 ÷ 0 = =", "0", 0},
    {0, "1 ÷ 3 =", "0.333333", kNone},
    {0, "1 ÷ 3 = =", "0.333333", 0.333333},
    {0, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "123456789012345", kNone},
    {0, "4 ± Sqrt", "####", kNone},
    {0, "0 1/x", "####", kNone},
    {1e6, "x²", "1e+12", kNone},
    {0, "0 0", "0", kNone},
    {0, ". 5 .", "0.5", kNone},
    {3, ".", "0.", kNone},
    {0, "5 ±", "-5", kNone},
    {0, "5 ± ±", "5", kNone},
    {0, "±", "0", kNone},
    {0, "7 Backspace 8", "8", kNone},
    {0, "9 MS Clear_All", "0", kNone},
    {0, "9 MS 2 + 1 = MR =", "9", 9},
    {0, "4 + 5 = Clear", "9", kNone},
    {2.5, "M+", "2.5", 2.5},
};
INSTANTIATE_TEST_SUITE_P(Keys, CalculatorKeys, ::testing::ValuesIn(kKeys));

TEST(CalculatorPopup, EqualsOnAShownValueAcceptsWithIt) {
    CalculatorDialog dialog(nullptr, 4);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    press(*dialog.calculator(), QStringLiteral("× 2 ="));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_DOUBLE_EQ(dialog.getValue(), 4);
    press(*dialog.calculator(), QStringLiteral("="));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_DOUBLE_EQ(dialog.getValue(), 8);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" "));
}

TEST(CalendarPopup, MovesThenEscapeReportEachMoveThenTheOldDate) {
    CalendarDialog dialog;
    EXPECT_EQ(dialog.calendarWidget()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    const QDate start(2026, 3, 10);
    dialog.setDate(start);
    dialog.show();
    QSignalSpy moves(&dialog, &CalendarDialog::newDateSelected);
    QSignalSpy resets(&dialog, &CalendarDialog::resetButton);
    QSignalSpy hiding(&dialog, &CalendarDialog::hidingCalendar);
    QSignalSpy activated(&dialog, &CalendarDialog::activated);
    auto* view = dialog.calendarWidget()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.at(0).at(0).toDate(), QDate(2026, 3, 11));
    EXPECT_EQ(moves.at(1).at(0).toDate(), QDate(2026, 3, 18));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(hiding.count(), 1);
    EXPECT_EQ(hiding.at(0).at(0).toDate(), start);
    EXPECT_EQ(activated.count(), 0);
}

TEST(CalendarPopup, APickAcceptsAndReportsNoOldDate) {
    CalendarDialog dialog;
    dialog.setDate(QDate(2026, 3, 10));
    dialog.show();
    QSignalSpy activated(&dialog, &CalendarDialog::activated);
    QSignalSpy hiding(&dialog, &CalendarDialog::hidingCalendar);
    QTest::keyClick(dialog.calendarWidget()->findChild<QTableView*>(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(hiding.count(), 0);
}

TEST(CalendarPopup, ADeletedCalendarIsMadeAgainAndASecondReplacesTheFirst) {
    CalendarDialog dialog;
    delete dialog.calendarWidget();
    dialog.setDate(QDate(2026, 1, 2));
    ASSERT_NE(dialog.calendarWidget(), nullptr);
    EXPECT_EQ(dialog.selectedDate(), QDate(2026, 1, 2));
    QPointer<QCalendarWidget> first = dialog.calendarWidget();
    dialog.setCalendarWidget(new QCalendarWidget(&dialog));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(dialog.layout()->count(), 1);
}

} // namespace
} // namespace jex::test
