// The NumberEdit on a shown form: its defaults, the 15-digit range kept as requested across
// decimals, maxLength as a range (too short for the decimals, or below 1, is refused), values
// clamped and rounded for showing, typed numbers decided with "Validate" and "Touch", steps
// that decide at once, the spin box's overwrite, decimal-point and sign rules, and where its
// cursor may stand while group separators are shown.

#include "editor_form_support.h"

#include <jex_ui/objects/number_edit_object.h>
#include <jex_ui/widgets/qjex_date_time_edit.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cmath>

namespace jex::test {
namespace {

using objects::ui::NumberEditObject;
using objects::ui::QJEXDoubleSpinBoxObject;

class NumberEdits : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 200; width = 200; height = 24; }\n"
                      "  NumberEdit n { x = 10; y = 10; width = 200; height = 24;\n"
                      "    function OnValidate(e) { root.out.report(\"validate\", e.currentValue, e.newValue); }\n"
                      "    function OnTouch(e) { root.out.report(\"touch\", value); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.u");
        lines.clear();
    }
    QJEXDoubleSpinBoxObject& spin() { return *dynamic_cast<NumberEditObject&>(*object("f.n")).spinBox(); }
    QLineEdit& edit() { return *spin().editWidget(); }
    void focus() {
        focusOn("f.n");
    }
    void leave() {
        focusOn("f.u");
    }
};

TEST_F(NumberEdits, ANewEditHoldsZeroInFifteenDigits) {
    EXPECT_EQ(run("out.report(f.n.value, f.n.minimum, f.n.maximum, f.n.step, f.n.decimals, f.n.maxLength);\n"
                  "out.report(f.n.showSpin, f.n.groupSeparator, f.n.showDecimals, f.n.zeroSuppress, f.n.prefix, "
                  "f.n.suffix);\n"),
              (std::vector<std::string>{"0 0 999999999999999 1 0 15", "true false false false \"\" \"\""}));
}

TEST_F(NumberEdits, DecimalsClipTheMaximumAndTheRequestedOneComesBack) {
    EXPECT_EQ(run("f.n.decimals = 2; out.report(f.n.maximum); f.n.decimals = 0; out.report(f.n.maximum);\n"),
              (std::vector<std::string>{"9999999999999.99", "999999999999999"}));
}

TEST_F(NumberEdits, MaxLengthGivesTheRangeThatFits) {
    struct Case {
        int decimals, length;
        const char* range;
    } const cases[] = {{2, 4, "0 9.99 4"}, {2, 5, "-9.99 99.99 5"}, {0, 5, "-9999 99999 5"}, {0, 1, "0 9 1"}};
    for (const Case& c : cases)
        EXPECT_EQ(run("f.n.decimals = " + std::to_string(c.decimals) + "; f.n.maxLength = " +
                      std::to_string(c.length) + "; out.report(f.n.minimum, f.n.maximum, f.n.maxLength);\n"),
                  std::vector<std::string>{c.range})
            << c.decimals << " " << c.length;
}

struct RefusedLength {
    int decimals, length;
};

class NumberEditLengthRefusal : public NumberEdits, public ::testing::WithParamInterface<RefusedLength> {};

// Too short for the decimals, or no character at all (an inverted range), changes nothing.
TEST_P(NumberEditLengthRefusal, RaisesOutOfRangeAndKeepsTheRange) {
    run("f.n.decimals = " + std::to_string(GetParam().decimals) + ";\n");
    const std::vector<std::string> refused = run("f.n.maxLength = " + std::to_string(GetParam().length) + ";\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("PropertyAccess_OutOfRange"), std::string::npos) << refused.front();
    EXPECT_NE(refused.front().find("maxLength"), std::string::npos) << refused.front();
    auto& number = dynamic_cast<NumberEditObject&>(*object("f.n"));
    EXPECT_EQ(number.minimum(), 0.0);
    EXPECT_EQ(number.maximum(), NumberEditObject::kDigitLimit * std::pow(10.0, -GetParam().decimals));
}

const RefusedLength kRefusedLengths[] = {{2, 3}, {0, 0}, {1, 0}};
INSTANTIATE_TEST_SUITE_P(Lengths, NumberEditLengthRefusal, ::testing::ValuesIn(kRefusedLengths));

TEST_F(NumberEdits, AValueIsClampedIntoTheRangeAndRoundedOnlyForShowing) {
    EXPECT_EQ(run("f.n.decimals = 2; f.n.value = 1.234; out.report(f.n.value);\n"), std::vector<std::string>{"1.234"});
    EXPECT_EQ(edit().text(), QStringLiteral("1.23"));
    EXPECT_EQ(run("f.n.minimum = 10; f.n.value = 5; out.report(f.n.value);\n"), std::vector<std::string>{"10"});
}

TEST_F(NumberEdits, ATypedNumberIsValidatedThenTouchedOnLeaving) {
    focus();
    edit().selectAll();
    QTest::keyClicks(&edit(), "42");
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" 0 42", "\"touch\" 42"}));
}

// Focused and left without a key, the edit keeps its value as the script gave it, finer than it
// shows, and tells nothing.
TEST_F(NumberEdits, LeftUnchangedItTouchesNothing) {
    for (const char* value : {"1.234", "5", "-0.001"}) {
        SCOPED_TRACE(value);
        run(std::string("f.n.minimum = -10; f.n.decimals = 2; f.n.value = ") + value + ";\n");
        lines.clear();
        focus();
        leave();
        EXPECT_EQ(lines, std::vector<std::string>{});
        EXPECT_EQ(run("out.report(f.n.value);\n"), std::vector<std::string>{value});
    }
}

