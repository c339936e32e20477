// The display objects' script utilities: the one timer of an object and the intervals it
// takes, the cursor stack, scroll positions of a form before and after its first sync, the
// widget snapshot and the display text of values with a format text.

#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/label_object.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimerEvent>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;

// The interval Qt runs the widget's timer with; -1 when the widget has no such timer.
int registeredInterval(QWidget* widget, int id) {
    for (const QAbstractEventDispatcher::TimerInfo& info :
         QAbstractEventDispatcher::instance()->registeredTimers(widget)) {
        if (info.timerId == id)
            return info.interval;
    }
    return -1;
}

struct IntervalCase {
    const char* seconds;
    int milliseconds; // -1: refused
};

class TimerIntervals : public UiScript, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TimerIntervals, AreWholeMillisecondsFromOneToTheIntRange) {
    const std::vector<std::string> seen = run(std::string("Label l;\nl.setTimer(") + GetParam().seconds + ");\n");
    DisplayObject* label = object("l");
    if (GetParam().milliseconds < 0) {
        EXPECT_EQ(seen, std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
        EXPECT_EQ(label->timerId(), 0);
        return;
    }
    EXPECT_EQ(seen, std::vector<std::string>{});
    ASSERT_NE(label->timerId(), 0);
    // Qt reports the intervals of timers above 20 s, which it keeps in seconds, wrapped.
    if (GetParam().milliseconds <= 20000) {
        EXPECT_EQ(registeredInterval(label->widget(), label->timerId()), GetParam().milliseconds);
    }
}

const IntervalCase kIntervals[] = {
    {"0.0015", 1},       {"0.0004", 1},   {"0", 1},         {"2", 2000}, {"2147483.647", 2147483647},
    {"2147483.648", -1}, {"4294967.3", -1}, {"-0.5", -1},
};
INSTANTIATE_TEST_SUITE_P(Seconds, TimerIntervals, ::testing::ValuesIn(kIntervals));

class Timers : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Label l { function OnTimer(e) { root.out.report(\"Timer\"); } }\n"), std::vector<std::string>{});
    }
    void expire(int id) {
        QTimerEvent event(id);
        QCoreApplication::sendEvent(widget("l"), &event);
    }
};

TEST_F(Timers, AOneShotTimerRaisesTimerOnce) {
    run("l.setTimer(2, true);\n");
    const int id = object("l")->timerId();
    ASSERT_NE(id, 0);
    expire(id);
    expire(id);
    EXPECT_EQ(lines, std::vector<std::string>{"\"Timer\""});
    EXPECT_EQ(object("l")->timerId(), 0);
    EXPECT_EQ(registeredInterval(widget("l"), id), -1) << "stopped";
}

TEST_F(Timers, ARepeatingTimerRaisesTimerEachTimeAndOtherTimersNot) {
    run("l.setTimer(2);\n");
    const int id = object("l")->timerId();
    expire(id);
    expire(id + 1000);
    expire(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Timer\"", "\"Timer\""}));
}

// The intervals of the widget's timers.
std::vector<int> intervals(QWidget* widget) {
    std::vector<int> out;
    for (const QAbstractEventDispatcher::TimerInfo& info : QAbstractEventDispatcher::instance()->registeredTimers(widget))
        out.push_back(info.interval);
    return out;
}

TEST_F(Timers, ASecondTimerReplacesTheFirstAndRemoveStopsIt) {
    run("l.setTimer(2);\nl.setTimer(3);\n");
    EXPECT_EQ(intervals(widget("l")), std::vector<int>{3000});
    const int second = object("l")->timerId();
    expire(second + 1);
    EXPECT_EQ(lines, std::vector<std::string>{});
    run("l.removeTimer();\nl.removeTimer();\n");
    EXPECT_EQ(object("l")->timerId(), 0);
    EXPECT_EQ(intervals(widget("l")), std::vector<int>{});
}

