// Editing cells in place through the keyboard on a shown sheet: a typed key opening the
// editor that the cell's style asks for, replacing or extending the text, Enter committing
// through the sheet (formulas included), Alt+Enter breaking lines, Escape restoring, and the
// limits of the date, number and closed-list editors.

#include "spread_style_support.h"
#include "spread_test_support.h"
#include "spread_typing_support.h"
#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_editors.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadCellEditors : public UiScript {
protected:
    SpreadCellEditors() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { width = 400; height = 300; maxRows = 5; maxColumns = 3; }\n");
        s = dynamic_cast<SpreadObject*>(object("s"));
        base().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base()));
        QCoreApplication::processEvents();
    }

    void style(int row, int column, const std::function<void(SpreadStyle&)>& set) {
        s->sheet().setCellStyle(row, column, heldStyle(context(), set));
    }
    void put(int row, int column, const Primitive& value) {
        s->setFormulaOrValue(row, column, value, false, 0, true);
    }
    // A key typed on the cell; the editor it opened, or null.
    QWidget* type(int row, int column, Qt::Key key, char text = 0) {
        JEXSpreadView* view = s->view();
        view->setCurrentIndex(view->model()->index(row, column));
        view->setFocus();
        if (text)
            typeThroughWindow(view, text);
        else
            QTest::keyClick(view, key);
        return s->view()->delegate()->openEditor();
    }
    Primitive value(int row, int column) const {
        const SpreadCell* cell = s->sheet().cellRef(row, column);
        return cell ? cell->value() : Primitive();
    }

    SpreadObject* s = nullptr;
};

// With replace mode the typed letter is the whole text; without it the letter goes after the
// old text. Enter stores the result and closes the editor.
TEST_F(SpreadCellEditors, ALetterReplacesOrExtendsTheTextByTheReplaceMode) {
    const struct { bool replace; const char* stored; } cases[] = {{true, "x"}, {false, "oldx"}};
    for (const auto& c : cases) {
        s->sheet().setEditModeReplace(c.replace);
        put(0, 0, Primitive::String(u"old"));
        QWidget* editor = type(0, 0, Qt::Key_X, 'x');
        ASSERT_NE(editor, nullptr) << c.stored;
        EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(editor)) << "a plain text cell edits in several lines";
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr) << c.stored;
        EXPECT_EQ(value(0, 0).toString().q_str(), QString::fromLatin1(c.stored));
    }
}

// Typing opens the editor once, through the keyboard hook, and every typed key lands in it; a
// key with Control or one that reaches the sheet without passing its window opens nothing.
TEST_F(SpreadCellEditors, TypingOpensTheEditorOnceAndTheKeysLandInIt) {
    JEXSpreadView* view = s->view();
    QSignalSpy opened(view->delegate(), &JEXSpreadDelegate::directEnterEditMode);
    view->setCurrentIndex(view->model()->index(0, 0));
    typeThroughWindow(view, 'c', Qt::ControlModifier);
    EXPECT_EQ(view->delegate()->openEditor(), nullptr) << "Control+C is no typing";
    QTest::keyClick(view, 'k');
    EXPECT_EQ(view->delegate()->openEditor(), nullptr) << "the hook, not the key's delivery, opens the editor";
    typeThroughWindow(view, 'x');
    auto* editor = qobject_cast<QPlainTextEdit*>(view->delegate()->openEditor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor->window()->windowHandle(), 'y');
    QTest::keyClick(editor->window()->windowHandle(), '1');
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("xy1"));
    EXPECT_EQ(opened.count(), 1);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(value(0, 0).toString(), string_t(u"xy1"));
}

// A letter of another script's layout has no virtual-key code for the hook: from the window
// system it types by its text and opens the editor with itself, while the same key delivered to
// the sheet alone opens nothing.
TEST_F(SpreadCellEditors, ALetterOfAnotherScriptOpensTheEditorWithItself) {
    JEXSpreadView* view = s->view();
    view->setCurrentIndex(view->model()->index(0, 0));
    const QString pe = QString::fromUtf8("\u043f");
    view->setFocus();
    QTest::sendKeyEvent(QTest::Press, view, Qt::Key(0x041F), pe, Qt::NoModifier);
    EXPECT_EQ(view->delegate()->openEditor(), nullptr) << "the hook, not the key's delivery, opens the editor";
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    view->setFocus();
    QTest::sendKeyEvent(QTest::Press, view->window()->windowHandle(), Qt::Key(0x041F), pe, Qt::NoModifier);
    auto* editor = qobject_cast<QPlainTextEdit*>(view->delegate()->openEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), pe);
}

