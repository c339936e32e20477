#pragma once

// The script class "JEX::Compatible::V51::Extension3::NumberEdit": the previous generation's
// number entry. Its line edit never edits the text itself: each accepted key changes a small
// typing state (integer digits and decimals typed, the sign), from which the whole text is
// rendered again through a previous-generation number format. The typed number becomes the
// value only when the field is decided ("Validate", then "Touch"); the null state is kept
// apart from the value. Space opens the calculator.

#include <jex_compat/widgets/qjex_line_edit.h>

#include <jex_ui/objects/edit_object.h>

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace jex::objects::compatible {

struct NumberEditFormat;
class QEditStyle;

class Q_DECL_EXPORT NumberEditObject : public ui::EditObject {
public:
    NumberEditObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~NumberEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXLineEdit* lineEdit() const { return mLineEdit.data(); }

    Variant value() const override;
    void setValue(const Variant& value) override;
    bool isNull() const { return mNullState; }
    void setIsNull(bool null);
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    std::int64_t maxLength() const override { return mMaxLength; }
    void setMaxLength(std::int64_t length) override;
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t start, std::int64_t length) override;
    void clear() override;
    void setFormatText(const QString& format);

    // Opens the calculator from x; false, with nothing shown, when the field cannot take a
    // number now or the calculator is already open.
    bool showHelper(double x);

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    bool performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    QString optionalStyle() const override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    void performOnFocusIn(std::int64_t reason);
    void updateCursorWidth();
    Variant fncShowHelper(std::vector<Variant>&& args);

    // --- clipboard ---
    bool onCut();
    bool onPaste();
    // The selected part of the shown text goes to `cut`; the whole field is cleared.
    bool editOnCut(QString& cut);
    bool editOnPaste(const QString& text);

    // --- typing ---
    void setFormat(const QString& format, std::int64_t maxLength);
    // False when a digit is refused for lack of room.
    bool appendChar(QChar c, bool noAutoTab);
    void deleteChar();
    void clearField();
    void setTextJEX(double value);
    void setWindowTextNumber(double value);
    QString getWindowTextForChar() const;
    void updateCursorPos();
    bool isSelectAll() const;
    void editSelectAll();
    void moveLeft();
    void moveRight();
    // Whether the capacity rules take one more digit at the input point, and whether the
    // field is full.
    bool acceptsDigit() const;
    bool isFull() const;
    void show(const QString& text);

    std::unique_ptr<NumberEditFormat> mFormat;
    QPointer<QJEXLineEdit> mLineEdit;
    QPointer<QEditStyle> mStyle;
    double mStoredValue = 0;
    bool mPendingNull = false;
    std::optional<std::size_t> mTypedDecimals;
    std::size_t mTypedIntegerDigits = 0;
    bool mNegative = false;
    QString mFormatText;
    std::int64_t mMaxLength = 0;
    std::int64_t mSelectAllOnFocus = 0;
    bool mDisableHelper = false;
    bool mNullState = false;
    bool mHelperOpen = false;

    JEX_CORE_CLASS_GLUE(NumberEditObject)
};

} // namespace jex::objects::compatible
