// What the in-cell editors do with what is typed: native strings keep to their byte limit
// under the Japanese code page 932 (a hiragana counts two bytes), editors grow with their text,
// overwrite mode writes over the characters after the caret, a combo box's list takes the width
// its style gives, and the script's text members reach a combo box's line.

#include "spread_style_support.h"
#include "spread_test_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_editors.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex/types/codepage.h>

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QDateTimeEdit>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace jex::test {
namespace {

using namespace objects::spread;

const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

class SpreadEditorRules : public UiScript {
protected:
    SpreadEditorRules() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { width = 400; height = 300; maxRows = 5; maxColumns = 3; }\n");
        s = dynamic_cast<SpreadObject*>(object("s"));
        base().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base()));
        QCoreApplication::processEvents();
    }

    void style(int row, int column, const std::function<void(SpreadStyle&)>& set) {
        s->sheet().setCellStyle(row, column, heldStyle(context(), set));
    }
    void put(int row, int column, const char16_t* text) {
        s->setFormulaOrValue(row, column, Primitive::String(string_t(text)), false, 0, true);
    }
    // The editor of the cell, opened with the edit key.
    QWidget* open(int row, int column) {
        JEXSpreadView* view = s->view();
        view->setCurrentIndex(view->model()->index(row, column));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        return view->delegate()->openEditor();
    }
    // Characters typed one by one, also those without a key of their own.
    static void typeText(QWidget* editor, const QString& text) {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static QString text(QWidget* editor) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
            return plain->toPlainText();
        return QStringLiteral("?");
    }

    SpreadObject* s = nullptr;
};

// Two double-byte characters fill a limit of 4 bytes; a third, or one more letter, is taken
// out again at once, in the single-line and the multi-line editor.
TEST_F(SpreadEditorRules, ANativeStringKeepsToItsByteLimit) {
    ASSERT_EQ(ansiCodePage(), 932);
    const struct {
        const char* name;
        bool singleLine;
    } cases[] = {{"single line", true}, {"multi-line", false}};
    for (const auto& c : cases) {
        style(0, 0, [&c](SpreadStyle& st) {
            st.setSubType(symbol_t(string_t(u"NativeString")));
            st.setMaxLength(4);
            if (c.singleLine) {
                st.setInputMode(QRegularExpression(QStringLiteral(".*")));
            }
        });
        QWidget* editor = open(0, 0);
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_EQ(qobject_cast<QLineEdit*>(editor) != nullptr, c.singleLine) << c.name;
        typeText(editor, QString::fromUtf8("あい"));
        EXPECT_EQ(text(editor), QString::fromUtf8("あい")) << c.name;
        typeText(editor, QString::fromUtf8("う"));
        EXPECT_EQ(text(editor), QString::fromUtf8("あい")) << c.name;
        QTest::keyClicks(editor, QStringLiteral("a"));
        EXPECT_EQ(text(editor), QString::fromUtf8("あい")) << c.name;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// The single-line editor widens with its text but not past the sheet's right edge, and never
// gets narrower than its cell; the multi-line editor grows a line's height for each line.
TEST_F(SpreadEditorRules, EditorsGrowWithTheirTextWithinTheSheet) {
    style(1, 1, [](SpreadStyle& st) {
        st.setInputMode(QRegularExpression(QStringLiteral(".*")));
    });
    auto* line = qobject_cast<QJEXSpreadLineEdit*>(open(1, 1));
    ASSERT_NE(line, nullptr);
    const int cell = line->width();
    QTest::keyClicks(line, QStringLiteral("ab"));
    EXPECT_EQ(line->width(), cell) << "short text keeps the cell's width";
    QTest::keyClicks(line, QString(40, QLatin1Char('w')));
    const int room = line->parentWidget()->width() - line->x();
    EXPECT_GT(line->width(), cell);
    EXPECT_LE(line->width(), room);
    QTest::keyClicks(line, QString(200, QLatin1Char('w')));
    EXPECT_EQ(line->width(), room) << "the sheet's edge stops it";
    QTest::keyClick(line, Qt::Key_Escape);

    auto* text = qobject_cast<QJEXSpreadTextEdit*>(open(0, 0));
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, QStringLiteral("a"));
    const int one = text->height();
    QTest::keyClick(text, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(text, QStringLiteral("b"));
    QTest::keyClick(text, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(text, QStringLiteral("c"));
    EXPECT_GE(text->height(), one + text->fontMetrics().lineSpacing()) << "three lines are taller than one";
    QTest::keyClick(text, Qt::Key_Escape);
}

// In overwrite mode a typed character replaces the one after the caret; with a pattern the
// whole text after the change is what must fit; a paste or an input method's commit writes
// over as many characters as it brings; Insert goes back to inserting.
TEST_F(SpreadEditorRules, OverwriteWritesOverTheCharactersAfterTheCaret) {
    style(0, 0, [](SpreadStyle& st) {
        st.setOverwrite(true);
        st.setInputMode(QRegularExpression(QStringLiteral("[0-9]{3}")));
    });
    style(0, 1, [](SpreadStyle& st) { st.setOverwrite(true); });
    put(0, 0, u"123");
    put(0, 1, u"abcd");

    auto* line = qobject_cast<QLineEdit*>(open(0, 0));
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(0);
    QTest::keyClicks(line, QStringLiteral("9"));
    EXPECT_EQ(line->text(), QStringLiteral("923")) << "the pattern is judged on the text after the overwrite";
    QTest::keyClick(line, Qt::Key_Escape);

    auto* plain = qobject_cast<QPlainTextEdit*>(open(0, 1));
    ASSERT_NE(plain, nullptr);
    plain->moveCursor(QTextCursor::Start);
    QTest::keyClicks(plain, QStringLiteral("X"));
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("Xbcd"));
    QApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(plain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("X12d"));
    QApplication::clipboard()->setText(QStringLiteral("789"));
    QTest::keyClick(plain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("X12789")) << "no further than the end of the line";
    // An input method's commit writes over as many characters.
    plain->moveCursor(QTextCursor::Start);
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("AB"));
    QCoreApplication::sendEvent(plain, &composed);
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("AB2789"));
    plain->moveCursor(QTextCursor::Start);
    QTest::keyClick(plain, Qt::Key_Insert);
    QTest::keyClicks(plain, QStringLiteral("Y"));
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("YAB2789")) << "Insert switches back to inserting";
    QTest::keyClick(plain, Qt::Key_Escape);
}

