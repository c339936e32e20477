// The output pane as the log's sink and as a person sees it: which lines it takes, their
// colours and text, pausing, and the log level settings it opens.

#include "actor_support.h"
#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/log_level_selector_dialog.h>
#include <jexrt/widgets/output_pane.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QToolBar>

#include <thread>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class OutputPaneTest : public ::testing::Test {
protected:
    void TearDown() override { ContextWorld::app().removeDefaultOptions(ContextOptions::DebuggingEnabled); }

    static QAction* action(OutputPane& pane, const QString& text) {
        for (QAction* a : pane.findChild<QToolBar*>()->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    // The view's text once the posted lines have been appended.
    static QString shown(OutputPane& pane) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return pane.findChild<QPlainTextEdit*>()->toPlainText();
    }
};

TEST_F(OutputPaneTest, WithoutADebugPortOnlyScriptOutputAndArchiveMessagesAreTaken) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    struct Case {
        LogLevel level;
        LogType type;
        bool taken;
    };
    for (const Case& c : {Case{LogLevel::Warning, LogType::Runtime, false}, Case{LogLevel::Error, LogType::DbgLog, true},
                          Case{LogLevel::Info, LogType::Archive, true}, Case{LogLevel::Silent, LogType::DbgLog, false}})
        EXPECT_EQ(pane.isWritable(c.level, c.type), c.taken) << int(c.level) << " " << int(c.type);
    EXPECT_EQ(action(pane, QStringLiteral("Log Level Settings")), nullptr);

    pane.write(std::chrono::steady_clock::now(), LogLevel::Error, LogType::DbgLog, QStringLiteral("a < b & c"), nullptr);
    EXPECT_EQ(shown(pane), QStringLiteral("a < b & c")) << "the message alone, shown literally";
}

TEST_F(OutputPaneTest, WithADebugPortEveryCategoryButTheIdesIsTakenAsFullLines) {
    ContextWorld::app().addDefaultOptions(ContextOptions::DebuggingEnabled);
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), true);
    EXPECT_FALSE(pane.isWritable(LogLevel::Debug, LogType::Ide));
    EXPECT_TRUE(pane.isWritable(LogLevel::Debug, LogType::App));
    pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::App, QStringLiteral("started"), nullptr);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2,}:\\d{2}\\.\\d{3}'\\d{3} D App  [0-9a-f]{4} .*started$"))
                    .match(shown(pane))
                    .hasMatch())
        << shown(pane).toStdString();

    // Paused, nothing is taken; running again, it is.
    action(pane, QStringLiteral("Pause"))->setChecked(true);
    EXPECT_FALSE(pane.isWritable(LogLevel::Error, LogType::Runtime));
    pane.setPaused(false);
    EXPECT_TRUE(pane.isWritable(LogLevel::Error, LogType::Runtime));

    // Each click opens one more modal dialog.
    QAction* settings = action(pane, QStringLiteral("Log Level Settings"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    settings->trigger();
    const QList<LogLevelSelectorDialog*> dialogs = pane.findChildren<LogLevelSelectorDialog*>();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs[0]->isModal());
}

TEST_F(OutputPaneTest, ColoursFollowTheCategoryThenTheLevel) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    const QColor none;
    struct Case {
        LogLevel level;
        LogType type;
        QColor foreground;
        QColor background;
    };
    const Case cases[] = {{LogLevel::Error, LogType::DbgLog, QColor(Qt::black), QColor(0xea, 0xf5, 0xea)},
                          {LogLevel::Verbose, LogType::App, QColor(Qt::cyan), none},
                          {LogLevel::Debug, LogType::App, QColor(0x80, 0x80, 0x00), none},
                          {LogLevel::Info, LogType::App, QColor(0x00, 0x80, 0x00), none},
                          {LogLevel::Warning, LogType::App, QColor(Qt::black), QColor(0xbd, 0xb7, 0x6b)},
                          {LogLevel::Error, LogType::App, QColor(Qt::red), QColor(Qt::white)},
                          {LogLevel::Fatal, LogType::App, QColor(Qt::red), QColor(0xbd, 0xb7, 0x6b)},
                          {LogLevel::Silent, LogType::App, none, none}};
    for (const Case& c : cases)
        pane.write(std::chrono::steady_clock::now(), c.level, c.type, QStringLiteral("x<y"), nullptr);
    shown(pane);
    QTextBlock block = pane.findChild<QPlainTextEdit*>()->document()->begin();
    for (const Case& c : cases) {
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text(), QStringLiteral("x<y"));
        const QTextCharFormat format = block.begin().fragment().charFormat();
        const auto colourOf = [](const QBrush& brush) { return brush.style() == Qt::NoBrush ? QColor() : brush.color(); };
        EXPECT_EQ(colourOf(format.foreground()), c.foreground) << int(c.level) << " " << int(c.type);
        EXPECT_EQ(colourOf(format.background()), c.background) << int(c.level) << " " << int(c.type);
        block = block.next();
    }
}

