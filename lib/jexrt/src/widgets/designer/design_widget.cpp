// The design surface: construction, the link to its document, the tracker tree built from the
// design-time actor's live objects, the lookups between trackers and objects, and the settings.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/widgets/inline_edit.h>
#include <jexrt/widgets/root_widget.h>

#include <jex/files/settings_store.h>
#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMetaObject>
#include <QPen>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace jex {

using designer::asTracker;
using designer::roundEdge;

namespace {

const auto childMode = IJEXObject::EnumChildrenMode::WithArrayElements;

QGraphicsRectItem* makePreview(QGraphicsScene* scene) {
    auto* item = new QGraphicsRectItem();
    item->setPen(QPen(Qt::DotLine));
    item->setBrush(Qt::NoBrush);
    item->hide();
    scene->addItem(item);
    return item;
}

} // namespace

const char* DesignWidget::copyBufferMimeType() {
    return "application/quillon-copy-buffer";
}

DesignWidget::DesignWidget(QWidget* parent) : QGraphicsView(parent) {
    // The scene belongs to the parent, as the document's other parts reach it; without one,
    // to the surface.
    setScene(new QGraphicsScene(parent ? static_cast<QObject*>(parent) : this));
    qRegisterMetaType<Handle::Id>("jex::Handle::Id");
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
    connect(scene(), &QGraphicsScene::selectionChanged, this, &DesignWidget::onItemSelectionChanged);
    mPastePreviewItem = makePreview(scene());
    mAddRectItem = makePreview(scene());
    for (QGraphicsLineItem*& line : mGuideLines) {
        line = new QGraphicsLineItem(0, 0, 0, 0);
        line->setPen(QPen(Qt::DotLine));
        line->hide();
        line->setZValue(30);
        for (auto flag : {QGraphicsItem::ItemIsMovable, QGraphicsItem::ItemIsSelectable, QGraphicsItem::ItemIsFocusable,
                          QGraphicsItem::ItemSendsGeometryChanges, QGraphicsItem::ItemIsPanel})
            line->setFlag(flag, false);
        scene()->addItem(line);
    }
    mInlineEdit = new QInlineEdit(this);
    connect(mInlineEdit, &QInlineEdit::confirmed, this, &DesignWidget::inlineEditConfirmed);
    connect(mInlineEdit, &QInlineEdit::cancelled, this, &DesignWidget::inlineEditCancelled);
}

DesignWidget::~DesignWidget() = default;

DesignWidget* DesignWidget::designWidgetOf(const QGraphicsItem* item) {
    const QList<QGraphicsView*> views = item->scene() ? item->scene()->views() : QList<QGraphicsView*>();
    JEX_ASSERT(views.size() == 1);
    auto* design = qobject_cast<DesignWidget*>(views.front());
    JEX_ASSERT(design);
    return design;
}

DesignWidgetHost* DesignWidget::host() const {
    return mHostObject ? mHost : nullptr;
}

void DesignWidget::forgetHost() {
    if (mSetupTimer)
        mSetupTimer->stop();
    mHostObject = nullptr;
    mHost = nullptr;
}

ActorContext* DesignWidget::designContext() const {
    DesignWidgetHost* document = host();
    RootWidget* root = document ? document->designRootWidget() : nullptr;
    return root ? &root->context() : nullptr;
}

double DesignWidget::minDragDistance() {
    // The user's own file of the application, where Qt's user scope has it; opened by path so
    // that something other than a file there is passed over.
    const QString organization = QCoreApplication::organizationName();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                         (organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization) +
                         QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".ini");
    const QSettings settings(files::settingsStorePath(path), QSettings::IniFormat);
    bool ok = false;
    const double value = settings.value(QStringLiteral("settings/ide/designer/min_drag_distance"), 5.0).toDouble(&ok);
    return ok ? value : 5.0;
}

// ---------------------------------------------------------------- set-up

void DesignWidget::deleteTrackers() {
    for (QGraphicsItem* item : scene()->items())
        if (!item->parentItem() && asTracker(item))
            delete item;
    mFormTracker = nullptr;
    mDefaultContainerTracker = nullptr;
}

void DesignWidget::forgetTrackers() {
    const bool blocked = scene()->blockSignals(true);
    deleteTrackers();
    scene()->blockSignals(blocked);
}

