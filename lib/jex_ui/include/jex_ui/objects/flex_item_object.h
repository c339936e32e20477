#pragma once

// The record template of the flexible grid as scripts build it: the record under the view
// (FlexRecord), the two sets (FlexRowSet stacks its children, FlexColumnSet puts them side by
// side) and the abstract item classes FlexItem (a column with its title) and FlexData (an
// item with a cell in every row). Each object keeps one layout node; the nodes form the same
// tree as the objects and are what the grid lays out and tests hits against.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/flex_template.h>
#include <jex_ui/widgets/pattern_validator.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/member_spec.h>

#include <QColor>
#include <QFont>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

class QInputMethodEvent;
class QKeyEvent;

namespace jex::objects::ui {

class FlexViewObject;
class FlexViewRenderer;
struct FlexDrawInfo;

// The node of a template object; its cells load the object's current settings.
class FlexItemNode final : public FlexTemplateItem {
public:
    FlexItemNode(FlexItemKind kind, core::Object& owner) : FlexTemplateItem(kind), mOwner(owner) {}
    core::Object& owner() const noexcept { return mOwner; }
    std::unique_ptr<FlexCell> createCell() const override;

private:
    core::Object& mOwner;
};

// The object of a node the grid lists.
template <class T>
T& flexObjectOf(const FlexTemplateItem* node) {
    return static_cast<T&>(static_cast<const FlexItemNode*>(node)->owner());
}

// The 18 colour constants of the item classes' "ColorName".
EnumSpec flexColorNameEnum();

class FlexItemObject : public core::Object {
public:
    FlexItemObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind);
    ~FlexItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    FlexItemNode& node() noexcept { return mNode; }
    const FlexItemNode& node() const noexcept { return mNode; }

    // The view (the record) above the item, empty when there is none.
    Reference::Local<FlexViewObject> findView() const;
    Reference::Local<IJEXObject> findRecord() const;
    // Repaints the view that holds the item.
    void invalidateLayout() const;

    bool hasTitle() const noexcept { return mNode.titleVisible; }
    bool isDeleted() const noexcept { return mNode.deleted; }
    bool isLockWidth() const noexcept { return mNode.isLockWidth(); }
    bool isLockColumn() const noexcept { return mNode.isLockColumn(); }
    void lockColumn() noexcept { mNode.lockFlags |= LockColumn; }
    QRect getTitleRect() const { return mNode.titleRect; }
    QRect getCellRect() const { return mNode.cellRect; }

    virtual bool isFoldable() const { return false; }
    virtual bool isSlide() const { return false; }
    // Whether the cursor stops on the item's cells.
    virtual bool isFocusedItem() const { return false; }
    // Hands a changed cell to its item at relayout; clears the mark.
    virtual void applyCell(FlexCell* cell) { cell->dirty = false; }
    // Paints the item's title; `offset` is the horizontal scroll to subtract.
    virtual void drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                               FlexViewRenderer& renderer) const;

    // Input the view offers the item of a cell first; true: the item took it and the view
    // does nothing more with it. The points are in the view's cell coordinates.
    virtual bool onKeyDown(FlexCellPtr&, QKeyEvent*, std::int64_t, Qt::KeyboardModifiers) { return false; }
    virtual bool onKeyUp(FlexCellPtr&, QKeyEvent*, std::int64_t, Qt::KeyboardModifiers) { return false; }
    virtual bool onWin32KeyHook(FlexCellPtr&, const InputHook::KeyboardHookStruct&) { return false; }
    virtual bool onInputMethod(FlexCellPtr&, QInputMethodEvent*) { return false; }
    virtual bool onLButtonDown(FlexCellPtr&, QPoint) { return false; }
    virtual bool onLButtonUp(FlexCellPtr&, QPoint) { return false; }
    virtual bool onTap(FlexCellPtr&, QPoint) { return false; }
    virtual bool onRButtonDown(FlexCellPtr&, QPoint) { return false; }
    virtual bool onLButtonDoubleClick(FlexCellPtr&, QPoint) { return false; }
    // Shows the cell's tool tip; true when one is shown.
    virtual bool onMouseMove(FlexCellPtr& cell, QPoint point);
    // The cursor entered (left) a cell of the item; `force`: reported again unchanged.
    virtual bool onCursorSet(FlexCellPtr&, bool) { return false; }
    virtual bool onCursorOut(FlexCellPtr&, bool) { return false; }
    virtual bool onEditCommit(FlexCellPtr&) { return false; }
    virtual bool onEditCancel(FlexCellPtr&) { return false; }
    // The view takes back the input capture the item holds.
    virtual bool onCaptureCancel(FlexCellPtr&) { return false; }

    // Sends a row event of the item's cell to the item, through the view that holds it.
    void postRowEvent(const symbol_t& eventName, FlexRow* row, FlexCellPtr* cell = nullptr);

    const string_t& title() const noexcept { return mTitle; }
    std::int64_t titleHorzAlign() const noexcept { return mTitleHorzAlign; }
    std::int64_t titleVertAlign() const noexcept { return mTitleVertAlign; }
    std::int64_t titleMarker() const noexcept { return mTitleMarker; }
    const QColor& titleBgColor() const noexcept { return mTitleBgColor; }
    const QColor& titleFgColor() const noexcept { return mTitleFgColor; }

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& clone) const override;
    // Refuses a child the layout cannot show, after the base check.
    void validateLinkeableChild(const LocalReference& child, const symbol_t& name) const override;
    // The view for the setters: it repaints, or takes a relayout request.
    void repaintView() const;
    void relayoutView() const;

