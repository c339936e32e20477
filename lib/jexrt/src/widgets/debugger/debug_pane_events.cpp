// The debug pane's side of the debugger events: the tool bar follows the connection states,
// and the payloads of a pause become the items of the call stack, the object tree, the
// property views and the watch list.

#include <jexrt/widgets/debug_pane.h>

#include "debug_pane_roles.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/debug_tree_widgets.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/script_pane.h>

#include <jex/logging/log.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <QTextStream>
#include <QVBoxLayout>


namespace jex {

using namespace debug_roles;

namespace {

bool is(const symbol_t& event, const char16_t* name) {
    return event == symbol_t(string_t(QString::fromUtf16(name)));
}

QString text(const QJsonObject& params, const char* key) {
    return params.value(QLatin1String(key)).toString();
}

// Children are loaded when the entry is expanded: until then one empty child makes it
// expandable.
void addPlaceholder(QTreeWidgetItem* item) {
    item->addChild(new QTreeWidgetItem);
}

// An entry whose value is an object: the object's handle and, until they are asked for, a
// placeholder for its children.
void referTo(QTreeWidgetItem& item, const QJsonObject& entry) {
    item.setData(0, kHandle, text(entry, "reference"));
    if (entry.value(QStringLiteral("showContent")).toBool())
        item.setData(0, kShowContent, true);
    addPlaceholder(&item);
}

void deleteChildren(QTreeWidgetItem& item) {
    qDeleteAll(item.takeChildren());
}

class SignalsBlocked {
public:
    explicit SignalsBlocked(QObject* object) : mObject(object), mWas(object->blockSignals(true)) {}
    ~SignalsBlocked() { mObject->blockSignals(mWas); }

private:
    QObject* mObject;
    bool mWas;
};

} // namespace

void DebugPane::onDebugEvent(const symbol_t& event, const QJsonObject& params) {
    // What answers Pause, Resume, a step or Stop.
    for (const char16_t* answer : {u"actorPaused", u"actorResumed", u"actorAborted", u"actorIdle", u"debuggingEnded"}) {
        if (is(event, answer))
            answered();
    }
    if (is(event, u"loginSucceeded")) {
        mPauseAction->setEnabled(params.value(QStringLiteral("actorStarted")).toBool());
        mStopAction->setEnabled(!mLocalDebugger);
        mRemoteAction->setEnabled(false);
        mContext.debugConnection().enableTraceExternal(mTraceAction->isChecked());
    } else if (is(event, u"loginFailed")) {
        // Shown once the client's socket has finished with the message: the box's own event
        // loop would otherwise run inside the socket's handling while the refusal closes it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                showMessageBox(this, QMessageBox::Critical, QStringLiteral("Quillon"),
                               tr("Debug session authentication failed"));
            },
            Qt::QueuedConnection);
    } else if (is(event, u"actorStarted")) {
        mPauseAction->setEnabled(true);
    } else if (is(event, u"actorPaused")) {
        onPaused(params, false);
    } else if (is(event, u"actorResumed")) {
        onResumed(params);
    } else if (is(event, u"actorAborted")) {
        onPaused(params, true);
    } else if (is(event, u"debuggingEnded")) {
        onEnded(params);
    } else if (is(event, u"localVariables")) {
        onLocalVariables(params);
    } else if (is(event, u"objectList")) {
        onObjectList(params);
    } else if (is(event, u"objectProperties")) {
        onObjectProperties(params);
    } else if (is(event, u"urlChanged")) {
        onUrlChanged(params);
    } else if (is(event, u"debugPrint")) {
        if (!mLocalDebugger)
            Log::d(LogType::DbgLog, string_t(text(params, "text")));
    } else if (is(event, u"watchInfo")) {
        onWatchInfo(params);
    } else if (is(event, u"exceptionOccerred")) {
        Log::e(LogType::Ide, string_t(text(params, "message")));
    } else if (is(event, u"errorMessage")) {
        onErrorMessage(params);
    } else if (is(event, u"objectContent")) {
        onObjectContent(params);
    }
}

