// The report of an exception that no script handler caught: its log line and its message box,
// one box at a time, none for an exception the script's global handler has dealt with. The box
// opens only where someone could close it: these tests run on an X server of their own.

#include "app_world_support.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/widgets/main_window.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QMessageBox>
#include <QPointer>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld(true));

jex_exception failure(const char16_t* text, bool handled = false) {
    jex_exception e = exceptions::SYS::Internal_NotImplemented(string_t(text));
    e.info()->extraInfo()[qname_t::fromString(string_t(u"actor.address"))] =
        ActorAddress(QUuid(QStringLiteral("{abcdef12-0000-0000-0000-000000000000}")));
    if (handled)
        e.info()->extraInfo()[qname_t::fromString(string_t(u"vm.handled_at_grlobal_exception"))] = true;
    return e;
}

// What the compiler raises for the source: its texts are the runtime's own.
jex_exception syntaxError(const char* source) {
    const compiler::common::SourceHolder holder(QUrl(QStringLiteral("file:///screen/syntax.jex")),
                                                string_t(QString::fromUtf8(source)));
    compiler::jex5::Lexer lexer(holder);
    compiler::jex5::ast::Context tree(lexer, false, false);
    compiler::jex5::Parser parser(tree, compiler::jex5::ParserOption::None);
    try {
        parser.parse();
    } catch (const jex_exception& e) {
        return e;
    }
    ADD_FAILURE() << "no syntax error in " << source;
    return failure(u"none");
}

struct SeenBox {
    QString title;
    QString text;
    int boxesOpen = 0;
};

// Closes the next modal box once it shows, noting what it showed; `whileOpen` runs first.
std::unique_ptr<QTimer> closeNextBox(SeenBox& seen, std::function<void()> whileOpen = {}) {
    auto poll = std::make_unique<QTimer>();
    QTimer* timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, whileOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        if (whileOpen)
            whileOpen();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.boxesOpen = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            seen.boxesOpen += qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
        box->done(QMessageBox::Ok);
    });
    timer->start(5);
    return poll;
}

TEST(UnhandledExceptionTest, IsLoggedWithItsActorAndShownInOneBox) {
    if (!ApplicationWorld::onDisplay())
        GTEST_SKIP() << "no Xvfb";
    LogRecorder log;
    SeenBox seen;
    // A second report while the box is open is only logged.
    const auto closer = closeNextBox(seen, [] { ApplicationWorld::app().onUnhandledException(failure(u"second")); });
    ApplicationWorld::app().onUnhandledException(failure(u"first"));

    EXPECT_EQ(seen.title, QStringLiteral("Norvane"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("first"))) << seen.text.toStdString();
    EXPECT_EQ(seen.boxesOpen, 1);
    const auto lines = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[abcdef] : "));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("first")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("second")));
}

// The entry of an error ends with its last line: the error's own without a call stack, the
// outermost frame with one; no empty line follows either.
TEST(UnhandledExceptionTest, TheLogEntryEndsWithItsLastLine) {
    LogRecorder log;
    ApplicationWorld::app().logUnhandledException(failure(u"alone"));
    jex_exception traced = failure(u"traced");
    std::vector<vm::StackDigest> stack(2);
    stack[0].caption = string_t(u"outer()");
    stack[1].caption = string_t(u"inner()");
    traced.info()->extraInfo()[vm::stackTraceKey()] = stack;
    ApplicationWorld::app().logUnhandledException(traced);
    const auto lines = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[abcdef] : "));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].contains(QLatin1Char('\n'))) << lines[0].toStdString();
    const QStringList traceLines = lines[1].split(QLatin1Char('\n'));
    ASSERT_EQ(traceLines.size(), 3) << lines[1].toStdString();
    EXPECT_TRUE(traceLines[1].startsWith(QStringLiteral("inner()"))) << lines[1].toStdString();
    EXPECT_TRUE(traceLines[2].startsWith(QStringLiteral("outer()"))) << lines[1].toStdString();
}