void DesignWidget::delayedSetup(DesignWidgetHost* document, bool notify) {
    if (document) {
        mHost = document;
        mHostObject = document->designHostObject();
    }
    if (!host())
        return;
    if (!mSetupTimer) {
        mSetupTimer = new QTimer(this);
        mSetupTimer->setSingleShot(true);
    }
    mSetupTimer->stop();
    mSetupTimer->disconnect();
    connect(mSetupTimer, &QTimer::timeout, this, [this, notify] { setup(nullptr, notify); });
    mSetupTimer->start(1);
}

void DesignWidget::setup(DesignWidgetHost* document, bool notify) {
    if (document) {
        mHost = document;
        mHostObject = document->designHostObject();
    }
    DesignWidgetHost* owner = host();
    ActorContext* context = designContext();
    if (!owner || !context)
        return;
    if (mSetupTimer)
        mSetupTimer->stop();
    mScriptManager.setContext(context);
    mScriptManager.parse(owner->designBuiltScript(), context->getInitialLoginURL());
    Log::v(LogType::Other, [this](QTextStream& s) { s << mScriptManager.toXml(); });
    const bool blocked = scene()->blockSignals(true);
    restoreSelectPropertyValue();
    deleteTrackers();
    mGridOffset = QPoint();
    mSnapColumns.clear();
    mSnapRows.clear();
    const Object root = context->rootObject();
    Object form;
    if (root)
        for (Object& child : root->getChildren(childMode))
            if (DesignUtils::isDesignVisible(child)) {
                form = std::move(child);
                break;
            }
    if (form) {
        QWidget* widget = DesignUtils::getObjectWidget(form);
        JEX_ASSERT(widget);
        const QPoint origin = viewport()->mapToGlobal(mapFromScene(QPointF(0, 0)));
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->size());
        auto* tracker = new QGraphicsTrackerItem(form, QRectF(rect), nullptr);
        scene()->addItem(tracker);
        addSnapEdges(tracker);
        mFormTracker = tracker;
        buildTrackers(form, tracker);
    }
    updateShowGrid();
    setEditLockTrackerItems(mEditLock, nullptr, 0);
    if (form)
        followRenamedForm(form);
    if (!mSelectedPathNames.empty())
        selectTrackerItemsByPathNames(mSelectedPathNames);
    // Nothing selected, or nothing of it left in the script: the form, as when it opens.
    if (mFormTracker && getSelectedTrackerItems().isEmpty()) {
        mFormTracker->setSelected(true);
        updateSelectedPathNames();
    }
    scene()->blockSignals(blocked);
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    if (notify)
        onItemSelectionChanged();
}

void DesignWidget::addSnapEdges(const QGraphicsTrackerItem* tracker) {
    const QRectF r = tracker->mapRectToScene(tracker->trackerRect());
    mSnapColumns.insert(roundEdge(r.left()));
    mSnapColumns.insert(roundEdge(r.right()));
    mSnapRows.insert(roundEdge(r.top()));
    mSnapRows.insert(roundEdge(r.bottom()));
}

void DesignWidget::buildTrackers(const Object& object, QGraphicsTrackerItem* tracker) {
    ActorContext* context = designContext();
    if (!mDefaultContainerTracker && context &&
        DesignUtils::isAppendable(*context, object, {qname_t::fromString(string_t(u"JEX::Common::UI::Button"))})) {
        mDefaultContainerTracker = tracker;
        if (auto* area = qobject_cast<QScrollArea*>(DesignUtils::getObjectWidget(object)))
            if (QWidget* content = area->widget())
                mGridOffset = mapToScene(viewport()->mapFromGlobal(content->mapToGlobal(QPoint(0, 0)))).toPoint();
    }
    if (!dynamic_cast<const objects::builtin::SimpleObject*>(object.get()))
        return;
    const QPoint g = viewport()->mapToGlobal(mapFromScene(tracker->scenePos()));
    std::vector<Object> children =
        object->getChildren([](const Object& child) { return DesignUtils::isDesignVisible(child); }, childMode);
    std::sort(children.begin(), children.end(), [](const Object& a, const Object& b) {
        const auto* da = dynamic_cast<const IJEXDisplayObject*>(a.get());
        const auto* db = dynamic_cast<const IJEXDisplayObject*>(b.get());
        return da && db && da->tabOrderIsLessThan(*db);
    });
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* widget = DesignUtils::getObjectWidget(*it);
        JEX_ASSERT(widget);
        QRect r = widget->geometry();
        QWidget* parent = widget->parentWidget();
        if (qobject_cast<QTabWidget*>(parent)) {
            const QRegion visible = widget->visibleRegion();
            if (visible.rectCount() == 1)
                r = *visible.begin();
        }
        r.moveTo((parent ? parent->mapToGlobal(r.topLeft()) : r.topLeft()) - g);
        auto* child = new QGraphicsTrackerItem(*it, QRectF(r), tracker);
        if (child->isMovable())
            addSnapEdges(child);
        buildTrackers(*it, child);
    }
}

