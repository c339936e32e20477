#pragma once

// The nine item classes with a cell in every row: buttons, check boxes, the header columns
// (plain, grouping, tree), labels, the indent label of key trees, text boxes and list boxes.
// Each makes its own cell kind from its current settings; the settings it pushes reach every
// existing cell of its column.

#include <jex_ui/objects/flex_item_object.h>
#include <jex_ui/widgets/number_text_validator.h>

#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace jex {
class QEventFilter;
class QJEXTextBox;
} // namespace jex

namespace jex::objects::ui {

class QJEXFlexComboBox;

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
    // Left folds the cell's group and Right unfolds it; a press turns it over.
    bool onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool onLButtonDown(FlexCellPtr& cell, QPoint point) override;

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    // Whether the group the cell's row starts at this header's level is folded.
    bool groupFolded(const FlexCellPtr& cell) const;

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
    // The input mode of a custom pattern, and the flags of `autoCursorMove`.
    static constexpr std::int64_t PatternMode = 0x10000;
    enum AutoCursorMove : std::int64_t { MoveEnter = 1, MoveMaxLength = 2 };
    FlexTextBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexTextBoxObject() override;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // The pattern mode stores 65536 as the mode and keeps the expression; an expression that
    // does not compile raises PropertyAccess_InvalidValue and changes nothing.
    void setInputMode(const QRegularExpression& pattern);
    // A set of character classes, the mask (the item's format) or none; an open editor takes it.
    void setInputMode(std::int64_t mode);
    // The mode, or with a custom pattern and an open editor a RegexPattern of its validator.
    Variant inputModeValue() const;

    // An edit whose cell changes under it is cancelled.
    void applyCell(FlexCell* cell) override;
    // The input method follows the item's mode while the cursor is on one of its cells.
    bool onCursorSet(FlexCellPtr& cell, bool) override;
    bool onCursorOut(FlexCellPtr& cell, bool) override;
    bool onEditCommit(FlexCellPtr& cell) override;
    // Tells "EndEdit" while the editor still lives, then closes it.
    bool onEditCancel(FlexCellPtr& cell) override;
    // The keys that open the editor, Delete, and the clipboard keys on a cell.
    bool onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers modifiers) override;
    bool onWin32KeyHook(FlexCellPtr& cell, const InputHook::KeyboardHookStruct& hook) override;
    bool onInputMethod(FlexCellPtr& cell, QInputMethodEvent* event) override;
    bool onLButtonDoubleClick(FlexCellPtr& cell, QPoint point) override;

    // The Qt keys and the Windows virtual keys that open the editor on a cell.
    static bool isEditStartKeyQt(std::int64_t key) noexcept;
    static bool isEditStartKeyWin32VK(std::int64_t vk) noexcept;
    // The text an editor opened on the cell starts with: the value in the item's input mode,
    // no longer than the maximum length.
    string_t getEditString(const FlexCellPtr& cell) const;

    // The editor over the cell; the caller keeps it as the open editor.
    QJEXTextBox* createWindow(FlexCellPtr& cell);
    void closeWindow(const Reference::Local<FlexViewObject>& view);
    // Stores the editor's text, in the item's subtype, when it changes the cell's value. An editor
    // opened empty that is empty still was given nothing and stores nothing; a text that is no
    // number of a number item's kind changes no number.
    void commitInput(const Reference::Local<FlexViewObject>& view);
    QJEXTextBox* editWindow() const;

    // The value as the input mask shows it, when the item has one.
    string_t getFormatValue(const string_t& text) const;

    void performSetText(const string_t& text);
    string_t performGetText() const;
    // -1 without an editor; the selected length, or the selection start (the caret without one).
    std::int64_t selection(bool lengthMode) const;
    // -1 clears the selection, (0, -1) selects all.
    void setSelection(std::int64_t pos, std::int64_t len);
    void setOverwrite(bool overwrite);
    bool isOverwrite() const;

    Variant fncGetEditingText(std::vector<Variant>&& args) const;
    Variant fncSetEditingText(std::vector<Variant>&& args);
    Variant fncGetSelection(std::vector<Variant>&& args) const;
    Variant fncSetSelection(std::vector<Variant>&& args);

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    void performSetMaxLength(std::int64_t length);
    void createFormatWindow(const Reference::Local<FlexViewObject>& view);
    // The editor opened on the cell with the starting text; "BeginEdit" is the caller's.
    QJEXTextBox* openEditor(FlexCellPtr& cell, const string_t& text);
    // The text in the item's input mode: classes it refuses removed, a pattern's misfit emptied.
    QString applyInputMode(QString text);
    void sendBeginEdit(const FlexCellPtr& cell);
    // Return and Escape in the editor.
    void onEditReturnPushed();
    void onEditCancelPushed();
    bool onEditorKey(QJEXTextBox* editor, std::int64_t key, Qt::KeyboardModifiers modifiers);
    bool onEditorContextMenu(QJEXTextBox* editor, const QPoint& pos);
    // The typing in the editor against the maximum length, and "EditChanged".
    void onEditTextChanged();
    void onEditMaxLengthReached();
    std::int64_t getTextLengthForMaxLength() const;
    bool isNativeString() const;
    // The kind of number of a Number or Fixed item's values.
    std::optional<QNumberTextValidator::Kind> numberKind() const;
    // Whether the number editor of the item refuses the text (a number item without input mode).
    bool refusesAsNumber(const QString& text) const;

    QPointer<QJEXTextBox> mEditWindow;
    QPointer<QJEXTextBox> mFormatWindow;
    QPointer<QEventFilter> mEditFilter;
    bool mImeOpenGuard = false;
    std::int64_t mImeMode = 0;
    std::int64_t mInputMode = 0;
    QRegularExpression mInputPattern;
    std::int64_t mMaxLength = 0;
    std::int64_t mAutoCursorMove = 0;
    bool mUseEditChanged = false;
    bool mEditable = true;
    FlexCell* mEditedCell = nullptr;
    bool mCopyable = true;
    bool mOverwrite = false;
    bool mContextMenuOpen = false;
    bool mCommitGuard = false;
    bool mCancelGuard = false;
    bool mTextChangeGuard = false;
    std::optional<std::int64_t> mLastTextLength;
    bool mOpenedEmpty = false;

    JEX_CORE_CLASS_GLUE(FlexTextBoxObject)
};