void DebugPane::onPaused(const QJsonObject& params, bool aborted) {
    if (aborted) {
        mPauseAction->setEnabled(false);
    } else {
        mPauseAction->setIcon(QIcon(QStringLiteral(":/internal/rt/designer/debugview/play.png")));
        mPauseAction->setText(tr("Resume"));
        mPauseAction->setEnabled(true);
        for (QAction* step : {mStepOverAction, mStepInAction, mStepOutAction})
            step->setEnabled(true);
    }
    mWatchList->setEnabled(true);
    fillStackList(params.value(QStringLiteral("stackTrace")).toArray());
    fillObjectTree(nullptr, params.value(QStringLiteral("objects")).toObject());
    if (QTreeWidgetItem* root = mObjectTree->topLevelItem(0)) {
        root->setData(0, kHandle, text(params, "root"));
        root->setExpanded(true);
    }
    fillObjectChildren(mObjectTree->invisibleRootItem(), params.value(QStringLiteral("globalObjects")).toObject());
    fillNamespaces(params.value(QStringLiteral("namespaceObjects")).toObject());
    mTargetPath = params.value(QStringLiteral("target")).toArray();
    if (QTreeWidgetItem* target = selectObjectPath(mTargetPath))
        target->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    markDebugLine(text(params, "resourceId"), params.value(QStringLiteral("line")).toInt());
    if (!aborted)
        bringIdeForward();
}

// At a stop the keys belong to the IDE again (F10 steps, F5 goes on), as they do in other
// debuggers: its window comes forward and takes them from the program's window, which took them
// when it showed, with or without a window manager.
void DebugPane::bringIdeForward() {
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* main = qobject_cast<MainWindow*>(widget)) {
            main->bringToFront();
            return;
        }
}

void DebugPane::onResumed(const QJsonObject& params) {
    mPauseAction->setIcon(QIcon(QStringLiteral(":/internal/rt/designer/debugview/pause.png")));
    mPauseAction->setText(tr("Pause"));
    for (QAction* step : {mStepOverAction, mStepInAction, mStepOutAction})
        step->setEnabled(false);
    mWatchList->setEnabled(false);
    mVariableState->saveExpandedState();
    mPropertyState->saveExpandedState();
    mStackList->clear();
    mVariableView->clear();
    mObjectTree->clear();
    mPropertyView->clear();
    mTargetPath = QJsonArray();
    unmarkDebugLine(text(params, "resourceId"));
}

void DebugPane::onEnded(const QJsonObject& params) {
    for (QAction* action : {mPauseAction, mStepOverAction, mStepInAction, mStepOutAction, mStopAction})
        action->setEnabled(false);
    mRemoteAction->setEnabled(true);
    mWatchList->setEnabled(false);
    mStackList->clear();
    mVariableView->clear();
    mObjectTree->clear();
    mPropertyView->clear();
    mScriptPane->editorView()->clear();
    mTargetPath = QJsonArray();
    mVariableState->clear();
    mPropertyState->clear();
    mWatchState->clear();
    {
        SignalsBlocked blocked(mWatchList);
        for (int i = 0; i < mWatchList->topLevelItemCount(); ++i)
            resetWatchEntry(*mWatchList->topLevelItem(i));
    }
    mUrlBox->clear();
    mCurrentSource.clear();
    mSources.clear();
    mMainSplitter->setSizes({0, 1});
    if (!mMarkedResource.isEmpty())
        unmarkDebugLine(mMarkedResource);
    if (params.value(QStringLiteral("lost")).toBool())
        sendDownStreamMessage(QStringLiteral("debugSessionLost"),
                              {{symbol_t(string_t(u"reason")), std::any(string_t(text(params, "reason")))}});
}