TEST_F(NumberEdits, AStepDecidesAtOnce) {
    focus();
    QTest::keyClick(&edit(), Qt::Key_Up);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" 0 1", "\"touch\" 1"}));
}

TEST_F(NumberEdits, OverwriteTypesOverDigitsAndMinusTogglesTheSign) {
    run("f.n.minimum = -100; f.n.maximum = 100; f.n.value = 5;\n");
    focus();
    edit().setCursorPosition(0);
    // Keys reach the spin box, the inner edit's focus proxy.
    QTest::keyClick(&spin(), Qt::Key_Minus);
    EXPECT_EQ(edit().text(), QStringLiteral("-5"));
    QTest::keyClick(&spin(), Qt::Key_Minus);
    EXPECT_EQ(edit().text(), QStringLiteral("5"));
    run("f.n.maximum = 999; f.n.value = 123;\n");
    QTest::keyClick(&spin(), Qt::Key_Insert);
    EXPECT_EQ(run("out.report(f.n.overwrite);\n"), std::vector<std::string>{"true"});
    edit().setCursorPosition(1);
    QTest::keyClicks(&spin(), "9");
    EXPECT_EQ(edit().text(), QStringLiteral("193"));
}

TEST_F(NumberEdits, AnOverwritingPasteReplacesAsManyDigitsOnlyWhenTheResultIsANumber) {
    run("f.n.maximum = 999999; f.n.value = 123456;\n");
    focus();
    spin().setOverwrite(true);
    struct Case {
        const char* clip;
        const char* shown;
    } const cases[] = {{"12", "112456"}, {"x9", "112456"}};
    for (const Case& c : cases) {
        edit().setCursorPosition(1);
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keyClick(&spin(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit().text(), QString::fromLatin1(c.shown)) << c.clip;
    }
}

TEST_F(NumberEdits, ZeroSuppressionShowsZeroEmptyAndAnEmptyNumberReadsZero) {
    run("f.n.zeroSuppress = true;\n");
    EXPECT_EQ(edit().text(), QString());
    QString empty;
    spin().fixup(empty);
    EXPECT_EQ(empty, QStringLiteral("0"));
}

// The caret styles of the number and date widgets belong to their inner edits and go with them.
TEST(EditorCaretStyles, AreFreedWithTheirWidgets) {
    QPointer<QCaretStyle> numberCaret;
    QPointer<QCaretStyle> dateCaret;
    {
        QJEXDoubleSpinBoxObject spin;
        objects::ui::QJEXDateTimeEdit date;
        numberCaret = spin.editWidget()->findChild<QCaretStyle*>();
        dateCaret = date.editWidget()->findChild<QCaretStyle*>();
        ASSERT_TRUE(numberCaret);
        ASSERT_TRUE(dateCaret);
        EXPECT_EQ(spin.editWidget()->style(), numberCaret.data());
    }
    EXPECT_TRUE(numberCaret.isNull());
    EXPECT_TRUE(dateCaret.isNull());
}

// With group separators "1,234.50" the cursor stays between the decimal point (or, without
// decimals, the number's end) and the suffix.
struct CursorClampCase {
    const char* name;
    int decimals;
    const char* suffix;
    bool grouped;
    int requested;
    int expected;
};

class SpinBoxCursorClamp : public ::testing::TestWithParam<CursorClampCase> {};

TEST_P(SpinBoxCursorClamp, KeepsTheCursorWhereDigitsAreTyped) {
    const CursorClampCase& c = GetParam();
    QJEXDoubleSpinBoxObject spin;
    spin.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    spin.setRange(0, 1e7);
    spin.setDecimals(c.decimals);
    spin.setSuffix(QString::fromLatin1(c.suffix));
    spin.setGroupSeparatorShown(c.grouped);
    spin.setValue(1234.5);
    QLineEdit& line = *spin.editWidget();
    line.setCursorPosition(c.requested);
    EXPECT_EQ(line.cursorPosition(), c.expected) << line.text().toStdString();
    if (c.grouped) {
        EXPECT_FALSE(spin.adjustCursorPosition(line.cursorPosition())) << "the position it chose stands";
    }
}

const CursorClampCase kCursorClampCases[] = {
    {"IntoTheIntegerPartGoesToThePoint", 2, "", true, 1, 5},
    {"TheDecimalPlacesStay", 2, "", true, 7, 7},
    {"IntoTheSuffixGoesToItsStart", 2, " kg", true, 10, 8},
    {"WithoutDecimalsToTheNumbersEnd", 0, " kg", true, 2, 5},
    {"WithoutSeparatorsAnywhere", 2, " kg", false, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Positions, SpinBoxCursorClamp, ::testing::ValuesIn(kCursorClampCases),
                         [](const ::testing::TestParamInfo<CursorClampCase>& info) { return std::string(info.param.name); });

TEST(SpinBoxCursor, EndingASelectionPutsTheCursorAtTheNumbersEndWithTheNormalCaret) {
    QJEXDoubleSpinBoxObject spin;
    spin.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    spin.setRange(0, 1e7);
    spin.setDecimals(2);
    spin.setSuffix(QStringLiteral(" kg"));
    spin.setGroupSeparatorShown(true);
    spin.setOverwrite(true);
    spin.setValue(1234.5);
    QLineEdit& line = *spin.editWidget();
    auto* caret = spin.editWidget()->findChild<QCaretStyle*>();
    ASSERT_NE(caret, nullptr);
    line.setCursorPosition(6);
    EXPECT_EQ(caret->caretWidth(), spin.fontMetrics().horizontalAdvance(QLatin1Char('5'))) << "covers the digit";
    line.setSelection(0, 3);
    line.deselect();
    EXPECT_EQ(line.cursorPosition(), 8);
    EXPECT_EQ(caret->caretWidth(), -1);
}

} // namespace
} // namespace jex::test
