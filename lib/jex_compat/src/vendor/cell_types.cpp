// The library's cell types: the builders that fill a cell-type record from their arguments, and
// the cells' records. Texts a record names are kept once per distinct text for the process.

#include "call_log.h"
#include "cell_type_records.h"
#include "grid_window.h"
#include "locale_table.h"

#include <jex_compat/vendor/spread_api.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::keptItems;
using jex::vendor::keptText;
using jex::vendor::localeCharacter;
using jex::vendor::logCall;

namespace {

// A fresh record of the kind, or null when there is no window or record.
SS_CELLTYPE* start(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t type, std::int32_t style) {
    if (!gridOf(hwnd) || !record)
        return nullptr;
    std::memset(static_cast<void*>(record), 0, sizeof(SS_CELLTYPE));
    record->type = type;
    record->style = style;
    return record;
}

// Copies a short text into a fixed field, cut to fit with its NUL.
template <std::size_t N>
void copyShort(char16_t (&field)[N], const char16_t* text) {
    std::size_t n = 0;
    for (; text && text[n] && n + 1 < N; ++n)
        field[n] = text[n];
    field[n] = u'\0';
}

} // namespace

namespace jex::vendor {

SS_CELLTYPE GridWindow::defaultType() {
    SS_CELLTYPE record{};
    record.type = SS_TYPE_EDIT_CODE;
    record.edit = {60, 0, 1};
    return record;
}

} // namespace jex::vendor