// A typed digit over the year of a date in overwrite mode changes that digit, under a caret as
// wide as that digit; without overwrite the same digit does not fit and the date stays.
TEST_F(SpreadEditorRules, ADateTakesTypedDigitsOverItsOwnInOverwriteMode) {
    const struct {
        bool overwrite;
        int year;
    } cases[] = {{true, 2025}, {false, 2024}};
    for (const auto& c : cases) {
        style(2, 0, [&c](SpreadStyle& st) {
            st.setSubType(symbol_t(string_t(u"Date")));
            st.setNumberFormat(string_t(u"yyyy/mm/dd"));
            st.setOverwrite(c.overwrite);
        });
        s->setFormulaOrValue(2, 0, Primitive::Number(45000), false, 0, true);
        auto* date = qobject_cast<QDateTimeEdit*>(open(2, 0));
        ASSERT_NE(date, nullptr) << c.overwrite;
        date->setDate(QDate(2024, 5, 6));
        auto* line = qobject_cast<QLineEdit*>(s->view()->delegate()->textWidget());
        ASSERT_NE(line, nullptr);
        line->setCursorPosition(3);
        auto* inner = qobject_cast<objects::ui::QJEXSpinBoxEdit*>(line);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->caretStyle()->caretWidth(),
                  c.overwrite ? date->fontMetrics().horizontalAdvance(line->text().at(3)) : -1)
            << "the caret covers the character it replaces";
        QTest::keyClick(date, Qt::Key_5, Qt::NoModifier);
        EXPECT_EQ(date->date().year(), c.year) << c.overwrite;
        QTest::keyClick(date, Qt::Key_Escape);
    }
}

// A combo box's list is as wide as the style says: its least width, or fitted to the widest
// item, and aligned to the right edge for a negative width.
TEST_F(SpreadEditorRules, AComboBoxListTakesItsWidthFromTheStyle) {
    const struct {
        int listWidth;
        bool alignRight, fit;
        int minimum;
    } cases[] = {{0, false, false, -1}, {150, false, false, 150}, {-150, true, false, 150}, {1, false, true, -1},
                 {-1, true, true, -1}};
    for (const auto& c : cases) {
        style(4, 2, [&c](SpreadStyle& st) {
            st.setCellType(2);
            st.setEditable(true);
            st.setList({string_t(u"a"), string_t(u"a rather long item of the list")});
            st.setListWidth(c.listWidth);
        });
        auto* combo = qobject_cast<QJEXSpreadComboBox*>(open(4, 2));
        ASSERT_NE(combo, nullptr) << c.listWidth;
        EXPECT_EQ(combo->popupAlignRight, c.alignRight) << c.listWidth;
        EXPECT_EQ(combo->popupFitContents, c.fit) << c.listWidth;
        if (c.minimum >= 0) {
            EXPECT_EQ(combo->view()->minimumWidth(), c.minimum) << c.listWidth;
        }
        if (c.alignRight && !c.fit) {
            // The list's right edge meets the combo box's.
            combo->showPopup();
            const QWidget* container = combo->view()->window();
            const int right = combo->mapToGlobal(QPoint(combo->width(), 0)).x();
            EXPECT_LE(std::abs(container->geometry().right() + 1 - right), 4) << c.listWidth;
            combo->hidePopup();
        }
        if (c.fit) {
            combo->showPopup();
            EXPECT_GT(combo->view()->minimumWidth(),
                      combo->view()->fontMetrics().horizontalAdvance(QStringLiteral("a rather long item of the list")))
                << c.listWidth;
            combo->hidePopup();
        }
        QTest::keyClick(combo, Qt::Key_Escape);
    }
}

// The script's selection members work on a combo box's line as on any text editor.
TEST_F(SpreadEditorRules, TheScriptSelectsInAComboBoxsLine) {
    style(4, 2, [](SpreadStyle& st) {
        st.setCellType(2);
        st.setEditable(true);
        st.setList({string_t(u"apple")});
    });
    put(4, 2, u"apple");
    ASSERT_NE(open(4, 2), nullptr);
    EXPECT_EQ(run("s.setSelectPosition(1, 3); out.report(s.selectedText, s.selectedStartPosition);\n"
                  "s.selectedText = \"X\"; out.report(s.getEditingText(), s.selectedText);\n"),
              (std::vector<std::string>{"\"ppl\" 1", "\"aXe\" \"X\""}));
}

} // namespace
} // namespace jex::test
