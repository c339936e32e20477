#include <jexrt/runtime/shell.h>
#include <jexrt/exceptions/sys_errors.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/interactive_screen.h>
#include <jexrt/runtime/typed_address.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/tree_deletion.h>

#include <jex/types/assert.h>

#include <jex/logging/log.h>

#include <QStringList>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace jex {

namespace {

// The last name of the address's path (a script, a folder, an archive), else its host; none for
// the runtime's own pages.
QString startName(const QUrl& url) {
    if (url.scheme() == QLatin1String("assets"))
        return QString();
    const QStringList names = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return names.isEmpty() ? url.host() : names.last();
}

} // namespace

Shell::Shell(const ActorAddress& address) : mAddress(address) {
    mRepaintThread = QThread::create([this] { runRepaintIntervalTimer(); });
    mRepaintThread->setObjectName(QStringLiteral("Shell::RepaintIntervalTimerThread[") +
                                  address.toString().mid(1, 6) + QLatin1Char(']'));
    mRepaintThread->start(QThread::LowestPriority);
}

Shell::~Shell() { dispose(); }

void Shell::setup(ActorContext& context, BaseWidget* baseWidget) {
    mContext = &context;
    mBaseWidget = baseWidget;
    if (context.mode() != ContextMode::Window)
        return;
    attach(baseWidget);
}

void Shell::setup(ActorContext& context, TabMaker makeTab) {
    mContext = &context;
    if (context.mode() == ContextMode::Window)
        mMakeTab = std::move(makeTab);
}

void Shell::whenWidgetsMade(std::function<void()>&& handler) {
    if (mRootWidget)
        handler();
    else if (mMakeTab)
        mWidgetsMadeHandlers.push_back(std::move(handler));
}

void Shell::makeWidgets() const {
    if (!mMakeTab || !mContext)
        return;
    // A digest of the actor (a core dump, taken also for an error the script takes up) reads it
    // as it is: the getter that would make the window fails for the digest, and the window waits
    // for the script to show something.
    if (mContext->isStackDigestMode())
        throw exceptions::SYS::PropertyAccess_InvalidAccessor();
    const TabMaker makeTab = std::move(mMakeTab);
    mMakeTab = nullptr;
    attach(makeTab());
    for (const std::function<void()>& handler : std::exchange(mWidgetsMadeHandlers, {}))
        handler();
}

void Shell::attach(BaseWidget* baseWidget) const {
    JEX_ASSERT(baseWidget);
    mBaseWidget = baseWidget;
    mRootWidget = new RootWidget(*mContext);
    JEX_ASSERT(mRootWidget != nullptr);
    baseWidget->attachRootWidget(mRootWidget);
    showTabTitle();
}

void Shell::showTabTitle() const {
    MainWindow* window = mBaseWidget ? qobject_cast<MainWindow*>(mBaseWidget->window()) : nullptr;
    if (!window || !window->containsTab(mBaseWidget))
        return;
    if (!mTitle.isEmpty() || !mContext) {
        window->setTabText(mBaseWidget, mTitle, mTitle);
        return;
    }
    const QUrl& start = mContext->getInitialLoginURL();
    const QString name = startName(start);
    window->setTabText(mBaseWidget, name, name.isEmpty() ? QString() : typed_address::shown(start));
}

BaseWidget* Shell::baseWidget() const {
    makeWidgets();
    return mBaseWidget.data();
}

MainWindow* Shell::mainWindow() const {
    makeWidgets();
    return mBaseWidget ? qobject_cast<MainWindow*>(mBaseWidget->window()) : nullptr;
}

bool Shell::isIdeDesignMode() const {
    return mBaseWidget && mBaseWidget->isDesignMode();
}

bool Shell::isShownOnScreen() const {
    return mRootWidget && mBaseWidget && jex::isShownOnScreen(*mBaseWidget->window());
}

RootWidget* Shell::rootWidget() const {
    makeWidgets();
    JEX_ASSERT(mRootWidget != nullptr);
    return mRootWidget.data();
}

QMenuBar* Shell::rootMenu() const {
    BaseWidget* base = rootWidget()->baseWidget();
    JEX_ASSERT(base);
    return base->rootMenu();
}

void Shell::dispose() {
    stopRepaintIntervalTimer();
    // The actor's widgets that are left go with their root widget.
    prepareWidgetsForDeletion();
    delete mRootWidget.data();
    mMakeTab = nullptr;
    mWidgetsMadeHandlers.clear();
    mContext = nullptr;
}

void Shell::prepareWidgetsForDeletion() {
    if (mRootWidget && !std::exchange(mWidgetsPrepared, true))
        prepareForDeletion(*mRootWidget);
}

ContextStatus Shell::status() const {
    ContextStatus highest = ContextStatus::Idle;
    for (const auto& entry : mStatusStack)
        highest = std::max(highest, entry.second);
    return highest;
}

Shell::StatusId Shell::pushStatus(ContextStatus status) {
    const StatusId id = StatusId::issue();
    mStatusStack.emplace_back(id, status);
    updateStatus();
    return id;
}

void Shell::popStatus(StatusId id) {
    for (auto it = mStatusStack.end(); it != mStatusStack.begin();) {
        --it;
        if (it->first == id) {
            mStatusStack.erase(it);
            break;
        }
    }
    updateStatus();
}

void Shell::setAbortStatus() {
    mStatusStack.emplace_back(StatusId::issue(), ContextStatus::Aborted);
    updateStatus();
    forceRepaint();
}

void Shell::setIndicatorMode(IndicatorMode mode) {
    const ContextStatus shown = mShownStatus;
    changeStatus(ContextStatus::Idle); // clears the indicator in the old placement
    mIndicatorMode = mode;
    changeStatus(shown);
}

void Shell::changeStatus(ContextStatus status) {
    if (mShownStatus == ContextStatus::Aborted) {
        Log::d(LogType::Runtime, u"ActorContext : status is already aborted. cannot change status.");
        return;
    }
    mShownStatus = status;
}

} // namespace jex