void DebugPane::resetWatchEntry(QTreeWidgetItem& entry) {
    entry.setText(1, QString());
    entry.setText(2, QString());
    entry.setForeground(1, QBrush());
    deleteChildren(entry);
}

bool DebugPane::showReadError(QTreeWidgetItem& item, const QJsonObject& row) {
    const QString error = text(row, "error");
    item.setForeground(1, error.isEmpty() ? QBrush() : QBrush(QColor(Qt::red)));
    if (error.isEmpty())
        return false;
    item.setText(1, error);
    item.setText(2, QString());
    item.setToolTip(1, error);
    item.setData(1, kEditable, false);
    return true;
}

void DebugPane::onLocalVariables(const QJsonObject& params) {
    {
        SignalsBlocked blocked(mVariableView);
        mVariableView->setProperty("id", text(params, "id"));
        const QJsonObject variables = params.value(QStringLiteral("variables")).toObject();
        for (auto it = variables.begin(); it != variables.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            auto* item = new QTreeWidgetItem(mVariableView);
            item->setText(0, it.key());
            item->setText(1, text(entry, "value"));
            item->setText(2, text(entry, "type"));
            if (!text(entry, "reference").isEmpty()) {
                item->setIcon(0, mObjectIcon);
                referTo(*item, entry);
            } else {
                item->setIcon(0, mConstantIcon);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
                item->setData(1, kEditable, true);
            }
        }
    }
    mVariableState->restoreNextExpandedState();
}

void DebugPane::onObjectList(const QJsonObject& params) {
    QTreeWidgetItem* item = itemOfNode(*mObjectTree, text(params, "nodeId"));
    if (!item)
        return;
    mObjectTree->setUpdatesEnabled(false);
    delete item->child(0);
    fillObjectChildren(item, params.value(QStringLiteral("objects")).toObject());
    mObjectTree->setUpdatesEnabled(true);
}

void DebugPane::onObjectProperties(const QJsonObject& params) {
    const int widgetId = params.value(QStringLiteral("widgetId")).toInt();
    QTreeWidget& view = widgetId == PropertyView ? *mPropertyView : widgetId == WatchList ? *mWatchList : *mVariableView;
    const QString nodeId = text(params, "nodeId");
    QTreeWidgetItem* item = itemOfNode(view, nodeId);
    // An answer for an entry that is gone (the views were cleared) changes nothing.
    if (!item && !nodeId.isEmpty() && nodeId != QLatin1String("0"))
        return;
    {
        SignalsBlocked blocked(&view);
        view.setUpdatesEnabled(false);
        if (item)
            delete item->child(0);
        fillProperties(view, item, params.value(QStringLiteral("properties")).toArray(), widgetId == PropertyView);
        view.setUpdatesEnabled(true);
    }
    if (widgetId == VariableView)
        mVariableState->restoreNextExpandedState();
    else if (widgetId == PropertyView)
        mPropertyState->restoreNextExpandedState();
    else if (widgetId == WatchList)
        mWatchState->restoreNextExpandedState();
}

void DebugPane::onUrlChanged(const QJsonObject& params) {
    if (mMainSplitter->sizes().value(0) == 0)
        mMainSplitter->setSizes({1, 1});
    const QUrl url(text(params, "url"));
    if (mSources.contains(url)) {
        mUrlBox->setCurrentText(url.toString());
        return;
    }
    mSources.insert(url, SourceEntry{text(params, "code"), {}});
    mUrlBox->addItem(url.toString());
}

