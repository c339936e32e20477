// The IDE's error view: the message cascade, the lock-free ring under several writers, and the
// pane in a window actor: its declaration, columns and tool bar, rows from records logged on
// several threads at once, the level's icon and filter key, the filter actions, stepping and
// "ItemDoubleClicked", "Clear" and `count` with its observers, a flood that overfills the ring,
// the runtime's own texts for a script's mistake and an unhandled exception, the pane font,
// and views destroyed while other threads keep logging.

#include "ui_script_support.h"

#include <jex_ide/objects/error_view_object.h>
#include <jex_ide/widgets/error_record_parser.h>
#include <jex_ide/widgets/log_record_ring.h>
#include <jex_ide/widgets/qjex_error_view.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/widgets/main_window.h>

#include <jexc/common/source_holder.h>

#include <support/log_capture.h>

#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QSettings>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace jex::test {
namespace {

using objects::ide::ErrorRecordFields;
using objects::ide::ErrorViewObject;
using objects::ide::LogRecord;
using objects::ide::LogRecordRing;
using objects::ide::parseErrorRecord;
using objects::ide::QJEXErrorView;

// --- the message cascade ---

struct ParseCase {
    const char* name;
    LogType type;
    const char* message;
    // code, text, url, line, index as the row shows them; null: no row.
    const char* fields[5];
};

const ParseCase kParseCases[] = {
    {"compiler message: the blank before [ leaves the url, the text keeps its trailing blank", LogType::Ide,
     "Compiler-E:12 missing ;  @ file:///p/a.jex [3, 7]", {"Compiler-E:12", "missing ; ", "file:///p/a.jex", "3", "7"}},
    {"exception whose innermost frame names a function", LogType::Ide,
     "JEX::SYS-1:2 bad thing\nmyFunc - file:///p/a.jex [10, 4]\nmain - file:///p/m.jex [1, 1]",
     {"JEX::SYS-1:2", "bad thing: myFunc", "file:///p/a.jex", "10", "4"}},
    {"exception whose innermost frame is the designer's", LogType::Ide,
     "JEX::SYS-1:2 bad thing\n<Designer> - file:///p/a.jex [10, 4]",
     {"JEX::SYS-1:2", "bad thing", "file:///p/a.jex", "10", "4"}},
    {"exception whose innermost frame has no name", LogType::Ide, "JEX::SYS-1:2 bad thing\n - file:///p/a.jex [10, 4]",
     {"JEX::SYS-1:2", "bad thing", "file:///p/a.jex", "10", "4"}},
    {"compiler message naming its place last, with brackets in its text", LogType::Ide,
     "Compiler-20:1 Syntax_SyntaxError(file:///p/b.jex, 2, 13, bad '[' here [2, 13])",
     {"Compiler-20:1", "Syntax_SyntaxError(file:///p/b.jex, 2, 13, bad '[' here ", "file:///p/b.jex", "2", "13"}},
    {"designer trace", LogType::Ide, "failed\n<Designer> - file:///p/f.jex [5, 2]", {"", "failed", "file:///p/f.jex", "5", "2"}},
    {"a sentence of the IDE's over the designer's frame: no code, the sentence whole", LogType::Ide,
     "The design-time run of loop.jex took longer than 10000 ms and was stopped.\n<Designer> - file:///p/loop.jex [2, 5]",
     {"", "The design-time run of loop.jex took longer than 10000 ms and was stopped.", "file:///p/loop.jex", "2", "5"}},
    {"coded message without a location", LogType::Ide, "JEX::IDE-1:1 cannot open the project",
     {"JEX::IDE-1:1", "cannot open the project", "", "1", "1"}},
    {"plain message: the whole text at line 1, index 1", LogType::Ide, "the project has no main form",
     {"", "the project has no main form", "", "1", "1"}},
    {"location after @", LogType::Ide, "Cannot load @ main - file:///p/m.jex [8, 3]", {"", "Cannot load ", "file:///p/m.jex", "8", "3"}},
    {"a place after @ that is no location", LogType::Ide, "Oops @  somewhere ", {"", "Oops ", "somewhere", "1", "1"}},
    {"a location that is no number gives 0", LogType::Ide, "Oops @ main - file:///p/m.jex [x, y]",
     {"", "Oops ", "file:///p/m.jex", "0", "0"}},
    {"runtime: a frame's location, then the message", LogType::Runtime, "main - file:///p/m.jex [4, 9] - value is null",
     {"", "value is null", "file:///p/m.jex", "4", "9"}},
    {"runtime: the same from the designer", LogType::Runtime,
     "<Designer> - main - file:///p/m.jex [4, 9] - value is null", {"", "value is null", "file:///p/m.jex", "4", "9"}},
    {"runtime: a location without a frame name", LogType::Runtime, "file:///p/m.jex [4, 9] - value is null",
     {"", "value is null", "file:///p/m.jex", "4", "9"}},
    {"unhandled exception with its stack", LogType::Runtime,
     "unhandled exception in actor 3 : JEX::SYS-3:1 division by zero\ncalc - file:///p/c.jex [2, 5]\nmain - file:///p/m.jex [9, 1]",
     {"JEX::SYS-3:1", "division by zero", "file:///p/c.jex", "2", "5"}},
    {"unhandled exception with its location after @", LogType::Runtime,
     "unhandled exception : JEX::SYS-3:1 bad @ file:///p/c.jex [2, 5]", {"JEX::SYS-3:1", "bad ", "file:///p/c.jex", "2", "5"}},
    {"unhandled exception of another shape", LogType::Runtime, "unhandled exception in actor 3", {nullptr}},
    {"runtime: a coded message", LogType::Runtime, "JEX::SYS-2:4 stack overflow", {"JEX::SYS-2:4", "stack overflow", "", "", ""}},
    {"runtime: a plain message", LogType::Runtime, "loading the plug-in jex_ide", {nullptr}},
    {"another category", LogType::App, "JEX::SYS-2:4 stack overflow", {nullptr}},
};

TEST(ErrorRecordParser, TakesTheRuntimesAndTheIdesTextsApart) {
    const char* keys[] = {"code", "text", "url", "line", "index"};
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        const ErrorRecordFields fields = parseErrorRecord(c.type, QString::fromUtf8(c.message));
        EXPECT_EQ(fields.row, c.fields[0] != nullptr);
        if (!fields.row || !c.fields[0])
            continue;
        const auto number = [](const std::optional<int>& n) { return n ? std::to_string(*n) : std::string(); };
        const std::string got[] = {fields.code.toStdString(), fields.text.toStdString(), fields.url.toStdString(),
                                   number(fields.line), number(fields.index)};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.fields[i]) << keys[i];
    }
}

