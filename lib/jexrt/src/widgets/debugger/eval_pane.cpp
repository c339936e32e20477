#include <jexrt/widgets/eval_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex {

namespace eval_panel {

constexpr int kParseDelayMs = 2000;
// An entry's question as typed, the id it was sent with, and whether its answer came.
constexpr int kQuestionRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kAnsweredRole = Qt::UserRole + 2;
// The most of an answer that its entry shows; the tooltip holds more.
constexpr int kShownAnswerChars = 200;
constexpr int kTooltipAnswerChars = 4000;

// The answer's first line as the entry shows it, cut short with "...".
QString shownAnswer(const QString& answer) {
    QString line = answer.section(QLatin1Char('\n'), 0, 0);
    if (line.size() > kShownAnswerChars || line.size() < answer.size())
        line = line.left(kShownAnswerChars) + QStringLiteral("...");
    return line;
}

const QKeySequence& evalKey() {
    static const QKeySequence key(Qt::ALT | Qt::Key_Return);
    return key;
}

// A panel of the splitter: a tool bar above the given content.
QVBoxLayout* panel(QSplitter& splitter, QToolBar*& tools) {
    auto* widget = new QWidget(&splitter);
    splitter.addWidget(widget);
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    tools = new QToolBar(widget);
    layout->addWidget(tools);
    return layout;
}

} // namespace eval_panel

EvalPane::EvalPane(AppContext& context, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    setWidget(splitter);
    QToolBar* leftTools = nullptr;
    QVBoxLayout* left = eval_panel::panel(*splitter, leftTools);
    mResults = new QListWidget(left->parentWidget());
    mResults->setAlternatingRowColors(true);
    left->addWidget(mResults);
    connect(pane_tools::addClear(*leftTools, tr("Clear")), &QAction::triggered, this, &EvalPane::clear);
    connect(mResults.data(), &QListWidget::currentItemChanged, this, &EvalPane::currentItemChanged);

    QToolBar* rightTools = nullptr;
    QVBoxLayout* right = eval_panel::panel(*splitter, rightTools);
    mEditor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, right->parentWidget());
    right->addWidget(mEditor->widget());
    mEvalAction =
        rightTools->addAction(QIcon(QStringLiteral(":/internal/rt/designer/toolbar/debugstart.png")), tr("Eval script"));
    connect(mEvalAction.data(), &QAction::triggered, this, &EvalPane::eval);
    mEvalAction->setEnabled(false);

    mEditor->setJexLexer();
    mEditor->setClassSpecs(QCodeEditorFactory::allLibraryClassSpecs(mContext));
    mEditor->addEventTriggerKey(eval_panel::evalKey());

    auto* scintilla = static_cast<QCodeEditorScintilla*>(mEditor->widget());
    connect(scintilla, &QCodeEditorScintilla::requestParseDocument, scintilla,
            [this](bool onInit, QDomElement& element, bool& skipped) {
                return onRequestParseDocument(onInit, element, skipped);
            }, Qt::DirectConnection);
    connect(scintilla, &QCodeEditorScintilla::requestRetrieveObjectsAtPosition, scintilla,
            [this](int position, QString& path) { return onRequestRetrieveObjectsAtPosition(position, path); },
            Qt::DirectConnection);
    connect(scintilla, &QCodeEditorScintilla::requestRetrieveScopeAtPosition, scintilla,
            [this](int position, QString& path) { return onRequestRetrieveScopeAtPosition(position, path); },
            Qt::DirectConnection);
    connect(scintilla, &QCodeEditorScintilla::onKeyPressed, scintilla,
            [this](QKeyEvent* event) { onKeyPressed(event); }, Qt::DirectConnection);
    connect(&mContext.debugConnection(), &DebugConnection::fireEvent, this, &EvalPane::onDebugEvent);

    mParseTimer = new QTimer(this);
    mParseTimer->setSingleShot(true);
    connect(mParseTimer.data(), &QTimer::timeout, mParseTimer.data(), [this] { mEditor->parseDocument(true); },
            Qt::DirectConnection);
}

EvalPane::~EvalPane() {
    // The editor's requests reach this pane's members: it goes while they are still there.
    delete widget();
}

void EvalPane::clear() {
    if (mResults)
        mResults->clear();
}

void EvalPane::eval() {
    const QString text = mEditor->toPlainText();
    mContext.debugConnection().eval(text, ++mLastId);
    if (!mResults)
        return;
    auto* entry = new QListWidgetItem(text, mResults.data());
    entry->setData(eval_panel::kQuestionRole, text);
    entry->setData(eval_panel::kIdRole, mLastId);
    mResults->scrollToItem(entry);
}

void EvalPane::showAnswer(const QJsonObject& params, const QString& answer, bool failed) {
    using namespace eval_panel;
    if (!mResults)
        return;
    const QJsonValue id = params.value(QStringLiteral("id"));
    QListWidgetItem* entry = nullptr;
    for (int row = 0; row < mResults->count(); ++row) {
        QListWidgetItem* item = mResults->item(row);
        if (item->data(kAnsweredRole).toBool())
            continue;
        if (id.isUndefined() || item->data(kIdRole).toInt() == id.toInt()) {
            entry = item;
            break;
        }
    }
    // Its question was cleared from the list meanwhile.
    if (!entry)
        return;
    entry->setData(kAnsweredRole, true);
    entry->setText(entry->data(kQuestionRole).toString() + QLatin1Char('\n') +
                   (failed ? shownAnswer(answer) : QStringLiteral("= ") + shownAnswer(answer)));
    entry->setToolTip(answer.left(kTooltipAnswerChars));
    if (failed)
        entry->setForeground(QColor(Qt::red));
    mResults->scrollToItem(entry);
}