class FlexListBoxObject : public FlexDataObject {
public:
    using Clock = std::chrono::steady_clock;
    // Keys typed further apart than this begin a new prefix of the key selection.
    static constexpr std::chrono::milliseconds LIST_SELECTION_INPUT_TIMEOUT{400};

    FlexListBoxObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexListBoxObject() override;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    bool isFocusedItem() const override { return true; }

    // The entries of a list text: comma-separated, an entry may stand in double quotes;
    // backslash escapes a quote or a comma.
    static QStringList parseListItem(const QString& text);
    const QStringList& listItems() const noexcept { return mListItems; }
    void setListData(const string_t& text);

    // F4 (or the item's drop-down key) and Space open the list; other keys select by prefix.
    bool onKeyDown(FlexCellPtr& cell, QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers modifiers) override;
    // A press on the drop-down zone at the cell's right opens the list.
    bool onLButtonDown(FlexCellPtr& cell, QPoint point) override;
    bool onRButtonDown(FlexCellPtr& cell, QPoint point) override;
    bool onCursorSet(FlexCellPtr& cell, bool) override;
    bool onEditCancel(FlexCellPtr& cell) override;

    // The drop-down over the cell, open; the caller keeps it as the open list.
    QJEXFlexComboBox* createMenu(FlexCellPtr& cell);
    void closeWindow(const Reference::Local<FlexViewObject>& view);
    // Stores the list's current entry when it differs from the cell's value.
    void commitInput(const Reference::Local<FlexViewObject>& view);
    QJEXFlexComboBox* listMenu() const;
    void invalidateListSelectionInput(bool resetIndex);
    string_t performGetText() const;

    // The key selection's clock; a test drives it instead of the steady clock.
    void setTimeSource(std::function<Clock::time_point()> now) { mNow = std::move(now); }

protected:
    void onCloning(IJEXObject& clone) const override;
    void drawCell(FlexViewRenderer& renderer, const FlexDrawInfo& info) const override;

private:
    // Opens the list on the cell and hands it to the view as the cell's editor.
    bool openMenu(FlexCellPtr& cell);
    bool selectByKey(FlexCellPtr& cell, std::int64_t key);
    // Stores a chosen text in the cell and tells "SelectChanged" when it differs.
    bool storeChoice(const Reference::Local<FlexViewObject>& view, const FlexCellPtr& cell, const QString& text);
    bool onMenuReturn(QJEXFlexComboBox* menu, std::int64_t key);
    void onMenuActivated(QJEXFlexComboBox* menu);
    void onMenuClosed(QJEXFlexComboBox* menu);

    QPointer<QJEXFlexComboBox> mListMenu;
    QPointer<QEventFilter> mListFilter;
    bool mActive = true;
    bool mAutoCursorMove = false;
    std::int32_t mDropdownKey = 0;
    bool mKeySelect = false;
    QColor mInactiveFgColor;
    string_t mListData;
    QStringList mListItems;
    QString mTypedPrefix;
    std::optional<std::int64_t> mLastSelectIndex;
    Clock::time_point mLastTypedTime = Clock::time_point::min();
    std::function<Clock::time_point()> mNow = [] { return Clock::now(); };

    JEX_CORE_CLASS_GLUE(FlexListBoxObject)
};

} // namespace jex::objects::ui