// The lines a flood leaves behind its output: the text of each line of the view, once the
// last written one shows.
QStringList shownLines(OutputPane& pane, const QString& last) {
    const QPlainTextEdit* view = pane.findChild<QPlainTextEdit*>();
    EXPECT_TRUE(pumpUntil([view, &last] { return view->document()->lastBlock().text() == last; }));
    return view->toPlainText().split(QLatin1Char('\n'));
}

// A program that prints faster than the view shows: the lines go in in turns, between which
// the thread's other events run, and beyond what may wait the oldest waiting lines are left
// out, with a line in their place that says how many.
TEST_F(OutputPaneTest, AFloodGoesInInTurnsAndWhatCannotWaitIsCountedInItsPlace) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    const QPlainTextEdit* view = pane.findChild<QPlainTextEdit*>();
    constexpr int kBeyond = 25;
    const int lines = OutputPane::kMaxWaitingLines + kBeyond;
    std::thread printer([&pane, lines] {
        for (int i = 0; i < lines; ++i)
            pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, QString::number(i), nullptr);
    });
    printer.join();
    // Work that comes after the flood runs after the first turn, not after the whole flood.
    int shownMeanwhile = -1;
    AppContext::mainLooper().post([view, &shownMeanwhile] { shownMeanwhile = view->document()->blockCount(); });
    const QStringList shownText = shownLines(pane, QString::number(lines - 1));
    EXPECT_GT(shownMeanwhile, 0);
    EXPECT_LT(shownMeanwhile, OutputPane::kMaxWaitingLines) << "the other events waited for the whole flood";
    ASSERT_EQ(shownText.size(), OutputPane::kMaxWaitingLines + 1);
    EXPECT_EQ(shownText.first(), QStringLiteral("(%1 lines were left out here: the pane could not show them in time)")
                                     .arg(kBeyond));
    EXPECT_EQ(shownText.at(1), QString::number(kBeyond)) << "the oldest waiting lines were left out";
}

// A line that counts lines the IDE left out stands for those lines: left out here in turn, it
// counts as them, where another line in brackets counts as one.
TEST_F(OutputPaneTest, ACountOfLinesLeftOutThatIsLeftOutHereCountsThoseLines) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    constexpr int kBeyond = 10;
    const int lines = OutputPane::kMaxWaitingLines + kBeyond;
    const QString note =
        debugger::leftOutLine(1000, QStringLiteral("the IDE could not show them in time")).value(QStringLiteral("text")).toString();
    const auto textOf = [&note](int i) {
        return i == 3 ? note : i == 5 ? QStringLiteral("(7 lines of a table)") : QString::number(i);
    };
    for (int i = 0; i < lines; ++i)
        pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, textOf(i), nullptr);
    const QStringList shownText = shownLines(pane, QString::number(lines - 1));
    ASSERT_EQ(shownText.size(), OutputPane::kMaxWaitingLines + 1);
    EXPECT_EQ(shownText.first(), QStringLiteral("(%1 lines were left out here: the pane could not show them in time)")
                                     .arg(kBeyond - 1 + 1000));
    EXPECT_EQ(shownText.at(1), textOf(kBeyond));
}

// The view keeps the newest lines within its bound of characters, and cuts a line too long to
// show, saying how much.
TEST_F(OutputPaneTest, TheViewKeepsTheNewestCharactersAndCutsAnOverlongLine) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    const QString wide(OutputPane::kMaxLineChars / 2, QLatin1Char('w'));
    const int wideLines = 2 * OutputPane::kMaxShownChars / wide.size();
    for (int i = 0; i < wideLines; ++i) {
        pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, QString::number(i) + wide, nullptr);
        if (i % 10 == 0)
            QCoreApplication::processEvents();
    }
    const QString overlong(OutputPane::kMaxLineChars + 7, QLatin1Char('o'));
    pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, overlong, nullptr);
    const QString cut = overlong.left(OutputPane::kMaxLineChars) + QStringLiteral(" ... (7 more characters)");
    const QStringList shownText = shownLines(pane, cut);
    const QTextDocument* document = pane.findChild<QPlainTextEdit*>()->document();
    EXPECT_LE(document->characterCount(), OutputPane::kMaxShownChars);
    ASSERT_GE(shownText.size(), 2);
    // The number each wide line begins with.
    const auto numberOf = [](const QString& line) { return line.left(line.indexOf(QLatin1Char('w'))).toInt(); };
    EXPECT_EQ(shownText.at(shownText.size() - 2).size(), wide.size() + QString::number(wideLines - 1).size());
    EXPECT_EQ(numberOf(shownText.at(shownText.size() - 2)), wideLines - 1);
    EXPECT_GT(numberOf(shownText.first()), 0) << "the oldest lines went";
    for (int i = 1; i + 1 < shownText.size(); ++i)
        ASSERT_EQ(numberOf(shownText.at(i)), numberOf(shownText.at(i - 1)) + 1) << "whole lines, in order";
}