// A start that cannot be opened is told as the login page tells it, in the box and in the
// error entry: what happened, in words, with the address, and then the error's own text.
TEST(UnhandledExceptionTest, TheBoxOfAStartThatCannotBeOpenedSaysWhatHappenedToTheAddress) {
    if (!ApplicationWorld::onDisplay())
        GTEST_SKIP() << "no Xvfb";
    LogRecorder log;
    SeenBox seen;
    const auto closer = closeNextBox(seen);
    const QPointer<MainWindow> window = MainWindow::make(ApplicationWorld::app(), MainWindow::WindowMode::Normal);
    Actor::InitParams params(QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.jex")));
    params.classLibraries.emplace();
    ApplicationWorld::app().actorManager().makeWindowActor(ActorAddress(), window->addTab(QString(), QIcon(), -1),
                                                           std::move(params));
    EXPECT_EQ(seen.text.toStdString(),
              "Could not open /nowhere/missing.jex: no such file. SYS-50:1 ResourceLoading_CommunicationError("
              "/nowhere/missing.jex was not found [404])");
    const auto entries = log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception["));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("] : ") + seen.text)) << entries[0].toStdString();
    delete window.data();
}

// An actor started with no address (the designer's, the executor's) whose start fails is told
// as any start that fails, in the box and the error entry: here its compatibility archive is
// missing beside the executable. Only a task's worker, which its task stands for, fails
// without them.
TEST(UnhandledExceptionTest, AStartWithNoAddressThatFailsIsToldInTheBox) {
    if (!ApplicationWorld::onDisplay())
        GTEST_SKIP() << "no Xvfb";
    LogRecorder log;
    SeenBox seen;
    const auto closer = closeNextBox(seen);
    const QPointer<MainWindow> window = MainWindow::make(ApplicationWorld::app(), MainWindow::WindowMode::Normal);
    Actor::InitParams params;
    params.classLibraries.emplace();
    params.properties[qname_t::fromString(string_t(u"enableCompatMode"))] = Primitive::True();
    ApplicationWorld::app().actorManager().makeWindowActor(ActorAddress(), window->addTab(QString(), QIcon(), -1),
                                                           std::move(params));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("its compatibility archive"))) << seen.text.toStdString();
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[")).size(), 1u);
    delete window.data();
}

// Runs the event loop until the condition holds, five seconds at most.
bool waitUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    return inked;
}

// A syntax error is told in Japanese: on the screen the box draws each character's own glyph,
// not one empty box for every character that no font has. The label's pixels with its
// Japanese characters in reverse order differ from those in their order only when glyphs
// are drawn.
TEST(UnhandledExceptionTest, TheBoxDrawsTheGlyphsOfItsJapaneseText) {
    if (!ApplicationWorld::onDisplay())
        GTEST_SKIP() << "no Xvfb";
    QString japanese;
    std::vector<QImage> shown;
    SeenBox seen;
    const auto closer = closeNextBox(seen, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!label)
            return;
        for (const QChar c : label->text())
            if ((c >= QChar(0x3040) && c <= QChar(0x30FF)) || (c >= QChar(0x4E00) && c <= QChar(0x9FFF)))
                japanese += c;
        QString reversed = japanese;
        std::reverse(reversed.begin(), reversed.end());
        // The box may not be mapped yet when it becomes the active modal widget, and a loaded
        // X server shows a repaint late: each picture is taken once the text is on the screen.
        if (!waitUntil([box] { return box->windowHandle() && box->windowHandle()->isExposed(); }))
            return;
        for (const QString& text : {japanese, reversed}) {
            label->setText(text);
            label->repaint();
            shown.push_back(QImage());
            waitUntil([&] {
                QApplication::sync();
                shown.back() = screenArea(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()));
                return inkedPixels(shown.back()) > 20 && (shown.size() == 1 || shown.back() != shown.front());
            });
        }
    });
    ApplicationWorld::app().onUnhandledException(syntaxError("var x = ;"));

    ASSERT_GE(QSet<QChar>(japanese.begin(), japanese.end()).size(), 2) << seen.text.toStdString();
    ASSERT_EQ(shown.size(), 2u);
    const QImage& forward = shown[0];
    EXPECT_GT(inkedPixels(forward), 20) << "the text is drawn";
    EXPECT_TRUE(forward != shown[1]) << "every character drawn as the same empty box: " << japanese.toStdString();
}

TEST(UnhandledExceptionTest, HandledByTheScriptIsOnlyLogged) {
    LogRecorder log;
    SeenBox seen;
    // Closes a box shown by mistake, so that the test fails instead of waiting.
    const auto closer = closeNextBox(seen);
    ApplicationWorld::app().onUnhandledException(failure(u"handled", true));
    EXPECT_TRUE(seen.title.isEmpty());
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[abcdef]")).size(), 1u);
}

// A receiver whose event handler throws what it is given.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> raise) : mRaise(std::move(raise)) {}
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            mRaise();
        return QObject::event(e);
    }

private:
    std::function<void()> mRaise;
};

TEST(ExceptionIsolationTest, AScriptExceptionLeavingAnEventHandlerIsReportedAndTheEventHandled) {
    if (!ApplicationWorld::onDisplay())
        GTEST_SKIP() << "no Xvfb";
    LogRecorder log;
    SeenBox seen;
    const auto closer = closeNextBox(seen);
    Thrower receiver([] { throw failure(u"from a handler"); });
    QEvent event(QEvent::User);
    // No actor of that address runs on this thread: the unhandled-exception report takes it.
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("from a handler"))) << seen.text.toStdString();
    EXPECT_EQ(log.find(LogLevel::Error, LogType::App, QStringLiteral("未ハンドル例外を検出しました")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception[abcdef]")).size(), 1u);
}

TEST(ExceptionIsolationTest, OtherExceptionsPassThrough) {
    Thrower receiver([] { throw std::runtime_error("native"); });
    QEvent event(QEvent::User);
    EXPECT_THROW(QCoreApplication::sendEvent(&receiver, &event), std::runtime_error);
}

} // namespace
} // namespace jex::test
