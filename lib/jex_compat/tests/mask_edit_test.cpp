// Native strings are reported as they are, without quotes.
// The previous generation's masked edit of a Japanese actor (code page 932): the value shown
// under its mask, typed characters taking the next input position, deciding a text that does
// not fit, its marking, pasting over literals, committed input-method text and the clipboard.

#include "compat_actor_support.h"

#include <jex_compat/objects/mask_edit_object.h>

#include <jex/types/codepage.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::MaskEditObject;

// The code page is chosen once per process, on first use: before any test runs.
const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

// The actor's locale manager copies the application's locale when the actor is set up.
struct JapaneseLocale {
    JapaneseLocale() { ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("ja_JP"))); }
};

const std::string kForm = kExtension4Groups +
                          "namespace T {\n"
                          "  class Masked extends JEX::Compatible::V51::Extension4::MaskEdit {\n"
                          "    function OnValidate(e) { root.out.report(\"Validate\", e.currentValue, e.newValue); }\n"
                          "    function OnTouch(e) { root.out.report(\"Touch\", value); }\n"
                          "  }\n"
                          "}\n"
                          "Form f { x = 0; y = 0; width = 300; height = 100;\n"
                          "  T::Masked m { x = 10; y = 10; width = 150; height = 24; }\n"
                          "  TextBox next { x = 10; y = 50; width = 150; height = 24; }\n"
                          "}\n";

class CompatMaskEdit : public JapaneseLocale, public CompatWindowScript {
protected:
    void SetUp() override {
        ASSERT_TRUE(kJapanese);
        ASSERT_EQ(ansiCodePage(), 932);
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        base().show();
    }
    MaskEditObject& edit() { return dynamic_cast<MaskEditObject&>(*object("f.m")); }
    QLineEdit* line() { return edit().lineEdit(); }
    std::string shown() { return line()->text().toStdString(); }
    void type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line(), &press);
        }
    }
    // The byte selection as start and length.
    std::pair<std::int64_t, std::int64_t> selected() { return {edit().selection(false), edit().selection(true)}; }
};

TEST_F(CompatMaskEdit, TheValueShowsUnderItsMask) {
    EXPECT_EQ(run("f.m.mask = \"999-9999\"; f.m.value = \"0312\"; out.report(f.m.value, f.m.maxLength);\n"),
              std::vector<std::string>{"0312 8"});
    EXPECT_EQ(shown(), "031-2___");
    run("f.m.mask = \">LL-0000;*\";\n");
    EXPECT_EQ(shown(), "03-12**") << "a new mask shows the value at once";
    EXPECT_EQ(run("f.m.maxLength = 3; out.report(f.m.maxLength);\n"), std::vector<std::string>{"10"});
}

TEST_F(CompatMaskEdit, TypedCharactersTakeTheNextInputPosition) {
    run("f.m.mask = \">LL-0000;*\";\n");
    edit().setSelection(0, 0);
    type(QStringLiteral("a"));
    EXPECT_EQ(shown(), "A*-****");
    type(QStringLiteral("1b"));
    EXPECT_EQ(shown(), "AB-****") << "a digit is refused where a letter belongs";
    EXPECT_EQ(selected(), (std::pair<std::int64_t, std::int64_t>{3, 1})) << "the literal is stepped over";
    type(QString(QChar(0xFF15)));  // a full-width five
    EXPECT_EQ(shown(), "AB-5***");
    EXPECT_EQ(run("out.report(f.m.value);\n"), std::vector<std::string>{""}) << "typing decides nothing";
}

TEST_F(CompatMaskEdit, BackspaceAndDeleteEmptyInputPositionsOnly) {
    run("f.m.mask = \"999-9999\"; f.m.value = \"1234567\";\n");
    edit().setSelection(4, 1);
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), "12_-4567");
    EXPECT_EQ(selected(), (std::pair<std::int64_t, std::int64_t>{2, 1}));
    edit().setSelection(2, 3);
    QTest::keyClick(line(), Qt::Key_Delete);
    EXPECT_EQ(shown(), "12_-_567");
    QTest::keyClick(line(), Qt::Key_End);
    EXPECT_EQ(selected(), (std::pair<std::int64_t, std::int64_t>{8, 0}));
    QTest::keyClick(line(), Qt::Key_Home);
    EXPECT_EQ(selected(), (std::pair<std::int64_t, std::int64_t>{0, 1}));
}

