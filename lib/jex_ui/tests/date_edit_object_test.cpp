// The DateEdit on a shown form: the display format and range of a new editor, values clamped
// into the range, the empty value of a nullable editor, deciding with "Validate" and "Touch"
// after the widget's own focus-out, sections by script, the helper modes, the calendar popup
// that picks a day, the caret that covers the character under the cursor in overwrite mode, and
// the first section again after emptying the editor or typing a digit over its whole text.

#include "editor_form_support.h"

#include <jex_ui/objects/date_edit_object.h>
#include <jex_ui/widgets/calendar_dialog.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::DateEditObject;
using objects::ui::QJEXDateTimeEdit;

class DateEdits : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 200; width = 200; height = 24; }\n"
                      "  DateEdit d { x = 10; y = 10; width = 200; height = 24;\n"
                      "    function OnValidate(e) { root.out.report(\"validate\", e.currentValue, e.newValue); }\n"
                      "    function OnTouch(e) { root.out.report(\"touch\"); }\n"
                      "    function OnLostFocus(e) { root.out.report(\"lost\"); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.u");
        lines.clear();
    }
    QJEXDateTimeEdit& edit() { return *dynamic_cast<DateEditObject&>(*object("f.d")).dateEdit(); }
};

TEST_F(DateEdits, ANewEditorShowsNowInItsFormatWithinItsRange) {
    EXPECT_EQ(edit().displayFormat(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_EQ(edit().locale(), QLocale::c());
    const QDateTime shown = QDateTime::fromString(edit().editWidget()->text(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(run("out.report(f.d.format, f.d.disableHelper, f.d.nullable, f.d.minimum, f.d.maximum);\n"),
              std::vector<std::string>{"\"\" 1 false 1900/01/01 00:00:00 2099/12/31 23:59:59"});
}

TEST_F(DateEdits, ValuesAreClampedIntoTheRange) {
    struct Case {
        const char* given;
        const char* stored;
    } const cases[] = {{"2150/01/01", "2099/12/31 23:59:59"},
                       {"1800/01/01", "1900/01/01 00:00:00"},
                       {"2024/02/29 10:11:12", "2024/02/29 10:11:12"}};
    for (const Case& c : cases)
        EXPECT_EQ(run(std::string("f.d.value = new Date(\"") + c.given + "\"); out.report(f.d.value);\n"),
                  std::vector<std::string>{c.stored})
            << c.given;
    EXPECT_EQ(edit().editWidget()->text(), QStringLiteral("2024/02/29 10:11:12"));
}

TEST_F(DateEdits, ANullableEditorIsEmptyUntilADateIsGiven) {
    run("f.d.nullable = true;\n");
    EXPECT_FALSE(dynamic_cast<DateEditObject&>(*object("f.d")).value().toPrimitive().getDate().valid());
    EXPECT_EQ(edit().editWidget()->text(), QString());
    EXPECT_FALSE(edit().dateTimeFromText(QString()).isValid());
    EXPECT_EQ(run("f.d.value = new Date(\"2024/03/01\"); out.report(f.d.value); f.d.nullable = false;\n"
                  "out.report(f.d.nullable);\n"),
              (std::vector<std::string>{"2024/03/01 00:00:00", "false"}));
    EXPECT_TRUE(dynamic_cast<DateEditObject&>(*object("f.d")).value().toPrimitive().getDate().valid());
}

TEST_F(DateEdits, LeavingAChangedDateValidatesAndTouchesBeforeLosingTheFocus) {
    run("f.d.value = new Date(\"2024/01/05 10:30:00\");\n");
    focusOn("f.d");
    edit().setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(widget("f.d"), Qt::Key_Up);
    lines.clear();
    focusOn("f.u");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" 2024/01/05 10:30:00 2025/01/05 10:30:00", "\"touch\"",
                                               "\"lost\""}));
}

TEST_F(DateEdits, OverwriteTypesOverADigitWhenTheDateStaysInRange) {
    run("f.d.format = \"YYYY/MM/DD\"; f.d.value = new Date(\"2024/01/05\"); f.d.maximum = new Date(\"2024/12/31\");\n");
    EXPECT_EQ(edit().editWidget()->text(), QStringLiteral("2024/01/05"));
    focusOn("f.d");
    QTest::keyClick(widget("f.d"), Qt::Key_Insert);
    EXPECT_EQ(run("out.report(f.d.overwrite);\n"), std::vector<std::string>{"true"});
    edit().editWidget()->setCursorPosition(5);
    QTest::keyClicks(widget("f.d"), "1");
    EXPECT_EQ(edit().editWidget()->text(), QStringLiteral("2024/11/05"));
}

TEST_F(DateEdits, SectionsBySelection) {
    EXPECT_EQ(run("f.d.setSelection(2); out.report(f.d.getSelection(), f.d.getSelection(true));\n"),
              std::vector<std::string>{"2 1"});
    EXPECT_EQ(edit().currentSection(), QDateTimeEdit::DaySection);
}

TEST_F(DateEdits, HidingTheHelperRemovesTheButtonsAndShowHelperPicksADay) {
    run("f.d.disableHelper = DateEdit.HELPER_HIDE; f.d.value = new Date(\"2024/01/05 10:30:00\");\n");
    EXPECT_EQ(edit().buttonSymbols(), QAbstractSpinBox::NoButtons);
    run("f.d.showHelper();\n");
    auto* popup = edit().findChild<CalendarDialog*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_GE(popup->geometry().top(), edit().mapToGlobal(QPoint(0, edit().height())).y());
    emit popup->activated(QDate(2024, 1, 20));
    EXPECT_EQ(edit().dateTime(), QDateTime(QDate(2024, 1, 20), QTime(10, 30)));
}

// In overwrite mode the caret covers the character it stands before; at the end, and when
// inserting, it is the normal caret.
struct DateCaretCase {
    const char* name;
    bool overwrite;
    int position;
    const char* covered;
};

class DateEditCaret : public ::testing::TestWithParam<DateCaretCase> {};

TEST_P(DateEditCaret, FollowsTheCursor) {
    const DateCaretCase& c = GetParam();
    QJEXDateTimeEdit date;
    date.setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    date.setDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    date.setOverwrite(c.overwrite);
    auto* caret = date.editWidget()->findChild<QCaretStyle*>();
    ASSERT_NE(caret, nullptr);
    date.editWidget()->setCursorPosition(c.position == 0 ? 1 : 0);
    date.editWidget()->setCursorPosition(c.position);
    ASSERT_EQ(date.editWidget()->cursorPosition(), c.position);
    const int expected = *c.covered ? date.fontMetrics().horizontalAdvance(QString::fromLatin1(c.covered)) : -1;
    EXPECT_EQ(caret->caretWidth(), expected);
}

const DateCaretCase kDateCaretCases[] = {
    {"OverwritingCoversTheYearsDigit", true, 0, "2"},
    {"OverwritingCoversTheMonthsDigit", true, 6, "1"},
    {"AtTheEndTheNormalCaret", true, 10, ""},
    {"InsertingTheNormalCaret", false, 3, ""},
};

INSTANTIATE_TEST_SUITE_P(Positions, DateEditCaret, ::testing::ValuesIn(kDateCaretCases),
                         [](const ::testing::TestParamInfo<DateCaretCase>& info) { return std::string(info.param.name); });

TEST_F(DateEdits, TheInsertKeyGivesTheCaretUnderTheCursorItsWidthAtOnce) {
    run("f.d.format = \"YYYY/MM/DD\"; f.d.value = new Date(\"2024/01/05\");\n");
    focusOn("f.d");
    edit().editWidget()->setCursorPosition(5);
    auto* caret = edit().editWidget()->findChild<QCaretStyle*>();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->caretWidth(), -1);
    QTest::keyClick(widget("f.d"), Qt::Key_Insert);
    EXPECT_EQ(caret->caretWidth(), edit().fontMetrics().horizontalAdvance(QLatin1Char('0')));
    QTest::keyClick(widget("f.d"), Qt::Key_Insert);
    EXPECT_EQ(caret->caretWidth(), -1);
}