void DebugPane::onWatchInfo(const QJsonObject& params) {
    {
        SignalsBlocked blocked(mWatchList);
        for (const QJsonValue& value : params.value(QStringLiteral("listData")).toArray()) {
            const QJsonObject row = value.toObject();
            QTreeWidgetItem* entry = itemOfNode(*mWatchList, text(row, "nodeId"));
            if (!entry)
                continue;
            if (showReadError(*entry, row)) {
                entry->setIcon(0, mConstantIcon);
                entry->setData(0, kOwner, QString());
                deleteChildren(*entry);
            } else if (row.value(QStringLiteral("exists")).toBool()) {
                entry->setText(1, text(row, "value"));
                entry->setText(2, text(row, "type"));
                entry->setData(0, kOwner, text(row, "owner"));
                const bool object = !text(row, "reference").isEmpty();
                entry->setIcon(0, object ? mObjectIcon : mConstantIcon);
                entry->setData(1, kEditable, !object);
                if (object)
                    referTo(*entry, row);
            } else {
                entry->setIcon(0, mUndefinedIcon);
                entry->setText(1, tr("(Symbol is not defined)"));
                entry->setData(1, kEditable, false);
            }
        }
    }
    // Expanding asks for the entry's properties, whose answer expands the next one.
    mWatchState->restoreNextExpandedState();
}

void DebugPane::onObjectContent(const QJsonObject& params) {
    // A child of the pane: every window goes with it.
    auto* window = new QDialog(this, Qt::Tool);
    window->setModal(false);
    window->setWindowTitle(tr("Content in object"));
    auto* layout = new QVBoxLayout(window);
    auto* view = new QTextEdit(window);
    view->setReadOnly(true);
    view->setPlainText(text(params, "content"));
    layout->addWidget(view);
    window->show();
}

void DebugPane::onErrorMessage(const QJsonObject& params) {
    if (mLocalDebugger)
        return;
    const LogLevel level = debugger::logLevelOf(params.value(QStringLiteral("level")));
    const QString message = text(params, "message");
    Log::write(level, LogType::Runtime, [&message](QTextStream& s) { s << message; }, nullptr, false);
}

void DebugPane::fillStackList(const QJsonArray& frames) {
    mStackList->clear();
    for (const QJsonValue& value : frames) {
        const QJsonObject frame = value.toObject();
        auto* item = new QTreeWidgetItem(mStackList);
        const QString name = text(frame, "name");
        item->setText(0, name.isEmpty() ? tr("(global scope)") : name);
        item->setText(1, text(frame, "url"));
        item->setText(2, QString::number(frame.value(QStringLiteral("line")).toInt() + 1));
        item->setData(0, kHandle, frame.value(QStringLiteral("id")).toVariant());
        item->setData(0, kResource, frame.value(QStringLiteral("resourceId")).toVariant());
    }
    if (QTreeWidgetItem* innermost = mStackList->topLevelItem(0))
        stackItemDoubleClicked(innermost, 0);
}

void DebugPane::fillObjectTree(QTreeWidgetItem* parent, const QJsonObject& objects) {
    if (!parent) {
        mObjectTree->clear();
        static const qname_t rootClass = qname_t::fromString(string_t(u"JEX::Common::UI::Root"));
        parent = new QTreeWidgetItem(mObjectTree);
        parent->setIcon(0, classIcon(rootClass));
        parent->setText(0, QStringLiteral("//"));
        parent->setText(1, QStringLiteral("JEX::Common::UI::Root"));
    }
    fillObjectChildren(parent, objects);
}

void DebugPane::fillObjectChildren(QTreeWidgetItem* parent, const QJsonObject& objects) {
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, text(o, "name"));
        const QString type = text(o, "type");
        item->setText(1, type == QLatin1String("__builtin::__FunctionObject") ? QStringLiteral("Function") : type);
        item->setIcon(0, classIcon(qname_t::fromString(string_t(text(o, "builtinType")))));
        item->setData(0, kHandle, it.key());
        item->setData(0, kResource, text(o, "resourceId"));
        item->setData(0, kLine, o.value(QStringLiteral("line")).toInt());
        item->setData(0, kColumn, o.value(QStringLiteral("column")).toInt());
        if (o.value(QStringLiteral("showContent")).toBool())
            item->setData(0, kObjectContent, true);
        if (!o.value(QStringLiteral("hasChildren")).toBool())
            continue;
        const QJsonObject children = o.value(QStringLiteral("children")).toObject();
        if (children.isEmpty()) {
            addPlaceholder(item);
        } else {
            fillObjectChildren(item, children);
            item->setExpanded(true);
        }
    }
}