// --- the ring ---

// Waits, handling events and deleting what was deleted later, until the condition holds (a
// few seconds at most).
bool eventually(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

TEST(LogRecordRing, SeveralWritersAtOnceLoseNothingAndKeepEachOnesOrder) {
    constexpr int kWriters = 4;
    constexpr int kEach = 20000;
    LogRecordRing ring(256);
    std::atomic<int> started{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&ring, &started, w] {
            ++started;
            while (started.load() < kWriters) {
            }
            for (int i = 0; i < kEach;) {
                // A full ring refuses at once; the writer here tries again, as a log sink never would.
                if (ring.push(LogLevel::Error, LogType(w), QString::number(i)))
                    ++i;
                else
                    std::this_thread::yield();
            }
        });
    std::vector<int> next(kWriters, 0);
    int received = 0;
    LogRecord record;
    const QDeadlineTimer deadline(20000);
    while (received < kWriters * kEach && !deadline.hasExpired()) {
        if (!ring.pop(record)) {
            std::this_thread::yield();
            continue;
        }
        const int writer = int(record.type);
        ASSERT_EQ(record.text.toInt(), next[writer]) << "writer " << writer;
        ++next[writer];
        ++received;
    }
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(received, kWriters * kEach);
    EXPECT_FALSE(ring.pop(record));
}

