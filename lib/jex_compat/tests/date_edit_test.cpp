// The compatibility date edit: its era table, the kind mask and reading of its text model, the
// value and the decision with its highlight, formats, typing and stepping by keys, the
// clipboard and undo.

#include "compat_actor_support.h"

#include "objects/date_edit_eras.h"
#include "objects/date_edit_field.h"

#include <jex_compat/objects/date_edit_object.h>

#include <jex_ui/widgets/calendar_dialog.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::DateEditField;
using objects::compatible::DateEditObject;
using objects::compatible::DateParts;
using objects::compatible::eraTable;

class CompatDateEdit : public CompatWindowScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n"
                      "import \"plugin://jex_compat/Extension3/Prepare\";\n"
                      "JEX::Common::UI::Form f { x = 0; y = 0; width = 300; height = 100;\n"
                      "  JEX::Compatible::V51::Extension3::DateEdit d { x = 10; y = 10; width = 200; height = 24; }\n"
                      "  JEX::Compatible::V51::Extension3::DateEdit g { x = 10; y = 40; width = 200; height = 24;\n"
                      "    function OnValidate(e) { return 1; } } }\n"),
                  std::vector<std::string>{});
        edit = dynamic_cast<DateEditObject*>(object("f.d"));
        ASSERT_NE(edit, nullptr);
        line = edit->lineEdit();
    }

    std::string text() const { return line->text().toStdString(); }

    // Types the keys into the widget as a person would.
    void type(const char* keys) {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(line, *k);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(line, key, mods); }

    std::string value() { return run("out.report(f.d.value.toString(\"YYYY-MM-DD HH24:MI\"));\n").front(); }

    DateEditObject* edit = nullptr;
    QLineEdit* line = nullptr;
};

TEST_F(CompatDateEdit, TheEraTableIsTheLocalCalendarsJapaneseErasAfterASentinel) {
    const auto table = eraTable();
    ASSERT_EQ(table->eras.size(), 6u);
    EXPECT_EQ(table->eras[0].symbol.q_str(), QStringLiteral("?"));
    const char* symbols[] = {"M", "T", "S", "H", "R"};
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_EQ(table->eras[i].symbol.q_str(), QString::fromLatin1(symbols[i - 1]));
    const std::size_t heisei = table->eraAt(2019, 4, 30);
    const std::size_t reiwa = table->eraAt(2019, 5, 1);
    EXPECT_EQ(table->eras[heisei].symbol.q_str(), QStringLiteral("H"));
    EXPECT_EQ(table->eraYear(heisei, 2019), 31);
    EXPECT_EQ(table->eras[reiwa].symbol.q_str(), QStringLiteral("R"));
    EXPECT_EQ(table->eraYear(reiwa, 2019), 1);
    EXPECT_EQ(table->bySymbol(string_t(u"h")), heisei);
    EXPECT_EQ(table->westernYear(string_t(u"H"), 31), 2019);
    EXPECT_EQ(table->westernYear(string_t(u"X"), 5), 0);
    EXPECT_EQ(table->eraAt(1800, 1, 1), 0u);
    // Asked again, the table is built anew, not doubled.
    run("JEX::Compatible::V51::Extension3::DateEdit._initializeWareki();\n");
    EXPECT_EQ(eraTable()->eras.size(), 6u);
}