// A line of more than everything that may wait (4 MB) is cut as it comes, as any long line, and
// the line after it does not push it out.
TEST_F(OutputPaneTest, ALineOfMoreThanMayWaitIsCutNotLeftOut) {
    OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
    const QString huge(int(OutputPane::kMaxWaitingChars) + 5, QLatin1Char('h'));
    pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, huge, nullptr);
    pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, QStringLiteral("after"), nullptr);
    const QStringList shownText = shownLines(pane, QStringLiteral("after"));
    ASSERT_EQ(shownText.size(), 2) << shownText.first().left(120).toStdString();
    const QString cut = huge.left(OutputPane::kMaxLineChars) +
                        QStringLiteral(" ... (%1 more characters)").arg(huge.size() - OutputPane::kMaxLineChars);
    EXPECT_TRUE(shownText.first() == cut) << shownText.first().right(120).toStdString();
}

// Characters outside the BMP count one each, as a person reads them: a line of 100,000 of them
// is shown whole, and one cut keeps whole characters, the count after it counting characters.
TEST_F(OutputPaneTest, ALongLineIsCutByCharactersNeverInsideOne) {
    const QString face = QString::fromUcs4(U"\U0001F600");
    QString faces;
    for (int i = 0; i < OutputPane::kMaxLineChars; ++i)
        faces += face;
    const QString across = QString(OutputPane::kMaxLineChars - 1, QLatin1Char('a')) + face + face + face;
    const struct {
        const char* what;
        QString line;
        QString shown;
    } cases[] = {
        {"as many faces as a line shows", faces, faces},
        {"one face more", faces + face, faces + QStringLiteral(" ... (1 more characters)")},
        {"a face at the cut", across,
         QString(OutputPane::kMaxLineChars - 1, QLatin1Char('a')) + face + QStringLiteral(" ... (2 more characters)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OutputPane pane(ContextWorld::app(), QStringLiteral("Output"), false);
        pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, c.line, nullptr);
        pane.write(std::chrono::steady_clock::now(), LogLevel::Debug, LogType::DbgLog, QStringLiteral("after"), nullptr);
        const QStringList shownText = shownLines(pane, QStringLiteral("after"));
        ASSERT_EQ(shownText.size(), 2);
        EXPECT_TRUE(shownText.first() == c.shown) << shownText.first().right(60).toStdString();
    }
}

class LogLevelDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        mBefore = Log::getLogLevel();
        Log::setLogLevel(LogLevel::Silent);
    }
    void TearDown() override { Log::setLogLevel(mBefore); }
    LogLevel mBefore = LogLevel::Silent;
};

TEST_F(LogLevelDialogTest, StartsSilentAndFollowsTheGeneralLevel) {
    LogLevelSelectorDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("LogLevel Settings"));
    for (LogType type : {LogType::General, LogType::App, LogType::Runtime, LogType::DbgLog, LogType::Other}) {
        const auto* row = dialog.row(type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->level->value(), 7);
        EXPECT_EQ(row->name->text(), QStringLiteral("Silent"));
        EXPECT_EQ(row->own->isChecked(), type == LogType::General);
    }
    EXPECT_EQ(dialog.row(LogType::Ide), nullptr);
    EXPECT_EQ(dialog.row(LogType::Archive), nullptr);

    dialog.row(LogType::General)->level->setValue(3);
    EXPECT_EQ(dialog.row(LogType::App)->level->value(), 3) << "a category without its own level follows";
    EXPECT_EQ(dialog.row(LogType::App)->name->text(), QStringLiteral("Info"));

    // The first move checks the box and stays at General's level; later moves change it.
    dialog.row(LogType::Runtime)->level->setValue(1);
    EXPECT_TRUE(dialog.row(LogType::Runtime)->own->isChecked());
    EXPECT_EQ(dialog.row(LogType::Runtime)->level->value(), 3);
    dialog.row(LogType::Runtime)->level->setValue(1);
    EXPECT_EQ(dialog.row(LogType::Runtime)->level->value(), 1);

    dialog.accept();
    EXPECT_EQ(Log::getLogLevel(), LogLevel::Info);
    EXPECT_EQ(Log::getLogLevel(LogType::Runtime), LogLevel::Verbose);
    EXPECT_FALSE(Log::isLogLevelSet(LogType::App));
}

TEST_F(LogLevelDialogTest, CancelChangesNothing) {
    Log::setLogLevel(LogType::Event, LogLevel::Warning);
    LogLevelSelectorDialog dialog;
    EXPECT_TRUE(dialog.row(LogType::Event)->own->isChecked());
    EXPECT_EQ(dialog.row(LogType::Event)->level->value(), 4);
    dialog.row(LogType::Event)->own->setChecked(false);
    EXPECT_EQ(dialog.row(LogType::Event)->level->value(), 7) << "back to General's level";
    dialog.reject();
    EXPECT_EQ(Log::getLogLevel(LogType::Event), LogLevel::Warning);
}

} // namespace
} // namespace jex::test
