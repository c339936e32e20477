#include <jexrt/widgets/output_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/log_level_selector_dialog.h>

#include <jex/threading/attached_looper.h>
#include <jex/types/text_excerpt.h>

#include <QAction>
#include <QElapsedTimer>
#include <QIcon>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace jex {

namespace {

// What a line shows when no colour of its own applies.
const QTextCharFormat& plainFormat() {
    static const QTextCharFormat format;
    return format;
}

QTextCharFormat makeFormat(LogLevel level, LogType type) {
    const std::optional<OutputPane::Colours> colours = OutputPane::coloursOf(level, type);
    if (!colours)
        return plainFormat();
    QTextCharFormat format;
    format.setForeground(colours->foreground);
    if (colours->background.isValid())
        format.setBackground(colours->background);
    return format;
}

// The format of a line, made once for each level and for the scripts' output.
const QTextCharFormat& formatOf(LogLevel level, LogType type) {
    static const std::array<QTextCharFormat, 9> byLevel = [] {
        std::array<QTextCharFormat, 9> formats;
        for (std::size_t i = 0; i + 1 < formats.size(); ++i)
            formats[i] = makeFormat(LogLevel(i), LogType::App);
        formats.back() = makeFormat(LogLevel::Info, LogType::DbgLog);
        return formats;
    }();
    if (type == LogType::DbgLog)
        return byLevel.back();
    const auto index = std::size_t(level);
    return index + 1 < byLevel.size() ? byLevel[index] : plainFormat();
}

// The line as the view shows it: a very long one cut, saying how much was cut; characters are
// counted as a person reads them, and none is split.
QString shownLine(const QString& text) {
    if (text.size() <= OutputPane::kMaxLineChars)
        return text;
    const int end = characterEnd(text, OutputPane::kMaxLineChars);
    if (end == text.size())
        return text;
    return text.left(end) + QStringLiteral(" ... (%1 more characters)").arg(characterCount(QStringView(text).mid(end)));
}

} // namespace

std::optional<OutputPane::Colours> OutputPane::coloursOf(LogLevel level, LogType type) {
    // What the program under debug prints: ordinary text on a faint band, red being the errors'.
    if (type == LogType::DbgLog)
        return Colours{QColor(Qt::black), QColor(0xea, 0xf5, 0xea)};
    switch (level) {
    case LogLevel::Verbose:
        return Colours{QColor(Qt::cyan), QColor()};
    case LogLevel::Debug:
        return Colours{QColor(0x80, 0x80, 0x00), QColor()};
    case LogLevel::Info:
        return Colours{QColor(0x00, 0x80, 0x00), QColor()};
    case LogLevel::Warning:
        return Colours{QColor(Qt::black), QColor(0xbd, 0xb7, 0x6b)};
    case LogLevel::Error:
        return Colours{QColor(Qt::red), QColor(Qt::white)};
    case LogLevel::Fatal:
        return Colours{QColor(Qt::red), QColor(0xbd, 0xb7, 0x6b)};
    default:
        return std::nullopt;
    }
}

OutputPane::OutputPane(AppContext& context, const QString& title, bool offerLogLevels, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    const pane_tools::Content content = pane_tools::makeContent(*this);
    mView = new QPlainTextEdit(this);
    mView->setReadOnly(true);
    // The oldest lines go first; a view of output keeps no undo steps.
    mView->setMaximumBlockCount(kMaxShownLines);
    mView->setUndoRedoEnabled(false);
    QToolBar* tools = content.tools;
    QAction* clear = pane_tools::addClear(*tools, tr("Clear"));
    connect(clear, &QAction::triggered, this, [this] {
        {
            std::lock_guard<std::mutex> lock(mWaitingMutex);
            mWaiting.clear();
            mWaitingChars = 0;
            mLeftOut = 0;
        }
        mView->clear();
    });
    mPause = pane_tools::addPause(*tools, tr("Pause"), false);
    connect(mPause.data(), &QAction::toggled, this, [this](bool checked) { mPaused = checked; });
    tools->addSeparator();
    if (offerLogLevels) {
        auto* settings = new QAction(QIcon(QStringLiteral(":/internal/rt/designer/outputview/setting.png")),
                                     tr("Log Level Settings"), this);
        tools->addAction(settings);
        connect(settings, &QAction::triggered, this, [this] {
            auto* dialog = new LogLevelSelectorDialog(this);
            dialog->setModal(true);
            dialog->show();
        });
    }
    content.layout->addWidget(mView);
}

