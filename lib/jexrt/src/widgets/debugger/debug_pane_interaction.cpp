// What the user does with the debug pane's views while the debuggee is paused: choosing the
// frame that is the current scope, expanding objects and entries (their children are asked
// for then), editing values, keeping the watch list, and the views' context menus. Each action
// becomes requests of the debug client; the answers come back as events.

#include <jexrt/widgets/debug_pane.h>

#include "../designer_message.h"
#include "debug_pane_roles.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/debug_tree_widgets.h>
#include <jexrt/widgets/script_pane.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>

namespace jex {

using namespace debug_roles;

namespace {

string_t str(const QString& text) {
    return string_t(text);
}

symbol_t key(const char16_t* text) {
    return symbol_t(string_t(QString::fromUtf16(text)));
}

// The last entry of a menu on an object whose content can be shown; none for others.
QAction* addContentEntry(QMenu& menu, bool shown) {
    if (!shown)
        return nullptr;
    menu.addSeparator();
    return menu.addAction(DebugPane::tr("Show content in a separate window"));
}

} // namespace

QString DebugPane::frameOfVariables() const {
    return mVariableView->property("id").toString();
}

int DebugPane::widgetIdOf(const QObject* view) const {
    if (view == mPropertyView)
        return PropertyView;
    if (view == mWatchList)
        return WatchList;
    return VariableView;
}

void DebugPane::stackItemDoubleClicked(QTreeWidgetItem* item, int) {
    if (!item || item->data(0, kMark).toBool())
        return;
    QString previous;
    for (int i = 0; i < mStackList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* frame = mStackList->topLevelItem(i);
        if (frame->data(0, kMark).toBool()) {
            frame->setData(0, kMark, false);
            frame->setIcon(0, QIcon());
            previous = frame->data(0, kResource).toString();
            break;
        }
    }
    item->setData(0, kMark, true);
    item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    unmarkDebugLine(previous);
    markDebugLine(item->data(0, kResource).toString(), item->text(2).toInt() - 1);
    mVariableView->clear();
    const QString frame = item->data(0, kHandle).toString();
    mContext.debugConnection().requestLocalVariables(str(frame));
    refreshWatches(frame);
}

void DebugPane::refreshWatches(const QString& frameId) {
    QJsonArray symbols;
    // What the user had open stays open: a second refresh before the answers came (all folded
    // then) keeps what the first one saved.
    bool expanded = false;
    for (int i = 0; i < mWatchList->topLevelItemCount() && !expanded; ++i)
        expanded = mWatchList->topLevelItem(i)->isExpanded();
    if (expanded)
        mWatchState->saveExpandedState();
    {
        const bool was = mWatchList->blockSignals(true);
        for (int i = 0; i < mWatchList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* entry = mWatchList->topLevelItem(i);
            entry->setExpanded(false);
            resetWatchEntry(*entry);
            if (!entry->text(0).isEmpty())
                symbols.append(QJsonArray{entry->text(0), nodeIdOf(entry)});
        }
        mWatchList->blockSignals(was);
    }
    mContext.debugConnection().requestWatchInfo(str(frameId), symbols);
}

void DebugPane::stackContextMenuRequested(const QPoint& position) {
    QTreeWidgetItem* item = mStackList->itemAt(position);
    if (!item)
        return;
    QMenu menu(mStackList);
    QAction* scope = menu.addAction(tr("Set current scope"));
    menu.addSeparator();
    QAction* copy = menu.addAction(tr("Copy object path"));
    QAction* chosen = menu.exec(mStackList->viewport()->mapToGlobal(position));
    if (chosen == scope)
        stackItemDoubleClicked(item, 0);
    else if (chosen == copy)
        QGuiApplication::clipboard()->setText(item->text(0));
}

void DebugPane::objectCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (current)
        mContext.debugConnection().requestProperties(str(current->data(0, kHandle).toString()), PropertyView, string_t());
}

void DebugPane::objectItemExpanded(QTreeWidgetItem* item) {
    QTreeWidgetItem* first = item->child(0);
    if (first && !first->data(0, kHandle).isValid())
        mContext.debugConnection().requestObjectList(str(item->data(0, kHandle).toString()), str(nodeIdOf(item)));
}

void DebugPane::propertyItemExpanded(QTreeWidgetItem* item) {
    QTreeWidgetItem* first = item->child(0);
    if (first && first->text(0).isEmpty())
        mContext.debugConnection().requestProperties(str(item->data(0, kHandle).toString()), widgetIdOf(sender()),
                                                 str(nodeIdOf(item)));
}

void DebugPane::objectContextMenuRequested(const QPoint& position) {
    QTreeWidgetItem* item = mObjectTree->itemAt(position);
    if (!item)
        return;
    QMenu menu(mObjectTree);
    QAction* move = menu.addAction(tr("Move current object"));
    menu.addSeparator();
    QAction* copy = menu.addAction(tr("Copy object path"));
    QAction* jump = menu.addAction(tr("Jump to defined position"));
    jump->setEnabled(!item->data(0, kResource).toString().isEmpty());
    QAction* watch = menu.addAction(tr("Add to Watch List"));
    QAction* content = addContentEntry(menu, item->data(0, kObjectContent).toBool());
    QAction* chosen = menu.exec(mObjectTree->viewport()->mapToGlobal(position));
    if (!chosen)
        return;
    if (chosen == move) {
        if (!mTargetPath.isEmpty())
            selectObjectPath(mTargetPath);
    } else if (chosen == copy) {
        QGuiApplication::clipboard()->setText(itemPathText(item));
    } else if (chosen == jump) {
        markDebugLine(item->data(0, kResource).toString(), item->data(0, kLine).toInt() - 1);
    } else if (chosen == watch) {
        addWatch(itemPathText(item));
    } else if (chosen == content) {
        mContext.debugConnection().requestContent(str(item->data(0, kHandle).toString()), ObjectTree);
    }
}

