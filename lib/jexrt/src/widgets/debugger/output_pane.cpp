#include <jexrt/widgets/output_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/widgets/log_level_selector_dialog.h>

#include <jex/threading/attached_looper.h>

#include <QAction>
#include <QIcon>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex {

namespace {

const char* styleOf(LogLevel level, LogType type) {
    // What the program under debug prints: ordinary text on a faint band, red being the errors'.
    if (type == LogType::DbgLog)
        return "color:black; background-color:#eaf5ea;";
    switch (level) {
    case LogLevel::Verbose:
        return "color:cyan;";
    case LogLevel::Debug:
        return "color:olive;";
    case LogLevel::Info:
        return "color:green;";
    case LogLevel::Warning:
        return "color:black; background-color:darkKhaki;";
    case LogLevel::Error:
        return "color:red; background-color:white;";
    case LogLevel::Fatal:
        return "color:red; background-color:darkKhaki;";
    default:
        return nullptr;
    }
}

} // namespace

OutputPane::OutputPane(AppContext& context, const QString& title, bool offerLogLevels, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    const pane_tools::Content content = pane_tools::makeContent(*this);
    mView = new QPlainTextEdit(this);
    mView->setReadOnly(true);
    QToolBar* tools = content.tools;
    QAction* clear = pane_tools::addClear(*tools, tr("Clear"));
    connect(clear, &QAction::triggered, mView.data(), &QPlainTextEdit::clear);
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
    rememberFontFamily();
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

QString OutputPane::lineHtml(LogLevel level, LogType type, const QString& text, const QString& fontFamily) {
    const QString escaped = text.toHtmlEscaped();
    const char* style = styleOf(level, type);
    if (!style)
        return escaped;
    return QStringLiteral("<span style=\"%1\"><pre style=\"font-family: %2\">%3</pre></span>")
        .arg(QLatin1String(style), fontFamily, escaped);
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
    QString family;
    {
        std::lock_guard<std::mutex> lock(mFontMutex);
        family = mFontFamily;
    }
    // The view belongs to the GUI thread; this runs under the log's lock on any thread.
    AppContext::mainLooper().post([view = mView, html = lineHtml(level, type, line, family)] {
        if (view && QThread::currentThread() == view->thread())
            view->appendHtml(html);
    });
}

void OutputPane::setPaneStyleSheet(const QString& styleSheet) {
    mView->setStyleSheet(QStringLiteral("QPlainTextEdit {") + styleSheet + QLatin1Char('}'));
    setStyleSheet(paneDockStyleSheet());
}

void OutputPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
    rememberFontFamily();
}

void OutputPane::setPaused(bool paused) {
    mPause->setChecked(paused);
}

void OutputPane::rememberFontFamily() {
    std::lock_guard<std::mutex> lock(mFontMutex);
    mFontFamily = mView->font().family();
}

} // namespace jex