TEST(LogRecordRing, AFullRingCountsWhatItDropsAndTakesMoreOnceEmptied) {
    LogRecordRing ring(5);
    ASSERT_EQ(ring.capacity(), 8u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ring.push(LogLevel::Warning, LogType::Ide, QString::number(i)), i < 8) << i;
    EXPECT_EQ(ring.takeDropped(), 3u);
    EXPECT_EQ(ring.takeDropped(), 0u);
    LogRecord record;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(ring.pop(record));
        EXPECT_EQ(record.text, QString::number(i));
        EXPECT_EQ(record.level, LogLevel::Warning);
    }
    EXPECT_FALSE(ring.pop(record));
    EXPECT_TRUE(ring.push(LogLevel::Error, LogType::Runtime, QStringLiteral("again")));
    ASSERT_TRUE(ring.pop(record));
    EXPECT_EQ(record.text, QStringLiteral("again"));
}

// --- the pane ---

class ErrorViews : public UiScript {
protected:
    explicit ErrorViews(bool inMainWindow = false) : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, inMainWindow) {
        Log::setLogLevel(LogType::Runtime, LogLevel::Verbose);
        Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
    }
    void SetUp() override {
        ASSERT_EQ(run("JEX::IDE::ErrorView errors { x = 0; y = 0; width = 600; height = 300;\n"
                      "  function OnItemDoubleClicked(e) { root.out.report(\"open\", e.url, e.line, e.index); }\n"
                      "}\n"),
                  std::vector<std::string>{});
        object = dynamic_cast<ErrorViewObject*>(UiScript::object("errors"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
    }
    int rows() { return view->tree().topLevelItemCount(); }
    bool rowsReach(int n) {
        return eventually([&] { return rows() >= n; });
    }
    QAction* action(const char* text) {
        for (QAction* a : view->toolBar()->actions())
            if (a->text() == QLatin1String(text))
                return a;
        ADD_FAILURE() << "no action " << text;
        return nullptr;
    }
    // The descriptions of the rows the filter lets through.
    std::vector<std::string> visibleRows() {
        std::vector<std::string> shown;
        QAbstractItemModel* model = view->tree().model();
        for (int i = 0; i < model->rowCount(); ++i)
            shown.push_back(view->tree().itemFromIndex(model->index(i, 0))->text(2).toStdString());
        return shown;
    }
    std::string count() { return run("out.report(errors.count);\n").at(0); }

    SavedLogLevels saved;
    ErrorViewObject* object = nullptr;
    QJEXErrorView* view = nullptr;
};

TEST_F(ErrorViews, TheClassIsAHiddenDisplayObjectWithCountAndOneEvent) {
    const ClassSpec& spec = ErrorViewObject::spec();
    EXPECT_EQ(spec.super(), qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")));
    EXPECT_EQ(spec.apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(std::uint32_t(spec.features()), 0u);
    EXPECT_EQ(run("out.report(errors.className, errors.count);\nerrors.updateFontConfig();\n"),
              std::vector<std::string>{"\"JEX::IDE::ErrorView\" 0"});
    // Read-only: a script cannot set it.
    EXPECT_NE(run("errors.count = 3;\n"), std::vector<std::string>{});
}

TEST_F(ErrorViews, TheTreeHasItsColumnsWidthsAndFilterAndTheToolBarItsActions) {
    QFilterTreeWidget& tree = view->tree();
    ASSERT_EQ(tree.columnCount(), 7);
    const char* headers[] = {"", "Code", "Description", "File", "Line", "Index"};
    const int widths[] = {32, 100, 340, 340, 48, 48};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(tree.headerItem()->text(c).toStdString(), headers[c]);
        EXPECT_EQ(tree.columnWidth(c), widths[c]) << c;
        EXPECT_FALSE(tree.isColumnHidden(c)) << c;
    }
    EXPECT_TRUE(tree.isColumnHidden(6));
    EXPECT_EQ(tree.headerItem()->textAlignment(4), 0x86);
    EXPECT_EQ(tree.headerItem()->textAlignment(5), 0x86);
    EXPECT_EQ(tree.indentation(), 0);
    EXPECT_TRUE(tree.alternatingRowColors());
    std::vector<std::string> texts;
    for (QAction* a : view->toolBar()->actions())
        if (!a->text().isEmpty())
            texts.push_back(a->text().toStdString() + (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"Clear", "Previous Item", "Next Item", "Show Warnings [x]", "Show Errors [x]"}));
    EXPECT_FALSE(action("Next Item")->icon().isNull());
    EXPECT_FALSE(action("Previous Item")->icon().isNull());
}

// In a pane too narrow for the columns as they start, the description gives way so that the
// file column is in view; a wide pane gives the description its whole width.
TEST_F(ErrorViews, TheFileColumnIsInViewInANarrowPane) {
    QJEXErrorView pane;
    QFilterTreeWidget& tree = pane.tree();
    pane.show();
    for (const int width : {512, 700}) {
        pane.resize(width, 200);
        QCoreApplication::processEvents();
        const int fileLeft = tree.header()->sectionViewportPosition(QJEXErrorView::FileColumn);
        EXPECT_LE(fileLeft + 200, tree.viewport()->width()) << width;
        EXPECT_GE(tree.columnWidth(QJEXErrorView::DescriptionColumn), 120) << width;
    }
    pane.resize(1400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.columnWidth(QJEXErrorView::DescriptionColumn), 340);
}

// A file that built since takes its rows with it, by URL or by path, also rows still waiting
// to be shown; other files' rows stay.
TEST_F(ErrorViews, ClearFileTakesTheRowsOfThatFileOnly) {
    Log::e(LogType::Ide, u"Compiler-E:12 missing ; @ file:///p/a.jex [3, 7]");
    Log::w(LogType::Ide, u"Cannot load @ main - file:///p/m.jex [8, 3]");
    Log::e(LogType::Ide, u"Compiler-E:13 missing } @ file:///p/a.jex [9, 1]");
    ASSERT_TRUE(rowsReach(3));
    EXPECT_EQ(run("errors.clearFile(\"/p/a.jex\");\nout.report(errors.count);\n"), std::vector<std::string>{"1"});
    EXPECT_EQ(visibleRows(), std::vector<std::string>{"Cannot load "});
    Log::e(LogType::Ide, u"Compiler-E:14 missing ) @ file:///p/m.jex [1, 1]");
    EXPECT_EQ(run("errors.clearFile(\"file:///p/m.jex\");\nout.report(errors.count);\n"),
              std::vector<std::string>{"0"})
        << "the row not shown yet goes too";
    EXPECT_EQ(run("errors.clearFile(\"\");\nout.report(errors.count);\n"), std::vector<std::string>{"0"});
}

// The window's request to clear a file's rows, as a document makes it before it builds: what
// was logged before goes at once, even records not read yet; what is logged after stays.
class ErrorViewsInAWindow : public ErrorViews {
protected:
    ErrorViewsInAWindow() : ErrorViews(true) {}
};

TEST_F(ErrorViewsInAWindow, TheWindowsClearTakesWhatWasLoggedBeforeAndKeepsWhatComesAfter) {
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    Log::w(LogType::Runtime, u"<Designer> - norvane://ide/newfile [6, 2](Section=0, PC=20) - 'bogus' is not found");
    Log::e(LogType::Ide, u"Compiler-E:12 missing ; @ file:///p/a.jex [3, 7]");
    window->clearErrorRows(QStringLiteral("norvane://ide/newfile"));
    window->clearErrorRows(QStringLiteral("file:///p/a.jex"));
    Log::e(LogType::Ide, u"Compiler-E:13 missing } @ file:///p/a.jex [9, 1]");
    ASSERT_TRUE(rowsReach(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleRows(), std::vector<std::string>{"missing }"});
}

// Four threads log at once, each its numbered Ide records at its own level, among Runtime
// lines that give no row and records of other categories.
TEST_F(ErrorViews, RecordsFromSeveralThreadsAllArriveInTheirThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            const LogLevel level = t % 2 ? LogLevel::Error : LogLevel::Warning;
            for (int i = 0; i < kEach; ++i) {
                Log::write(level, LogType::Ide,
                           [&](QTextStream& s) { s << "JEX::IDE-" << t << ":" << i << " record"; }, nullptr, false);
                Log::i(LogType::Runtime, u"a plain runtime line");
                Log::e(LogType::App, u"JEX::SYS-2:4 an application line");
            }
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_TRUE(rowsReach(kThreads * kEach)) << rows();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), kThreads * kEach);
    EXPECT_EQ(count(), std::to_string(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    const QIcon stop = QApplication::style()->standardIcon(QStyle::SP_BrowserStop);
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int r = 0; r < rows(); ++r) {
        QFilterTreeWidgetItem* row = view->tree().topLevelItem(r);
        const QStringList code = row->text(1).mid(int(qstrlen("JEX::IDE-"))).split(QLatin1Char(':'));
        ASSERT_EQ(code.size(), 2) << row->text(1).toStdString();
        const int thread = code[0].toInt();
        ASSERT_EQ(code[1].toInt(), next[thread]) << "thread " << thread;
        ++next[thread];
        const bool error = thread % 2;
        ASSERT_EQ(row->text(6), error ? QStringLiteral("E") : QStringLiteral("W"));
        ASSERT_EQ(row->icon(0).pixmap(16).toImage(), (error ? stop : warning).pixmap(16).toImage());
        ASSERT_EQ(row->text(2), QStringLiteral("record"));
        ASSERT_EQ(row->text(4), QStringLiteral("1"));
        ASSERT_EQ(row->text(5), QStringLiteral("1"));
        ASSERT_EQ(row->type(), 0);
    }
    EXPECT_EQ(view->droppedCount(), 0u);
}

TEST_F(ErrorViews, EveryLevelButErrorIsAWarning) {
    const LogLevel levels[] = {LogLevel::Verbose, LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    for (LogLevel level : levels)
        Log::write(level, LogType::Ide, [](QTextStream& s) { s << "message"; }, nullptr, false);
    ASSERT_TRUE(rowsReach(5));
    std::string kinds;
    for (int r = 0; r < rows(); ++r)
        kinds += view->tree().topLevelItem(r)->text(6).toStdString();
    EXPECT_EQ(kinds, "WWWWE");
}

TEST_F(ErrorViews, AFloodThatOverfillsTheRingIsCountedAndShown) {
    // On the GUI thread nothing drains while it logs. Records the runtime logged before, which
    // give no rows, may still hold a few places.
    const int flood = int(QJEXErrorView::kRingCapacity) + 25;
    for (int i = 0; i < flood; ++i)
        Log::w(LogType::Ide, u"JEX::IDE-1:1 flood");
    ASSERT_TRUE(eventually([&] { return view->droppedCount() > 0; }));
    const int dropped = int(view->droppedCount());
    EXPECT_GE(dropped, 25);
    EXPECT_LT(dropped, 25 + 100);
    ASSERT_TRUE(rowsReach(flood - dropped)) << rows();
    EXPECT_EQ(rows(), flood - dropped);
    QLabel* label = view->toolBar()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("%1 record(s) dropped").arg(dropped));
    const QList<QAction*> actions = view->toolBar()->actions();
    const auto shown = std::find_if(actions.begin(), actions.end(),
                                    [&](QAction* a) { return view->toolBar()->widgetForAction(a) == label; });
    ASSERT_NE(shown, actions.end());
    EXPECT_TRUE((*shown)->isVisible());
}

struct FilterCase {
    bool warnings;
    bool errors;
    std::vector<std::string> visible;
};

TEST_F(ErrorViews, TheFilterActionsShowWarningsErrorsBothOrNone) {
    Log::e(LogType::Ide, u"first");
    Log::w(LogType::Ide, u"second");
    Log::e(LogType::Ide, u"third");
    ASSERT_TRUE(rowsReach(3));
    const FilterCase cases[] = {
        {true, true, {"first", "second", "third"}},
        {false, true, {"first", "third"}},
        {true, false, {"second"}},
        {false, false, {}},
        {true, true, {"first", "second", "third"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.warnings) + std::to_string(c.errors));
        action("Show Warnings")->setChecked(c.warnings);
        action("Show Errors")->setChecked(c.errors);
        EXPECT_EQ(visibleRows(), c.visible);
        EXPECT_EQ(count(), "3");
    }
}

TEST_F(ErrorViews, NextWithoutACurrentRowOpensTheFirstAndPreviousStopsThere) {
    Log::e(LogType::Ide, u"Compiler-E:12 missing ; @ file:///p/a.jex [3, 7]");
    Log::w(LogType::Ide, u"Cannot load @ main - file:///p/m.jex [8, 3]");
    ASSERT_TRUE(rowsReach(2));
    QFilterTreeWidget& tree = view->tree();
    ASSERT_EQ(tree.currentItem(), nullptr);
    lines.clear();
    action("Next Item")->trigger();
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_EQ(lines, std::vector<std::string>{"\"open\" \"file:///p/a.jex\" 3 7"});
    lines.clear();
    action("Previous Item")->trigger();
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    EXPECT_EQ(lines, std::vector<std::string>{});
    action("Next Item")->trigger();
    action("Next Item")->trigger();
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1));
    EXPECT_EQ(lines, std::vector<std::string>{"\"open\" \"file:///p/m.jex\" 8 3"});
    lines.clear();
    action("Previous Item")->trigger();
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    // A double click on a row in any column opens it too.
    emit tree.itemDoubleClicked(tree.topLevelItem(1), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"open\" \"file:///p/a.jex\" 3 7", "\"open\" \"file:///p/m.jex\" 8 3"}));
}

