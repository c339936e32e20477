// The single-line editor: the input-mode validator's character classes, the text box's
// overwrite mode and filtered paste, and the input-method modes the controller sets.

#include "widgets_app_support.h"

#include <jex_ui/widgets/input_method.h>
#include <jex_ui/widgets/input_mode.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QIntValidator>
#include <QSignalSpy>
#include <QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct ValidatorCase {
    int mode;
    const char16_t* text;
    bool acceptable;
    const char16_t* fixed;
};

class InputModes : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(InputModes, AcceptTheirClassesOnly) {
    const ValidatorCase& c = GetParam();
    const QInputModeValidator validator(nullptr, InputMode(c.mode));
    QString text = QString::fromUtf16(c.text);
    int position = 1;
    EXPECT_EQ(validator.validate(text, position), c.acceptable ? QValidator::Acceptable : QValidator::Invalid);
    EXPECT_EQ(text, QString::fromUtf16(c.text)) << "validate changes nothing";
    EXPECT_EQ(position, 1);
    validator.fixup(text);
    EXPECT_EQ(text, QString::fromUtf16(c.fixed));
}

const ValidatorCase kModes[] = {
    {INPUT_NUMERIC, u"12 3", true, u"12 3"},
    {INPUT_NUMERIC | INPUT_EXSPACE, u"12 3", false, u"123"},
    {INPUT_STD, u"a", false, u""},
    {INPUT_STD, u"", true, u""},
    {INPUT_MASK, u"1", false, u""},
    {INPUT_NUMERIC, u"1\t2", true, u"1\t2"},
    {INPUT_EXSPACE, u"\t", false, u""},
    {INPUT_ALPHA, u"aZ1", false, u"aZ"},
    {INPUT_DNUMERIC, u"\u3000", true, u"\u3000"},
    {INPUT_DSYMBOL, u"\u30fb", true, u"\u30fb"},
    {INPUT_DKANA, u"\u30fb\u30a2", false, u"\u30a2"},
    {INPUT_SYMBOL, u"\u00fe\u00ff", false, u"\u00fe"},
    {INPUT_DSYMBOL, u"\u00ff", true, u"\u00ff"},
    {INPUT_DKANJI, u"\ue000\u4e00", true, u"\ue000\u4e00"},
    {INPUT_DSYMBOL, u"\ue000", true, u"\ue000"},
    {INPUT_SYMBOL, u"\uf8f0", true, u"\uf8f0"},
    {INPUT_KANA, u"\uff66", true, u"\uff66"},
    {INPUT_DHIRA, u"\u3042\u30a2", false, u"\u3042"},
    {INPUT_HANKAKU, u"a1-\uff71", true, u"a1-\uff71"},
    {INPUT_KANJI, u"\uff10\u3000\uff01", false, u"\uff10\u3000"},
};
INSTANTIATE_TEST_SUITE_P(Classes, InputModes, ::testing::ValuesIn(kModes));

class TextBox : public ::testing::Test {
protected:
    void SetUp() override {
        box.show();
        box.setFocus();
    }
    QJEXTextBox box;
};

struct OverwriteCase {
    const char* text;
    int cursor;
    const char* typed;
    const char* result;
};

class Overwrite : public TextBox, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(Overwrite, TypedCharactersReplaceTheOnesAfterTheCursor) {
    box.setText(QString::fromLatin1(GetParam().text));
    QSignalSpy changes(&box, &QJEXTextBox::overwriteModeChanged);
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_TRUE(box.isOverwrite());
    EXPECT_EQ(changes.count(), 1);
    box.setCursorPosition(GetParam().cursor);
    QTest::keyClicks(&box, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(box.text().toStdString(), GetParam().result);
}

const OverwriteCase kOverwrites[] = {
    {"abc", 1, "x", "axc"},
    {"abc", 3, "x", "abcx"},
    {"abc", 2, "xyz", "abxyz"},
    {"abc", 0, "xy", "xyc"},
};
INSTANTIATE_TEST_SUITE_P(Typing, Overwrite, ::testing::ValuesIn(kOverwrites));

TEST_F(TextBox, InsertTwiceLeavesTheModeAndSignalsTwice) {
    QSignalSpy changes(&box, &QJEXTextBox::overwriteModeChanged);
    QTest::keyClick(&box, Qt::Key_Insert);
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_FALSE(box.isOverwrite());
    EXPECT_EQ(changes.count(), 2);
}

// In overwrite mode the caret is as wide as the character it covers; at the end it is normal.
TEST_F(TextBox, TheCaretCoversTheCharacterToBeReplaced) {
    box.setText(QStringLiteral("aWc"));
    box.setOverwrite(true);
    box.setCursorPosition(1);
    EXPECT_EQ(box.caretStyle()->caretWidth(), box.fontMetrics().horizontalAdvance(QLatin1Char('W')));
    box.setCursorPosition(3);
    EXPECT_EQ(box.caretStyle()->caretWidth(), -1);
    box.setHideCaret(true);
    box.setCursorPosition(0);
    EXPECT_EQ(box.caretStyle()->caretWidth(), 0);
    EXPECT_EQ(box.caretStyle()->pixelMetric(QStyle::PM_TextCursorWidth), 0);
}

TEST_F(TextBox, AKeyTheValidatorRefusesReplacesNothing) {
    box.setValidator(new QInputModeValidator(&box, INPUT_NUMERIC));
    box.setText(QStringLiteral("123"));
    box.setOverwrite(true);
    box.setCursorPosition(1);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    QTest::keyClicks(&box, QStringLiteral("9"));
    EXPECT_EQ(box.text(), QStringLiteral("193"));
}

TEST_F(TextBox, PasteKeepsOnlyWhatTheInputModeAllows) {
    box.setValidator(new QInputModeValidator(&box, INPUT_NUMERIC));
    box.setText(QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("a3b"));
    box.setCursorPosition(1);
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), QStringLiteral("132"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    box.setSelection(0, 1);
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), QStringLiteral("32")) << "the selection goes, nothing comes";
    EXPECT_FALSE(box.isPastingDuringKeyEvent()) << "only during the key";
}

