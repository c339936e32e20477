#pragma once

// The nine item classes with a cell in every row: buttons, check boxes, the header columns
// (plain, grouping, tree), labels, the indent label of key trees, text boxes and list boxes.
// Each makes its own cell kind from its current settings; the settings it pushes reach every
// existing cell of its column.

#include <jex_ui/objects/flex_item_object.h>

#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>

#include <cstdint>

namespace jex::objects::ui {

// The pictures a column shows by icon index ("setImage", "resetImage").
class FlexIconTable {
public:
    // Stores the picture of an Image object under the index; anything else, or an empty
    // picture, raises Format_InvalidImageFile.
    void setImage(std::int64_t index, const Variant& image);
    void resetImage(std::int64_t index);
    bool has(std::int64_t index) const { return mIcons.contains(index); }
    // The picture under the index and its stored pixel size; an index without one: null.
    const QIcon* icon(std::int64_t index) const {
        const auto it = mIcons.constFind(index);
        return it == mIcons.constEnd() ? nullptr : &*it;
    }
    QSize iconSize(std::int64_t index) const { return mIconSizes.value(index); }

private:
    QHash<std::int64_t, QSize> mIconSizes;
    QHash<std::int64_t, QIcon> mIcons;
};

class FlexButtonObject : public FlexDataObject {
public:
    FlexButtonObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // A press with the left button or Space holds the view's capture until its release;
    // "Pushed" follows a release over the cell.
    bool onLButtonDown(FlexCellPtr& cell, QPoint point) override;
    bool onLButtonUp(FlexCellPtr& cell, QPoint point) override;
    bool onMouseMove(FlexCellPtr& cell, QPoint point) override;
    bool onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool onKeyUp(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool onCaptureCancel(FlexCellPtr& cell) override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    // How the press going on began; one for every row of the column.
    enum PressState : std::int32_t { PressIdle = 0, PressKey = 1, PressMouse = 2 };
    // A press of the cell's button starts with the capture and the pressed look; its end
    // gives both back and tells whether the look was still on.
    void beginPress(FlexCellPtr& cell, FlexViewObject& view, std::int32_t state);
    bool endPress(FlexCellPtr& cell);

    FlexIconTable mIcons;
    std::int64_t mIcon = 0;
    bool mActive = true;
    std::int32_t mPressState = PressIdle;

    JEX_CORE_CLASS_GLUE(FlexButtonObject)
};

class FlexCheckBoxObject : public FlexDataObject {
public:
    FlexCheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // A left press anywhere in the cell, or Space, ticks or clears the box: "CheckChanged".
    bool onLButtonDown(FlexCellPtr& cell, QPoint point) override;
    bool onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    void toggle(FlexCellPtr& cell);

    bool mActive = true;
    bool mSelected = true;

    JEX_CORE_CLASS_GLUE(FlexCheckBoxObject)
};

class FlexHeaderObject : public FlexDataObject {
public:
    FlexHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name,
                     FlexItemKind kind = FlexItemKind::Header);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    virtual bool isGrouping() const { return false; }
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    const FlexIconTable& icons() const noexcept { return mIcons; }
    bool numbered() const noexcept { return mNumbered; }
    // The cell's text: the row number of a numbered header, else the formatted value.
    QString cellText(const FlexDrawInfo& info) const;

private:
    FlexIconTable mIcons;
    std::int64_t mIcon = 0;
    bool mNumbered = false;

    JEX_CORE_CLASS_GLUE(FlexHeaderObject)
};

class FlexGHeaderObject : public FlexHeaderObject {
public:
    FlexGHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name,
                      FlexItemKind kind = FlexItemKind::GroupHeader);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isGrouping() const override { return true; }
    std::int64_t groupCount() const noexcept { return mGroupCount; }
    // The item's number among the view's grouping headers, from 1; set by record sync.
    void setGroupLevel(std::int64_t level) noexcept { mGroupLevel = level; }
    std::int64_t groupLevel() const noexcept { return mGroupLevel; }
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    std::int64_t mGroupCount = 0;

private:
    std::int64_t mGroupLevel = 0;

    JEX_CORE_CLASS_GLUE(FlexGHeaderObject)
};

class FlexTHeaderObject : public FlexGHeaderObject {
public:
    FlexTHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFoldable() const override { return true; }
    bool isSlide() const override { return true; }
    void drawBkgnd(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    bool mFoldable = true;
    std::int64_t mBgStyle = 0;

    JEX_CORE_CLASS_GLUE(FlexTHeaderObject)
};

class FlexLabelObject : public FlexDataObject {
public:
    FlexLabelObject(ActorContext& context, const Class& cls, const symbol_t& name,
                    FlexItemKind kind = FlexItemKind::Label);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    const FlexIconTable& icons() const noexcept { return mIcons; }

private:
    FlexIconTable mIcons;
    std::int64_t mIcon = 0;
    std::int64_t mWrapMode = 0;

    JEX_CORE_CLASS_GLUE(FlexLabelObject)
};

class FlexILabelObject : public FlexLabelObject {
public:
    FlexILabelObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool indent() const noexcept { return mIndent; }
    // A left press on a top-level row folds the rows indented below it away, or shows them.
    bool onLButtonDown(FlexCellPtr& cell, QPoint point) override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    bool mFoldable = true;
    bool mFolding = false;
    bool mIndent = true;
    string_t mKey;
    string_t mParentKey;

    JEX_CORE_CLASS_GLUE(FlexILabelObject)
};

class FlexTextBoxObject : public FlexDataObject {
public:
    FlexTextBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // The pattern mode stores 65536 as the mode and keeps the expression; an expression that
    // does not compile raises PropertyAccess_InvalidValue and changes nothing.
    void setInputMode(const QRegularExpression& pattern);
    void setInputMode(std::int64_t bits) noexcept { mInputMode = bits; }

    // The methods of the in-cell editor; no editor is open while nothing edits a cell.
    virtual Variant fncGetEditingText(std::vector<Variant>&& args) const;
    virtual Variant fncSetEditingText(std::vector<Variant>&& args);
    virtual Variant fncGetSelection(std::vector<Variant>&& args) const;
    virtual Variant fncSetSelection(std::vector<Variant>&& args);

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    void performSetMaxLength(std::int64_t length);

    std::int64_t mImeMode = 0;
    std::int64_t mInputMode = 0;
    QRegularExpression mInputPattern;
    std::int64_t mMaxLength = 0;
    std::int64_t mAutoCursorMove = 0;
    bool mUseEditChanged = false;
    bool mEditable = true;
    bool mCopyable = true;
    bool mOverwrite = false;

    JEX_CORE_CLASS_GLUE(FlexTextBoxObject)
};

class FlexListBoxObject : public FlexDataObject {
public:
    FlexListBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // The entries of a list text: comma-separated, an entry may stand in double quotes;
    // backslash escapes a quote or a comma.
    static QStringList parseListItem(const QString& text);
    const QStringList& listItems() const noexcept { return mListItems; }

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    bool mActive = true;
    bool mAutoCursorMove = false;
    std::int32_t mDropdownKey = 0;
    bool mKeySelect = false;
    QColor mInactiveFgColor;
    string_t mListData;
    QStringList mListItems;

    JEX_CORE_CLASS_GLUE(FlexListBoxObject)
};

} // namespace jex::objects::ui