QGraphicsTrackerItem* DesignWidget::createTrackerItem(int dx, int dy, Object parent, QGraphicsItem* parentItem,
                                                      const PasteObjectInfo& info) {
    JEX_ASSERT(parent);
    const QRect r = info.rect.translated(dx, dy);
    auto* tracker = new QGraphicsTrackerItem(parent->getChild(info.newName), QRectF(r), parentItem);
    if (!parentItem)
        scene()->addItem(tracker);
    for (const PasteObjectInfo& child : info.children)
        createTrackerItem(0, 0, getJexObjectFromTrackerItem(tracker), tracker, child);
    return tracker;
}

// ---------------------------------------------------------------- lookups

QGraphicsTrackerItem* DesignWidget::findTrackerItemByHandleId(Handle::Id id, QGraphicsTrackerItem* start) const {
    if (!mFormTracker)
        return nullptr;
    QGraphicsTrackerItem* at = start ? start : mFormTracker;
    if (at->handleId().id() == id.id())
        return at;
    for (QGraphicsItem* child : at->childItems())
        if (QGraphicsTrackerItem* tracker = asTracker(child))
            if (QGraphicsTrackerItem* found = findTrackerItemByHandleId(id, tracker))
                return found;
    return nullptr;
}

QGraphicsTrackerItem* DesignWidget::findTrackerItemByPosition(const QPoint& pos) const {
    for (QGraphicsItem* item : items(pos))
        if (QGraphicsTrackerItem* tracker = asTracker(item))
            return tracker;
    return nullptr;
}

DesignWidget::Object DesignWidget::getJexObjectFromTrackerItem(const QGraphicsTrackerItem* tracker) const {
    return Object(tracker->handleId());
}

QList<QGraphicsTrackerItem*> DesignWidget::getSelectedTrackerItems() const {
    QList<QGraphicsTrackerItem*> selected;
    for (QGraphicsItem* item : items())
        if (QGraphicsTrackerItem* tracker = asTracker(item))
            if (tracker->isSelected())
                selected.append(tracker);
    return selected;
}

QGraphicsTrackerItem*
DesignWidget::findFormObjectTrackerItemFromSelectedObject(const QList<QGraphicsTrackerItem*>& trackers,
                                                          const std::vector<qname_t>& classNames) const {
    QGraphicsTrackerItem* start = mDefaultContainerTracker;
    if (trackers.size() == 1)
        start = trackers.front();
    else if (trackers.size() > 1)
        start = asTracker(trackers.front()->parentItem());
    return findFormObjectTrackerItemFromSelectedObject(start, classNames);
}

QGraphicsTrackerItem*
DesignWidget::findFormObjectTrackerItemFromSelectedObject(QGraphicsTrackerItem* start,
                                                          const std::vector<qname_t>& classNames) const {
    ActorContext* context = designContext();
    if (!context)
        return nullptr;
    for (QGraphicsTrackerItem* at = start; at; at = asTracker(at->parentItem()))
        if (DesignUtils::isAppendable(*context, getJexObjectFromTrackerItem(at), classNames))
            return at;
    return nullptr;
}

void DesignWidget::updateTrackerClipping() {
    if (!mFormTracker)
        return;
    const std::function<bool(QGraphicsTrackerItem*)> visit = [&visit](QGraphicsTrackerItem* tracker) {
        bool selected = tracker->isSelected();
        for (QGraphicsItem* child : tracker->childItems())
            if (QGraphicsTrackerItem* inner = asTracker(child))
                selected = visit(inner) || selected;
        tracker->setFlag(QGraphicsItem::ItemClipsChildrenToShape, !selected);
        tracker->setZValue(selected ? 2 : 1);
        return selected;
    };
    visit(mFormTracker);
}