void DebugPane::propertyContextMenuRequested(const QPoint& position) {
    auto* view = qobject_cast<QPropertyTreeWidget*>(sender());
    QTreeWidgetItem* item = view ? view->itemAt(position) : nullptr;
    if (!item)
        return;
    const int column = view->header()->logicalIndexAt(position.x());
    QMenu menu(view);
    QAction* copy = menu.addAction(tr("Copy"));
    QAction* edit = menu.addAction(tr("Edit"));
    edit->setEnabled((item->flags() & Qt::ItemIsEditable) && item->data(column, kEditable).toBool());
    QAction* remove = nullptr;
    QAction* watch = nullptr;
    if (view == mWatchList) {
        remove = menu.addAction(tr("Delete"));
    } else {
        menu.addSeparator();
        watch = menu.addAction(tr("Add to Watch List"));
    }
    QAction* content = addContentEntry(menu, item->data(0, kShowContent).toBool());
    QAction* chosen = menu.exec(view->viewport()->mapToGlobal(position));
    if (!chosen)
        return;
    if (chosen == copy) {
        QGuiApplication::clipboard()->setText(column == 0 ? itemPathText(item) : item->text(column));
    } else if (chosen == edit) {
        view->editItem(item, column);
    } else if (chosen == remove) {
        item->setText(0, QString());
    } else if (chosen == watch) {
        QString expression = itemPathText(item);
        if (view == mPropertyView && mObjectTree->currentItem())
            expression = itemPathText(mObjectTree->currentItem()) + QLatin1Char('.') + expression;
        addWatch(expression);
    } else if (chosen == content) {
        mContext.debugConnection().requestContent(str(item->data(0, kHandle).toString()), widgetIdOf(view));
    }
}

void DebugPane::addWatch(const QString& expression) {
    if (QTreeWidgetItem* last = mWatchList->topLevelItem(mWatchList->topLevelItemCount() - 1))
        last->setText(0, expression);
}

void DebugPane::propertyItemChanged(QTreeWidgetItem* item, int column) {
    if (column != 1)
        return;
    DebugConnection& client = mContext.debugConnection();
    if (QTreeWidgetItem* parent = item->parent()) {
        client.setProperty(str(parent->data(0, kHandle).toString()), str(item->text(0)), str(item->text(1)));
    } else if (sender() == mVariableView) {
        client.setLocalVariable(str(frameOfVariables()), str(item->text(0)), str(item->text(1)));
    } else if (QTreeWidgetItem* object = mObjectTree->currentItem()) {
        client.setProperty(str(object->data(0, kHandle).toString()), str(item->text(0)), str(item->text(1)));
    }
}

void DebugPane::watchItemChanged(QTreeWidgetItem* item, int column) {
    DebugConnection& client = mContext.debugConnection();
    if (column == 1) {
        const QString owner = item->data(0, kOwner).toString();
        if (QTreeWidgetItem* parent = item->parent())
            client.setProperty(str(parent->data(0, kHandle).toString()), str(item->text(0)), str(item->text(1)));
        else if (!owner.isEmpty())
            client.setProperty(str(owner), str(item->text(0).split(QLatin1Char('.')).last()), str(item->text(1)));
        else
            client.setLocalVariable(str(frameOfVariables()), str(item->text(0)), str(item->text(1)));
        return;
    }
    if (column != 0 || item->parent())
        return;
    const int index = mWatchList->indexOfTopLevelItem(item);
    const bool last = index + 1 == mWatchList->topLevelItemCount();
    const QString name = item->text(0);
    const bool was = mWatchList->blockSignals(true);
    if (!name.isEmpty()) {
        if (last) {
            appendEmptyWatch();
        } else {
            resetWatchEntry(*item);
            item->setData(1, kEditable, false);
        }
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        const QString node = nodeIdOf(item);
        mWatchList->blockSignals(was);
        client.requestWatchInfo(str(frameOfVariables()), QJsonArray{QJsonArray{name, node}});
        return;
    }
    if (!last)
        delete item;
    mWatchList->blockSignals(was);
}

void DebugPane::markDebugLine(const QString& resourceId, int line) {
    const QUrl url(resourceId);
    if (mSources.contains(url)) {
        mUrlBox->setCurrentText(resourceId);
        mScriptPane->debugCurrentLineSet(line);
        mScriptPane->ensureVisible(line);
        return;
    }
    mMarkedResource = resourceId;
    sendDownStreamMessage(QStringLiteral("markDebugLineOnScript"),
                          {{key(u"resourceId"), std::any(str(resourceId))}, {key(u"line"), std::any(std::int64_t(line))}});
}

void DebugPane::unmarkDebugLine(const QString& resourceId) {
    const QUrl url(resourceId);
    if (mSources.contains(url)) {
        if (url == mCurrentSource)
            mScriptPane->debugCurrentLineReset();
        return;
    }
    sendDownStreamMessage(QStringLiteral("unmarkDebugLineOnScript"), {{key(u"resourceId"), std::any(str(resourceId))}});
    if (resourceId == mMarkedResource)
        mMarkedResource.clear();
}

void DebugPane::sendDownStreamMessage(const QString& command, std::unordered_map<symbol_t, std::any>&& message) {
    message[key(u"command")] = std::any(str(command));
    designer_message::sendToCore(mContext, std::move(message));
}

} // namespace jex