TEST_F(TextBox, APasteAnotherValidatorRefusesChangesNothing) {
    box.setValidator(new QIntValidator(0, 999, &box));
    box.setText(QStringLiteral("12"));
    box.setSelection(0, 1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    QTest::keySequence(&box, QKeySequence::Paste);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("1"));
}

TEST_F(TextBox, InputMethodCommitsPassTheInputMode) {
    box.setValidator(new QInputModeValidator(&box, INPUT_NUMERIC));
    QSignalSpy commits(&box, &QJEXTextBox::inputMethod);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("1a2"));
    QCoreApplication::sendEvent(&box, &event);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.at(0).at(1).toString(), QStringLiteral("1a2"));
}

struct ImeCase {
    constants::ImeMode mode;
    std::uint32_t before;
    // -1: no such call
    int open;
    long long conversion;
};

class ImeModes : public ::testing::TestWithParam<ImeCase> {};

TEST_P(ImeModes, OpenAndConvertTheFocusedWidgetsInputMethod) {
    QJEXTextBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &box);
    box.setProperty("jex_ime_conversion", GetParam().before);
    box.setProperty("jex_ime_sentence", 7u);
    ImeBackend& backend = ImeBackend::instance();
    backend.clearCalls();
    const int released = backend.released();
    InputMethodController::setImeMode(GetParam().mode);
    EXPECT_EQ(backend.released(), released + 1);
    int open = -1;
    long long conversion = -1;
    for (const ImeBackend::Call& call : backend.calls()) {
        EXPECT_EQ(call.widget, &box);
        if (call.kind == ImeBackend::Call::Open)
            open = call.open ? 1 : 0;
        else {
            conversion = call.conversion;
            EXPECT_EQ(call.sentence, 7u);
            EXPECT_EQ(open, 1) << "opened first";
        }
    }
    EXPECT_EQ(open, GetParam().open);
    EXPECT_EQ(conversion, GetParam().conversion);
    if (open == 0) {
        EXPECT_TRUE(box.inputMethodHints().testFlag(Qt::ImhLatinOnly));
    }
    if (open == 1 && (conversion & ImeBackend::kNative)) {
        EXPECT_FALSE(box.inputMethodHints() & (Qt::ImhLatinOnly | Qt::ImhPreferLatin));
    }
    if (open == 1 && conversion >= 0 && !(conversion & ImeBackend::kNative)) {
        EXPECT_TRUE(box.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    }
}

const ImeCase kImeModes[] = {
    {constants::IME_ALPHA, 0x1B, 1, 0x10},  {constants::IME_KANA, 0x19, 1, 0x13},
    {constants::IME_DALPHA, 0x13, 1, 0x18}, {constants::IME_DKANA, 0x10, 1, 0x1B},
    {constants::IME_DHIRA, 0x12, 1, 0x19},  {constants::IME_CLOSE, 0x19, 0, -1},
    {constants::IME_OPEN, 0x19, 1, -1},     {constants::IME_STD, 0x19, -1, -1},
    {constants::IME_DISABLE, 0x19, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(Modes, ImeModes, ::testing::ValuesIn(kImeModes));

TEST(ImeModesWithoutFocus, DoNothing) {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ImeBackend::instance().clearCalls();
    const int obtained = ImeBackend::instance().obtained();
    InputMethodController::setImeMode(constants::IME_OPEN);
    EXPECT_TRUE(ImeBackend::instance().calls().empty());
    EXPECT_EQ(ImeBackend::instance().obtained(), obtained);
}

} // namespace
} // namespace jex::test