// A run that does not start for a compile error points at it: the file's first error row,
// listed at once though the log's record has not been read yet, becomes current and opens as
// Next Item opens it; a warning of the file, and other files' errors, are passed over.
TEST_F(ErrorViews, GoToFirstErrorMakesTheFilesFirstErrorRowCurrentAtOnce) {
    Log::e(LogType::Ide, u"Compiler-E:12 missing ; @ file:///p/other.jex [2, 4]");
    Log::w(LogType::Ide, u"Cannot load @ main - file:///p/a.jex [8, 3]");
    Log::e(LogType::Ide, u"Compiler-E:13 missing } @ file:///p/a.jex [9, 1]");
    Log::e(LogType::Ide, u"Compiler-E:14 missing ) @ file:///p/a.jex [11, 5]");
    lines.clear();
    EXPECT_EQ(run("out.report(errors.goToFirstError(\"/p/a.jex\"));\n"),
              (std::vector<std::string>{"\"open\" \"file:///p/a.jex\" 9 1", "true"}));
    QFilterTreeWidget& tree = view->tree();
    ASSERT_EQ(rows(), 4) << "listed at once";
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
    lines.clear();
    EXPECT_EQ(run("out.report(errors.goToFirstError(\"/p/none.jex\"), errors.goToFirstError(\"\"));\n"),
              std::vector<std::string>{"false false"});
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2)) << "kept";
}