extern "C" {

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeEdit(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int32_t maxLength,
                                         std::int16_t charSet, std::int16_t charCase) {
    logCall("SSSetTypeEdit", style, maxLength, charSet, charCase);
    if (!start(hwnd, record, SS_TYPE_EDIT_CODE, style))
        return nullptr;
    record->edit = {maxLength, charSet, charCase};
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeCurrencyEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                               std::int16_t decPlaces, double min, double max, int showSep,
                                               int showSymbol, const char16_t* decimal, const char16_t* separator,
                                               const char16_t* symbol, std::uint8_t leadingZero, std::uint8_t negStyle,
                                               std::uint8_t posStyle, std::uint8_t flag1, std::uint8_t flag2,
                                               double increment) {
    logCall("SSSetTypeCurrencyEx", style, decPlaces, min, max, showSep, showSymbol, decimal, separator, symbol);
    if (!start(hwnd, record, SS_TYPE_CURRENCY_CODE, style) || min > max)
        return nullptr;
    SS_TYPE_NUMBER& n = record->number;
    n = {min, max, increment, decPlaces, leadingZero, negStyle, posStyle, std::uint8_t(showSep != 0),
         std::uint8_t(showSymbol != 0), flag1, flag2, {}, {}, {}};
    copyShort(n.decimal, decimal);
    copyShort(n.separator, separator);
    copyShort(n.symbol, symbol);
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeNumberEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                             std::int16_t decPlaces, double min, double max, int showSep,
                                             const char16_t* decimal, const char16_t* separator,
                                             std::uint8_t leadingZero, std::uint8_t negStyle, std::uint8_t flag1,
                                             std::uint8_t flag2, double increment) {
    logCall("SSSetTypeNumberEx", style, decPlaces, min, max, showSep, decimal, separator);
    if (!start(hwnd, record, SS_TYPE_NUMBER_CODE, style) || min > max)
        return nullptr;
    SS_TYPE_NUMBER& n = record->number;
    n = {min, max, increment, decPlaces, leadingZero, negStyle, 0, std::uint8_t(showSep != 0), 0, flag1, flag2,
         {}, {}, {}};
    copyShort(n.decimal, decimal);
    copyShort(n.separator, separator);
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypePercentEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                              std::int16_t decPlaces, double min, double max, const char16_t* decimal,
                                              std::uint8_t leadingZero, std::uint8_t negStyle, std::uint8_t flag1,
                                              std::uint8_t flag2, double increment) {
    logCall("SSSetTypePercentEx", style, decPlaces, min, max, decimal);
    if (!start(hwnd, record, SS_TYPE_PERCENT_CODE, style) || min > max)
        return nullptr;
    SS_TYPE_NUMBER& n = record->number;
    n = {min, max, increment, decPlaces, leadingZero, negStyle, 0, 0, 0, flag1, flag2, {}, {}, {}};
    copyShort(n.decimal, decimal);
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeScientific(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                               std::int16_t decPlaces, double min, double max,
                                               const char16_t* decimal) {
    logCall("SSSetTypeScientific", style, decPlaces, min, max, decimal);
    if (!start(hwnd, record, SS_TYPE_SCIENTIFIC_CODE, style) || min > max)
        return nullptr;
    SS_TYPE_NUMBER& n = record->number;
    n = {min, max, 0, decPlaces, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}};
    copyShort(n.decimal, decimal);
    return record;
}

// The library's locale is Japanese: years with their century, year/month/day, its date
// separator; 24 hours with seconds and its time separator.
Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeDate(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                         const SS_DATEFORMAT* settings, const SS_DATE* min, const SS_DATE* max) {
    logCall("SSSetTypeDate", style);
    if (!start(hwnd, record, SS_TYPE_DATE_CODE, style))
        return nullptr;
    record->date.format = settings ? *settings : SS_DATEFORMAT{1, 104, localeCharacter(SS_LOCALE_SDATE), 0};
    record->date.min = min ? *min : SS_DATE{1, 1, 1900};
    record->date.max = max ? *max : SS_DATE{31, 12, 2099};
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeTime(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                         const SS_TIMEFORMAT* settings, const SS_TIME* min, const SS_TIME* max) {
    logCall("SSSetTypeTime", style);
    if (!start(hwnd, record, SS_TYPE_TIME_CODE, style))
        return nullptr;
    record->time.format = settings ? *settings : SS_TIMEFORMAT{1, 1, localeCharacter(SS_LOCALE_STIME), 0};
    record->time.min = min ? *min : SS_TIME{0, 0, 0};
    record->time.max = max ? *max : SS_TIME{23, 59, 59};
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypePic(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* text) {
    logCall("SSSetTypePic", style, text);
    if (!start(hwnd, record, SS_TYPE_PIC_CODE, style))
        return nullptr;
    record->text.text = keptText(text);
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeStaticText(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style) {
    logCall("SSSetTypeStaticText", style);
    return start(hwnd, record, SS_TYPE_STATICTEXT_CODE, style);
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypePicture(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                            const void* picture) {
    logCall("SSSetTypePicture", style, picture ? 1 : 0);
    if (!start(hwnd, record, SS_TYPE_PICTURE_CODE, style))
        return nullptr;
    record->text.picture = picture;
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeButton(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* text,
                                           const void* picture, std::int16_t pictureType, const void* pictureDown,
                                           std::int16_t pictureDownType, std::int16_t buttonType,
                                           std::int16_t shadowSize, const SS_COLORREF* colors) {
    logCall("SSSetTypeButton", style, text, pictureType, pictureDownType, buttonType, shadowSize);
    if (!start(hwnd, record, SS_TYPE_BUTTON_CODE, style) || !colors)
        return nullptr;
    SS_TYPE_BUTTON& b = record->button;
    b.text = keptText(text);
    b.picture = picture;
    b.pictureDown = pictureDown;
    b.pictureType = pictureType;
    b.pictureDownType = pictureDownType;
    b.buttonType = buttonType;
    b.shadowSize = shadowSize;
    std::copy(colors, colors + 5, b.colors);
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeComboBoxEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                               const char16_t* items, std::int16_t maxDrop, std::int16_t maxEditLen,
                                               std::int16_t width, std::int32_t, std::uint8_t autoSearch) {
    logCall("SSSetTypeComboBoxEx", style, items, maxDrop, maxEditLen, width, autoSearch);
    if (!start(hwnd, record, SS_TYPE_COMBOBOX, style))
        return nullptr;
    // The items one after the other, each with its NUL, kept whole for the process.
    if (items && *items) {
        const QStringList list = QString::fromUtf16(items).split(u'\t');
        record->items = keptItems(list);
        record->count = std::int32_t(list.size());
    }
    record->combo = {maxDrop, maxEditLen, width, autoSearch};
    return record;
}

Q_DECL_EXPORT SS_CELLTYPE* SSSetTypeCheckBox(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style,
                                             const char16_t* text, const void* const* pictures,
                                             const std::int16_t* pictureTypes) {
    logCall("SSSetTypeCheckBox", style, text);
    if (!start(hwnd, record, SS_TYPE_CHECKBOX_CODE, style))
        return nullptr;
    record->check.text = keptText(text);
    for (int i = 0; i < 6; ++i) {
        record->check.pictures[i] = pictures ? pictures[i] : nullptr;
        record->check.pictureTypes[i] = pictureTypes ? pictureTypes[i] : 0;
    }
    return record;
}

Q_DECL_EXPORT int SSGetCellType(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* record) {
    logCall("SSGetCellType", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !record || !g->validCol(col) || !g->validRow(row))
        return 0;
    // A whole line (-1) answers the line's cell type.
    *record = g->lookOf(col, row).type;
    return 1;
}

Q_DECL_EXPORT int SSSetCellType(SS_HWND hwnd, std::int32_t col, std::int32_t row, const SS_CELLTYPE* record) {
    logCall("SSSetCellType", col, row, record ? record->type : 0);
    GridWindow* g = gridOf(hwnd);
    // -1 stands for a whole line.
    if (!g || !record || !g->validCol(col) || !g->validRow(row))
        return 0;
    g->forLooks(col, row, col, row, [&](GridWindow::Look& l) {
        l.type = *record;
        l.ownType = true;
    });
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetCellTypeRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                     std::int32_t row2, const SS_CELLTYPE* record) {
    logCall("SSSetCellTypeRange", col, row, col2, row2, record ? record->type : 0);
    GridWindow* g = gridOf(hwnd);
    if (!g || !record || !g->validCol(col) || !g->validCol(col2) || !g->validRow(row) || !g->validRow(row2))
        return 0;
    g->forLooks(col, row, col2, row2, [&](GridWindow::Look& l) {
        l.type = *record;
        l.ownType = true;
    });
    g->update();
    return 1;
}

} // extern "C"