// A real one-millisecond timer reaches the script through the event loop.
TEST_F(Timers, ARealShortTimerFires) {
    run("l.setTimer(0.001, true);\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lines.empty(); }, 5000));
    EXPECT_EQ(lines, std::vector<std::string>{"\"Timer\""});
}

class Cursors : public UiScript {
protected:
    void TearDown() override {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(Cursors, EveryWaitCursorNeedsItsOwnReset) {
    run("Label l;\nl.setCursor();\nl.setCursor();\n");
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    run("l.resetCursor();\n");
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "one level left";
    run("l.resetCursor();\n");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Cursors, APictureIsTheWidgetsCursorUntilReset) {
    EXPECT_EQ(run("Form f { Label l { width = 16; height = 16; } }\nvar img = f.l.grab();\nf.l.setCursor(img);\nf.setCursor(img);\n"
                  "f.setCursor();\n"),
              std::vector<std::string>{});
    QWidget* label = widget("f.l");
    auto* area = qobject_cast<QScrollArea*>(widget("f"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(label->cursor().pixmap().isNull());
    EXPECT_EQ(area->viewport()->cursor().shape(), Qt::BitmapCursor) << "a scroll area's viewport shows it";
    // The override goes first, then the picture.
    run("f.resetCursor();\n");
    EXPECT_EQ(area->viewport()->cursor().shape(), Qt::BitmapCursor);
    run("f.resetCursor();\nf.l.resetCursor();\n");
    EXPECT_EQ(area->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
}

TEST_F(Cursors, AnEmptyPictureIsRefused) {
    EXPECT_EQ(run("Label l;\nl.setCursor(null);\n"), std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_FALSE(widget("l")->testAttribute(Qt::WA_SetCursor));
}

class ScrollPositions : public UiScript {
protected:
    static constexpr const char* kForm = "Form f { x = 0; y = 0; width = 100; height = 100;\n"
                                         "  Label big { x = 0; y = 0; width = 400; height = 500; } }\n";
    QScrollBar* bar(bool vertical) {
        auto* area = qobject_cast<QScrollArea*>(widget("f"));
        return vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    }
};

TEST_F(ScrollPositions, ADirectionOtherThanTwoOrFourIsRefused) {
    EXPECT_EQ(run(std::string(kForm) + "f.setScrollPos(10, 3);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(bar(true)->value(), 0);
}

TEST_F(ScrollPositions, ReadingADirectionOtherThanTwoOrFourIsRefused) {
    EXPECT_EQ(run(std::string(kForm) + "var p = f.getScrollPos(1);\nout.report(p);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
}

TEST_F(ScrollPositions, AWidgetThatDoesNotScrollAnswersZero) {
    EXPECT_EQ(run("Label l;\nl.setScrollPos(30);\nout.report(l.getScrollPos(), l.getScrollPos(2));\n"),
              std::vector<std::string>{"0 0"});
}

TEST_F(ScrollPositions, AfterTheFirstSyncTheBarMovesAtOnceWithinItsRange) {
    run(kForm);
    base().show();
    ASSERT_GT(bar(true)->maximum(), 50);
    EXPECT_EQ(run("f.setScrollPos(40);\nf.setScrollPos(25, 2);\nout.report(f.getScrollPos(), f.getScrollPos(2));\n"
                  "f.setScrollPos(100000);\n"),
              std::vector<std::string>{"40 25"});
    EXPECT_EQ(bar(true)->value(), bar(true)->maximum());
    EXPECT_EQ(bar(false)->value(), 25);
}

// Before the first sync the last position waits for the laid-out form.
TEST_F(ScrollPositions, BeforeTheFirstSyncTheLastPositionIsAppliedAfterIt) {
    run(std::string(kForm) + "f.setScrollPos(10);\nf.setScrollPos(30, 2);\n");
    base().show();
    EXPECT_EQ(bar(false)->value(), 0) << "waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(bar(false)->value(), 30);
    EXPECT_EQ(bar(true)->value(), 0) << "replaced by the later one";
}

class Snapshots : public UiScript {};

TEST_F(Snapshots, GrabIsAnImageOfTheWholeWidget) {
    EXPECT_EQ(run("Label l { x = 0; y = 0; width = 30; height = 20; bgColor = 0xFFFF0000; }\n"),
              std::vector<std::string>{});
    base().show();
    EXPECT_EQ(run("var img = l.grab();\nout.report(img.width, img.height);\n"), std::vector<std::string>{"30 20"});
}

struct FormatCase {
    Primitive::Type type;
    Primitive value;
    const char16_t* format;
    std::int64_t option;
    const char16_t* text;
};

class FormattedValues : public UiScript, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormattedValues, TakeTheFormatterOfTheType) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(DisplayObject::formatValue(context(), c.type, c.value, string_t(c.format),
                                         objects::ui::constants::FormatValueOption(c.option))
                  .q_str(),
              QString::fromUtf16(c.text));
}

using T = Primitive::Type;
const FormatCase kFormats[] = {
    {T::Number, Primitive::Number(1.5), u"", 0, u"1.5"},
    {T::Number, Primitive::Number(1234.5), u"9,999.99", 0, u"1,234.50"},
    {T::Number, Primitive::Number(-5), u"S990", 0, u"-5"},
    {T::Number, Primitive::String(u"7"), u"", 0, u"7"},
    {T::Integer, Primitive::Integer(42), u"", 0, u"42"},
    {T::String, Primitive::String(u"a\r\nb"), u"", 1, u"a\u200B\u200Bb"},
    {T::String, Primitive::String(u"a\nb\r"), u"", 0, u"a\nb\r"},
    {T::String, Primitive::String(u"abcdef"), u"S2.3", 0, u"cde"},
};
INSTANTIATE_TEST_SUITE_P(Values, FormattedValues, ::testing::ValuesIn(kFormats));

// A label shows its value through its format text, which its declared type chooses.
TEST_F(FormattedValues, ALabelShowsItsValueThroughItsFormat) {
    const Class& cls = context().classManager().get(qname_t::fromString(string_t(u"JEX::Common::UI::Label")));
    const auto label = Reference::Local<objects::ui::LabelObject>::make(context(), cls, sym(u"Number"));
    label->setFormat(QStringLiteral("9,999.00"));
    label->setValue(Variant(Primitive::Number(1234.5)));
    EXPECT_EQ(label->title(), QStringLiteral("1,234.50"));
    label->setFormat(QString());
    EXPECT_EQ(label->title(), QStringLiteral("1234.5"));
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// The pickers run modally: a step of the event loop inside the dialog's own loop looks at
// the dialog and ends it.
class Pickers : public UiScript {
protected:
    void whenOpen(std::function<void(QDialog&)> step) {
        QTimer::singleShot(0, [step] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
        });
    }
};

TEST_F(Pickers, TheCalculatorOpensAtThreeHundredSquareAndCancelGivesVoid) {
    QSize size;
    QString shown;
    whenOpen([&](QDialog& dialog) {
        size = dialog.size();
        shown = dialog.findChild<QLineEdit*>()->text();
        dialog.reject();
    });
    EXPECT_EQ(run("var v = DisplayObject.showCalculator();\nout.report(v == null);\n"), std::vector<std::string>{"true"});
    EXPECT_EQ(size, QSize(300, 300));
    EXPECT_EQ(shown, QStringLiteral("0"));
}

TEST_F(Pickers, TheCalculatorGivesTheValueEqualsReports) {
    whenOpen([](QDialog& dialog) {
        for (QToolButton* key : dialog.findChildren<QToolButton*>()) {
            if (key->text() == QStringLiteral("="))
                key->click();
        }
    });
    EXPECT_EQ(run("var v = DisplayObject.showCalculator(2.5, \"Sum\", 10, 20, 200);\nout.report(v);\n"),
              std::vector<std::string>{"2.5"});
}

TEST_F(Pickers, TheFontSelectorGivesTheChosenFont) {
    QString title;
    whenOpen([&](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.accept();
    });
    EXPECT_EQ(run("var f = DisplayObject.showFontSelector(new Font(\"DejaVu Sans\", 12, true), \"Pick\");\n"
                  "out.report(f.kind, f.size, f.bold);\n"),
              std::vector<std::string>{"\"DejaVu Sans\" 12 true"});
    EXPECT_EQ(title, QStringLiteral("Pick"));
}

TEST_F(Pickers, AnInvalidDateFailsBeforeTheCalendarOpens) {
    EXPECT_EQ(run("var d = DisplayObject.showCalendar(new Date(), \"t\", new Date(\"nonsense\"));\nout.report(d);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Pickers, TheCalendarGivesThePickedDayAtMidnight) {
    whenOpen([](QDialog& dialog) {
        auto* calendar = dialog.findChild<QCalendarWidget*>();
        EXPECT_EQ(calendar->minimumDate(), QDate(2026, 2, 1)) << "months count from 0";
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 2, 10));
        calendar->setSelectedDate(QDate(2026, 2, 3));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("t"));
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    });
    EXPECT_EQ(run("var d = DisplayObject.showCalendar(new Date(2026, 1, 10, 15, 30), \"t\", new Date(2026, 1, 1));\n"
                  "out.report(d);\n"),
              std::vector<std::string>{"2026/02/03 00:00:00"});
}

} // namespace
} // namespace jex::test
