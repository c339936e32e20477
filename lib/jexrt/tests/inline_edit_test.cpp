// The in-place editor: where it shows, which keys confirm, cancel or break the line, and that
// hidden editors never swallow events.

#include "widgets_app_support.h"

#include <jexrt/widgets/inline_edit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

class InlineEditTest : public ::testing::Test {
protected:
    InlineEditTest() : edit(&surface), confirmed(&edit, &QInlineEdit::confirmed), cancelled(&edit, &QInlineEdit::cancelled) {
        surface.resize(400, 300);
        surface.show();
        line = surface.findChild<QLineEdit*>();
        text = surface.findChild<QPlainTextEdit*>();
    }
    QWidget surface;
    QInlineEdit edit;
    QSignalSpy confirmed;
    QSignalSpy cancelled;
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;
};

// eventFilter is protected: the test reaches it through a subclass view.
struct Filter : QInlineEdit {
    static bool run(QInlineEdit& e, QObject* watched, QEvent* event) { return (e.*(&Filter::eventFilter))(watched, event); }
};

bool sendKey(QInlineEdit& edit, QWidget* editor, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    return Filter::run(edit, editor, &press);
}

TEST_F(InlineEditTest, StartsOverTheRectangleAndConfirmsWithReturn) {
    ASSERT_TRUE(line && text);
    EXPECT_FALSE(edit.isEditing());
    edit.startEdit(QRect(surface.mapToGlobal(QPoint(20, 30)), QSize(100, 24)), QStringLiteral("abc"), false);
    EXPECT_TRUE(edit.isEditing());
    EXPECT_EQ(line->geometry(), QRect(20, 30, 100, 24));
    EXPECT_EQ(edit.currentText(), QStringLiteral("abc"));
    EXPECT_FALSE(sendKey(edit, line, Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_FALSE(sendKey(edit, line, Qt::Key_Return, Qt::ControlModifier));
    EXPECT_FALSE(sendKey(edit, line, Qt::Key_A));
    EXPECT_TRUE(sendKey(edit, line, Qt::Key_Enter));
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QStringLiteral("abc"));
    EXPECT_FALSE(edit.isEditing());
    EXPECT_EQ(cancelled.count(), 0);
}

TEST_F(InlineEditTest, MultiLineBreaksWithCtrlReturnAndCancelsWithEscape) {
    edit.startEdit(QRect(surface.mapToGlobal(QPoint(0, 0)), QSize(100, 60)), QStringLiteral("ab"), true);
    text->moveCursor(QTextCursor::End);
    EXPECT_TRUE(sendKey(edit, text, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(edit.currentText(), QStringLiteral("ab\n"));
    EXPECT_TRUE(edit.isEditing());
    EXPECT_TRUE(sendKey(edit, text, Qt::Key_Escape));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(confirmed.count(), 0);
    EXPECT_FALSE(edit.isEditing());
    // A hidden editor's events go on.
    EXPECT_FALSE(sendKey(edit, text, Qt::Key_Escape));
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(InlineEditTest, LosingTheFocusConfirms) {
    edit.startEdit(QRect(surface.mapToGlobal(QPoint(0, 0)), QSize(100, 24)), QStringLiteral("x"), false);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    EXPECT_TRUE(Filter::run(edit, line, &out));
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QStringLiteral("x"));
    EXPECT_EQ(cancelled.count(), 0);
    // Events of the other (hidden) editor are not the inline editor's.
    edit.startEdit(QRect(surface.mapToGlobal(QPoint(0, 0)), QSize(100, 24)), QStringLiteral("y"), false);
    EXPECT_FALSE(Filter::run(edit, text, &out));
}

// A property's text of any length is edited whole: Qt's default cut it at 32,767 units.
TEST_F(InlineEditTest, TakesATextOfAnyLengthWhole) {
    const QString title = QString(40000, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z");
    edit.startEdit(QRect(surface.mapToGlobal(QPoint(0, 0)), QSize(100, 24)), title, false);
    EXPECT_EQ(edit.currentText(), title);
    line->end(false);
    line->insert(QStringLiteral("x"));
    EXPECT_TRUE(sendKey(edit, line, Qt::Key_Return));
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toString(), title + QStringLiteral("x"));
}

} // namespace
} // namespace jex::test
