// The previous generation's number edit: the text it renders from its format as digits are
// typed, the limits of a format, the value that changes only when the field is decided, the
// null state, the clipboard keys and the calculator's remembered size.

#include "compat_actor_support.h"

#include <jex_compat/objects/number_edit_object.h>

#include <jexrt/runtime/app_settings.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::NumberEditObject;

// A script class on the number edit, so that a handler can be told to refuse.
const std::string kForm =
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "import \"plugin://jex_compat/Extension3/Prepare\";\n"
    "namespace T {\n"
    "  class Num extends JEX::Compatible::V51::Extension3::NumberEdit {\n"
    "    property refuse { get { return r; } set(v) { r = v; } var r = false; }\n"
    "    function OnTouch(e) { root.out.report(\"Touch\", value); }\n"
    "    function OnValidate(e) { if (refuse) return 1; return 0; }\n"
    "  }\n"
    "}\n"
    "Form f { x = 0; y = 0; width = 300; height = 100;\n"
    "  T::Num n { x = 10; y = 10; width = 150; height = 24; }\n"
    "}\n";

class CompatNumberEdit : public CompatWindowScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        base().show();
    }
    NumberEditObject& edit() { return dynamic_cast<NumberEditObject&>(*object("f.n")); }
    QLineEdit* line() { return edit().lineEdit(); }
    QString shown() { return line()->text(); }
    void type(const char* keys) { QTest::keyClicks(line(), QString::fromLatin1(keys)); }
    std::vector<std::string> decided() {
        lines.clear();
        edit().decide();
        return lines;
    }
};

TEST_F(CompatNumberEdit, ANewOneShowsZeroRightAlignedWithoutInputMethod) {
    EXPECT_EQ(shown(), QStringLiteral("0"));
    EXPECT_TRUE(line()->alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(run("out.report(f.n.value, f.n.isNull, f.n.imeMode, f.n.border, f.n.verticalAlign);\n"),
              std::vector<std::string>{"0 false 16384 true 1"});
}

// Typed text is rendered by the format; each row types its keys into a fresh field.
TEST_F(CompatNumberEdit, TypedKeysBuildTheTextByTheFormatsRules) {
    const struct {
        const char* format;
        const char* keys;
        const char* text;
    } cases[] = {
        {"", "1234567890123456789", "123456789012345"},  // an empty format takes 15 digits
        {"", "00012", "12"},                             // leading zeros are swallowed
        {"", "-5", "-5"},
        {"", "5--+", "5"},
        {"", "1.25", "1.25"},
        {"S99999D99", "1234567", "+12345.00"},           // the sixth integer digit is refused
        {"S99999D99", "12.345", "+12.34"},               // two decimals fill the field
        {"99999", "12.3", "123"},                        // no point in the format
        {"99999", "-7", "7"},                            // nor a sign
    };
    for (const auto& c : cases) {
        run(std::string("f.n.format = \"") + c.format + "\"; f.n.value = 0;\n");
        line()->deselect();
        type(c.keys);
        EXPECT_EQ(shown().toStdString(), c.text) << c.format << " / " << c.keys;
    }
    // A negative value a script gives is never shown without its sign.
    run("f.n.format = \"99,999\"; f.n.value = -1234;\n");
    EXPECT_EQ(shown(), QStringLiteral("-1,234"));
}

TEST_F(CompatNumberEdit, BackspaceTakesBackTheLastTypedPart) {
    run("f.n.format = \"S99990D99\";\n");
    line()->deselect();
    type("12.5");
    EXPECT_EQ(shown(), QStringLiteral("+12.50"));
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("+12.00"));
    QTest::keyClick(line(), Qt::Key_Backspace);  // the point
    QTest::keyClick(line(), Qt::Key_Backspace);
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), QStringLiteral("+0.00"));
}

