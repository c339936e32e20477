// The Calendar on a shown form: its range and header, pages by script with "CurrentPageChanged"
// (an impossible month refused), the selection as a date at midnight with "SelectionChanged",
// per-date colours, and focus moving inside the calendar counted once.

#include "editor_form_support.h"

#include <jex_ui/objects/calendar_object.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTextCharFormat>

namespace jex::test {
namespace {

using objects::ui::CalendarObject;

class Calendars : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  Button b { x = 300; y = 250; width = 50; height = 24; }\n"
                      "  Calendar c { x = 10; y = 10; width = 280; height = 200;\n"
                      "    function OnCurrentPageChanged(e) { root.out.report(\"page\", e.year, e.month); }\n"
                      "    function OnSelectionChanged(e) { root.out.report(\"selection\"); }\n"
                      "    function OnGetFocus(e) { root.out.report(\"get\"); }\n"
                      "    function OnLostFocus(e) { root.out.report(\"lost\"); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.b");
        lines.clear();
    }
    QCalendarWidget& calendar() { return *dynamic_cast<CalendarObject&>(*object("f.c")).calendar(); }
};

TEST_F(Calendars, ANewCalendarSpansTheTwentiethAndTwentyFirstCenturiesWithoutWeekNumbers) {
    EXPECT_EQ(run("out.report(f.c.minimum, f.c.maximum, f.c.weekNumbers, f.c.firstDayOfWeek >= 1);\n"),
              std::vector<std::string>{"1900/01/01 00:00:00 2099/12/31 00:00:00 false true"});
    EXPECT_EQ(calendar().verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
}

TEST_F(Calendars, APageByScriptRaisesCurrentPageChangedWithAZeroBasedMonth) {
    EXPECT_EQ(run("f.c.setCurrentPage(2024, 0);\n"), std::vector<std::string>{"\"page\" 2024 0"});
    EXPECT_EQ(calendar().yearShown(), 2024);
    EXPECT_EQ(calendar().monthShown(), 1);
    const std::vector<std::string> refused = run("f.c.setCurrentPage(2024, 12);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("MethodAccess_InvalidArgs"), std::string::npos) << refused.front();
    EXPECT_EQ(calendar().monthShown(), 1);
}

TEST_F(Calendars, TheSelectionIsADateAtMidnight) {
    EXPECT_EQ(run("f.c.selected = new Date(\"2024/03/05 14:20:00\"); out.report(f.c.selected);\n"),
              (std::vector<std::string>{"\"page\" 2024 2", "\"selection\"", "2024/03/05 00:00:00"}));
}

TEST_F(Calendars, ADateKeepsItsOtherColourWhenOneIsSet) {
    run("f.c.setBgColor(new Date(\"2024/03/05\"), Color.RED); f.c.setFgColor(new Date(\"2024/03/05\"), Color.BLUE);\n"
        "f.c.setBgColor(new Date(\"2024/03/05\"), Color.GREEN);\n");
    const QTextCharFormat format = calendar().dateTextFormat(QDate(2024, 3, 5));
    EXPECT_EQ(format.background().color(), QColor(Qt::green));
    EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));
}

TEST_F(Calendars, FocusInsideTheCalendarCountsOnce) {
    focusOn("f.c");
    EXPECT_EQ(lines, std::vector<std::string>{"\"get\""});
    auto* next = calendar().findChild<QWidget*>(QStringLiteral("qt_calendar_prevmonth"));
    ASSERT_NE(next, nullptr);
    next->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"get\""}) << "moving inside raises nothing";
    focusOn("f.b");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"get\"", "\"lost\""}));
}

} // namespace
} // namespace jex::test
