// New objects on the design surface: drawn with the mouse, inserted on the IDE's request and
// pasted from the copy buffer. Each is declared in the script model, after which the script
// runs again in the design-time actor and the trackers are rebuilt.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/design_utils.h>

#include <QGraphicsRectItem>
#include <QLabel>
#include <QScrollArea>

#include <cmath>

namespace jex {

namespace {

qname_t qualified(const string_t& text) {
    return qname_t::fromString(text);
}

// The last component of a qualified class name.
symbol_t lastComponent(const qname_t& name) {
    const QString text = name.str().q_str();
    const int colons = text.lastIndexOf(QStringLiteral("::"));
    return symbol_t(string_t(colons < 0 ? text : text.mid(colons + 2)));
}

// The top-left of a widget's content, in the view's scene: a scroll area's content widget, or
// a group box's content frame (its last child widget that is no label).
QPoint contentOrigin(const QGraphicsView& view, QWidget* widget, bool groupBox) {
    QWidget* content = widget;
    if (groupBox) {
        const QList<QWidget*> children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!qobject_cast<QLabel*>(*it)) {
                content = *it;
                break;
            }
    } else if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        if (area->widget())
            content = area->widget();
    }
    return view.mapToScene(view.viewport()->mapFromGlobal(content->mapToGlobal(QPoint(0, 0)))).toPoint();
}

} // namespace

symbol_t DesignWidget::namingBase(const qname_t& className) const {
    const auto rule = mObjectNaming.find(className);
    if (rule != mObjectNaming.end())
        return *rule;
    return symbol_t(string_t(lastComponent(className).str().q_str().toLower()));
}

void DesignWidget::declareBroughtChildren(const Class& cls, const QDomElement& node) {
    const string_t childClass = DesignUtils::readRule<string_t>(cls, u"ide.child.classname", string_t());
    if (childClass.empty())
        return;
    const qname_t childName = qualified(childClass);
    const auto rule = mObjectNaming.find(childName);
    const symbol_t base = rule != mObjectNaming.end()
                              ? *rule
                              : symbol_t(DesignUtils::readRule<string_t>(cls, u"ide.child.objectname", string_t()));
    const bool array = DesignUtils::readRule<bool>(cls, u"ide.child.isarray", false);
    const int count = DesignUtils::readRule<int>(cls, u"ide.child.count", 0);
    for (int i = 0; i < count; ++i) {
        QString name = base.str().q_str();
        if (rule != mObjectNaming.end() || count > 1)
            name += QStringLiteral("%1").arg(mNamingStartNumber + i, mNamingDigits, 10, QLatin1Char('0'));
        mScriptManager.addChild(node, lastComponent(childName), symbol_t(string_t(name)), array);
    }
}

void DesignWidget::onItemAdded(const string_t& className, const QRect& rect,
                               const QList<QGraphicsTrackerItem*>& trackers) {
    const qname_t cls = qualified(className);
    QGraphicsTrackerItem* container = findFormObjectTrackerItemFromSelectedObject(trackers, {cls});
    if (!container)
        return;
    const Object target = getJexObjectFromTrackerItem(container);
    if (!target)
        return;
    QPoint origin = container->scenePos().toPoint();
    if (QWidget* widget = DesignUtils::getObjectWidget(target))
        origin = contentOrigin(*this, widget, false);
    QRect placed(rect.topLeft() - origin, QSize(rect.width() - 1, rect.height() - 1));
    const symbol_t name = getObjectNameNotUsed(target, symbol_t(), namingBase(cls), {});
    ActorContext* context = designContext();
    const Class* found = context ? context->classManager().find(cls) : nullptr;
    if (found && !DesignUtils::readRule<bool>(*found, u"ide.resize.allow", true))
        placed.setBottomRight(QPoint(-1, -1));
    const QString text = cls.str().q_str();
    const bool common = text.startsWith(QLatin1String("JEX::Common::"));
    const QDomElement node = mScriptManager.add(target, common ? lastComponent(cls) : symbol_t(className), name, placed);
    if (found)
        declareBroughtChildren(*found, node);
    // Taken before the rebuild replaces the container's object.
    const string_t path(target->makePathName(false).q_str() + QLatin1Char('.') + name.str().q_str());
    deselectAll();
    syncFromScriptManager(true);
    // The rebuild selected the form; trackers of two parents are never selected together.
    deselectAll();
    selectTrackerItemsByPathNames({path});
    onItemSelectionChanged();
}