void EvalPane::giveUpWaiting() {
    using namespace eval_panel;
    if (!mResults)
        return;
    for (int row = 0; row < mResults->count(); ++row) {
        QListWidgetItem* item = mResults->item(row);
        if (item->data(kAnsweredRole).toBool())
            continue;
        item->setData(kAnsweredRole, true);
        item->setText(item->data(kQuestionRole).toString() + QLatin1Char('\n') + tr("(no answer: debugging ended)"));
        item->setForeground(QColor(Qt::gray));
    }
}

void EvalPane::setEvalEnabled(bool enabled) {
    if (mEvalAction)
        mEvalAction->setEnabled(enabled);
}

void EvalPane::onDebugEvent(const symbol_t& event, const QJsonObject& params) {
    using pane_tools::eventName;
    if (event == eventName(u"evalSuccess")) {
        const QString value = params.value(QStringLiteral("value")).toString();
        Log::w(LogType::App, string_t(value));
        // A value with no text (void, an empty string) shows its type instead.
        const QString type = params.value(QStringLiteral("type")).toString();
        showAnswer(params, value.isEmpty() && !type.isEmpty() ? QLatin1Char('(') + type + QLatin1Char(')') : value,
                   false);
    } else if (event == eventName(u"evalFailed")) {
        const QString message = params.value(QStringLiteral("message")).toString();
        Log::e(LogType::App, string_t(message));
        showAnswer(params, message, true);
    } else if (event == eventName(u"urlChanged")) {
        const QUrl url(params.value(QStringLiteral("url")).toString());
        if (url.fragment() == QLatin1String("eval"))
            return;
        mScriptUrl = url;
        mScriptCode = params.value(QStringLiteral("code")).toString();
        if (mParseTimer)
            mParseTimer->start(eval_panel::kParseDelayMs);
    } else if (event == eventName(u"loginSucceeded")) {
        if (params.value(QStringLiteral("actorStarted")).toBool() && params.value(QStringLiteral("contextStatus")).toInt() == 0)
            setEvalEnabled(true);
    } else if (event == eventName(u"actorIdle")) {
        setEvalEnabled(true);
    } else if (event == eventName(u"actorPaused")) {
        // A paused program answers too, on top of the statement it stopped at; resumed, it is
        // as it was before (running, or idle when the pause came while it was).
        mEnabledBeforePause = mEvalAction->isEnabled();
        setEvalEnabled(true);
    } else if (event == eventName(u"actorResumed")) {
        setEvalEnabled(mEnabledBeforePause);
    } else if (event == eventName(u"actorExecute") || event == eventName(u"actorAborted")) {
        setEvalEnabled(false);
    } else if (event == eventName(u"debuggingEnded")) {
        setEvalEnabled(false);
        giveUpWaiting();
    }
}

void EvalPane::currentItemChanged(QListWidgetItem* current, QListWidgetItem*) {
    if (current)
        mEditor->setPlainText(current->data(eval_panel::kQuestionRole).toString());
}

bool EvalPane::onRequestParseDocument(bool onInit, QDomElement& element, bool& parseSkipped) {
    // The editor's own re-parse while typing would parse the evaluated text, which completion
    // does not take its declarations from.
    if (!onInit) {
        parseSkipped = true;
        return false;
    }
    try {
        if (!mScriptModel.parse(mScriptCode, mScriptUrl))
            return false;
    } catch (const jex_exception&) {
        // A syntax error of the debuggee's script: the model keeps its previous document.
        return false;
    }
    element = mScriptModel.getRootElement();
    return true;
}

bool EvalPane::onRequestRetrieveObjectsAtPosition(int, QString& objectPath) {
    if (!isVisible())
        return false;
    objectPath = QStringLiteral("//");
    return true;
}

bool EvalPane::onRequestRetrieveScopeAtPosition(int, QString& scopePath) {
    // The root scope, as the script pane answers where it finds none: completion and call
    // tips then work in the evaluation editor as at a script's top level.
    if (!isVisible())
        return false;
    scopePath = QStringLiteral("//");
    return true;
}

void EvalPane::onKeyPressed(QKeyEvent* event) {
    if (!mEvalAction || !mEvalAction->isEnabled())
        return;
    if (QKeySequence(event->key() | int(event->modifiers())) == eval_panel::evalKey())
        eval();
}

void EvalPane::setClassDescriptions(const QString& language, const QHash<QString, QString>& descriptions) {
    if (language == QLatin1String("ja"))
        mEditor->setClassDescriptions(descriptions);
}

void EvalPane::setPaneStyleSheet(const QString& styleSheet) {
    if (mResults)
        mResults->setStyleSheet(styleSheet);
    mEditor->setLexerFont(ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("eval_pane")));
}

void EvalPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
    mEditor->setLexerFont(font);
}

} // namespace jex