TEST_F(CompatNumberEdit, TheValueChangesOnlyWhenTheFieldIsDecided) {
    line()->deselect();
    type("42");
    EXPECT_EQ(run("out.report(f.n.value);\n"), std::vector<std::string>{"0"});
    EXPECT_EQ(decided(), std::vector<std::string>{"\"Touch\" 42"});
    EXPECT_EQ(decided(), std::vector<std::string>{}) << "nothing changed, nothing touched";
    ASSERT_EQ(run("f.n.refuse = true;\n"), std::vector<std::string>{});
    line()->deselect();
    type("7");
    EXPECT_EQ(decided(), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.n.value);\n"), std::vector<std::string>{"42"});
    EXPECT_EQ(shown(), QStringLiteral("427"));
}

TEST_F(CompatNumberEdit, ADecidedValueIsRoundedToTheFormat) {
    run("f.n.format = \"99999D99\"; f.n.value = 1.234;\n");
    EXPECT_EQ(shown(), QStringLiteral("1.23"));
    EXPECT_EQ(decided(), std::vector<std::string>{"\"Touch\" 1.23"});
}

TEST_F(CompatNumberEdit, TheNullStateIsKeptApartFromTheValue) {
    run("f.n.format = \"N99990\"; f.n.isNull = true;\n");
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(run("out.report(f.n.isNull, f.n.value); f.n.value = 3; out.report(f.n.isNull, f.n.value);\n"),
              (std::vector<std::string>{"true 0", "false 3"}));
    EXPECT_EQ(shown(), QStringLiteral("3"));
}

TEST_F(CompatNumberEdit, CopyFollowsCopyableAndCutClearsTheWholeField) {
    run("f.n.value = 1234;\n");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    line()->setSelection(1, 2);
    QTest::keyClick(line(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("23"));
    run("f.n.copyable = false;\n");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    line()->setSelection(1, 2);
    QTest::keyClick(line(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    run("f.n.copyable = true;\n");
    line()->setSelection(0, 2);
    QTest::keyClick(line(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_EQ(shown(), QStringLiteral("0"));
    QApplication::clipboard()->setText(QStringLiteral("5a6"));
    QTest::keyClick(line(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), QStringLiteral("56"));
}

// Tabbing in selects the number part, without the format's literal prefix.
TEST_F(CompatNumberEdit, FocusSelectsTheNumberPartUnlessToldOtherwise) {
    run("f.n.format = \"\\\"No.\\\"99990\"; f.n.value = 12;\n");
    ASSERT_EQ(shown(), QStringLiteral("No.12"));
    QApplication::setActiveWindow(&base());
    line()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(line()->selectedText(), QStringLiteral("12"));
    line()->clearFocus();
    run("f.n.selectAllOnFocus = 1;\n");
    line()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(line()->selectedText().isEmpty());
}

// The calculator runs modally: a timer answers it, noting the size it opened at.
class CompatNumberEditCalculator : public CompatNumberEdit {
protected:
    QSize answer(bool accept, QSize resizeTo) {
        QSize opened;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->size();
            dialog->resize(resizeTo);
            accept ? dialog->accept() : dialog->reject();
        });
        QTest::keyClick(line(), Qt::Key_Space);
        return opened;
    }
};

TEST_F(CompatNumberEditCalculator, OpensAt300SquareFirstThenAtTheLastAcceptedSize) {
    AppSettings().remove(QStringLiteral("settings/compatible/numberedit/calculator/size"));
    EXPECT_EQ(answer(true, QSize(340, 320)), QSize(300, 300));
    EXPECT_EQ(answer(false, QSize(200, 200)), QSize(340, 320));
    EXPECT_EQ(answer(true, QSize(310, 330)), QSize(340, 320)) << "a cancelled size is not kept";
    EXPECT_EQ(AppSettings().value(QStringLiteral("settings/compatible/numberedit/calculator/size")).toSize(),
              QSize(310, 330));
    run("f.n.disableHelper = true;\n");
    EXPECT_EQ(answer(true, QSize(1, 1)), QSize()) << "no calculator while it is disabled";
}

} // namespace
} // namespace jex::test