void DesignWidget::onItemAdded(Object parent, const string_t& className, int count) {
    ActorContext* context = designContext();
    if (!context || !parent)
        return;
    const qname_t cls = qualified(className);
    const Class* found = context->classManager().find(cls);
    if (!found)
        return;
    const symbol_t base = namingBase(cls);
    std::unordered_set<symbol_t> used;
    for (int i = 0; i < count && DesignUtils::isAppendable(parent, *found); ++i) {
        const symbol_t name = getObjectNameNotUsed(parent, symbol_t(), base, used);
        used.insert(name);
        const QDomElement node = mScriptManager.addChild(parent, lastComponent(cls), name, false);
        declareBroughtChildren(*found, node);
    }
    syncFromScriptManager(true);
}

void DesignWidget::paste() {
    if (!isPasteAvailable(Object()))
        return;
    if (!getCopyBufferFromClipboard(mPasteRect, mCopyObjects, mPasteDocument) ||
        (mPasteRect.width() == 0 && mPasteRect.height() == 0))
        return;
    if (isPasteMovable()) {
        setDesignerState(DesignerState::PasteMove);
        const QPoint candidate(mLastMousePos.x() - mPasteRect.width() / 2, mLastMousePos.y() - mPasteRect.height() / 2);
        const QPoint snapped = getSnappedPos(QRectF(candidate, QSizeF())).toPoint();
        mPastePreviewItem->setRect(QGraphicsTrackerItem::outlineRect(QRectF(mPasteRect)));
        mPastePreviewItem->setPos(snapped - mPasteRect.topLeft());
        mPastePreviewItem->show();
        return;
    }
    onItemPasted(0, 0, false, getSelectedTrackerItems(), Object());
}

void DesignWidget::onItemPasted(int dx, int dy, bool atMouse, const QList<QGraphicsTrackerItem*>& trackers,
                                Object target) {
    std::vector<qname_t> classes;
    for (const CopyObjectInfo& record : mCopyObjects)
        classes.push_back(record.className);
    if (!target) {
        QGraphicsTrackerItem* container = findFormObjectTrackerItemFromSelectedObject(trackers, classes);
        target = container ? getJexObjectFromTrackerItem(container) : Object();
        if (!target)
            return;
    }
    const QString targetPath = target->makePathName(false).q_str();
    std::unordered_set<symbol_t> used;
    QMap<symbol_t, PasteObjectInfo> requests;
    std::vector<string_t> paths;
    std::vector<QPoint> corners;
    for (const CopyObjectInfo& record : mCopyObjects) {
        const symbol_t name = getObjectNameNotUsed(target, record.name, symbol_t(), used);
        used.insert(name);
        requests.insert(record.name, PasteObjectInfo{record.className, name, record.rect, {}});
        paths.push_back(string_t(targetPath + QLatin1Char('.') + name.str().q_str()));
        corners.push_back(record.rect.topLeft());
    }
    QPoint offset(dx, dy);
    if (atMouse) {
        QWidget* widget = DesignUtils::getObjectWidget(target);
        const bool groupBox = target->cls().inheritsFrom(qualified(string_t(u"JEX::Common::UI::GroupBox")));
        const QPoint origin = widget ? contentOrigin(*this, widget, groupBox) : QPoint();
        offset = QPoint(dx - origin.x(), dy - origin.y());
    } else if (!offset.isNull()) {
        offset = getObjectPositionNotOccupied(target, dx, dy, corners);
    }
    mScriptManager.paste(mPasteDocument.cloneNode(true).toDocument(), target, offset.x(), offset.y(), requests);
    deselectAll();
    syncFromScriptManager(true);
    deselectAll();
    selectTrackerItemsByPathNames(paths);
    onItemSelectionChanged();
}

} // namespace jex