// A cell of a frozen row is edited in the band that shows it, over the cell's place there.
TEST_F(SpreadCellEditors, AFrozenCellIsEditedInItsBand) {
    run("s.lockRows = 1;\n");
    JEXSpreadView* view = s->view();
    view->layoutViews();
    view->setCurrentIndex(view->model()->index(0, 1));
    typeThroughWindow(view, 'z');
    QWidget* editor = view->delegate()->openEditor();
    ASSERT_NE(editor, nullptr);
    JEXSpreadViewBase* band = view->pane(JEXSpreadView::TopPane);
    EXPECT_EQ(editor->parentWidget(), band->viewport());
    EXPECT_TRUE(band->visualRect(view->model()->index(0, 1)).intersects(editor->geometry()));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(value(0, 1).toString(), string_t(u"z"));
}

// Tab and Shift+Tab in the multi-line editor commit the text and move the cursor on as they
// do on the sheet.
TEST_F(SpreadCellEditors, TabLeavesTheMultiLineEditorForTheNextCell) {
    const struct {
        Qt::KeyboardModifiers mods;
        int column;
    } cases[] = {{Qt::NoModifier, 2}, {Qt::ShiftModifier, 0}};
    for (const auto& c : cases) {
        QWidget* editor = type(1, 1, Qt::Key_T, 't');
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, c.mods ? Qt::Key_Backtab : Qt::Key_Tab, c.mods);
        QCoreApplication::processEvents();
        EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr) << c.column;
        EXPECT_EQ(value(1, 1).toString(), string_t(u"t")) << c.column;
        EXPECT_EQ(s->view()->currentIndex(), s->view()->model()->index(1, c.column)) << c.column;
    }
}