private:
    friend class FlexDataObject;
    // Rebuilds this node's children from the object's item children, in child order.
    void refreshNodeChildren();

    FlexItemNode mNode;
    string_t mTitle;
    QColor mTitleBgColor{0, 0, 0, 0};
    QColor mTitleFgColor{0, 0, 0, 0};
    std::int64_t mTitleMarker = 0;
    std::int64_t mTitleHorzAlign = 0;
    std::int64_t mTitleVertAlign = 0;
    bool mTitleResize = false;

    JEX_CORE_CLASS_GLUE(FlexItemObject)
};

class FlexDataObject : public FlexItemObject {
public:
    FlexDataObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind);
    ~FlexDataObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual void drawBkgnd(FlexViewRenderer& renderer, const FlexDrawInfo& info) const;
    virtual void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const;
    // A new cell of the item's kind with the item's current settings.
    std::unique_ptr<FlexCell> createCell() const { return mNode.createCell(); }

    bool isSkipDataColumn() const noexcept { return mNode.skipDataColumn; }
    const BorderInfo& border() const noexcept { return mBorder; }
    bool borderSet() const noexcept { return mBorderSet; }
    std::int64_t horizontalAlign() const noexcept { return mHorizontalAlign; }
    std::int64_t verticalAlign() const noexcept { return mVerticalAlign; }
    const string_t& format() const noexcept { return mFormat; }
    const QColor& bgColor() const noexcept { return mBgColor; }
    const QColor& fgColor() const noexcept { return mFgColor; }

    // Stores nothing: hands a changed setting to every cell of the item's column, then asks
    // for the item's own sync (which repaints the view).
    void pushToCells(const char16_t* name, const Variant& value);

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;

    // The cell properties a setter pushes, as script values.
    Variant colourValue(const QColor& colour) const;
    // The validator of the item's custom input pattern.
    QPatternValidator& inputValidator() noexcept { return mInputValidator; }

private:
    string_t mFormat;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    Primitive mValue;
    QColor mBgColor;
    QColor mFgColor;
    string_t mData;
    string_t mToolTip;
    QPatternValidator mInputValidator{"FlexTextBox.inputMode"};
    BorderInfo mBorder;
    bool mBorderSet = false;

    JEX_CORE_CLASS_GLUE(FlexDataObject)
};

// The two sets: layout of their children; no members of their own.
class FlexRowSetObject : public FlexItemObject {
public:
    FlexRowSetObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    void drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                       FlexViewRenderer& renderer) const override;

    JEX_CORE_CLASS_GLUE(FlexRowSetObject)
};

class FlexColSetObject : public FlexItemObject {
public:
    FlexColSetObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    void drawItemTitle(int offset, const QColor& fgColor, const QColor& bgColor, const QFont& font,
                       FlexViewRenderer& renderer) const override;

    JEX_CORE_CLASS_GLUE(FlexColSetObject)
};

// The one record under a view: the row height, the record's background and its stripes.
class FlexRecordObject : public core::Object {
public:
    FlexRecordObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexRecordObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    FlexItemNode& node() noexcept { return mNode; }
    const QColor& bgColor() const noexcept { return mBgColor; }
    std::int64_t height() const noexcept { return mHeight; }
    std::int64_t stripedOpacity() const noexcept { return mStripedOpacity; }

    // Rebuilds the node's children from the record's item children, in child order.
    void refreshNodeChildren();

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& clone) const override;
    void validateLinkeableChild(const LocalReference& child, const symbol_t& name) const override;

private:
    // The parent when it is a view.
    Reference::Local<FlexViewObject> parentView() const;
    void setHeight(std::int64_t height);

    FlexItemNode mNode;
    QColor mBgColor;
    std::int64_t mStripedOpacity = 100;
    std::int64_t mHeight = 20;

    JEX_CORE_CLASS_GLUE(FlexRecordObject)
};

} // namespace jex::objects::ui