TEST_F(CompatMaskEdit, ATextThatDoesNotFitDecidesEmptyAndIsMarked) {
    run("f.m.mask = \"000-0000\"; f.m.undecidedColor = 1; f.m.value = \"1234567\";\n");
    line()->setText(QStringLiteral("12_-3456"));
    lines.clear();
    edit().decide();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("\"Validate\" 1234567", 0), 0u) << lines[0];
    EXPECT_EQ(run("out.report(f.m.value == \"\", f.m.invalidText, f.m.editText);\n"),
              std::vector<std::string>{"true true 12_-3456"});
    EXPECT_TRUE(edit().makeStyleSheet().contains(QStringLiteral("background-color: #ffff0000")));
    run("f.m.clear();\n");
    EXPECT_EQ(shown(), "___-____");
    EXPECT_FALSE(edit().makeStyleSheet().contains(QStringLiteral("#ffff0000"))) << "a cleared field is unmarked";
    run("f.m.value = \"0312\";\n");
    EXPECT_TRUE(edit().makeStyleSheet().contains(QStringLiteral("background-color: #ffff0000")));
}

TEST_F(CompatMaskEdit, DecidingAFittingTextAsksValidateThenTouches) {
    run("f.m.mask = \"999-9999\";\n");
    line()->setText(QStringLiteral("031-2___"));
    lines.clear();
    edit().decide();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Validate\"  0312___", "\"Touch\" 0312___"}));
    lines.clear();
    edit().decide();
    EXPECT_TRUE(lines.empty()) << "an unchanged text asks nothing";
}

TEST_F(CompatMaskEdit, PastedTextSkipsTheLiteralsItMatches) {
    run("f.m.mask = \"99-9999\";\n");
    for (const char* source : {"031234", "03-1234"}) {
        run("f.m.clear();\n");
        edit().setSelection(0, 0);
        QApplication::clipboard()->setText(QString::fromLatin1(source));
        QTest::keyClick(line(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), "03-1234") << source;
    }
    run("f.m.clear();\n");
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    QTest::keyClick(line(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "__-____");
}

TEST_F(CompatMaskEdit, CommittedInputMethodTextObeysTheMask) {
    run("f.m.mask = \"99\";\n");
    edit().setSelection(0, 0);
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(QString(QChar(0xFF11)) + QChar(0xFF12));  // full-width one and two
    QApplication::sendEvent(line(), &commit);
    EXPECT_EQ(shown(), "12");
}

// Filling the last position with auto tab on decides the value and moves the focus on.
TEST_F(CompatMaskEdit, TheLastPositionFilledDecidesAndMovesOn) {
    run("f.m.mask = \"99\"; f.m.autoTab = true;\n");
    QApplication::setActiveWindow(&base());
    line()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    edit().setSelection(0, 1);
    lines.clear();
    type(QStringLiteral("12"));
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Validate\"  12", "\"Touch\" 12"}));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == widget("f.next") || widget("f.next")->isAncestorOf(focus));
}

// Without copy permission Cut neither copies nor empties anything.
TEST_F(CompatMaskEdit, CutWithoutCopyPermissionDoesNothing) {
    run("f.m.mask = \"999\"; f.m.value = \"123\"; f.m.copyable = false;\n");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    edit().setSelection(0, 2);
    QTest::keyClick(line(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), "123");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

// Without a mask the entries that would do nothing are greyed.
TEST_F(CompatMaskEdit, WithoutAMaskTheDeadMenuEntriesAreGreyed) {
    line()->setText(QStringLiteral("abc"));
    line()->setSelection(0, 1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    std::vector<std::pair<QString, bool>> entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries.emplace_back(action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0),
                                     action->isEnabled());
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(line(), &event);
    std::map<QString, bool> enabled(entries.begin(), entries.end());
    ASSERT_TRUE(enabled.count(QStringLiteral("Cut"))) << entries.size();
    EXPECT_FALSE(enabled[QStringLiteral("Cut")]);
    EXPECT_FALSE(enabled[QStringLiteral("Copy")]);
    EXPECT_FALSE(enabled[QStringLiteral("Paste")]);
    EXPECT_FALSE(enabled[QStringLiteral("Delete")]);
    EXPECT_TRUE(enabled[QStringLiteral("Select All")]);
    EXPECT_FALSE(enabled.count(QStringLiteral("Redo")));
}

} // namespace
} // namespace jex::test
