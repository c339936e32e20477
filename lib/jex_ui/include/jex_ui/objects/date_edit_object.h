#pragma once

// The script class "JEX::Common::UI::DateEdit": a one-line date-time editor in sections, with
// spin buttons, a drop-down calendar and an optional empty value. The displayed date-time
// becomes the value when the editor decides ("Validate", then "Touch"); values are clamped
// into 1900-01-01 00:00:00 to 2099-12-31 23:59:59 unless a script moves the bounds.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/qjex_date_time_edit.h>

#include <jex/types/date.h>

#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

namespace constants {
enum HelperMode : std::int64_t { HELPER_ENABLE = 0, HELPER_DISABLE = 1, HELPER_HIDE = 2 };
} // namespace constants

class DateEditObject : public EditObject {
public:
    DateEditObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~DateEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXDateTimeEdit* dateEdit() const { return mWidget.data(); }

    Variant value() const override { return Variant(Primitive::Date(mValue)); }
    // Clamped into the editor's range; an invalid date stays empty.
    void setValue(const Variant& value) override;
    // Empty for a nullable editor, else now.
    void clear() override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    std::int64_t maxLength() const override;
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t pos, std::int64_t len) override;
    bool isOverwrite() const override;
    void setOverwrite(bool overwrite) override;

    std::int64_t helperMode() const { return mHelperMode; }
    void setDisableHelper(std::int64_t mode);
    void setFormat(const string_t& format);
    void setNativeLanguage(bool native);
    // Opens the calendar below the editor; a day picked there becomes the editor's date.
    void showHelper();

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    QString optionalStyle() const override;
    void performOnLostFocus(std::int64_t reason) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    void performOnTextChanged(const QString& text);

    QPointer<QJEXDateTimeEdit> mWidget;
    date_t mValue;
    string_t mFormat;
    bool mNativeLanguage = false;
    std::int64_t mHelperMode = constants::HELPER_DISABLE;

    JEX_CORE_CLASS_GLUE(DateEditObject)
};

} // namespace jex::objects::ui