// The pane whose row goToFirstError points at comes to the front of its dock area, where another
// pane stood in front of it; a pane that was closed is not opened.
TEST(ErrorViewDock, GoToFirstErrorBringsItsPaneToTheFrontUnlessItWasClosed) {
    Log::setLogLevel(LogType::Ide, LogLevel::Verbose);
    for (const bool closed : {false, true}) {
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("editor")));
        auto* output = new QDockWidget(QStringLiteral("Output"), &window);
        output->setWidget(new QLabel(QStringLiteral("output")));
        auto* errors = new QDockWidget(QStringLiteral("Errors"), &window);
        auto* view = new QJEXErrorView;
        errors->setWidget(view);
        window.addDockWidget(Qt::BottomDockWidgetArea, output);
        window.tabifyDockWidget(output, errors);
        if (closed)
            errors->close();
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(eventually([&] { return window.isVisible(); }));
        output->raise();
        // A pane behind another of its tabs shows nothing of itself.
        const auto inFront = [](QDockWidget* dock) { return dock->isVisible() && !dock->visibleRegion().isEmpty(); };
        ASSERT_TRUE(eventually([&] { return inFront(output) && !inFront(errors); })) << closed;
        Log::e(LogType::Ide, u"Compiler-E:13 missing } @ file:///p/dock.jex [9, 1]");
        ASSERT_TRUE(view->goToFirstError(QStringLiteral("/p/dock.jex")));
        EXPECT_EQ(view->tree().currentItem(), view->tree().topLevelItem(0)) << closed;
        if (closed) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(errors->isVisible()) << "a closed pane stays closed";
            EXPECT_TRUE(inFront(output));
        } else {
            EXPECT_TRUE(eventually([&] { return inFront(errors) && !inFront(output); }));
        }
    }
}

