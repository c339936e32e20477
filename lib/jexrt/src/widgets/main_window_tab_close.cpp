// Closing tabs and switching between them: the confirmation chain (the page, then the script
// actor's root object), the quit message to the tab's actor, the tab context menu, the
// current-tab notification to the IDE's core and the keyboard switching.

#include <jexrt/widgets/main_window.h>

#include "designer_message.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/norvane_v_widget.h>
#include <jexrt/widgets/tab_area.h>

#include <jex/types/assert.h>
#include <jex/types/parcel.h>

#include <QCursor>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace jex {

namespace {

symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

} // namespace

void MainWindow::sendDesignerMessage(std::unordered_map<symbol_t, std::any>&& message) const {
    designer_message::sendToCore(mContext, std::move(message));
}

bool MainWindow::onTabCloseConfirming(QTabWidget* group, int index, bool windowClosing) {
    QWidget* page = group->widget(index);
    if (auto* document = qobject_cast<IdeWidget*>(page); document && !document->onCloseConfirming())
        return false;
    if (auto* host = qobject_cast<NorvaneVWidget*>(page); host && !host->onCloseConfirming(windowClosing))
        return false;
    JEX_ASSERT(AppContext::isMainThread());
    const std::shared_ptr<Actor> actor = mContext.actorManager().findSameThreadActor(tabIndex2ActorAddr(group, index));
    if (!std::dynamic_pointer_cast<JEXvmActor>(actor))
        return true;
    const Reference::Local<IJEXObject> root = actor->context().rootObject();
    if (!root)
        return true;
    const Method::Accessor confirm = root->method(sym(u"<confirmClose>"), -1);
    if (!confirm)
        return true;
    // An application that is finishing goes whatever its handler answers.
    return confirm.invoke({}, false).toBoolean() || actor->isFinishing();
}

bool MainWindow::onTabCloseRequestedImpl(QTabWidget* group, int index, bool confirm) {
    if (confirm && !onTabCloseConfirming(group, index, false))
        return false;
    QWidget* page = group->widget(index);
    const ActorAddress address = tabIndex2ActorAddr(group, index);
    const bool wasLast = group->count() == 1;
    // The IDE's core lets go of what belongs to the document: its views' contents and its breakpoints.
    if (const auto* document = qobject_cast<const IdeManagedWidget*>(page))
        sendDesignerMessage({{sym(u"command"), std::any(string_t(u"contextClosed"))},
                             {sym(u"resourceId"), std::any(document->getId().str())}});
    // The IDE's core runs on without its tab, until the window closes.
    if (page == mIdeCorePage && !mClosing)
        removeTab(page);
    else
        endPage(page, address);
    if (tabGroupsExists() && !mClosing && wasLast)
        removeTabGroups();
    return true;
}

void MainWindow::endPage(QWidget* page, const ActorAddress& address) {
    if (address.isNull()) {
        delete page;
        return;
    }
    ActorManager& actors = mContext.actorManager();
    if (const std::shared_ptr<Actor> actor = actors.findSameThreadActor(address)) {
        DebugInterface& debug = actor->context().debugInterface();
        if (!debug.isRunning())
            debug.stop();
    }
    actors.unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    if (qobject_cast<NorvaneVWidget*>(page))
        removeTab(page);
    page->deleteLater();
}

void MainWindow::keepIdeCorePage(QWidget* page) {
    mIdeCorePage = page;
}

void MainWindow::onTabCloseAllOthersImpl(QTabWidget* group, int keepIndex) {
    JEX_ASSERT(AppContext::isMainThread());
    auto closable = [this, group](int i) { return tabCloseButtonVisible(group->widget(i)); };
    for (int i = 0; i < group->count(); ++i) {
        if (i != keepIndex && closable(i) && !onTabCloseConfirming(group, i, false))
            return;
    }
    for (int i = group->count() - 1; i >= 0; --i) {
        if (i != keepIndex && closable(i))
            onTabCloseRequestedImpl(group, i, false);
    }
}

void MainWindow::onTabCurrentChangedImpl(QTabWidget* group, int index) {
    // What a command found in passing was about the document shown before.
    showPassingMessage(QString());
    if (auto* document = qobject_cast<IdeWidget*>(group->widget(index)))
        document->onGotCurrent();
    if (tabGroupsExists() && group != mActiveGroup)
        mActiveGroup = group;
    // The hidden window's tabs (the projects' executors, say) are nothing the IDE's views show.
    if (mMode == WindowMode::Hidden)
        return;
    const ActorAddress address = index < 0 ? ActorAddress() : tabIndex2ActorAddr(group, index);
    // A form shown on its design surface: the property view shows its selection again.
    const auto* form = qobject_cast<const IdeUiWidget*>(group->widget(index));
    sendDesignerMessage({{sym(u"command"), std::any(string_t(u"currentContextChanged"))},
                         {sym(u"contextId"), std::any(address.isNull() ? string_t() : string_t(address.toString()))},
                         {sym(u"designMode"), std::any(form && form->isDesignTabCurrent())}});
}

void MainWindow::onTabCloseRequested(int index) {
    if (auto* group = qobject_cast<QTabWidget*>(sender()))
        onTabCloseRequestedImpl(group, index, true);
}

void MainWindow::onTabCurrentChanged(int index) {
    if (auto* group = qobject_cast<QTabWidget*>(sender()))
        onTabCurrentChangedImpl(group, index);
    if (hostsNothing() && mMode != WindowMode::Hidden)
        close();
}

void MainWindow::onTabBarClicked(int index) {
    if (!tabGroupsExists())
        return;
    auto* bar = qobject_cast<QTabBar*>(sender());
    auto* group = bar ? qobject_cast<QTabWidget*>(bar->parentWidget()) : nullptr;
    if (group && group != mActiveGroup && index == group->currentIndex())
        onTabCurrentChangedImpl(group, index);
}

void MainWindow::onTabContextMenuRequested(const QPoint& pos) {
    auto* bar = qobject_cast<QTabBar*>(sender());
    auto* group = bar ? qobject_cast<QTabWidget*>(bar->parentWidget()) : nullptr;
    const int index = bar ? bar->tabAt(pos) : -1;
    if (!group || index < 0)
        return;
    QMenu menu;
    QAction* closeOne = menu.addAction(tr("Close"));
    closeOne->setEnabled(bar->count() > 1);
    QAction* closeOthers = menu.addAction(tr("Close all other tabs"));
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == closeOne)
        onTabCloseRequestedImpl(group, index, true);
    else if (chosen == closeOthers)
        onTabCloseAllOthersImpl(group, index);
}

void MainWindow::onCtrlPageUpPress() {
    QTabWidget* group = activeTabGroup();
    if (group->currentIndex() >= 0)
        group->setCurrentIndex((group->currentIndex() + group->count() - 1) % group->count());
}

void MainWindow::onCtrlPageDownPress() {
    QTabWidget* group = activeTabGroup();
    if (group->currentIndex() >= 0)
        group->setCurrentIndex((group->currentIndex() + 1) % group->count());
}

void MainWindow::onTabAdderButtonClicked(bool) {
    onMenuFileNewTab();
}

} // namespace jex
