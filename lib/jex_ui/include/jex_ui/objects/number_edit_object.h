#pragma once

// The script class "JEX::Common::UI::NumberEdit": a one-line editor of a number with spin
// buttons, prefix and suffix, fixed decimals, group separators and a range of at most 15
// significant digits. Typed text becomes the value when the editor decides ("Validate", then
// "Touch"); every step decides at once.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/qjex_double_spin_box.h>

#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class NumberEditObject : public EditObject {
public:
    // The largest number of 15 digits.
    static constexpr double kDigitLimit = 999999999999999.0;

    NumberEditObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~NumberEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXDoubleSpinBoxObject* spinBox() const { return mSpinBox.data(); }

    Variant value() const override { return Variant(Primitive::Number(mValue)); }
    // Clamped into the requested range; no Validate or Touch.
    void setValue(const Variant& value) override;
    void clear() override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    // The longer of the texts of the minimum and the maximum.
    std::int64_t maxLength() const override;
    // The range whose texts fit n characters; below 1, or below decimals + 2 with decimals,
    // raises PropertyAccess_OutOfRange.
    void setMaxLength(std::int64_t length) override;
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t pos, std::int64_t len) override;
    bool isOverwrite() const override;
    void setOverwrite(bool overwrite) override;

    std::int64_t decimals() const;
    void setDecimals(std::int64_t decimals);
    // The requested bounds clipped to 15 digits at the current decimals.
    double minimum() const { return clipValue(mMinimum); }
    double maximum() const { return clipValue(mMaximum); }
    void setMinimum(double minimum);
    void setMaximum(double maximum);

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    QString optionalStyle() const override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    void performOnGetFocus(std::int64_t reason) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    double clipValue(double value) const;
    std::int64_t lengthOfValue(double value) const;
    void showValue();
    void performOnTextChanged(const QString& text);

    QPointer<QJEXDoubleSpinBoxObject> mSpinBox;
    double mValue = 0;
    double mMinimum = 0;
    double mMaximum = kDigitLimit;

    JEX_CORE_CLASS_GLUE(NumberEditObject)
};

} // namespace jex::objects::ui