OutputPane::~OutputPane() = default;

bool OutputPane::debugging() const {
    return any(mContext.defaultOptions(), ContextOptions::DebuggingEnabled);
}

bool OutputPane::isWritable(LogLevel level, LogType type) const {
    if (level == LogLevel::Silent || mPaused)
        return false;
    if (debugging())
        return type != LogType::Ide;
    return type == LogType::DbgLog || type == LogType::Archive;
}

void OutputPane::write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
                       const std::vector<void*>*) {
    QString line = text;
    if (debugging()) {
        line.clear();
        QTextStream s(&line);
        Log::format_default(s, time, level, type, text, nullptr, false);
        s.flush();
    }
    // Cut before it waits: a line longer than all that may wait would push itself out whole.
    line = shownLine(line);
    {
        // The view belongs to the GUI thread; this runs under the log's lock on any thread.
        std::lock_guard<std::mutex> lock(mWaitingMutex);
        mWaitingChars += line.size();
        mWaiting.push_back(Waiting{std::move(line), level, type, debugger::linesStoodFor(text)});
        while (mWaiting.size() > 1 &&
               (mWaiting.size() > std::size_t(kMaxWaitingLines) || mWaitingChars > kMaxWaitingChars)) {
            mWaitingChars -= mWaiting.front().text.size();
            // A count of lines the IDE left out, left out in turn, counts as those lines.
            mLeftOut += std::min(mWaiting.front().lines, std::numeric_limits<int>::max() - mLeftOut);
            mWaiting.pop_front();
        }
    }
    postAppend();
}

void OutputPane::postAppend() {
    if (mAppendPosted.exchange(true))
        return;
    AppContext::mainLooper().post([pane = QPointer<OutputPane>(this)] {
        if (pane && QThread::currentThread() == pane->thread())
            pane->appendWaiting();
    });
}

void OutputPane::appendWaiting() {
    mAppendPosted = false;
    if (!mView)
        return;
    QScrollBar* scroll = mView->verticalScrollBar();
    const bool following = scroll->value() == scroll->maximum();
    QTextDocument* document = mView->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    bool empty = document->isEmpty();
    const auto append = [&cursor, &empty](const QString& text, const QTextCharFormat& format) {
        if (!empty)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(text, format);
        empty = false;
    };
    QElapsedTimer turn;
    turn.start();
    std::deque<Waiting> taken;
    bool more = true;
    cursor.beginEditBlock();
    // A few hundred lines at a time: taking them holds up the threads that log.
    while (more && turn.elapsed() < kTurnMs) {
        int leftOut = 0;
        {
            std::lock_guard<std::mutex> lock(mWaitingMutex);
            leftOut = std::exchange(mLeftOut, 0);
            const std::size_t count = std::min<std::size_t>(mWaiting.size(), 256);
            for (std::size_t i = 0; i < count; ++i) {
                mWaitingChars -= mWaiting.front().text.size();
                taken.push_back(std::move(mWaiting.front()));
                mWaiting.pop_front();
            }
            more = !mWaiting.empty() || mLeftOut > 0;
        }
        if (leftOut > 0)
            append(tr("(%n lines were left out here: the pane could not show them in time)", nullptr, leftOut),
                   plainFormat());
        for (const Waiting& line : taken)
            append(line.text, formatOf(line.level, line.type));
        taken.clear();
    }
    cursor.endEditBlock();
    trimShown();
    if (following)
        scroll->setValue(scroll->maximum());
    if (more)
        postAppend();
}

void OutputPane::trimShown() {
    QTextDocument* document = mView->document();
    int excess = document->characterCount() - kMaxShownChars;
    if (excess <= 0)
        return;
    // Whole lines from the top, the newest always kept.
    QTextBlock last = document->begin();
    while (excess > 0 && last.next().isValid()) {
        excess -= last.length();
        last = last.next();
    }
    QTextCursor cursor(document);
    cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void OutputPane::setPaneStyleSheet(const QString& styleSheet) {
    mView->setStyleSheet(QStringLiteral("QPlainTextEdit {") + styleSheet + QLatin1Char('}'));
    setStyleSheet(paneDockStyleSheet());
}

void OutputPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
}

void OutputPane::setPaused(bool paused) {
    mPause->setChecked(paused);
}

} // namespace jex
