#pragma once

// The script class "JEX::Common::UI::ComboBox": a drop-down choice with an optional edit line.
// In list mode (inputMode -1) the value is the title of an entry, typed text is matched against
// the entries and committed as the entry it begins; under an input mode typed text of the
// mode's classes or pattern becomes the value. A choice commits ("Validate", "value", "Touch"),
// then sends "Select" to the chosen item and notifies "listIndex".

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/qjex_combo_box.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <jexrt/widgets/shift_f10_shortcut_overrider.h>

#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

namespace constants {
enum SelectionMode : std::int64_t { MODE_STD = 0, MODE_NOCASE = 1, MODE_CLEARABLE = 2 };
} // namespace constants

class ComboBoxObject : public EditObject {
public:
    // The input mode of a regular expression, and the list mode.
    static constexpr std::int64_t kPatternMode = 0x10000;
    static constexpr std::int64_t kListMode = -1;

    ComboBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ComboBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXComboBox* comboBox() const { return mWidget.data(); }
    // The edit line; null while the box is list-only.
    QJEXTextBox* editLine() const;

    Variant value() const override { return Variant(Primitive::String(mValue)); }
    void setValue(const Variant& value) override;
    void clear() override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    std::int64_t maxLength() const override { return mMaxLength; }
    void setMaxLength(std::int64_t length) override;
    bool isOverwrite() const override { return mOverwrite; }
    void setOverwrite(bool overwrite) override;
    void setShowCaret(bool shown) override;
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t pos, std::int64_t len) override;
    string_t editingText() const override;
    void setEditingText(const string_t& text) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    void setTitle(const QString& title) override;
    void setBgColor(const QBrush& brush) override;
    void setInactiveBgColor(const QBrush& brush) override;
    // An editable box has an editor's backgrounds, a list-only one a button's face.
    QBrush standardBgColor() const override;
    QBrush standardInactiveBgColor() const override;

    Variant inputMode() const;
    void setInputMode(std::int64_t mode);
    // An invalid expression raises PropertyAccess_InvalidValue and changes nothing.
    void setInputMode(const QRegularExpression& expression);
    void setSelectionMode(std::int64_t mode);
    void setMaxVisibleItems(std::int64_t count);

    // --- the rows of the items ---
    void insertItem(int row, const QString& title);
    void deleteItem(int row);
    void replaceItem(int row, const QString& title);
    void selectItem(int row);
    void deselectItem();
    // Numbers the live items 0, 1, 2 ... in child order.
    void rebuildIndex();

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    void applyTitle() override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    void performOnLostFocus(std::int64_t reason) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    void makeEditLine();
    void installListValidator();
    bool caseSensitive() const { return !(mSelectionMode & constants::MODE_NOCASE); }
    QString cutToLimit(const QString& text) const;
    void performOnSelect();
    // "Select" to the item of the row, then the change of listIndex.
    void announceChoice(int row);
    void performOnEdited(const QString& text);
    // In list mode, text that only one entry begins moves the focus on.
    void autoTabToUniqueEntry(const QString& text);
    void performOnFocusIn(std::int64_t reason);
    // The open list's keys: the drop-down key closes it, F4 does nothing.
    bool performOnChildKeyDown(std::int64_t key, Qt::KeyboardModifiers mods);
    bool ownsDropdownKey() const;

    QPointer<QJEXComboBox> mWidget;
    string_t mValue;
    std::int64_t mDropdownWidth = 0;
    std::int32_t mDropdownKey = 0;
    std::int64_t mSelectionMode = constants::MODE_STD;
    std::int64_t mMaxVisibleItems = 10;
    QString mTitle;
    std::int64_t mMaxLength = 0;
    QPointer<QComboEventFilter> mEventFilter;
    QPointer<ShiftF10ShortcutOverrider> mShiftF10Overrider;
    int mShortcutId = 0;
    bool mUseStandardBg = true;
    bool mUseStandardInactiveBg = true;
    std::int64_t mInputMode = kListMode;
    bool mOverwrite = false;

    JEX_CORE_CLASS_GLUE(ComboBoxObject)
};

} // namespace jex::objects::ui
