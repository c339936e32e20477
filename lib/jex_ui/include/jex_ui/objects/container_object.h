#pragma once

// The script class "JEX::Common::UI::ContainerObject": a display object that holds other
// display objects. Children place their widgets on its container widget; a change of its
// scale reaches every child's frame.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/tab_order_factor.h>

#include <QPointer>

#include <functional>
#include <set>
#include <vector>

class QScrollArea;

namespace jex::objects::ui {

class ContainerObject : public DisplayObject {
public:
    ContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ContainerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The widget the children's widgets sit on: the object's own widget unless the class
    // has an inner content widget.
    virtual QWidget* containerWidget() const { return widget(); }
    // The layout that places the children's widgets on the container widget; null while
    // the class has none.
    QJEXScalableLayout* containerLayout() const;
    // A child was linked (is being unlinked): its widget goes onto (leaves) the container
    // widget and its layout.
    virtual void addWidget(DisplayObject& child);
    virtual void removeWidget(DisplayObject& child);

    // Scrolls the scroll areas from the outermost container inwards until the target's widget
    // (its caret where it has one) shows, with 50 pixels around it.
    void ensureVisible(const DisplayObject& target);

    // Calls the function for every child that is a display object, in the tree's order.
    void forEachDisplayChild(const std::function<void(DisplayObject&)>& visit) const;
    // After a change of this object's scale: every descendant's frame is applied again.
    void invalidateDescendantGeometry();
    // The first button below this container, depth first in child order and not inside
    // nested top-level containers, whose access key is the function key: clicked, and true.
    bool performAltKey(std::int64_t functionKey);
    // After a change of this object's font scale: every descendant's font is applied again.
    void invalidateDescendantFonts();

    // --- the order of the children: stacking and keyboard focus ---
    // Queues a child to be ordered again at the next sync.
    void requestRecalcTabOrder(Handle::Id child);
    // A child leaves the order (it is unlinked); its window's chain is rebuilt.
    void removeFromTabOrder(Handle::Id child);
    // Every child leaves the order at once: the container goes.
    void clearTabOrder();
    // A top-level container rebuilds its focus chain at the next sync.
    void requestRebuildTabOrder();
    // The children in order, the topmost and first in tab order first.
    const std::vector<TabOrderFactor>& tabOrder() const { return mTabOrder; }
    // The widget of the first focusable child of this container's own list, or null.
    QWidget* firstTabOrder() const;
    // The marker widgets that bound a top-level container's focus chain; null before the
    // chain is first built.
    QWidget* dummyTabBeginWidget() const { return mDummyTabBeginWidget.data(); }
    QWidget* dummyTabEndWidget() const { return mDummyTabEndWidget.data(); }
    // The object that takes the focus when the chain is first built (a script's early
    // setFocus), and whether that moment has passed.
    void setInitialFocusObject(const DisplayObject& object) { mInitialFocusObject = object.handleId(); }
    bool isInitialFocusSet() const { return mInitialFocusSet; }
    // A widget that Tab can move to: visible, tab-focusable and no focus proxy.
    static bool isTabCandidate(const QWidget* widget);
    // While set, a chain rebuild makes no focus choice of its own.
    void ignoreSetFocus(bool ignore) { mIgnoreSetFocus = ignore; }

protected:
    // Whether the container deletes its widget when it goes (the root's belongs to the shell).
    virtual bool ownsWidget() const { return true; }
    // The container's widget never takes the focus itself: a click on its background leaves
    // the focus where it was, and Tab passes it by.
    void onInstancing() override;
    void onDestroying() override;
    void onSyncing(bool& heavy) override;
    bool showWaits() override;
    // The container's first show was put off to its next sync, for new children to sync first,
    // and is still to come (a container hidden again meanwhile is laid out as a hidden one).
    bool isShowPutOff() const { return mShowWaited && DisplayObject::isVisible() && widget() && !widget()->isVisible(); }
    // Merges the queued children into the ordered list and restacks their widgets; false
    // while one of them waits for its first sync.
    bool rebuildZOrder();
    // Chains the focusable widgets inside this top-level container between its markers and
    // gives the initial focus.
    void rebuildTabOrder();
    // A marker got the focus: hands it on to the first (or, backwards, the last) widget, so
    // the focus cycles inside the container.
    void focusInMarker(Qt::FocusReason reason);

    // Sizes the scroll area's content widget to cover every shown child and at least the
    // visible viewport.
    static void updateScrollArea(ActorContext& context, QScrollArea* area, const BorderInfo& border, QWidget* content);

private:
    void appendFocusChain(std::vector<QPointer<QWidget>>& chain) const;

    std::set<Handle::Id> mRecalcTabOrderIds;
    std::vector<TabOrderFactor> mTabOrder;
    bool mRebuildTabOrderRequested = false;
    QPointer<QWidget> mDummyTabBeginWidget;
    QPointer<QWidget> mDummyTabEndWidget;
    bool mInitialFocusSet = false;
    Handle::Id mInitialFocusObject;
    bool mIgnoreSetFocus = false;
    bool mShowWaited = false;

    JEX_CORE_CLASS_GLUE(ContainerObject)
};

} // namespace jex::objects::ui