// ---------------------------------------------------------------- settings

void DesignWidget::updateShowGrid() {
    RootWidget* root = host() ? host()->designRootWidget() : nullptr;
    if (!root)
        return;
    const bool show = mEnabledShowGrid && mShowGrid;
    const std::function<void(QObject*)> visit = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            const QLatin1String name(child->metaObject()->className());
            if (name == QLatin1String("jex::objects::ui::QJEXScrollAreaObject") ||
                name == QLatin1String("jex::objects::printing::QGridScrollArea")) {
                QMetaObject::invokeMethod(child, "setGridSize", Q_ARG(QSize, mGrid));
                QMetaObject::invokeMethod(child, "showGrid", Q_ARG(bool, show));
            }
            if (child->isWidgetType())
                visit(child);
        }
    };
    visit(root);
}

void DesignWidget::setGridSize(const QSize& size) {
    mGrid = size;
    updateShowGrid();
    if (host())
        host()->syncDesignConfig(false);
}

void DesignWidget::setShowGrid(bool on) {
    mShowGrid = on;
    updateShowGrid();
    if (host())
        host()->syncDesignConfig(false);
    viewport()->update();
}

void DesignWidget::setEnabledShowGrid(bool on) {
    mEnabledShowGrid = on;
    updateShowGrid();
}

void DesignWidget::setSnapGrid(bool on) {
    mSnapGrid = on;
    if (host())
        host()->syncDesignConfig(false);
}

void DesignWidget::setSnapObject(bool on) {
    mSnapObject = on;
    showDragGuide(mSelectionMovable, mSelectionMovable, mSelectionMovable, mSelectionMovable);
    if (host())
        host()->syncDesignConfig(false);
}

void DesignWidget::setEditLock(bool on) {
    mEditLock = on;
    setEditLockTrackerItems(on, nullptr, 0);
    if (host())
        host()->syncDesignConfig(false);
}

void DesignWidget::applyDesignConfig(bool showGrid, bool snapGrid, bool snapObject, const QSize& grid, bool editLock) {
    mShowGrid = showGrid;
    mSnapGrid = snapGrid;
    mSnapObject = snapObject;
    mGrid = grid;
    updateShowGrid();
    mEditLock = editLock;
    setEditLockTrackerItems(editLock, nullptr, 0);
    viewport()->update();
}

void DesignWidget::setEditLockTrackerItems(bool lock, QGraphicsTrackerItem* tracker, int depth) {
    QGraphicsTrackerItem* at = tracker ? tracker : mFormTracker;
    if (!at)
        return;
    at->setFlag(QGraphicsItem::ItemIsMovable, at->isMovable() && !lock);
    for (QGraphicsTrackerItem::QGraphicsHandleItem* handle : at->handles())
        handle->setFlag(QGraphicsItem::ItemIsMovable, !lock);
    for (QGraphicsItem* child : at->childItems())
        if (QGraphicsTrackerItem* inner = asTracker(child))
            setEditLockTrackerItems(lock, inner, depth + 1);
}

void DesignWidget::setDesignerState(DesignerState state) {
    if (state != mDesignerState)
        sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"setDesignerState")},
                               {symbol_t(string_t(u"state")), std::int64_t(state)}});
    mDesignerState = state;
}

void DesignWidget::setClassNameToAdd(const string_t& name) {
    mClassNameToAdd = name;
}

void DesignWidget::setObjectNaming(const QHash<QString, QVariant>& prefixes, int startNumber, int digits) {
    mObjectNaming.clear();
    for (auto it = prefixes.begin(); it != prefixes.end(); ++it)
        mObjectNaming.insert(qname_t::fromString(string_t(it.key())), symbol_t(string_t(it.value().toString())));
    mNamingStartNumber = startNumber;
    mNamingDigits = digits;
}

void DesignWidget::sendDownStreamMessage(Message&& message) {
    if (DesignWidgetHost* document = host())
        document->sendDesignDownStreamMessage(std::move(message));
}

} // namespace jex