TEST_F(CompatDateEdit, KindMasksMarkEachElementsPositions) {
    const struct {
        const char* format;
        const char* mask;
    } cases[] = {
        {"YYYY/MM/DD", "YYYY_MM_DD"}, {"", "YYYY_MM_DD"}, {"YY/MM/DD HH24:MI", "YY_MM_DD_hh_mm"},
        {"MON DD YYYY", "222_DD_YYYY"}, {"month/DD", "333333333_DD"}, {"WSWYY.MM.DD", "SWW_MM_DD"},
        {"Y/MM/DD", ""}, {"YYYY\"x\"MMDD", "YYYY_MMDD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(objects::compatible::dateEditKindMask(context(), QString::fromLatin1(c.format)).toStdString(), c.mask)
            << c.format;
}

TEST_F(CompatDateEdit, TextsReadAsDatesByTheYearAndCalendarRules) {
    const struct {
        const char* format;
        const char* text;
        bool read;
        const char* date; // YYYY-MM-DD of what reads, "" for none
    } cases[] = {
        {"YYYY/MM/DD", "2024/02/03", true, "2024-02-03"}, {"YY/MM/DD", "49/01/02", true, "2049-01-02"},
        {"YY/MM/DD", "50/01/02", true, "1950-01-02"},     {"YYYY/MM/DD", "2023/02/29", false, ""},
        {"YYYY/MM/DD", "2024/02/29", true, "2024-02-29"}, {"YYYY/MM/DD", "2000/02/29", true, "2000-02-29"},
        {"YYYY/MM/DD", "202/01/01", false, ""},           {"YYYY/MM/DD", "", true, ""},
        {"YYYY/MM/DD", "2024/2_/03", true, "2024-02-03"}, {"WSWYY/MM/DD", "H31/04/30", true, "2019-04-30"},
        {"WSWYY/MM/DD", "H31/05/01", false, ""},          {"WSWYY/MM/DD", "R01/05/01", true, "2019-05-01"},
    };
    for (const auto& c : cases) {
        const QString format = QString::fromLatin1(c.format);
        const QString mask = objects::compatible::dateEditKindMask(context(), format);
        DateEditField field(context(), format, mask, false);
        field.splitText(QString::fromLatin1(c.text));
        DateParts parts;
        EXPECT_EQ(field.readDateParts(parts, date_t(), 0), c.read) << c.format << " " << c.text;
        date_t date;
        field.readDate(date, date_t());
        EXPECT_EQ(date.valid() ? date->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : std::string(), c.date)
            << c.format << " " << c.text;
    }
}

// A year element longer than any year: its digits, more than a 64-bit number holds, make no date.
TEST_F(CompatDateEdit, AYearOfMoreDigitsThanAnyYearIsNoDate) {
    const QString format = QString(24, QLatin1Char('Y')) + QStringLiteral("/MM/DD");
    const QString mask = objects::compatible::dateEditKindMask(context(), format);
    DateEditField field(context(), format, mask, false);
    field.splitText(QString(24, QLatin1Char('6')) + QStringLiteral("/01/02"));
    date_t date;
    field.readDate(date, date_t());
    EXPECT_FALSE(date.valid());
}

TEST_F(CompatDateEdit, AFormatWithoutDayCompletesFromTheDefaultDayWithinTheMonth) {
    const QString format = QStringLiteral("YYYY/MM");
    const QString mask = objects::compatible::dateEditKindMask(context(), format);
    DateEditField field(context(), format, mask, false);
    field.splitText(QStringLiteral("2024/02"));
    const date_t lastOfJanuary(QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    DateParts parts;
    EXPECT_FALSE(field.readDateParts(parts, lastOfJanuary, 0));
    ASSERT_TRUE(field.completeWithoutDay(parts, lastOfJanuary));
    EXPECT_EQ(parts.day, 29);
}

TEST_F(CompatDateEdit, ANewEditHasNoValueAndTheDefaultLayout) {
    EXPECT_EQ(run("out.report(f.d.maxLength, f.d.format, f.d.value.toString(\"YYYY\"), f.d.invalidDate);\n"
                  "f.d.showFormat = true;\n"),
              std::vector<std::string>{"10 \"YYYY/MM/DD\" \"\" false"});
    EXPECT_EQ(text(), "____/__/__");
    run("f.d.showFormat = false;\n");
    EXPECT_EQ(text(), "");
}

TEST_F(CompatDateEdit, ValuesKeepWhatTheFormatShows) {
    run("f.d.value = new Date(2024, 2, 15, 13, 45, 0);\n");
    EXPECT_EQ(value(), "\"2024-03-15 00:00\"");
    EXPECT_EQ(text(), "2024/03/15");
    run("f.d.format = \"YY/MM/DD\"; f.d.value = new Date(2060, 0, 1);\n");
    EXPECT_EQ(value(), "\"1960-01-01 00:00\"");
    EXPECT_EQ(text(), "60/01/01");
    EXPECT_EQ(shortenedErrors(run("f.d.format = \"Y/MM/DD\";\n")), std::vector<std::string>{"! PKG-37"});
    EXPECT_EQ(run("out.report(f.d.format, f.d.maxLength);\n"), std::vector<std::string>{"\"YY/MM/DD\" 8"});
}

TEST_F(CompatDateEdit, AnInvalidTextIsHighlightedAndKeepsTheValue) {
    run("f.d.value = new Date(2024, 0, 10); f.d.undecidedStyle = 1;\n");
    line->setText(QStringLiteral("2024/02/30"));
    EXPECT_TRUE(edit->decide());
    EXPECT_EQ(run("out.report(f.d.invalidDate, f.d.editText, f.d.value.toString(\"YYYY-MM-DD\"));\n"),
              std::vector<std::string>{"true \"\" \"2024-01-10\""});
    EXPECT_NE(line->styleSheet().indexOf(QStringLiteral("background-color")), -1);
    const QString highlighted = line->styleSheet();
    line->setText(QStringLiteral("2024/2_/29"));
    EXPECT_TRUE(edit->decide());
    EXPECT_EQ(run("out.report(f.d.invalidDate, f.d.editText, f.d.value.toString(\"YYYY-MM-DD\"));\n"),
              std::vector<std::string>{"false \"2024/02/29\" \"2024-02-29\""});
    EXPECT_NE(line->styleSheet(), highlighted);
    // Style 4 empties the text it cannot read.
    run("f.d.undecidedStyle = 4;\n");
    line->setText(QStringLiteral("2024/13/01"));
    edit->decide();
    EXPECT_EQ(text(), "");
}

TEST_F(CompatDateEdit, AValidationHandlerCanRefuseTheNewValue) {
    run("f.g.value = new Date(2024, 0, 10);\n");
    auto* refusing = dynamic_cast<DateEditObject*>(object("f.g"));
    refusing->lineEdit()->setText(QStringLiteral("2024/05/05"));
    EXPECT_FALSE(refusing->decide());
    EXPECT_EQ(run("out.report(f.g.value.toString(\"YYYY-MM-DD\"));\n"), std::vector<std::string>{"\"2024-01-10\""});
}

TEST_F(CompatDateEdit, TypedDigitsFillTheLayoutAndSkipItsLiterals) {
    line->setFocus();
    type("20240315");
    EXPECT_EQ(text(), "2024/03/15");
    EXPECT_EQ(value(), "\"\"");
    EXPECT_TRUE(edit->decide());
    EXPECT_EQ(value(), "\"2024-03-15 00:00\"");
    // A selection inside the day is replaced as a whole.
    line->setSelection(8, 1);
    type("2");
    EXPECT_EQ(text(), "2024/03/2");
    // Letters have no place in a numeric layout.
    line->setCursorPosition(0);
    type("x");
    EXPECT_EQ(text(), "2024/03/2");
}

TEST_F(CompatDateEdit, TheLastDigitWithAutoTabDecidesAndMovesTheFocusOn) {
    run("f.d.autoTab = true;\n");
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    line->setFocus();
    ASSERT_TRUE(line->hasFocus());
    type("2024031");
    EXPECT_TRUE(line->hasFocus());
    type("5");
    QCoreApplication::processEvents();
    EXPECT_EQ(value(), "\"2024-03-15 00:00\"");
    EXPECT_FALSE(line->hasFocus());
}

TEST_F(CompatDateEdit, LettersNameMonthsAndErasAsSoonAsTheyAreUnambiguous) {
    run("f.d.format = \"MON DD\";\n");
    line->setFocus();
    // March and May: the letters stay as typed.
    type("m");
    EXPECT_EQ(text(), "m");
    type("a");
    EXPECT_EQ(text(), "ma");
    line->clear();
    type("d");
    EXPECT_EQ(text(), "DEC ");
    EXPECT_EQ(line->cursorPosition(), 4);
    run("f.d.format = \"WSWYY/MM/DD\";\n");
    const struct {
        const char* keys;
        const char* shown;
    } eras[] = {{"h", "H"}, {"1", "M"}, {"0", ""}, {"r01", "R01/"}};
    for (const auto& e : eras) {
        line->clear();
        type(e.keys);
        EXPECT_EQ(text(), e.shown) << e.keys;
    }
}

TEST_F(CompatDateEdit, ArrowKeysStepTheElementAtTheCaretWithCarry) {
    const struct {
        const char* format;
        const char* text;
        int caret;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"YYYY/MM/DD", "2024/01/31", 9, Qt::Key_Up, "2024/02/01"},
        {"YYYY/MM/DD", "2024/03/01", 9, Qt::Key_Down, "2024/02/29"},
        {"YYYY/MM/DD", "2024/12/15", 6, Qt::Key_Up, "2025/01/15"},
        {"YYYY/MM/DD", "2024/01/31", 6, Qt::Key_Up, "2024/02/31"},
        {"YY/MM/DD", "49/06/01", 1, Qt::Key_Up, "49/06/01"},
        {"YYYY/MM/DD HH24", "2024/01/31 23", 12, Qt::Key_Up, "2024/02/01 00"},
        {"MM/DD HH24", "06/30 23", 7, Qt::Key_Up, "07/01 00"},
        {"MM/DD HH24", "12/31 23", 7, Qt::Key_Up, "12/31 23"},
        {"HH24:MI", "23:59", 4, Qt::Key_Up, "23:59"},
        {"HH24", "23", 1, Qt::Key_Up, "23"},
        {"DD", "31", 1, Qt::Key_Up, "31"},
        {"YYYY/MM/DD", "2024/01/3_", 9, Qt::Key_Down, "2024/01/02"},
        {"WSWYY/MM/DD", "H31/04/30", 2, Qt::Key_Up, "R01/04/30"},
        // Down from January of an era's first year: December of the year before, in its era.
        {"WSWYY/MM/DD", "R01/01/15", 4, Qt::Key_Down, "H30/12/15"},
        {"WSWYY/MM/DD", "H01/01/15", 4, Qt::Key_Down, "S63/12/15"},
        {"WSWYY/MM/DD", "R02/01/15", 4, Qt::Key_Down, "R01/12/15"},
        {"WSWYY/MM/DD", "H31/12/15", 4, Qt::Key_Up, "R02/01/15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        run(std::string("f.d.format = \"") + c.format + "\";\n");
        line->setText(QString::fromLatin1(c.text));
        line->setCursorPosition(c.caret);
        press(c.key);
        EXPECT_EQ(text(), c.after);
    }
}

TEST_F(CompatDateEdit, DeletingEmptiesPositionsAndTheWholeSelection) {
    line->setText(QStringLiteral("2024/03/15"));
    line->setCursorPosition(10);
    press(Qt::Key_Backspace);
    EXPECT_EQ(text(), "2024/03/1");
    line->selectAll();
    press(Qt::Key_Delete);
    EXPECT_EQ(text(), "");
}

TEST_F(CompatDateEdit, UndoTogglesBetweenTheTypedTextAndTheValue) {
    run("f.d.value = new Date(2024, 0, 10);\n");
    line->setCursorPosition(9);
    type("7");
    EXPECT_EQ(text(), "2024/01/17");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "2024/01/10");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "2024/01/17");
    EXPECT_EQ(line->selectedText().toStdString(), "2024/01/17");
}