TEST_F(ErrorViews, ClearLeavesNoRowsAndTellsTheCountsObservers) {
    Log::e(LogType::Ide, u"one");
    Log::w(LogType::Runtime, u"JEX::SYS-2:4 two");
    Log::w(LogType::Runtime, u"three, a plain line");
    ASSERT_TRUE(rowsReach(2));
    std::vector<std::int64_t> seen;
    context().pvo().addChangeHandler(
        reflect::Key(object, symbol_t(string_t(u"count"))),
        [&seen](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant& now) {
            seen.push_back(now.toInteger());
        });
    // The observers run at the actor's next safe point: here the script that reads `count`.
    action("Clear")->trigger();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(seen, std::vector<std::int64_t>{0});
    Log::e(LogType::Ide, u"four");
    ASSERT_TRUE(rowsReach(1));
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1}));
}

// The runtime's own texts: a subscript of nothing in a script function is logged for the
// runtime as "frame - what is not found" and for the IDE as "message@frame"; both give a row
// at the subscript's place.
TEST_F(ErrorViews, AScriptsSubscriptOfNothingShowsWhereItHappened) {
    ASSERT_EQ(run("function f() {\n"
                  "    var a = null;\n"
                  "    var x = a[0];\n"
                  "}\n"
                  "f();\n"),
              std::vector<std::string>{});
    ASSERT_TRUE(rowsReach(2)) << rows();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), 2);
    QStringList said;
    for (int r = 0; r < 2; ++r) {
        QFilterTreeWidgetItem* row = view->tree().topLevelItem(r);
        SCOPED_TRACE(row->text(2).toStdString());
        said << row->text(2);
        EXPECT_EQ(row->text(1), QString());
        EXPECT_EQ(row->text(3), QStringLiteral("file:///test/start.jex"));
        EXPECT_EQ(row->text(4), QStringLiteral("3"));
        EXPECT_EQ(row->text(5), QStringLiteral("13"));
        EXPECT_EQ(row->text(6), QStringLiteral("W"));
    }
    said.sort();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].contains(QStringLiteral("'[0]' is not found: the value before the brackets is null")))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].contains(QStringLiteral("空参照"))) << said[1].toStdString();
}

