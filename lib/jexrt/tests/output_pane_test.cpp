// The output pane as the log's sink and as a person sees it: which lines it takes, their
// colours and text, pausing, and the log level settings it opens.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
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
#include <QToolBar>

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

TEST(OutputPaneLine, ColoursFollowTheCategoryThenTheLevel) {
    struct Case {
        LogLevel level;
        LogType type;
        const char* style;
    };
    for (const Case& c : {Case{LogLevel::Error, LogType::DbgLog, "color:black; background-color:#eaf5ea;"},
                          Case{LogLevel::Verbose, LogType::App, "color:cyan;"},
                          Case{LogLevel::Debug, LogType::App, "color:olive;"},
                          Case{LogLevel::Info, LogType::App, "color:green;"},
                          Case{LogLevel::Warning, LogType::App, "color:black; background-color:darkKhaki;"},
                          Case{LogLevel::Error, LogType::App, "color:red; background-color:white;"},
                          Case{LogLevel::Fatal, LogType::App, "color:red; background-color:darkKhaki;"}}) {
        EXPECT_EQ(OutputPane::lineHtml(c.level, c.type, QStringLiteral("x<y"), QStringLiteral("Mono")),
                  QStringLiteral("<span style=\"%1\"><pre style=\"font-family: Mono\">x&lt;y</pre></span>")
                      .arg(QLatin1String(c.style)));
    }
    EXPECT_EQ(OutputPane::lineHtml(LogLevel::Silent, LogType::App, QStringLiteral("x<y"), QStringLiteral("Mono")),
              QStringLiteral("x&lt;y"));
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
