// The spreadsheet control's cell types as properties: reading a setting from the current cell's
// record, and writing one into its kind's template, which then goes to the current cell or
// block whole, so that the settings of a kind accumulate in its template.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/exception_object.h>

#include "objects/sspread_cell_type_props.h"
#include "objects/sspread_cell_types.h"
#include "widgets/spread_library.h"


#include <algorithm>

namespace jex::objects::compatible {

namespace {

// "CellType" values by type code; -1 for a code without one.
constexpr std::int32_t kSpreadCellTypeValues[18] = {-1, 0, 1, 4, -1, -1, 5, 6, 9, -1, 7, 8, 10, -1, 12, 13, 14, 15};

std::int32_t spreadCodeOfCellType(std::int64_t value) {
    for (std::int32_t code = 0; code < 18; ++code)
        if (kSpreadCellTypeValues[code] == value && value >= 0)
            return code;
    return -1;
}

// The pictures, which read as the empty value whatever the kind.
bool spreadPictureId(std::int64_t id) {
    return id == 6 || id == 7 || id == 13 || id == 64;
}

const char16_t* spreadTypePropertyName(std::int64_t id) {
    switch (id) {
    case 0:
        return u"CellType";
    case 6:
        return u"TypeButtonPicture";
    case 7:
        return u"TypeButtonPictureDown";
    case 13:
        return u"TypeCheckPicture";
    case 64:
        return u"TypePictPicture";
    default:
        for (const SpreadTypeProperty& p : spreadTypeProperties())
            if (p.id == id)
                return p.name;
        return nullptr;
    }
}

// The range a writer checks, before the cell's kind is looked at.
std::int64_t spreadTypeMaximum(std::int64_t id) {
    for (const SpreadTypeProperty& p : spreadTypeProperties())
        if (p.id == id)
            return p.maximum;
    return -1;
}

} // namespace

SSpreadBaseObject::CellType* SSpreadBaseObject::cellTypeTemplate(std::int32_t code) const {
    return code >= 0 && code < std::int32_t(mCellTypes.size()) ? mCellTypes[std::size_t(code)].get() : nullptr;
}

std::int64_t SSpreadBaseObject::getCellType() {
    Variant value;
    return getCellTypeProp(0, value, 0) && value.isInteger() ? value.toInteger() : 0;
}

void SSpreadBaseObject::setCellType(std::int64_t type) {
    if (type < 0 || type > 15 || type == 2 || type == 3 || type == 11)
        ExceptionObject::throwRangeException(context(), name(), symbol_t(string_t(u"CellType")));
    setCellTypeProp(0, Variant(Primitive::Integer(type)), 0);
}

bool SSpreadBaseObject::getCellTypeProp(std::int64_t id, Variant& value, std::int32_t) {
    const char16_t* property = spreadTypePropertyName(id);
    SS_CELLTYPE record{};
    if (!lib() || !lib()->SSGetCellType(window(), mCol, mRow, &record)) {
        if (property)
            warning_getprop(property, make_message(mCol, mRow));
        return true;
    }
    if (id == 2 || id > 83 || id < 0)
        return true;
    if (id == 0) {
        const std::int32_t mapped = record.type >= 0 && record.type < 18 ? kSpreadCellTypeValues[record.type] : -1;
        value = Variant(Primitive::Integer(std::max(mapped, 0)));
        return true;
    }
    if (spreadPictureId(id)) {
        value = Variant();
        return true;
    }
    const SpreadTypeProperty* p = spreadTypeProperty(id, record.type);
    if (!p) {
        if (property)
            warning_getprop(property, make_message(mCol, mRow));
        return true;
    }
    const std::optional<Variant> read = p->read(record, *this);
    if (!read)
        return false;
    value = *read;
    return true;
}

bool SSpreadBaseObject::setCellTypeProp(std::int64_t id, const Variant& value, std::int32_t index) {
    const SpreadLibrary* l = lib();
    if (!l || !mCellTypes[SS_TYPE_EDIT_CODE])
        return true;
    const char16_t* property = spreadTypePropertyName(id);
    const string_t text = value.toString();
    if (id != 0) {
        const std::int64_t maximum = spreadTypeMaximum(id);
        if (maximum >= 0)
            checkRange(symbol_t(string_t(property)), value.toInteger(), maximum);
        // The date formats 0..8 and the library's default, 99.
        if (id == 34 && !(value.toInteger() >= 0 && value.toInteger() <= 8) && value.toInteger() != 99)
            ExceptionObject::throwRangeException(context(), name(), symbol_t(string_t(property)));
    }
    if (l->SSGetEditMode(window())) {
        if (property)
            warning_setprop(property, text, make_message(mCol, mRow));
        return true;
    }
    std::int32_t code = -1;
    if (id == 0) {
        code = spreadCodeOfCellType(value.toInteger());
        if (code < 0)
            return false;
    } else {
        SS_CELLTYPE record{};
        const bool read = l->SSGetCellType(window(), mCol, mRow, &record);
        if (!read || (spreadPictureId(id) ? false : !spreadTypeProperty(id, record.type)) ||
            (spreadPictureId(id) && !(record.type == SS_TYPE_BUTTON_CODE && (id == 6 || id == 7)) &&
             !(record.type == SS_TYPE_CHECKBOX_CODE && id == 13) && !(record.type == SS_TYPE_PICTURE_CODE && id == 64))) {
            if (property)
                warning_setprop(property, text, make_message(mCol, mRow));
            return true;
        }
        code = record.type;
        if (spreadPictureId(id)) {
            // Null removes the picture; an empty resource changes nothing.
            SpreadPicture picture;
            if (!value.isNullReference() && !value.isNull()) {
                std::optional<QByteArray> bytes = loadFromVariant(value);
                if (!bytes)
                    return false;
                picture.bytes = std::move(*bytes);
            }
            CellType* t = mCellTypes[std::size_t(code)].get();
            if (id == 6)
                static_cast<CellTypeButton*>(t)->picture = std::move(picture);
            else if (id == 7)
                static_cast<CellTypeButton*>(t)->pictureDown = std::move(picture);
            else if (id == 64)
                static_cast<CellTypePicture*>(t)->picture = std::move(picture);
            else if (index >= 0 && index < 6)
                static_cast<CellTypeCheckBox*>(t)->pictures[index] = std::move(picture);
        } else {
            const SpreadTypeProperty* p = spreadTypeProperty(id, code);
            if (!p->write) {
                exception_readonlyprop(property);
            }
            if (!p->write(mCellTypes, code, value, *this, index)) {
                // A date or time that is no text of its form changes nothing.
                warning_setprop(property, text, string_t());
                return true;
            }
        }
    }
    if (code == SS_TYPE_COMBOBOX)
        applyComboBox(property, text);
    else
        applyTemplate(code, property, text);
    return true;
}

void SSpreadBaseObject::applyTemplate(std::int32_t code, const char16_t* property, const string_t& value) {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    CellType& kindTemplate = *mCellTypes[std::size_t(code)];
    CellType& header = *mCellTypes[18];
    const bool staticText = code == SS_TYPE_STATICTEXT_CODE;
    if (!mBlockMode) {
        CellType& t = staticText && (mCol == 0 || mRow == 0) ? header : kindTemplate;
        if (!l->SSSetCellType(w, mCol, mRow, &t.build()))
            warning_setprop(property, value, make_message(mCol, mRow));
        return;
    }
    const bool wholeLines = mCol == -1 || mRow == -1 || mCol2 == -1 || mRow2 == -1;
    if (!staticText || wholeLines || (mCol != 0 && mRow != 0)) {
        if (!l->SSSetCellTypeRange(w, mCol, mRow, mCol2, mRow2, &kindTemplate.build()))
            warning_setprop(property, value, make_message(mCol, mRow, mCol2, mRow2));
        return;
    }
    // A static-text block reaching into the headers: the headers get the header template.
    if (mCol == 0 && !l->SSSetCellTypeRange(w, 0, mRow, 0, mRow2, &header.build())) {
        warning_setprop(property, value, make_message({}, mRow, {}, mRow2));
        return;
    }
    if (mRow == 0 && !l->SSSetCellTypeRange(w, mCol, 0, mCol2, 0, &header.build())) {
        warning_setprop(property, value, make_message(mCol, {}, mCol2, {}));
        return;
    }
    if (mCol2 >= 1 && mRow2 >= 1) {
        const std::int32_t col = std::max(mCol, 1), row = std::max(mRow, 1);
        if (!l->SSSetCellTypeRange(w, col, row, mCol2, mRow2, &kindTemplate.build()))
            warning_setprop(property, value, make_message(col, row, mCol2, mRow2));
    }
}

void SSpreadBaseObject::getCurrentCoordRange(std::int32_t& col, std::int32_t& row, std::int32_t& col2,
                                             std::int32_t& row2) const {
    col = mCol;
    row = mRow;
    col2 = mBlockMode ? mCol2 : mCol;
    row2 = mBlockMode ? mRow2 : mRow;
    const std::int32_t maxCols = lib()->SSGetMaxCols(window()), maxRows = lib()->SSGetMaxRows(window());
    const auto clamp = [](std::int32_t& a, std::int32_t& b, std::int32_t maximum) {
        if (a == -1 || b == -1) {
            a = b = -1;
            return;
        }
        a = std::clamp(a, 0, maximum);
        b = std::clamp(b, 0, maximum);
    };
    clamp(col, col2, maxCols);
    clamp(row, row2, maxRows);
}

void SSpreadBaseObject::applyComboBox(const char16_t* property, const string_t& value) {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    auto& combo = static_cast<CellTypeComboBox&>(*mCellTypes[SS_TYPE_COMBOBOX]);
    std::int32_t col = 0, row = 0, col2 = 0, row2 = 0;
    getCurrentCoordRange(col, row, col2, row2);
    for (std::int32_t c = std::min(col, col2); c <= std::max(col, col2); ++c)
        for (std::int32_t r = std::min(row, row2); r <= std::max(row, row2); ++r) {
            // Each cell keeps the items it had.
            SS_CELLTYPE current{};
            const SS_CELLTYPE* record = nullptr;
            if (l->SSGetCellType(w, c, r, &current)) {
                const std::optional<string_t> items = getComboBoxItemsText(current);
                record = &combo.buildWith(items ? reinterpret_cast<const char16_t*>(items->q_str().utf16()) : nullptr);
            } else {
                record = &combo.build();
            }
            if (!l->SSSetCellType(w, c, r, record))
                warning_setprop(property, value, make_message(c, r));
        }
}

} // namespace jex::objects::compatible