// The application's line for an exception that no script caught: its code and message, and
// the innermost frame of its stack.
TEST_F(ErrorViews, AnUnhandledScriptExceptionShowsItsCodeAndInnermostFrame) {
    std::optional<jex_exception> thrown;
    try {
        context().engine().login(compiler::common::SourceHolder(
            QUrl(QStringLiteral("file:///test/thrower.jex")),
            string_t(u"function inner() {\n    var n = new Array(-1);\n}\nfunction outer() { inner(); }\nouter();\n")));
    } catch (const jex_exception& e) {
        thrown = e;
    }
    ASSERT_TRUE(thrown) << "the script threw nothing";
    // Marked as seen by a global handler, the application only logs it and shows no box.
    thrown->info()->extraInfo()[qname_t::fromString(string_t(u"vm.handled_at_grlobal_exception"))] = true;
    const int before = rows();
    context().appContext().onUnhandledException(*thrown);
    ASSERT_TRUE(rowsReach(before + 1));
    QFilterTreeWidgetItem* row = view->tree().topLevelItem(rows() - 1);
    const string_t code = AppContext::formatExceptionString(thrown->info());
    EXPECT_FALSE(row->text(1).isEmpty());
    EXPECT_EQ(row->text(1) + QLatin1Char(' ') + row->text(2), code.q_str());
    EXPECT_EQ(row->text(3), QStringLiteral("file:///test/thrower.jex"));
    EXPECT_EQ(row->text(4), QStringLiteral("2"));
    EXPECT_EQ(row->text(6), QStringLiteral("E"));
}

