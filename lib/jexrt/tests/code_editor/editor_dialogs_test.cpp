// The search bar's histories and signals, and the jump-to-line dialog.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_jump_to_line_dialog.h>
#include <jexrt/widgets/code_editor/code_editor_search_bar.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

QPushButton* button(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(JumpToLineDialog, ReportsTheEnteredLineZeroBased) {
    const struct {
        const char* text;
        int line;
    } cases[] = {{"1", 0}, {"25", 24}, {"0", 0}, {"", 0}, {"abc", 0}, {"-3", -3}};
    QCodeEditorJumpToLineDialog dialog;
    QSignalSpy entered(&dialog, &QCodeEditorJumpToLineDialog::lineNumberEntered);
    for (const auto& c : cases) {
        dialog.findChild<QLineEdit*>()->setText(QString::fromLatin1(c.text));
        button(&dialog, QStringLiteral("Go to line"))->click();
        ASSERT_FALSE(entered.isEmpty());
        EXPECT_EQ(entered.takeLast().first().toInt(), c.line) << c.text;
    }
    dialog.setCurrentLine(0);
    dialog.setLastLine(120);
    QStringList shown;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("120")));
}

TEST(SearchBar, HistoriesKeepEachTextOnceNewestFirst) {
    QCodeEditorSearchBar bar;
    QSignalSpy next(&bar, &QCodeEditorSearchBar::clickedFindNext);
    QSignalSpy all(&bar, &QCodeEditorSearchBar::clickedReplaceAll);
    QComboBox* find = bar.findChildren<QComboBox*>().at(0);
    bar.setFindText(QStringLiteral("abc"));
    button(&bar, QStringLiteral("Find Next"))->click();
    button(&bar, QStringLiteral("Find Next"))->click();
    bar.setFindText(QStringLiteral("Abc"));
    QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(next.count(), 3);
    ASSERT_EQ(find->count(), 2);
    EXPECT_EQ(find->itemText(0), QStringLiteral("Abc"));
    EXPECT_EQ(find->itemText(1), QStringLiteral("abc"));
    button(&bar, QStringLiteral("Replace All"))->click();
    ASSERT_EQ(all.count(), 1);
    EXPECT_EQ(all.first().at(1).toString(), QString());
    EXPECT_EQ(bar.findChildren<QComboBox*>().at(1)->count(), 1);
}

TEST(SearchBar, OptionsReportTheFindTextAndEscapeReportsCancel) {
    QCodeEditorSearchBar bar;
    bar.show();
    QSignalSpy changed(&bar, &QCodeEditorSearchBar::findTextChanged);
    QSignalSpy cancel(&bar, &QCodeEditorSearchBar::pressedCancel);
    for (QCheckBox* box : bar.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Word Unit"))
            box->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), QString());
    QTest::keyClick(&bar, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_TRUE(bar.isVisible());
}

} // namespace
} // namespace jex::test