TEST_F(CompatDateEdit, PastingADateFillsTheElementsAndOtherTextGoesByPosition) {
    QApplication::clipboard()->setText(QStringLiteral("2023-07-04"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), "2023/07/04");
    EXPECT_EQ(line->selectedText().toStdString(), "2023/07/04");
    edit->editOnPaste(QStringLiteral("1999x12y31"));
    EXPECT_EQ(text(), "1999/12/31");
    line->setSelection(0, 4);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "2023-07-04");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1999");
}

TEST_F(CompatDateEdit, TheMenuHasNoRedoAndItsDeleteLeavesPlaceholders) {
    line->setText(QStringLiteral("2024/03/15"));
    line->setSelection(5, 2);
    std::vector<std::string> entries;
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* remove = nullptr;
        for (QAction* action : menu->actions()) {
            entries.push_back(action->text().toStdString());
            if (action->text().startsWith(QLineEdit::tr("Delete")))
                remove = action;
        }
        if (!remove) {
            menu->close();
            return;
        }
        menu->setActiveAction(remove);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &event);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const std::string& e) { return e.find("Redo") != std::string::npos; }), 0);
    EXPECT_NE(std::find_if(entries.begin(), entries.end(), [](const std::string& e) { return e.find("Undo") != std::string::npos; }), entries.end());
    EXPECT_EQ(text(), "2024/__/15");
}