// The compiler's message for a broken script, logged for the IDE as its script pane logs it:
// it names the place at its end, not after "@", and the source as the error's first argument.
TEST_F(ErrorViews, ACompilersMessageShowsItsCodeAndPlace) {
    const QUrl url(QStringLiteral("file:///test/broken.jex"));
    try {
        context().engine().compile(binary_t::fromString(string_t(u"var a = 1;\nfunction f( {\n")), url,
                                   string_t(u"UTF-8"), string_t(), CompileOption::FixedEncoding);
        FAIL() << "the script compiled";
    } catch (const jex_exception& e) {
        Log::e(LogType::Ide, AppContext::formatExceptionString(e.info()));
    }
    ASSERT_TRUE(rowsReach(1));
    QFilterTreeWidgetItem* row = view->tree().topLevelItem(rows() - 1);
    EXPECT_TRUE(row->text(1).startsWith(QLatin1String("Compiler-"))) << row->text(1).toStdString();
    EXPECT_TRUE(row->text(2).contains(QLatin1String("SyntaxError"))) << row->text(2).toStdString();
    EXPECT_EQ(row->text(3), url.toString());
    EXPECT_EQ(row->text(4), QStringLiteral("2"));
    EXPECT_EQ(row->text(5), QStringLiteral("13"));
    EXPECT_EQ(row->text(6), QStringLiteral("E"));
}

TEST_F(ErrorViews, UpdateFontConfigSetsThePaneFontOnEveryWidgetInside) {
    primitiveMetaType(); // the stored values are primitives
    const auto store = [] {
        return AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
    };
    store()->setValue(QStringLiteral("view_pane_font.error_view.size"), QVariant::fromValue(Primitive::Number(17)));
    store()->setValue(QStringLiteral("view_pane_font.error_view.bold"), QVariant::fromValue(Primitive::Boolean(true)));
    const QFont own = view->font();
    EXPECT_EQ(run("errors.updateFontConfig();\n"), std::vector<std::string>{});
    store()->remove(QStringLiteral("view_pane_font.error_view"));
    for (QWidget* inside : std::initializer_list<QWidget*>{&view->tree(), view->toolBar()}) {
        EXPECT_EQ(inside->font().pointSize(), 17);
        EXPECT_TRUE(inside->font().bold());
    }
    EXPECT_EQ(view->font(), own);
}

// Views come and go, made from C++ and by scripts, while four threads log without pause.
TEST_F(ErrorViews, ViewsAreDestroyedSafelyWhileOtherThreadsLog) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stop] {
            // Mostly lines that make no row, so the list stays short however fast they come.
            for (int i = 0; !stop.load(); ++i)
                if (i % 1000)
                    Log::i(LogType::Runtime, u"a plain runtime line");
                else
                    Log::e(LogType::Ide, u"JEX::IDE-1:1 still logging");
        });
    const auto liveViews = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<QJEXErrorView*>(w) != nullptr;
        return n;
    };
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Views of the earlier tests' actors, then this test's own.
    const int before = liveViews();
    for (int round = 0; round < 10; ++round) {
        auto* own = new QJEXErrorView;
        QCoreApplication::processEvents();
        delete own;
        ASSERT_EQ(run("var v = new JEX::IDE::ErrorView();\nv = null;\n"), std::vector<std::string>{});
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(rowsReach(1));
    // The script's views go at the actor's safe points (the last at this script's); the view
    // of "errors" lives on.
    ASSERT_EQ(run("var z = 0;\n"), std::vector<std::string>{});
    EXPECT_TRUE(eventually([&] { return liveViews() == before; })) << liveViews() << " " << before;
    stop = true;
    for (std::thread& t : threads)
        t.join();
}

} // namespace
} // namespace jex::test