TEST_F(DateEdits, AnEmptiedNullableEditorStartsAgainAtTheFirstSection) {
    run("f.d.nullable = true; f.d.format = \"YYYY/MM/DD\"; f.d.value = new Date(\"2024/01/05\");\n");
    focusOn("f.d");
    edit().setCurrentSection(QDateTimeEdit::DaySection);
    ASSERT_EQ(edit().currentSectionIndex(), 2);
    edit().editWidget()->selectAll();
    QTest::keyClick(widget("f.d"), Qt::Key_Delete);
    ASSERT_EQ(edit().editWidget()->text(), QString());
    EXPECT_EQ(edit().currentSectionIndex(), 0);
    EXPECT_EQ(edit().displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(edit().minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(edit().maximumDate(), QDate(2099, 12, 31));
    // The toolkit's cursor handling works again afterwards: a cursor moved into the day picks it.
    QTest::keyClicks(widget("f.d"), "2");
    ASSERT_TRUE(edit().editWidget()->text().startsWith(QLatin1String("2/"))) << edit().editWidget()->text().toStdString();
    EXPECT_EQ(edit().currentSection(), QDateTimeEdit::YearSection);
    edit().editWidget()->setCursorPosition(edit().editWidget()->text().size() - 1);
    EXPECT_EQ(edit().currentSection(), QDateTimeEdit::DaySection);
}

// A digit typed over the whole text starts the first section; other keys and partial selections
// leave the current section alone.
struct DateWholeTextCase {
    const char* name;
    bool nullable;
    int selectionLength;
    const char* typed;
    QDateTimeEdit::Section section;
};

class DateEditWholeText : public ::testing::TestWithParam<DateWholeTextCase> {};

TEST_P(DateEditWholeText, TypingOverIt) {
    const DateWholeTextCase& c = GetParam();
    QJEXDateTimeEdit date;
    date.setNullable(c.nullable);
    date.setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    date.setDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    date.setCurrentSection(QDateTimeEdit::DaySection);
    ASSERT_EQ(date.currentSectionIndex(), 2);
    date.editWidget()->setSelection(0, c.selectionLength);
    QTest::keyClicks(&date, c.typed);
    EXPECT_EQ(date.currentSection(), c.section) << date.editWidget()->text().toStdString();
}

const DateWholeTextCase kDateWholeTextCases[] = {
    {"ADigitStartsTheYear", false, 10, "2", QDateTimeEdit::YearSection},
    {"ADigitStartsTheYearOfANullableEditor", true, 10, "2", QDateTimeEdit::YearSection},
    {"ALetterLeavesTheDay", false, 10, "x", QDateTimeEdit::DaySection},
    {"ADigitOverPartOfTheTextLeavesTheDay", false, 9, "2", QDateTimeEdit::DaySection},
};

INSTANTIATE_TEST_SUITE_P(Keys, DateEditWholeText, ::testing::ValuesIn(kDateWholeTextCases),
                         [](const ::testing::TestParamInfo<DateWholeTextCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace jex::test