void DebugPane::fillNamespaces(const QJsonObject& namespaces) {
    static const qname_t namespaceClass = qname_t::fromString(string_t(u"JEX::IDE::__virtual::__Namespace"));
    for (auto it = namespaces.begin(); it != namespaces.end(); ++it) {
        auto* item = new QTreeWidgetItem(mObjectTree);
        item->setIcon(0, classIcon(namespaceClass));
        item->setText(0, it.key());
        item->setText(1, tr("Namespace"));
        fillObjectChildren(item, it.value().toObject());
    }
}

void DebugPane::fillProperties(QTreeWidget& view, QTreeWidgetItem* parent, const QJsonArray& entries,
                               bool propertiesOnly) {
    SignalsBlocked blocked(&view);
    if (!parent) {
        view.clear();
        parent = view.invisibleRootItem();
    }
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const bool property = entry.value(QStringLiteral("property")).toBool();
        const bool element = entry.value(QStringLiteral("element")).toBool();
        if (propertiesOnly && !property)
            continue;
        auto* item = new QTreeWidgetItem(parent);
        item->setIcon(0, property ? mMemberPropertyIcon : element ? mStaticPropertyIcon : mObjectIcon);
        const QString name = text(entry, "name");
        item->setText(0, element ? parent->text(0) + QLatin1Char('[') + name + QLatin1Char(']') : name);
        item->setText(1, text(entry, "value"));
        item->setText(2, text(entry, "type"));
        if (showReadError(*item, entry))
            continue;
        if (!text(entry, "reference").isEmpty()) {
            referTo(*item, entry);
        } else if (entry.value(QStringLiteral("writable")).toBool()) {
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setData(1, kEditable, true);
        }
    }
    parent->sortChildren(0, Qt::AscendingOrder);
}

QTreeWidgetItem* DebugPane::selectObjectPath(const QJsonArray& path) {
    QTreeWidgetItem* current = mObjectTree->invisibleRootItem();
    for (const QJsonValue& key : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            if (current->child(i)->data(0, kHandle).toString() == key.toString())
                next = current->child(i);
        }
        if (!next)
            return nullptr;
        current = next;
    }
    if (current != mObjectTree->invisibleRootItem()) {
        mObjectTree->setCurrentItem(current);
        mObjectTree->scrollToItem(current);
    }
    return current;
}

QIcon DebugPane::classIcon(const qname_t& name) {
    const auto cached = mClassIcons.constFind(name);
    if (cached != mClassIcons.constEnd())
        return cached.value();
    const QString file = name.str().q_str().replace(QStringLiteral("::"), QStringLiteral("_"));
    const QPixmap image(QStringLiteral(":/internal/rt/designer/classes/") + file);
    const QIcon icon = image.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileDialogListView) : QIcon(image);
    mClassIcons.insert(name, icon);
    return icon;
}

QString DebugPane::nodeIdOf(QTreeWidgetItem* item) {
    QString id = item->data(0, kNode).toString();
    if (id.isEmpty()) {
        id = QString::number(++mLastNodeId);
        // Not an edit of the user's: no change signal.
        SignalsBlocked blocked(item->treeWidget());
        item->setData(0, kNode, id);
    }
    return id;
}

QTreeWidgetItem* DebugPane::itemOfNode(QTreeWidget& view, const QString& nodeId) const {
    if (nodeId.isEmpty() || nodeId == QLatin1String("0"))
        return nullptr;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        if ((*it)->data(0, kNode).toString() == nodeId)
            return *it;
    }
    return nullptr;
}

} // namespace jex
