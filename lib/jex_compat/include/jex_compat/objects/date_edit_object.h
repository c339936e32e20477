#pragma once

// The script class "JEX::Compatible::V51::Extension3::DateEdit": the previous generation's
// one-line date input. Its text is a fixed layout of the date format ("YYYY/MM/DD" unless
// set) in which keys overwrite positions, arrow keys step elements with carry and a calendar
// picks a date, Japanese eras included. The text becomes the value only when the object
// decides; a text that is no date is highlighted instead.

#include <jex_core/class_glue.h>
#include <jex_ui/objects/edit_object.h>
#include <jex_compat/widgets/qjex_line_edit.h>
#include <jex_compat/widgets/small_helpers.h>

#include <jex/types/date.h>

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class DateEditField;
struct DateParts;

class Q_DECL_EXPORT DateEditObject : public ui::EditObject {
public:
    DateEditObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DateEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXLineEdit* lineEdit() const { return mLineEdit.data(); }

    Variant value() const override;
    void setValue(const Variant& value) override;
    void clear() override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    std::int64_t maxLength() const override;
    void setMaxLength(std::int64_t) override {}
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t start, std::int64_t length) override;

    // A format the date formatter refuses raises "PKG" 37 and changes nothing.
    void setFormat(const string_t& format);
    void setShowFormat(bool show);
    // The date whose parts fill what the user has not typed; the first of this month when invalid.
    void setDefaultDate(const date_t& date);

    // The keyboard's operations on the text (the committed value changes at the decision).
    void onNumber(QChar c);
    void onLeft(bool shift);
    void placeCaret(DateEditField& field, int to, bool shift);
    void onRight(bool shift);
    void onBackspace();
    void onDelete();
    void onUp() { onStep(1); }
    void onDown() { onStep(-1); }

    // The clipboard, undo and calendar operations; the edit forms skip the checks.
    bool onCopy();
    bool onCut();
    bool onPaste();
    bool onClear();
    QString editOnCopy() const;
    QString editOnCut();
    void editOnPaste(const QString& text);
    void editOnClear();
    void editOnUndo();
    // The calendar below the widget; false when it may not open.
    bool onCalendar(const date_t& shown);

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void setFgColor(const QColor& color) override;
    void setBgColor(const QBrush& brush) override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    QString optionalStyle() const override;
    QString additionalStyle() const override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    std::unique_ptr<DateEditField> newField() const;
    // The widget read into a new field; the element at the caret becomes the last edited.
    std::unique_ptr<DateEditField> editedField();
    void getWindowText(DateEditField& field) const;
    void setWindowText(const DateEditField& field);
    // The widget's text as a date: false when it is no date (the highlight is applied).
    bool editGetWindowData(date_t& date);
    // Applies the highlight of the undecided state to the style sheet.
    void invalidateRect();
    void performOnFocusIn(std::int64_t reason);
    void refreshCaret();
    void editFocusOperation();
    void onStep(int amount);
    // Deletes the selection (or the position at the caret) in the field.
    void deleteInField(DateEditField& field);
    // The caret's next position to the right of p, or p when none.
    int rightOf(const DateEditField& field, int p, bool skipLiterals) const;
    // Fills the element texts from the parts and shows them with the whole text selected.
    void showParts(DateEditField& field, const DateParts& parts);
    bool stepParts(DateEditField& field, DateParts& parts, char16_t kind, int amount, bool carry);
    Variant fncShowHelper(std::vector<Variant>&& args);
    static Variant fncInitializeWareki(ActorContext& context, std::vector<Variant>&& args);

    date_t mCommittedDate;
    QPointer<QJEXLineEdit> mLineEdit;
    QPointer<QEditStyle> mEditStyle;
    std::int64_t mSelectAllOnFocus = 0;
    bool mDisableHelper = false;
    QString mFormat;
    QString mKindMask;
    QString mUndoText;
    bool mShowFormat = false;
    char16_t mLastFieldKind = 0;
    date_t mDefaultDate;
    bool mDisableToday = false;
    std::int64_t mUndecidedState = 0;
    std::int64_t mUndecidedStyle = 0;
    bool mInvalidDate = false;
    QString mEditText;
    QString mHighlightStyle;

    JEX_CORE_CLASS_GLUE(DateEditObject)
};

} // namespace jex::objects::compatible
