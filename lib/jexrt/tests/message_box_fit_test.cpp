// A message box whose text is taller than its screen (F1 on a class of many members) fits the
// screen with its buttons in reach and scrolls its text; a short text is shown as it is.

#include "message_box_hook.h"
#include "widgets_app_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct Shown {
    QRect box;
    QRect ok;            // in screen coordinates
    bool scrolls = false; // the text lies in a scroll area that can scroll
    QString text;
};

// Runs a box of the text as the runtime runs every box, showing it before it is answered.
Shown shownBox(const QString& text) {
    Shown shown;
    MessageBoxHook hook([&shown](QMessageBox& box) {
        box.show();
        QApplication::processEvents();
        shown.box = box.frameGeometry();
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            shown.ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown.text = label ? label->text() : QString();
        if (const auto* area = box.findChild<QScrollArea*>())
            shown.scrolls = area->widget() == label && area->verticalScrollBar()->maximum() > 0;
        box.hide();
        return int(QMessageBox::Ok);
    });
    showMessageBox(nullptr, QMessageBox::Information, QStringLiteral("Spread"), text, QMessageBox::Ok);
    return shown;
}

TEST(MessageBoxFit, ATextTallerThanTheScreenScrollsWithTheButtonsInReach) {
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Spread.member%1\nvoid member%1(int row, int column)\n").arg(i);
    const QString text = lines.join(QLatin1Char('\n'));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const Shown shown = shownBox(text);
    EXPECT_EQ(shown.text, text) << "the whole text, to scroll through";
    EXPECT_TRUE(shown.scrolls);
    EXPECT_LE(shown.box.height(), room.height());
    EXPECT_TRUE(room.contains(shown.box)) << "on the screen";
    EXPECT_TRUE(shown.box.contains(shown.ok.center()));
    EXPECT_TRUE(room.contains(shown.ok)) << "OK is in reach";
}

// The unhandled-error box: its trace opens below the buttons with Show Details..., and stays on
// the screen with them.
TEST(MessageBoxFit, ATallTextsDetailsShowOnTheScreenToo) {
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("line %1 of a long error").arg(i);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Norvane"), lines.join(QLatin1Char('\n')), QMessageBox::Ok);
    box.setDetailedText(QStringLiteral("main.jex [1, 1]\nmain.jex [2, 1]"));
    fitMessageBoxToScreen(box);
    box.show();
    QApplication::processEvents();
    QAbstractButton* details = nullptr;
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            details = button;
    ASSERT_NE(details, nullptr);
    details->click();
    QApplication::processEvents();
    const auto* trace = box.findChild<QTextEdit*>();
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(trace->isVisible());
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(box.frameGeometry())) << "box " << box.frameGeometry().top() << ".."
                                                    << box.frameGeometry().bottom() << " on " << room.bottom();
    EXPECT_TRUE(room.contains(QRect(trace->mapToGlobal(QPoint(0, 0)), trace->size()))) << "the trace";
    box.hide();
}

TEST(MessageBoxFit, AShortTextIsShownAsItIs) {
    const Shown shown = shownBox(QStringLiteral("Saved."));
    EXPECT_FALSE(shown.scrolls);
    EXPECT_EQ(shown.text, QStringLiteral("Saved."));
    EXPECT_LT(shown.box.height(), 300);
}

} // namespace
} // namespace jex::test