TEST_F(CompatDateEdit, ADoubleClickShowsTodayWithoutCommittingIt) {
    QTest::mouseDClick(line, Qt::LeftButton);
    EXPECT_EQ(line->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(value(), "\"\"");
    run("f.d.disableToday = true;\n");
    line->clear();
    QTest::mouseDClick(line, Qt::LeftButton);
    EXPECT_EQ(text(), "");
}

TEST_F(CompatDateEdit, TheCalendarOffersWhatTheYearElementCanHoldAndKeepsTheTime) {
    run("f.d.format = \"YY/MM/DD HH24:MI\";\n");
    base().show();
    line->setText(QStringLiteral("24/03/15 10:30"));
    QDate minimum, maximum;
    QTimer::singleShot(0, [&minimum, &maximum] {
        auto* dialog = qobject_cast<CalendarDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        minimum = dialog->calendarWidget()->minimumDate();
        maximum = dialog->calendarWidget()->maximumDate();
        dialog->setDate(QDate(2030, 6, 7));
        dialog->accept();
    });
    EXPECT_TRUE(edit->onCalendar(date_t()));
    EXPECT_EQ(minimum, QDate(1950, 1, 1));
    EXPECT_EQ(maximum, QDate(2049, 12, 31));
    EXPECT_EQ(text(), "30/06/07 10:30");
    // Without a day element there is nothing to pick.
    run("f.d.format = \"YYYY/MM\";\n");
    EXPECT_TRUE(edit->onCalendar(date_t()));
}

TEST_F(CompatDateEdit, OutsideCompatibilityModeFocusRemovesTheSelectionUnlessAPopupGaveIt) {
    run("f.d.value = new Date(2024, 0, 10);\n");
    auto* widget = edit->lineEdit();
    line->setSelection(0, 4);
    emit widget->focusIn(Qt::PopupFocusReason);
    EXPECT_EQ(line->selectedText().toStdString(), "2024");
    emit widget->focusIn(Qt::TabFocusReason);
    EXPECT_EQ(line->selectedText().toStdString(), "");
}

} // namespace
} // namespace jex::test
