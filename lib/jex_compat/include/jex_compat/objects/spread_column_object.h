#pragma once

// The previous generation's sheet cell, "JEX::Compatible::V51::Standard::SpreadColumn": one
// column object under a row object of a compatibility sheet. It keeps every property itself,
// so scripts read back what they wrote, and pushes each change into the sheet: at once as a
// one-cell or one-column update, or left to the sheet's next full update while one is pending
// or the sheet is still being built. The header row's column objects also give the sheet's
// columns their titles, widths and visibility.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace jex::objects::compatible {

class SpreadObject;

class Q_DECL_EXPORT SpreadColumnObject : public core::Object {
public:
    SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadColumnObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t BgColor() const { return mBgColor; }
    std::int64_t FgColor() const { return mFgColor; }
    std::int64_t BreakKey() const { return mBreakKey; }
    std::int64_t HorizontalAlign() const { return mHorizontalAlign; }
    std::int64_t VerticalAlign() const { return mVerticalAlign; }
    std::int64_t Width() const { return mWidth; }
    bool Editable() const { return mEditable; }
    bool Suppress() const { return mSuppress; }
    bool Visible() const { return mVisible; }
    string_t Format() const { return mFormat; }
    string_t Title() const { return mTitle; }
    Primitive Value() const { return mValue; }

    // Where the sheet's last full update placed the object; -1 before, and for a column index
    // beyond the sheet's columns.
    std::int64_t columnIndex() const { return mColumnIndex; }
    std::int64_t rowIndex() const { return mRowIndex; }
    void setColumnIndex(std::int64_t index) { mColumnIndex = index; }
    void setRowIndex(std::int64_t index) { mRowIndex = index; }

    // A colour handed down without `explicitly` never replaces one set explicitly.
    void setBgColor(std::int64_t color, bool notify, bool explicitly);
    void setFgColor(std::int64_t color, bool notify, bool explicitly);
    void setFormat(const string_t& format, bool notify);
    void setTitle(const string_t& title, bool notify);
    void setHorizontalAlign(std::int64_t align, bool notify);
    void setVerticalAlign(std::int64_t align, bool notify);
    void setWidth(std::int64_t width, bool notify);
    void setVisible(bool visible, bool notify);
    void setValue(Primitive value, bool notify);
    // Stored only: the row reads them during a load, the print document when it prints.
    void setBreakKey(std::int64_t key, bool notify);
    void setEditable(bool editable, bool notify);
    void setSuppress(bool suppress, bool notify);
    // A script's value as the object's declared sub-type.
    void setCompatValue(Variant&& value, bool notify);
    // The display text of Value through Format.
    string_t formattedValue() const;

    void onLinked() override;
    void onUnlinking() override;

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    // The sheet two levels up (the parent is the row), or empty.
    Reference::Local<SpreadObject> getSpread() const;
    // True when the change is left to the sheet's full update (or there is no sheet).
    bool regSyncUpdateAll(bool force);
    // Steps shared by the setters once the value is stored.
    void pushCell(std::int64_t mode);
    void pushColumn(std::int64_t mode);
    void notifyStored(const char16_t* property, bool notify);
    void setColor(std::int64_t& field, bool& explicitFlag, std::int64_t color, bool notify, bool explicitly,
                  const char16_t* property, std::int64_t mode);
    // The row's colours, unless set explicitly here.
    void inheritRowColors();

    std::int64_t mBgColor = 0;
    std::int64_t mBreakKey = 0;
    bool mEditable = true;
    std::int64_t mFgColor = 0;
    string_t mFormat;
    std::int64_t mHorizontalAlign = 0;
    bool mSuppress = false;
    string_t mTitle;
    Primitive mValue;
    std::int64_t mVerticalAlign = 0;
    bool mVisible = true;
    std::int64_t mWidth = 100;
    std::int64_t mRowIndex = -1;
    std::int64_t mColumnIndex = -1;
    bool mExplicitBgColor = false;
    bool mExplicitFgColor = false;

    JEX_CORE_CLASS_GLUE(SpreadColumnObject)
};

} // namespace jex::objects::compatible