// Alt+Enter is a line break inside the multi-line editor; the plain Enter then commits both
// lines. Escape closes without storing anything.
TEST_F(SpreadCellEditors, AltEnterBreaksTheLineEnterCommitsAndEscapeRestores) {
    put(1, 1, Primitive::String(u"kept"));
    QWidget* editor = type(1, 1, Qt::Key_A, 'a');
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(editor, QStringLiteral("b"));
    ASSERT_EQ(s->view()->delegate()->openEditor(), editor) << "Alt+Enter keeps the editor open";
    EXPECT_EQ(static_cast<QPlainTextEdit*>(editor)->toPlainText(), QStringLiteral("a\nb"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(value(1, 1).toString().q_str().split(QRegularExpression(QStringLiteral("[\\n\\v]"))),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    put(1, 1, Primitive::String(u"kept"));
    editor = type(1, 1, Qt::Key_Z, 'z');
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(value(1, 1).toString(), string_t(u"kept"));
}

// Typed text starting "=" is a formula that recalculates when user formulas are allowed, and
// plain text otherwise.
TEST_F(SpreadCellEditors, ATypedFormulaFollowsTheUserFormulaSetting) {
    put(0, 0, Primitive::Integer(5));
    QWidget* editor = type(0, 1, Qt::Key_Equal, '=');
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("A1*2"));
    QTest::keyClick(editor, Qt::Key_Return);
    run("");
    EXPECT_TRUE(s->sheet().cellRef(0, 1)->isFormula());
    EXPECT_EQ(value(0, 1).toNumber(), 10.0);
    put(0, 0, Primitive::Integer(7));
    run("");
    EXPECT_EQ(value(0, 1).toNumber(), 14.0) << "the committed formula follows its source";

    s->sheet().setAllowUserFormulas(false);
    editor = type(0, 2, Qt::Key_Equal, '=');
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("A1"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(s->sheet().cellRef(0, 2)->isFormula());
    EXPECT_EQ(value(0, 2).toString(), string_t(u"=A1"));
}

// A date cell shows the parts its number format has; without a maximum it edits up to the
// last millisecond of 2099.
TEST_F(SpreadCellEditors, TheDateEditorStopsAtTheEndOf2099) {
    const struct { const char16_t* format; const char* display; } cases[] = {
        {u"yyyy/mm/dd", "yyyy/MM/dd"}, {u"hh:mm:ss", "hh:mm:ss"}, {u"", "yyyy/MM/dd hh:mm:ss"}};
    for (const auto& c : cases) {
        style(2, 0, [&](SpreadStyle& st) {
            st.setSubType(symbol_t(string_t(u"Date")));
            st.setNumberFormat(string_t(c.format));
        });
        put(2, 0, Primitive::Number(45000));
        auto* editor = qobject_cast<QDateTimeEdit*>(type(2, 0, Qt::Key_F2));
        ASSERT_NE(editor, nullptr) << c.display;
        EXPECT_EQ(editor->displayFormat(), QString::fromLatin1(c.display));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    auto* editor = qobject_cast<QDateTimeEdit*>(type(2, 0, Qt::Key_F2));
    ASSERT_NE(editor, nullptr);
    const QDateTime last(QDate(2099, 12, 31), QTime(23, 59, 59, 999));
    EXPECT_EQ(editor->maximumDateTime(), last);
    editor->setDateTime(QDateTime(QDate(2150, 6, 1), QTime(12, 0)));
    EXPECT_EQ(editor->dateTime(), last) << "a later date is held to the limit";
    QTest::keyClick(editor, Qt::Key_Escape);
}

// An "Integer" spin box has no decimals; emptying its text commits 0.
TEST_F(SpreadCellEditors, AnIntegerSpinBoxShowsNoDecimalsAndCommitsZeroForEmptyText) {
    style(3, 1, [](SpreadStyle& st) {
        st.setSubType(symbol_t(string_t(u"Integer")));
        st.setNumberFormat(string_t(u"0.00"));
    });
    put(3, 1, Primitive::Integer(42));
    auto* editor = qobject_cast<QDoubleSpinBox*>(type(3, 1, Qt::Key_F2));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->decimals(), 0);
    EXPECT_EQ(editor->value(), 42.0);
    auto* line = qobject_cast<QLineEdit*>(s->view()->delegate()->textWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QString());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(value(3, 1).type(), Primitive::Type::Integer);
    EXPECT_EQ(value(3, 1).toInteger(), 0);
}

// A closed list accepts the beginning of an item only as unfinished input and refuses text that
// begins none; a shared beginning commits the earlier item of the list.
TEST_F(SpreadCellEditors, AClosedListCommitsTheFirstItemThatSharesThePrefix) {
    style(4, 2, [](SpreadStyle& st) {
        st.setCellType(2);
        st.setList({string_t(u"pear"), string_t(u"apricot"), string_t(u"apple")});
    });
    auto* combo = qobject_cast<QComboBox*>(type(4, 2, Qt::Key_A, 'a'));
    ASSERT_NE(combo, nullptr);
    const QValidator* validator = combo->validator();
    ASSERT_NE(validator, nullptr);
    const struct { const char* text; QValidator::State state; } cases[] = {
        {"ap", QValidator::Intermediate}, {"apple", QValidator::Acceptable}, {"x", QValidator::Invalid},
        {"", QValidator::Acceptable},     {"APPLE", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int position = 0;
        EXPECT_EQ(validator->validate(text, position), c.state) << c.text;
    }
    // The typed "a" is completed to the first item it begins.
    EXPECT_EQ(run("out.report(s.getEditingText());\n"), std::vector<std::string>{"\"apricot\""})
        << "the script reads the text of the combo box's line";
    combo->lineEdit()->setText(QStringLiteral("ap"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(value(4, 2).toString(), string_t(u"apricot"));
}

// Without a maxLength an editor takes a cell's whole text, however long: F2 and Enter leave a
// text of 40,027 UTF-16 units as it was in the multi-line, the single-line and the combo box's
// editor. A maxLength still bounds the editor.
TEST_F(SpreadCellEditors, AnEditorTakesTheWholeTextOfACell) {
    run("var line = new SpreadStyleText(); line.inputMode = \".*\"; s.cell(2, 1).style = line;\n"
        "var list = new SpreadStyleComboBox(); list.editable = true; s.cell(3, 1).style = list;\n"
        "var short = new SpreadStyleText(); short.maxLength = 50000; s.cell(4, 1).style = short;\n");
    const QString text = QString(40025, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(text.size(), 40027);
    for (int row = 0; row < 4; ++row) {
        put(row, 0, Primitive::String(string_t(text)));
        QWidget* editor = type(row, 0, Qt::Key_F2);
        ASSERT_NE(editor, nullptr) << row;
        const auto* line = qobject_cast<QLineEdit*>(editor);
        const auto* combo = qobject_cast<QComboBox*>(editor);
        const auto* lines = qobject_cast<QPlainTextEdit*>(editor);
        const QString shown = line ? line->text() : combo ? combo->currentText() : lines ? lines->toPlainText() : QString();
        EXPECT_EQ(shown.size(), text.size()) << row;
        EXPECT_EQ(row == 1, line != nullptr);
        EXPECT_EQ(row == 2, combo != nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr) << row;
        const QString stored = value(row, 0).toString().q_str();
        EXPECT_EQ(stored.size(), text.size()) << row;
        EXPECT_TRUE(stored == text) << row;
    }
}

// A text-box style made by a script shapes the cell's editor: one line hiding what is typed,
// its place holder, its length limit and its character classes, or its regular expression.
TEST_F(SpreadCellEditors, ATextBoxStyleShapesItsLineEditor) {
    run("var t = new SpreadStyleText(); t.password = true; t.placeHolder = \"pin\"; t.maxLength = 4;\n"
        "t.inputMode = SpreadStyleText.INPUT_NUMERIC; s.cell(2, 2).style = t;\n"
        "var u = new SpreadStyleText(); u.inputMode = \"[a-c]*\"; s.cell(3, 3).style = u;\n");
    auto* line = qobject_cast<QLineEdit*>(type(1, 1, Qt::Key_F2));
    ASSERT_NE(line, nullptr) << "a password edits in one line";
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(line->placeholderText(), QStringLiteral("pin"));
    EXPECT_EQ(line->maxLength(), 4);
    QTest::keyClicks(line, QStringLiteral("12a345"));
    EXPECT_EQ(line->text(), QStringLiteral("1234")) << "letters refused, four characters at most";
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(value(1, 1).toNumber(), 1234.0);

    line = qobject_cast<QLineEdit*>(type(2, 2, Qt::Key_F2));
    ASSERT_NE(line, nullptr) << "a regular expression edits in one line";
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
    QTest::keyClicks(line, QStringLiteral("abxc"));
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
    QTest::keyClick(line, Qt::Key_Escape);
}

// A cell's text that the pattern's search gives up on (at the engine's backtracking limit)
// opens in the editor as it is, where a text the pattern refuses opens empty, and typing on
// keeps every key; one W line names the pattern.
TEST_F(SpreadCellEditors, ATextThePatternsSearchGaveUpOnOpensAsItIs) {
    const QString text = QString(25, QLatin1Char('x')) + QLatin1Char('z');
    LogRecorder log;
    run("var p = new SpreadStyleText(); p.inputMode = \"^(?:(x+x+)+y|x+z)\"; s.cell(1, 1).style = p; s.cell(2, 1).style = p;\n");
    put(0, 0, Primitive::String(string_t(text)));
    put(1, 0, Primitive::String(string_t(u"abc")));
    auto* line = qobject_cast<QLineEdit*>(type(0, 0, Qt::Key_F2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), text);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClicks(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), QLatin1Char('x') + text);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(value(0, 0).toString().q_str(), text);
    line = qobject_cast<QLineEdit*>(type(1, 0, Qt::Key_F2));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty()) << "a text the pattern decides against is not edited";
    QTest::keyClick(line, Qt::Key_Escape);
    const std::vector<QString> told =
        log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("SpreadStyleText.inputMode: the search with"))) << told[0].toStdString();
}

// With arrowsExitEditMode an arrow commits and moves the cell cursor while Ctrl+arrow stays in
// the editor; without it the roles swap.
TEST_F(SpreadCellEditors, ArrowsLeaveTheEditorByTheSheetsSetting) {
    const struct { bool exits; Qt::KeyboardModifiers modifiers; bool leaves; } cases[] = {
        {true, Qt::NoModifier, true}, {true, Qt::ControlModifier, false},
        {false, Qt::NoModifier, false}, {false, Qt::ControlModifier, true}};
    for (const auto& c : cases) {
        s->sheet().setArrowsExitEditMode(c.exits);
        QWidget* editor = type(1, 0, Qt::Key_M, 'm');
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Right, c.modifiers);
        QCoreApplication::processEvents();
        const QString what = QStringLiteral("exits %1, modifiers %2").arg(c.exits).arg(int(c.modifiers));
        EXPECT_EQ(s->view()->delegate()->openEditor() == nullptr, c.leaves) << what.toStdString();
        EXPECT_EQ(s->view()->currentIndex().column(), c.leaves ? 1 : 0) << what.toStdString();
        if (c.leaves)
            EXPECT_EQ(value(1, 0).toString(), string_t(u"m")) << what.toStdString();
        else
            QTest::keyClick(s->view()->delegate()->openEditor(), Qt::Key_Escape);
    }
}

// The sheet goes away, and with it the editor still open on a cell.
TEST_F(SpreadCellEditors, AnOpenEditorGoesWithTheSheet) {
    put(0, 0, Primitive::String(u"old"));
    EXPECT_NE(type(0, 0, Qt::Key_K, 'k'), nullptr);
    s->view()->hide();
    EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(value(0, 0).toString(), string_t(u"k")) << "hiding the sheet commits the edit";
}

// A locked cell opens no editor: typing on it does not even ask for one, the edit key asks and
// is refused with a report.
TEST_F(SpreadCellEditors, ALockedCellOpensNoEditor) {
    s->sheet().cell(0, 0)->setLock(true);
    s->sheet().setProtect(true);
    QSignalSpy locked(s->view()->delegate(), &JEXSpreadDelegate::jexEditErrorLocked);
    EXPECT_EQ(type(0, 0, Qt::Key_Q, 'q'), nullptr);
    EXPECT_EQ(locked.count(), 0);
    EXPECT_EQ(type(0, 0, Qt::Key_F2), nullptr);
    EXPECT_EQ(locked.count(), 1);
}

} // namespace
} // namespace jex::test
